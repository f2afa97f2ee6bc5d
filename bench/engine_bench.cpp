// One whole income tax computation on a full return: every step runs,
// itemized deductions, self-employment tax, IRA, benefits, credits, AMT.
#include <benchmark/benchmark.h>

#include "engine/income_tax.h"

namespace taxes {
namespace {

// Every question is already answered on this return.
TaxEntries fullReturn() {
  TaxEntries e;
  e.filingStatus = kJoint;
  e.exemptionCount = 4;
  // Four exemptions at 2350 dollars each make 9400. The amount and exemptionCount are entered
  // separately, so change them together.
  e.item(4) = 4 * 2350;
  e.ageBlindCount = 1;
  // computeReturns hands over empty Answers, so the age and blindness answer has to stand in the
  // entries themselves.
  e.ageBlindAsked = true;
  e.wagesHusband = 62000;
  e.wagesWife = 18000;
  e.seIncomeWife = 20000;
  e.iraHusband = 2000;
  e.iraWife = 2000;
  e.item(47) = 1;
  const std::pair<int, std::int32_t> items[] = {
      {8, 1500},  {9, 500},   {10, 300},  {11, 4000}, {95, -1000}, {12, 200},  {13, 3000}, {14, 12000},
      {15, -8000}, {16, 2500}, {17, 400},  {18, 300},  {20, 800},   {22, 50},   {23, 1200}, {24, 3000},
      {25, 4000}, {26, 5000}, {27, 9000}, {28, 2500}, {30, 2000},  {31, 9000}, {32, 700},  {33, 1500},
      {34, 900},  {35, 600},  {36, 100},  {37, 75},   {38, 25},    {39, 400},  {40, 300},  {41, 100},
      {42, 1500}, {43, 500},  {45, 250},  {46, 1000}, {119, 9000}, {120, 1000}};
  // The pairs are item codes and amounts; a code listed twice would keep its last amount.
  for (const auto& [code, value] : items) e.item(code) = value;
  return e;
}

void computeReturns(benchmark::State& state, const IncomeTaxLaw& law) {
  // Built once before the loop, so the time measured leaves out filling in the return. The loop
  // gets it as const, and each pass starts from the same entries.
  const TaxEntries entered = fullReturn();
  for (auto _ : state) {
    const IncomeTaxResult result = computeIncomeTax(entered, Answers{}, law);
    // Using one figure of the result keeps the compiler from dropping the computation as unused.
    benchmark::DoNotOptimize(result.entries.item(Item::NetTaxDue));
  }
  // One pass computes one return, so the items per second are returns per second.
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("returns");
}

void BM_ComputeIncomeTax(benchmark::State& state) { computeReturns(state, kIncomeTaxEarly1993); }
void BM_ComputeIncomeTaxEnacted(benchmark::State& state) { computeReturns(state, kIncomeTaxEnacted1993); }
BENCHMARK(BM_ComputeIncomeTax);
BENCHMARK(BM_ComputeIncomeTaxEnacted);

}  // namespace
}  // namespace taxes
