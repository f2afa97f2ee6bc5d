# `cpack -G DEB` in the build folder makes taxes_VERSION_ARCH.deb: the
# program, its manual page, the shell completions and, in
# /usr/share/doc/taxes/, the README with the pages of docs/, the licence, a
# Debian copyright file and a changelog. Only the "program" component goes in:
# the libraries and headers `cmake --install` also installs are for building
# against taxes, not for running it.
include(GNUInstallDirs)

set(TAXES_PACKAGE_MAINTAINER "the taxes authors <taxes@example.org>" CACHE STRING
  "The Maintainer of the Debian package, as 'Name <address>'")

set(taxes_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/taxes)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/cmake/debian/copyright
  DESTINATION ${taxes_doc_dir} COMPONENT program)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${taxes_doc_dir}/docs COMPONENT program)
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in ${PROJECT_BINARY_DIR}/debian/changelog @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/debian/changelog.gz
  COMMAND gzip -9 --no-name --keep --force ${PROJECT_BINARY_DIR}/debian/changelog
  DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog VERBATIM)
add_custom_target(taxes_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/debian/changelog.gz DESTINATION ${taxes_doc_dir} COMPONENT program)

set(CPACK_PACKAGE_NAME taxes)
set(CPACK_PACKAGE_VENDOR "the taxes authors")
set(CPACK_PACKAGE_CONTACT ${TAXES_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "1993 individual, corporate and estate tax planning in a terminal")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "The tax planning module of a 1993 personal planning suite, rebuilt for\n"
  "modern terminals: a full-screen text-mode program on an 80x25 console\n"
  "that computes the 1993 federal individual income tax (with a summary and\n"
  "a line-by-line report), the corporate income tax and the estate tax,\n"
  "with a two-spouse bypass trust projection. It also runs headless from key\n"
  "scripts and as batch and command-line calculators.")
string(JOIN "" CPACK_DEBIAN_PACKAGE_DESCRIPTION ${CPACK_DEBIAN_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
include(CPack)
