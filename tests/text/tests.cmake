# The test programs of the text layer, one a source file; the native and the
# web builds both read this list.
set(layer_tests text_test)
