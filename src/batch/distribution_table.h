// The distribution table of `taxes compare --table`: a sample's returns and
// net tax under both laws by adjusted gross income class under the early
// law, each return counted with its weight.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "batch/compare.h"

namespace taxes {

// The lower bounds of the classes after the first ("under $10,000").
inline constexpr std::int32_t kAgiClassBounds[] = {10000, 20000, 30000, 40000, 50000, 75000, 100000, 200000, 500000};
inline constexpr std::size_t kAgiClasses = std::size(kAgiClassBounds) + 1;
// The table's lines: each class, then all returns.
inline constexpr std::size_t kTableLines = kAgiClasses + 1;

// A line's figures, each shown rounded: to the dollar, the returns to two
// decimals where a weight is not whole, the percents to two decimals.
struct TableFigures {
  double returns = 0;
  double earlyTax = 0, enactedTax = 0;  // whole dollars
  double change = 0;                     // enacted less early, whole dollars
  std::optional<double> changePercent;   // none when the early tax is 0
  // The weighted mean rates, early and enacted for each marginal column;
  // none where no return of the line has a rate.
  std::vector<std::optional<double>> meanRates;
};

class DistributionTable {
 public:
  explicit DistributionTable(std::size_t marginalColumns);

  // Adds a return in input order. The sums are doubles taken in that
  // order, so that they are the same for any number of threads and on
  // every machine (IEEE doubles round alike everywhere).
  void add(double weight, const ComparedReturn& compared);

  // The class of an early-law AGI (a loss is under $10,000).
  static std::size_t classOf(std::int32_t agi);

  TableFigures figures(std::size_t line) const;
  // Every weight so far is a whole number.
  bool wholeWeights() const { return wholeWeights_; }
  std::size_t marginalColumns() const { return marginalColumns_; }

 private:
  struct Sums {
    double returns = 0, earlyTax = 0, enactedTax = 0;
    std::vector<double> rates, rateWeights;  // early, enacted for each column
  };
  void addTo(Sums& sums, double weight, const ComparedReturn& compared);

  std::size_t marginalColumns_;
  std::array<Sums, kTableLines> lines_;
  bool wholeWeights_ = true;
};

// The class labels: for CSV ("under 10000", "10000 to 20000", "500000 and
// over", "all") and for the text table ("Under $10,000", ...).
std::string_view tableLineName(std::size_t line);
std::string_view tableLineLabel(std::size_t line);

// The CSV columns of the table: agi_class, returns, net_tax_liability_early,
// net_tax_liability_enacted, change, change_percent, then for each marginal
// column mean_marginal_COLUMN_early and _enacted.
std::vector<std::string> tableColumnNames(std::span<const MarginalColumn> marginal);

void writeTableCsv(std::ostream& out, const DistributionTable& table, std::span<const MarginalColumn> marginal);
void writeTableText(std::ostream& out, const DistributionTable& table, std::span<const MarginalColumn> marginal);

}  // namespace taxes
