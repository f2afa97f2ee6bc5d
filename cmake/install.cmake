# `cmake --install` puts the program in bin/ and the pure libraries with their
# public headers and a package configuration in lib/ and include/taxes/, so
# another CMake project can `find_package(taxes)` and link taxes::engine,
# taxes::report and taxes::batch.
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
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/taxes)
# The headers a program outside uses, and those they include (the batch
# reader's inline amount reader needs plain_amount.h); the rest stay the
# layers' own. The install test compiles each one alone.
set(TAXES_PUBLIC_HEADERS
  text/cp437.h text/number.h text/printable.h text/utf8.h
  law/entry_limits.h law/filing_status.h law/income_law.h law/items.h law/law.h law/other_tax_law.h
  engine/amount_overflow.h engine/corporate_tax.h engine/estate_plan.h engine/estate_tax.h engine/income_tax.h
  engine/tax_entries.h
  report/catalogue.h report/money.h report/report_template.h report/tax_report.h report/text_view.h
  report/view_buffer.h
  batch/batch.h batch/columns.h batch/compare.h batch/distribution_table.h batch/marginal.h batch/plain_amount.h
  batch/report_writer.h)
foreach(header ${TAXES_PUBLIC_HEADERS})
  get_filename_component(layer ${header} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/src/${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/taxes/${layer})
endforeach()

set(TAXES_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/taxes)
install(EXPORT taxesTargets NAMESPACE taxes:: DESTINATION ${TAXES_CMAKE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/taxesConfig.cmake.in
  ${PROJECT_BINARY_DIR}/taxesConfig.cmake INSTALL_DESTINATION ${TAXES_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/taxesConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/taxesConfig.cmake ${PROJECT_BINARY_DIR}/taxesConfigVersion.cmake
  DESTINATION ${TAXES_CMAKE_DIR})
