// The enacted law against TAXSIM-35 on 600 varied households: TAXSIM's 1993
// figures are kept in data/ (its own run is not part of these tests). Every
// household agrees within a dollar on the regular tax plus the minimum tax,
// or TAXSIM departs from the 1993 law there in one of the ways named below;
// then the household is computed again the way TAXSIM has it and must agree.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "batch/marginal.h"

namespace taxes {
namespace {

struct TaxsimFigures {
  double incomeTax = 0;           // fiitax: the regular tax, before 2000 without the minimum tax
  double agi = 0;                 // v10
  double exemptionPhaseOut = 0;   // v15
  double exemptionSurtax = 0;     // v20
  double minimumTax = 0;          // v27
};

std::map<std::string, TaxsimFigures> readTaxsimFigures() {
  std::ifstream in(TAXSIM_DATA "/taxsim_1993.csv");
  EXPECT_TRUE(in) << "cannot read " TAXSIM_DATA "/taxsim_1993.csv";
  std::map<std::string, TaxsimFigures> figures;
  std::string line;
  std::getline(in, line);  // header: id,fiitax,v10,v15,v20,v27
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string id, value;
    std::getline(fields, id, ',');
    double v[5] = {};
    for (double& x : v) {
      std::getline(fields, value, ',');
      x = std::stod(value);
    }
    figures[id] = {v[0], v[1], v[2], v[3], v[4]};
  }
  return figures;
}

struct Household {
  std::string id;
  BatchReturn row;
};

class Collect final : public ReturnSink {
 public:
  bool take(const BatchReturn& row) override {
    households.push_back({std::string(row.id), row});
    households.back().row.id = {};
    return true;
  }
  std::vector<Household> households;
};

std::int32_t dollars(double amount) { return static_cast<std::int32_t>(std::lround(amount)); }

// TAXSIM's departures from the 1993 law, as far as these households reach them.
struct Departures {
  bool exemptionPhaseOut = false;  // continuous, from a little above the threshold, plus a surtax
  bool refundInMinimumTax = false;  // a state tax refund stays in the minimum tax income
  bool selfEmploymentTax = false;  // its own tax above the 57,600 base and below 400, so its own AGI
  bool charityLimit = false;        // no 50%-of-AGI limit on contributions

