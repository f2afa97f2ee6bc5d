// The law argument of the module's functions, as the command line's --law.
#pragma once

#include <pybind11/pybind11.h>

#include <string>

#include "law/law.h"

namespace taxes::python {

inline const Law& lawArgument(const std::string& name) {
  const Law* law = lawNamed(name);
  if (!law) throw pybind11::value_error("law: must be early-1993 or enacted");
  return *law;
}

}  // namespace taxes::python
