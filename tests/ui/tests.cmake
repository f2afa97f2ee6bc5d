# The test programs of the ui layer, one a source file; the native and the
# web builds both read this list.
set(layer_tests items_dialog_test items_list_test items_sequences_test line_editor_test summary_test)
