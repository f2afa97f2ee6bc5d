# `cmake --install` puts the program in bin/ and the pure libraries with their
# headers and a package configuration in lib/ and include/, so another CMake
# project can `find_package(taxes)` and link taxes::engine, taxes::report and
# taxes::batch.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

install(TARGETS taxes RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)

set(TAXES_EXPORTED taxes_text taxes_law taxes_engine taxes_report taxes_batch)
set_target_properties(taxes_text PROPERTIES EXPORT_NAME text)
set_target_properties(taxes_law PROPERTIES EXPORT_NAME law)
set_target_properties(taxes_engine PROPERTIES EXPORT_NAME engine)
set_target_properties(taxes_report PROPERTIES EXPORT_NAME report)
set_target_properties(taxes_batch PROPERTIES EXPORT_NAME batch)
install(TARGETS ${TAXES_EXPORTED} EXPORT taxesTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
foreach(layer text law engine report batch)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/${layer}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${layer}
    FILES_MATCHING PATTERN "*.h")
endforeach()

set(TAXES_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/taxes)
install(EXPORT taxesTargets NAMESPACE taxes:: DESTINATION ${TAXES_CMAKE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/taxesConfig.cmake.in
  ${PROJECT_BINARY_DIR}/taxesConfig.cmake INSTALL_DESTINATION ${TAXES_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/taxesConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/taxesConfig.cmake ${PROJECT_BINARY_DIR}/taxesConfigVersion.cmake
  DESTINATION ${TAXES_CMAKE_DIR})
