// `taxes compare`: each return under the early 1993 law and under the law
// as enacted, side by side, and the distribution table of a sample.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "batch/marginal.h"
#include "law/items.h"

namespace taxes {

// The figures put side by side, in their order; the net tax liability last.
inline constexpr Item kComparedItems[] = {Item::AdjustedGrossIncome, Item::TaxableIncome, Item::RegularTax,
                                          Item::MinimumTax, Item::NetTax};
inline constexpr std::size_t kCompared = std::size(kComparedItems);

// One return by both laws.
struct ComparedReturn {
  std::array<std::int32_t, kCompared> early{}, enacted{};
  std::vector<MarginalRate> earlyRates, enactedRates;  // one a marginal column

  std::int32_t earlyAgi() const { return early[0]; }
  std::int32_t earlyTax() const { return early.back(); }
  std::int32_t enactedTax() const { return enacted.back(); }
  // The enacted law's net tax less the early law's.
  std::int64_t change() const { return std::int64_t{enactedTax()} - earlyTax(); }
};

// Computes rows by both laws with their marginal rates; one a thread.
class LawComparison {
 public:
  explicit LawComparison(std::span<const MarginalColumn> marginal);
  // Throws AmountOverflow when either law's run does not fit 32 bits.
  const ComparedReturn& compare(const BatchReturn& row);

 private:
  MarginalRates rates_;
  ComparedReturn compared_;
};

// The output columns after id: NAME_early and NAME_enacted for each figure,
// net_tax_liability_change, then marginal_COLUMN_early and _enacted.
std::vector<std::string> comparedColumnNames(std::span<const MarginalColumn> marginal);

// `taxes compare`: id (or the line number) and the columns above for each
// accepted row; bad rows, messages and statuses as runCompute.
int runCompare(std::istream& in, std::ostream& out, std::ostream& err, const ReadOptions& options,
               std::span<const MarginalColumn> marginal = {});

// How the table is written: aligned text for a terminal, or CSV.
enum class TableForm { Text, Csv };

// `taxes compare --table`: the accepted rows' totals by early-law AGI class,
// weighted by their weight, instead of the rows.
int runCompareTable(std::istream& in, std::ostream& out, std::ostream& err, const ReadOptions& options,
                    std::span<const MarginalColumn> marginal, TableForm form);

}  // namespace taxes
