# The test programs of the batch layer, one a source file; the native and the
# web builds both read this list.
set(layer_tests batch_compute_test batch_jobs_test batch_marginal_test batch_compare_test batch_taxsim_test
  batch_validation_test csv_split_test decimal_text_test plain_amount_test return_builder_test)
