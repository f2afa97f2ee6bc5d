// corporate_tax, estate_tax and estate_plan: the command-line calculators'
// computations and argument limits, with the arguments as Python numbers.
#include "calculators.h"

#include "law_argument.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "engine/corporate_tax.h"
#include "engine/estate_plan.h"
#include "engine/estate_tax.h"
#include "engine/rounding.h"
#include "text/number.h"
#include "law/law.h"
#include "law/other_tax_law.h"

namespace py = pybind11;

namespace taxes::python {
namespace {

// The argument named in a message, the way the command line names its own.
[[noreturn]] void refuse(const char* argument, const std::string& reason) {
  // Reaches Python as a ValueError reading, for example, "amount: cannot be negative".
  throw py::value_error(std::string(argument) + ": " + reason);
}

// An int or a float (numpy's scalars too); text and bool are refused rather
// than read as a number. An integer too large for 64 bits reads as infinite:
// it fits no 32-bit amount either.
long double numberArgument(py::handle value, const char* argument) {
  // Python's bool is a kind of int, so the number check alone would take True as 1. These cases
  // raise TypeError, while a number with an unfit value raises ValueError.
  if (py::isinstance<py::bool_>(value) || py::isinstance<py::str>(value) || !PyNumber_Check(value.ptr()))
    throw py::type_error(std::string(argument) + ": must be a number, not " +
                         std::string(py::str(py::type::handle_of(value).attr("__name__"))));
  // Integers, numpy's included, take this path so that they are not first rounded to a double,
  // which is exact only up to 2^53.
  if (PyIndex_Check(value.ptr())) {
    // PyNumber_Index returns a new reference, which whole takes over and releases. A null result
    // means that a Python error is already set.
    const py::int_ whole = py::reinterpret_steal<py::int_>(PyNumber_Index(value.ptr()));
    if (!whole) throw py::error_already_set();
    int overflow = 0;
    const long long exact = PyLong_AsLongLongAndOverflow(whole.ptr(), &overflow);
    // overflow is 1 or -1 and gives the infinity its sign: 10**30 becomes plus infinity and
    // -10**30 minus infinity, which an amount that cannot be negative then refuses for its sign.
    if (overflow != 0) return overflow * std::numeric_limits<long double>::infinity();
    return static_cast<long double>(exact);
  }
  const double real = PyFloat_AsDouble(value.ptr());
  // -1.0 is also a valid value, so only a pending Python error tells a failed conversion from a
  // real -1.0.
  if (real == -1.0 && PyErr_Occurred()) throw py::error_already_set();
  // NaN compares false with everything and would pass a test such as number < 0, so it is stopped
  // before any caller compares.
  if (std::isnan(real)) refuse(argument, "not a number");
  return real;
}

// Whole dollars as the dialogs store a typed amount.
std::int32_t amountArgument(py::handle value, const char* argument, bool mayBeNegative) {
  const long double number = numberArgument(value, argument);
  // The sign is tested on the number as given, before it is made whole, so -0.25 is refused
  // whatever whole amount it would give.
  if (!mayBeNegative && number < 0) refuse(argument, "cannot be negative");
  const std::optional<std::int32_t> whole = wholeDollars(number);
  if (!whole) refuse(argument, "does not fit a 32-bit amount");
  return *whole;
}

// Converts as an amount does and checks only the 32-bit fit. The planner's bounds are applied in
// deathYearArgument, not here.
std::int32_t yearArgument(py::handle value, const char* argument) {
  const std::optional<std::int32_t> whole = wholeDollars(numberArgument(value, argument));
  if (!whole) refuse(argument, "not a year");
  return *whole;
}

// The planner's year questions compare the year as typed with the bounds.
long double deathYearArgument(py::handle value, const char* argument) {
  const EstatePlannerLimits& limits = kEstatePlanner;
  const long double year = numberArgument(value, argument);
  if (checkDeathYear(year, limits.baseYear) != PlannerCheck::InRange)
    refuse(argument, "must lie from " + std::to_string(limits.baseYear) + " through " +
                         std::to_string(limits.lastYear));
  // Returned as typed, fraction included, because estatePlanOf compares the second year before
  // rounding it.
  return year;
}

std::int32_t growthArgument(py::handle value, const char* argument) {
  const EstatePlannerLimits& limits = kEstatePlanner;
  const long double number = numberArgument(value, argument);
  const long double rate = roundToWhole(number);
  // A rate that rounding changes had a fraction: 5.0 passes as 5, while 5.5 is refused.
  if (rate != number) refuse(argument, "must be a whole percent");
  const PlannerCheck check = checkGrowthRate(rate);
  if (check == PlannerCheck::TooHigh) refuse(argument, "must not exceed " + std::to_string(limits.highestGrowthRate));
  if (check == PlannerCheck::TooLow) refuse(argument, "must not be below " + std::to_string(limits.lowestGrowthRate));
  // The cast comes after both bounds are checked, so the rate is known to lie within the planner's
  // limits.
  return static_cast<std::int32_t>(rate);
}

std::int32_t corporateTaxOf(py::handle amount, bool personalService, const std::string& law) {
  const Law& chosen = lawArgument(law);
  // The true lets a negative taxable income through, unlike the estates below.
  return corporateTax(amountArgument(amount, "amount", true), personalService, *chosen.corporate);
}

std::int32_t estateTaxOf(py::handle amount, py::handle year, const std::string& law) {
  const Law& chosen = lawArgument(law);
  // Converted in a statement of its own, so when both amount and year are bad the message names
  // the amount.
  const std::int32_t estate = amountArgument(amount, "amount", false);
  const double tax = computeEstateTax(estate, yearArgument(year, "year"), *chosen.estate);
  // The tax stays a double through the computation and is rounded once, at the end.
  return static_cast<std::int32_t>(roundToWhole(tax));
}

py::dict estatePlanOf(py::handle spouse1, py::handle spouse2, py::handle firstDeath, py::handle secondDeath,
                      py::handle growth, const std::string& law) {
  const Law& chosen = lawArgument(law);
  // Braced initializers run in order, so a bad spouse1 is reported before a bad spouse2.
  EstatePlanInput input{.spouse1 = amountArgument(spouse1, "spouse1", false),
                        .spouse2 = amountArgument(spouse2, "spouse2", false)};
  const long double first = deathYearArgument(firstDeath, "first_death");
  const long double second = deathYearArgument(secondDeath, "second_death");
  input.growthRate = growthArgument(growth, "growth");
  // As in the dialog: the second year is checked against the first year as rounded.
  input.firstDeathYear = static_cast<std::int32_t>(roundToWhole(first));
  // Both years have passed the planner's own range by now, so only TooLow matters here: a second
  // death before the first. Equal years are not refused by the message's rule.
  if (checkDeathYear(second, input.firstDeathYear) == PlannerCheck::TooLow)
    refuse("second_death", "must not be before first_death");
  input.secondDeathYear = static_cast<std::int32_t>(roundToWhole(second));
  // No plan comes back when the growing estates pass the 32-bit range, so the result must be
  // tested before it is read. The message names all three arguments because any of them may be the
  // cause.
  const std::optional<EstatePlan> plan = planEstates(input, *chosen.estate);
  if (!plan) refuse("spouse1/spouse2/growth", "the estates grow beyond a 32-bit amount (2147483647 dollars)");
  py::dict result;
  result["survivor_assets"] = plan->survivorAssets;
  result["trust_amount"] = plan->trustAmount;
  result["estate1"] = plan->estate1;
  result["estate2"] = plan->estate2;
  result["tax1"] = plan->tax1;
  result["tax2"] = plan->tax2;
  result["savings"] = plan->savings();
  return result;
}

}  // namespace

void addCalculators(py::module_& module) {
  const EstatePlannerLimits& limits = kEstatePlanner;
  // pybind11 turns default arguments into Python objects when def runs, so this local string need
  // not outlive the function.
  const std::string early(kLawEarly1993.name);
  module.def("corporate_tax", &corporateTaxOf, py::arg("amount"), py::arg("personal_service") = false,
             py::arg("law") = early, "The federal corporate income tax on a taxable income, in whole dollars.");
  module.def("estate_tax", &estateTaxOf, py::arg("amount"), py::arg("year") = limits.baseYear, py::arg("law") = early,
             "The federal estate tax on a taxable estate for a death in year, in whole dollars.");
  module.def("estate_plan", &estatePlanOf, py::arg("spouse1"), py::arg("spouse2"), py::arg("first_death"),
             py::arg("second_death"), py::arg("growth") = limits.defaultGrowthRate, py::arg("law") = early,
             "The estate tax at the second death without and with a bypass trust, as a dict.");
}

}  // namespace taxes::python
