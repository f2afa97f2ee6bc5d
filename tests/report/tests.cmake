# The test programs of the report layer, one a source file; the native and the
# web builds both read this list.
set(layer_tests catalogue_test help_text_test report_template_test)
