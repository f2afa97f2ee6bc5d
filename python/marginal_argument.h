// The marginal argument of compute, compare and compare_table: a list of
// COLUMN[:DELTA] texts, as the command line's --marginal options.
#pragma once

#include <pybind11/pybind11.h>

#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "batch/marginal.h"
#include "text/printable.h"

namespace taxes::python {

// None is no rate; a single text is one column.
inline std::vector<MarginalColumn> marginalArgument(pybind11::handle names) {
  if (names.is_none()) return {};
  std::vector<std::string> texts;
  if (pybind11::isinstance<pybind11::str>(names)) {
    texts.push_back(names.cast<std::string>());
  } else {
    for (const pybind11::handle name : names) {
      if (!pybind11::isinstance<pybind11::str>(name))
        throw pybind11::type_error("marginal: a list of 'COLUMN' or 'COLUMN:DELTA' texts is needed");
      texts.push_back(name.cast<std::string>());
    }
  }
  MarginalList list = parseMarginals(texts);
  if (!list.error.empty()) throw pybind11::value_error("marginal: " + printable(list.error));
  return std::move(list.columns);
}

// A row's rates as numbers in percent, NaN for none.
inline void storeRates(std::span<const MarginalRate> rates, double* to) {
  for (const MarginalRate& rate : rates)
    *to++ = rate ? static_cast<double>(*rate) / 100 : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace taxes::python
