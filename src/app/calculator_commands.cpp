/*
 * Turns typed arguments into whole numbers, runs one tax computation on them and prints plain
 * integers. Arguments stay strings: a validator checks the text while CLI11 parses it, and the
 * callback converts the same text again, so the conversion can dereference its optionals untested.
 * The callbacks run inside the parse, long after registration has returned. That is why they hold
 * the argument storage by shared_ptr and reach the caller's law pointer and exit status by
 * reference.
 */
#include "app/calculator_commands.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/help_text.h"
#include "app/messages.h"
#include "text/number.h"
#include "engine/corporate_tax.h"
#include "engine/estate_plan.h"
#include "engine/estate_tax.h"
#include "engine/rounding.h"
#include "law/law.h"

namespace taxes {

namespace {

// Whole dollars (or whole years, or whole percent) as the dialogs store them.
std::int32_t wholeValue(const std::string& text) { return *wholeDollars(*readStrictNumber(text)); }

// Returns an empty string for a good amount and the reason for a bad one, as CLI11 expects of a
// validator. The sign is tested on the number as typed, so -0.2 is refused for an estate before
// any rounding.
std::string checkAmount(const std::string& text, bool mayBeNegative) {
  const std::optional<long double> value = readStrictNumber(text);
  if (!value) return "not a number";
  if (!mayBeNegative && *value < 0) return "cannot be negative";
  // A number that wholeDollars cannot hold stops here; wholeValue relies on that when it
  // dereferences the result.
  if (!wholeDollars(*value)) return "does not fit a 32-bit amount";
  return {};
}

// The help names what an argument is by its type name (DOLLARS, YEAR,
// PERCENT) and the range a check allows, where it has one.
const CLI::Validator kAnyAmount([](std::string& text) { return checkAmount(text, true); }, "", "amount");
// The middle string is just the range the help shows. The lambda does the checking, so the two
// have to be changed together.
const CLI::Validator kEstateAmount([](std::string& text) { return checkAmount(text, false); }, ">=0", "estate");

// Sets no bounds on the year: any number that wholeDollars accepts passes.
const CLI::Validator kAnyYear(
    [](std::string& text) -> std::string {
      const std::optional<long double> value = readStrictNumber(text);
      if (!value) return "not a number";
      if (!wholeDollars(*value)) return "not a year";
      return {};
    },
    "", "year");

// The year questions compare the number as typed with the bounds, then round it.
const CLI::Validator kDeathYear(
    [](std::string& text) -> std::string {
      const EstatePlannerLimits& limits = kEstatePlanner;
      const std::optional<long double> value = readStrictNumber(text);
      if (!value) return "not a number";
      // The lower bound is an argument because planInput makes the same check against the first
      // death. Here it is the base year, and a year too low or too high gets one message naming
      // both ends.
      if (checkDeathYear(*value, limits.baseYear) != PlannerCheck::InRange)
        return "must lie from " + std::to_string(limits.baseYear) + " through " + std::to_string(limits.lastYear);
      return {};
    },
    "1993..2015", "death year");

const CLI::Validator kGrowthRate(
    [](std::string& text) -> std::string {
      const EstatePlannerLimits& limits = kEstatePlanner;
      const std::optional<long double> value = readStrictNumber(text);
      if (!value) return "not a number";
      // Comparing the rounded value with the typed one lets 6.0 through and stops 6.5.
      const long double rate = roundToWhole(*value);
      // The dialog would round 6.5 to 6 without a word; a typed argument says so.
      if (rate != *value) return "must be a whole percent";
      // The bounds are applied to a rate already known to be whole, so the order of these two
      // checks decides which message 15.5 gets: the one about whole percents.
      const PlannerCheck check = checkGrowthRate(rate);
      if (check == PlannerCheck::TooHigh) return "must not exceed " + std::to_string(limits.highestGrowthRate);
      if (check == PlannerCheck::TooLow) return "must not be below " + std::to_string(limits.lowestGrowthRate);
      return {};
    },
    "-99..15", "growth rate");

// A result that could not be written (a full disk, a closed pipe) is a
// failure, not a silent success.
int outputStatus() { return writtenStatus(std::cout, std::cerr, 0); }

// lawNamed gives a null pointer for a name it does not know. Refusing such a name here keeps
// addLawOption from storing that null in the shared law pointer.
const CLI::Validator kLawName(
    [](std::string& text) -> std::string { return lawNamed(text) ? "" : "must be early-1993 or enacted"; },
    "early-1993|enacted", "law");

// CLI11 writes to the argument storage during the parse, when this function's locals are gone. The
// copies of the shared pointers in the callback keep it alive as long as the command. The law is
// read through the caller's pointer when the callback runs, so it is the one --law chose, not the
// one set at registration.
void addCorporate(CLI::App& app, int& exitStatus, const Law*& law) {
  CLI::App* command = app.add_subcommand("corporate", "Print the federal corporate income tax on a taxable income");
  auto amount = std::make_shared<std::string>();
  auto personalService = std::make_shared<bool>(false);
  command->add_option("AMOUNT", *amount, "Corporate taxable income in dollars (may be negative)")
      ->required()
      ->check(kAnyAmount)
      ->type_name("DOLLARS");
  command->add_flag("--personal-service", *personalService,
                    "A personal service corporation (flat 34%; 35% with --law enacted)");
  addLawOption(*command, law);
  command->callback([amount, personalService, &exitStatus, &law] {
    std::cout << corporateTax(wholeValue(*amount), *personalService, *law->corporate) << '\n';
    // Comes after the printing, because the status depends on whether the stream took the result.
    exitStatus = outputStatus();
  });
}

void addEstate(CLI::App& app, int& exitStatus, const Law*& law) {
  CLI::App* command = app.add_subcommand("estate", "Print the federal estate tax on a taxable estate");
  auto amount = std::make_shared<std::string>();
  // The default year is text like a typed one: capture_default_str shows it in the help, and
  // wholeValue converts it in the callback.
  auto year = std::make_shared<std::string>(std::to_string(kEstatePlanner.baseYear));
  command->add_option("AMOUNT", *amount, "Taxable estate in dollars")->required()->check(kEstateAmount)->type_name("DOLLARS");
  command->add_option("--year", *year, "Year of death; 1992 and earlier take the 1992 top rates (every year with --law enacted)")->capture_default_str()->check(kAnyYear)->type_name("YEAR");
  addLawOption(*command, law);
  command->callback([amount, year, &exitStatus, &law] {
    const double tax = computeEstateTax(wholeValue(*amount), wholeValue(*year), *law->estate);
    // The tax is rounded once, at the end. The cast matters for the output too: a floating value
    // at default precision would print 1234567 as 1.23457e+06.
    std::cout << static_cast<std::int32_t>(roundToWhole(tax)) << '\n';
    exitStatus = outputStatus();
  });
}

// The estate-plan arguments as typed, in one object so that a single shared_ptr keeps them alive
// for the callback. Growth has a default; the other four belong to required options.
struct PlanArguments {
  std::string spouse1, spouse2, firstDeath, secondDeath;
  std::string growth = std::to_string(kEstatePlanner.defaultGrowthRate);
};

// Converts the checked text and makes the one check that needs two arguments, which a validator on
// a single option cannot do. The exception leaves through the parse and ends as a usage error.
EstatePlanInput planInput(const PlanArguments& args) {
  // As in the dialog: the second year is checked against the first year as rounded.
  const std::int32_t firstDeath = wholeValue(args.firstDeath);
  // A first death typed as 1999.6 counts as 2000 here, so a second death of 1999.7 is refused
  // although it is the larger number typed. TooHigh needs no test, since kDeathYear has refused
  // such a year already.
  if (checkDeathYear(*readStrictNumber(args.secondDeath), firstDeath) == PlannerCheck::TooLow)
    throw CLI::ValidationError("--second-death", "must not be before --first-death");
  return {.spouse1 = wholeValue(args.spouse1),
          .spouse2 = wholeValue(args.spouse2),
          .firstDeathYear = firstDeath,
          .secondDeathYear = wholeValue(args.secondDeath),
          .growthRate = wholeValue(args.growth)};
}

// One name and one value a line with a space between, so a script can pick a line by its name.
void printPlan(const EstatePlan& plan) {
  std::cout << "survivor_assets " << plan.survivorAssets << '\n'
            << "trust_amount " << plan.trustAmount << '\n'
            << "estate1 " << plan.estate1 << '\n'
            << "estate2 " << plan.estate2 << '\n'
            << "tax1 " << plan.tax1 << '\n'
            << "tax2 " << plan.tax2 << '\n'
            << "savings " << plan.savings() << '\n';
}

void addEstatePlan(CLI::App& app, int& exitStatus, const Law*& law) {
  CLI::App* command = app.add_subcommand("estate-plan", "Compare the estate tax at the second death without and with a bypass trust");
  auto args = std::make_shared<PlanArguments>();
  command->add_option("--spouse1", args->spouse1, "Net worth of Spouse #1 (the first to die) as of 1993")->required()->check(kEstateAmount)->type_name("DOLLARS");
  command->add_option("--spouse2", args->spouse2, "Net worth of Spouse #2 as of 1993")->required()->check(kEstateAmount)->type_name("DOLLARS");
  command->add_option("--first-death", args->firstDeath, "Year of the first death, 1993..2015")->required()->check(kDeathYear)->type_name("YEAR");
  command->add_option("--second-death", args->secondDeath, "Year of the second death, first..2015")->required()->check(kDeathYear)->type_name("YEAR");
  command->add_option("--growth", args->growth, "Yearly growth of the assets in whole percent, at most 15")->capture_default_str()->check(kGrowthRate)->type_name("PERCENT");
  addLawOption(*command, law);
  command->callback([args, &exitStatus, &law] {
    // Amounts that pass their own checks can still outgrow 32 bits once growth is applied, so this
    // failure shows up only after computing. It is thrown before anything is printed.
    const std::optional<EstatePlan> plan = planEstates(planInput(*args), *law->estate);
    if (!plan)
      throw CLI::ValidationError("--spouse1/--spouse2/--growth", "the estates grow beyond a 32-bit amount (2147483647 dollars)");
    printPlan(*plan);
    exitStatus = outputStatus();
  });
}

}  // namespace

// The setter runs when --law is given, so without it the pointer keeps the caller's initial value,
// which is the default law. CLI11 validates before it calls the setter, so the name is a known one
// by then.
void addLawOption(CLI::App& command, const Law*& law) {
  command
      .add_option_function<std::string>(
          "--law", [&law](const std::string& name) { law = lawNamed(name); },
          "The 1993 law to compute by: early-1993 (as known in March 1993, the default) or enacted (as enacted in "
          "August 1993)")
      ->type_name("LAW")
      ->check(kLawName);
}

void addCalculatorCommands(CLI::App& app, int& exitStatus, const Law*& law) {
  addCorporate(app, exitStatus, law);
  addEstate(app, exitStatus, law);
  addEstatePlan(app, exitStatus, law);
  // The names must match those given to add_subcommand, because get_subcommand throws for a name
  // it does not know.
  for (const char* name : {"corporate", "estate", "estate-plan"}) app.get_subcommand(name)->footer(calculatorHelpFooter());
}

}  // namespace taxes
