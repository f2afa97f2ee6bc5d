# The test programs of the law layer, one a source file; the native and the
# web builds both read this list.
set(layer_tests law_items_test)
