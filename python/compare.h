// The two laws side by side in the Python module: compare and compare_table.
#pragma once

#include <pybind11/pybind11.h>

namespace taxes::python {

void addCompare(pybind11::module_& module);

}  // namespace taxes::python
