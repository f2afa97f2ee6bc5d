# The manual page taxes(1), built by pandoc from man/taxes.1.md and the pages
# of docs/ it takes its sections from, and the shell completions; both are
# installed where man and the shells look for them.
include(GNUInstallDirs)

find_program(TAXES_PANDOC pandoc REQUIRED)
set(TAXES_MAN_PAGE ${PROJECT_BINARY_DIR}/man/taxes.1)
file(GLOB taxes_doc_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md)
add_custom_command(OUTPUT ${TAXES_MAN_PAGE} ${TAXES_MAN_PAGE}.gz
  COMMAND ${TAXES_PANDOC} --standalone --to man --lua-filter ${PROJECT_SOURCE_DIR}/man/include.lua
    --metadata docs=${PROJECT_SOURCE_DIR}/docs --metadata "footer=taxes ${PROJECT_VERSION}"
    --output ${TAXES_MAN_PAGE} ${PROJECT_SOURCE_DIR}/man/taxes.1.md
  # Debian's way: compressed, with no name or time in the header.
  COMMAND gzip -9 --no-name --keep --force ${TAXES_MAN_PAGE}
  DEPENDS ${PROJECT_SOURCE_DIR}/man/taxes.1.md ${PROJECT_SOURCE_DIR}/man/include.lua ${taxes_doc_pages}
  COMMENT "Building the manual page taxes(1)" VERBATIM)
add_custom_target(taxes_man ALL DEPENDS ${TAXES_MAN_PAGE} ${TAXES_MAN_PAGE}.gz)

install(FILES ${TAXES_MAN_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)
install(FILES ${PROJECT_SOURCE_DIR}/completions/taxes.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
  RENAME taxes COMPONENT program)
install(FILES ${PROJECT_SOURCE_DIR}/completions/_taxes DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions
  COMPONENT program)
install(FILES ${PROJECT_SOURCE_DIR}/completions/taxes.fish DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d
  COMPONENT program)

# The README's pictures of the program, drawn from its headless screen dumps
# with the web page's font and colours, so that they never show an old
# screen; docs/images/ keeps a copy for the forge, and a test holds the two
# the same.
find_program(TAXES_NODE NAMES node nodejs REQUIRED)
set(TAXES_PICTURES first-screen itax-report)
set(taxes_screens ${PROJECT_SOURCE_DIR}/tools/screens)
set(taxes_picture_args_first-screen)
set(taxes_picture_args_itax-report --return ${taxes_screens}/return.csv --row smith)
set(taxes_pictures)
foreach(picture ${TAXES_PICTURES})
  set(out ${PROJECT_BINARY_DIR}/docs/images/${picture})
  add_custom_command(OUTPUT ${out}.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/docs/images
    COMMAND $<TARGET_FILE:taxes> --colour --shaded ${taxes_picture_args_${picture}}
      --keys ${taxes_screens}/${picture}.keys --attrs > ${out}.dump
    COMMAND ${TAXES_NODE} ${PROJECT_SOURCE_DIR}/tools/screen-png.mjs ${out}.dump ${out}.png
    DEPENDS taxes ${taxes_screens}/${picture}.keys ${taxes_screens}/return.csv ${PROJECT_SOURCE_DIR}/tools/screen-png.mjs
      ${PROJECT_SOURCE_DIR}/web/screen.js ${PROJECT_SOURCE_DIR}/web/cp437.js ${PROJECT_SOURCE_DIR}/web/font/cp437-8x16.js
    COMMENT "Drawing the picture ${picture}.png" VERBATIM)
  list(APPEND taxes_pictures ${out}.png)
endforeach()
add_custom_target(taxes_pictures ALL DEPENDS ${taxes_pictures})
