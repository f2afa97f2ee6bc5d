// The income tax functions of the Python module.
#pragma once

#include <pybind11/pybind11.h>

namespace taxes::python {

// compute (a DataFrame of returns) and report (one return).
void addCompute(pybind11::module_& module);

}  // namespace taxes::python
