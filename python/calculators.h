// The corporate and estate calculators of the Python module.
#pragma once

#include <pybind11/pybind11.h>

namespace taxes::python {

// corporate_tax, estate_tax and estate_plan.
void addCalculators(pybind11::module_& module);

}  // namespace taxes::python