  std::string names() const {
    std::string text;
    if (exemptionPhaseOut) text += " exemption phase-out";
    if (refundInMinimumTax) text += " refund in AMT income";
    if (selfEmploymentTax) text += " self-employment tax";
    if (charityLimit) text += " charity limit";
    return text.empty() ? " none" : text;
  }
};

// A spouse whose self-employment tax TAXSIM works its own way: with wages
// and net earnings beyond the 57,600 base, or net earnings below 400.
bool selfEmploymentDeparts(const IncomeTaxLaw& law, std::int32_t seIncome, std::int32_t wages) {
  if (seIncome <= 0) return false;
  const double earnings = std::rint(static_cast<double>(law.netEarningsFactor) * seIncome);
  return earnings < law.minimumNetEarnings || wages + earnings > law.socialSecurityWageBase;
}

Departures departuresOf(const IncomeTaxLaw& law, const IncomeTaxResult& ours, const TaxsimFigures& taxsim) {
  const TaxEntries& e = ours.entries;
  return {.exemptionPhaseOut = e.item(Item::ExemptionPhaseOut) != dollars(taxsim.exemptionPhaseOut) ||
                               taxsim.exemptionSurtax != 0,
          .refundInMinimumTax = e.item(Item::StateTaxRefunds) > 0,
          .selfEmploymentTax = (selfEmploymentDeparts(law, e.seIncomeHusband, e.wagesHusband) ||
                                selfEmploymentDeparts(law, e.seIncomeWife, e.wagesWife)) &&
                               ours.values.adjustedGrossIncome != dollars(taxsim.agi),
          .charityLimit = ours.values.allowedCharitable < e.item(Item::Charitable)};
}

// The household again, with the law's steps in their order and TAXSIM's
// rules where it departs: the regular tax plus the minimum tax. Every answer
// is in the entries of the first run.
std::int32_t recomputedAsTaxsim(const IncomeTaxLaw& law, const IncomeTaxResult& ours, const TaxsimFigures& taxsim,
                                const Departures& d) {
  TaxEntries e = ours.entries;
  EngineValues v;
  if (d.refundInMinimumTax) e.item(Item::MinimumTaxAdjustments) += e.item(Item::StateTaxRefunds);
  if (d.charityLimit) {  // a deduction without a limit
    e.item(Item::MovingExpenses) += e.item(Item::Charitable);
    e.item(Item::Charitable) = 0;
  }
  netCapitalGains(law, e, v);
  computeIncomeAndAgi(law, e, v);
  if (d.selfEmploymentTax) v.adjustedGrossIncome = dollars(taxsim.agi);
  computeExemptionPhaseOut(law, e, v);
  if (d.exemptionPhaseOut) v.exemptionPhaseOut = dollars(taxsim.exemptionPhaseOut);
  computeItemizedDeductions(law, e, v);
  chooseDeduction(law, e, v);
  computeRegularTax(law, e, v);
  computeSelfEmploymentTax(law, e, v);
  computeCreditsAndMinimumTax(law, e, v);
  return v.regularTax + v.minimumTax;
}

TEST(Taxsim, EnactedLawAgreesOrTheDepartureIsNamed) {
  const IncomeTaxLaw& law = kIncomeTaxEnacted1993;
  const std::map<std::string, TaxsimFigures> taxsim = readTaxsimFigures();
  std::ifstream in(TAXSIM_DATA "/taxsim_households.csv");
  ASSERT_TRUE(in);
  std::ostringstream err;
  Collect collect;
  ASSERT_EQ(forEachReturn(in, err, collect), kAllRowsComputed) << err.str();
  ASSERT_EQ(collect.households.size(), taxsim.size());
  for (const Household& h : collect.households) {
    SCOPED_TRACE(h.id);
    const TaxsimFigures& theirs = taxsim.at(h.id);
    const IncomeTaxResult ours = computeReturn(h.row, law);
    const std::int32_t ourTax = ours.values.regularTax + ours.values.minimumTax;
    const double theirTax = theirs.incomeTax + theirs.minimumTax;
    if (std::abs(ourTax - theirTax) <= 1) continue;
    const Departures departures = departuresOf(law, ours, theirs);
    const double withoutSurtax = theirTax - (departures.exemptionPhaseOut ? theirs.exemptionSurtax : 0);
    EXPECT_NEAR(recomputedAsTaxsim(law, ours, theirs, departures), withoutSurtax, 1)
        << "ours " << ourTax << ", TAXSIM " << theirTax << "; departures:" << departures.names();
  }
}

// TAXSIM's frate for each household, and its figures again with the wages
// (pwages, our wages_h) a step higher.
struct TaxsimStep {
  double frate = 0;
  TaxsimFigures moved;
};
constexpr std::int32_t kStep = 1000;  // a tenth of a point for a whole dollar of rounding

std::map<std::string, TaxsimStep> readTaxsimSteps() {
  std::ifstream in(TAXSIM_DATA "/taxsim_1993_marginal.csv");
  EXPECT_TRUE(in) << "cannot read " TAXSIM_DATA "/taxsim_1993_marginal.csv";
  std::map<std::string, TaxsimStep> steps;
  std::string line;
  std::getline(in, line);  // header: id,frate,fiitax,v10,v15,v20,v27
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string id, value;
    std::getline(fields, id, ',');
    double v[6] = {};
    for (double& x : v) {
      std::getline(fields, value, ',');
      x = std::stod(value);
    }
    steps[id] = {v[0], {v[1], v[2], v[3], v[4], v[5]}};
  }
  return steps;
}

double rateOver(double before, double after) { return 100 * (after - before) / kStep; }

