# The test programs of the engine layer, one a source file; the native and the
# web builds both read this list.
set(layer_tests engine_corporate_test engine_credits_test engine_deductions_test engine_driver_test
  engine_enacted_law_test engine_estate_test engine_extended_test engine_income_test engine_rounding_test engine_tax_test)
