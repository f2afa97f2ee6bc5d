// The extension module taxes._core; the package `taxes` re-exports it.
#include <pybind11/pybind11.h>

#include "calculators.h"
#include "compare.h"
#include "compute.h"

PYBIND11_MODULE(_core, module) {
  module.doc() = "The 1993 federal income, corporate and estate tax computations.";
  taxes::python::addCompute(module);
  taxes::python::addCompare(module);
  taxes::python::addCalculators(module);
}