// marginal_wages_h against TAXSIM's frate. TAXSIM's frate is the rate of its
// income tax alone (the self-employment tax is in its FICA, and before 2000
// the minimum tax is outside its fiitax) just above the wages, so it is the
// figure to meet where TAXSIM's own income tax rises by it over the step and
// it has no minimum tax; elsewhere (a bracket or a phase-out starting within
// the step, the minimum tax) TAXSIM's own tax over the same step is. Our rate
// is of the net tax, so the self-employment tax's and the credits' change
// over the step are taken out of it. Where both taxes agree at both ends the
// rates must agree within half a point; every other household has a named
// departure at one end, and computed again the way TAXSIM has it at both
// ends, its rate over the step is TAXSIM's.
TEST(Taxsim, MarginalRateOnWagesAgreesOrTheDepartureIsNamed) {
  const IncomeTaxLaw& law = kIncomeTaxEnacted1993;
  const std::map<std::string, TaxsimFigures> taxsim = readTaxsimFigures();
  const std::map<std::string, TaxsimStep> steps = readTaxsimSteps();
  std::ifstream in(TAXSIM_DATA "/taxsim_households.csv");
  ASSERT_TRUE(in);
  std::ostringstream err;
  Collect collect;
  ASSERT_EQ(forEachReturn(in, err, collect), kAllRowsComputed) << err.str();
  ASSERT_EQ(collect.households.size(), steps.size());
  const MarginalList wages = parseMarginals(std::vector<std::string>{"wages_h:" + std::to_string(kStep)});
  ASSERT_EQ(wages.error, "");
  MarginalRates rates(wages.columns);
  ReturnBuilder mover;
  int agreeing = 0;
  for (const Household& h : collect.households) {
    SCOPED_TRACE(h.id);
    const TaxsimFigures& theirs = taxsim.at(h.id);
    const TaxsimStep& step = steps.at(h.id);
    const IncomeTaxResult ours = computeReturn(h.row, law);
    MarginalRate rate[1];
    rates.compute(h.row, law, netTaxLiability(ours), rate);
    ASSERT_TRUE(rate[0]);  // more wages are always an amount a row holds
    const BatchReturn* moved = mover.finishChanged(h.row, wages.columns[0].column, h.row.entries.wagesHusband + kStep);
    ASSERT_TRUE(moved);
    const IncomeTaxResult oursMoved = computeReturn(*moved, law);
    const auto shown = [](const IncomeTaxResult& r, Item item) { return r.shown[static_cast<std::size_t>(codeOf(item))]; };
    const double incomeTaxRate = static_cast<double>(*rate[0]) / 100 -
                                 rateOver(shown(ours, Item::SelfEmploymentTax), shown(oursMoved, Item::SelfEmploymentTax)) +
                                 rateOver(shown(ours, Item::AllowedCredits), shown(oursMoved, Item::AllowedCredits));

    const double theirTax = theirs.incomeTax + theirs.minimumTax;
    const double theirMovedTax = step.moved.incomeTax + step.moved.minimumTax;
    const bool frateHolds = std::abs(rateOver(theirs.incomeTax, step.moved.incomeTax) - step.frate) <= 0.5 &&
                            theirs.minimumTax == 0 && step.moved.minimumTax == 0;
    const double theirRate = frateHolds ? step.frate : rateOver(theirTax, theirMovedTax);
    const auto tax = [](const IncomeTaxResult& r) { return r.values.regularTax + r.values.minimumTax; };
    if (std::abs(tax(ours) - theirTax) <= 1 && std::abs(tax(oursMoved) - theirMovedTax) <= 1) {
      EXPECT_NEAR(incomeTaxRate, theirRate, 0.5) << (frateHolds ? "frate" : "TAXSIM's tax over the step");
      ++agreeing;
      continue;
    }
    const Departures before = departuresOf(law, ours, theirs), after = departuresOf(law, oursMoved, step.moved);
    EXPECT_NE(before.names() + after.names(), " none none");
    const auto withoutSurtax = [](const TaxsimFigures& t, const Departures& d) {
      return t.incomeTax + t.minimumTax - (d.exemptionPhaseOut ? t.exemptionSurtax : 0);
    };
    EXPECT_NEAR(rateOver(recomputedAsTaxsim(law, ours, theirs, before),
                         recomputedAsTaxsim(law, oursMoved, step.moved, after)),
                rateOver(withoutSurtax(theirs, before), withoutSurtax(step.moved, after)), 0.5)
        << "ours " << incomeTaxRate << ", TAXSIM " << theirRate << "; departures:" << before.names() << " /"
        << after.names();
  }
  EXPECT_GT(agreeing, 400);
}

}  // namespace
}  // namespace taxes
