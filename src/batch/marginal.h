// Marginal tax rates: the change of the net tax liability when one amount of
// a row moves by a step, as a percentage of the step.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch.h"

namespace taxes {

// One rate asked for: an amount column of the input and its step in dollars.
struct MarginalColumn {
  InputColumn column;
  std::int32_t delta = 100;
  std::string name;  // the output column: marginal_ and the input column's name
};

// Reads COLUMN[:DELTA] (DELTA a whole number of dollars other than 0, 100
// when left out). Without a column, error says why.
struct MarginalLookup {
  std::optional<MarginalColumn> column;
  std::string error;
};
MarginalLookup parseMarginal(std::string_view text);

// Reads each text; a column named twice is refused. Empty error when all are
// good.
struct MarginalList {
  std::vector<MarginalColumn> columns;
  std::string error;
};
MarginalList parseMarginals(std::span<const std::string> texts);

// A rate in hundredths of a point, or nothing where the row could not hold
// the amount plus the step.
using MarginalRate = std::optional<std::int64_t>;

// 100 x (T(x + delta) - T(x)) / delta in hundredths, to nearest, ties to even.
std::int64_t rateHundredths(std::int64_t taxChange, std::int32_t delta);

// The rate as the output writes it: two decimals ("31.00", "-0.25"); at most
// kRateRoom bytes.
inline constexpr std::size_t kRateRoom = 24;
char* writeRate(char* to, std::int64_t hundredths);

// Computes the rates of a row; one object a thread (it keeps the row it
// changes).
class MarginalRates {
 public:
  explicit MarginalRates(std::span<const MarginalColumn> columns) : columns_(columns) {}

  std::size_t size() const { return columns_.size(); }
  std::span<const MarginalColumn> columns() const { return columns_; }

  // Each column's rate of the accepted row by law, tax being the row's net
  // tax liability by that law. The row with the amount moved is checked as
  // an input row is; where it would be refused, or its computation does not
  // fit 32 bits, the rate is nothing.
  void compute(const BatchReturn& row, const IncomeTaxLaw& law, std::int32_t tax, std::span<MarginalRate> rates);

 private:
  std::span<const MarginalColumn> columns_;
  ReturnBuilder changed_;
};

// `taxes compute --marginal ...`: the results of runComputeWithHeader, each
// row followed by its rates, one column each (empty where there is none).
int runComputeWithMarginal(std::istream& in, std::ostream& out, std::ostream& err, const ReadOptions& options,
                           ResultHeader header, std::span<const MarginalColumn> marginal,
                           const IncomeTaxLaw& law = kIncomeTaxEarly1993);

// The net tax liability of a computed return (the report's NET TAX
// LIABILITY FOR YEAR).
std::int32_t netTaxLiability(const IncomeTaxResult& result);

}  // namespace taxes
