/*
 * Sums weighted returns into classes by early-law adjusted gross income, with one more line for
 * all of them, and writes the lines as CSV or aligned text. Each return passes through add into
 * two running sums; nothing is rounded until figures turns a line's sums into dollars, changes and
 * mean rates. Both writers get their cells from lineCells, whose order must match the headings in
 * tableColumnNames and writeTableText.
 */
#include "batch/distribution_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

namespace taxes {
namespace {

// The names are indexed by line, in the order of the classes, with the total last. They hold no
// commas, so the CSV writer can put them out unquoted.
constexpr std::string_view kLineNames[kTableLines] = {
    "under 10000",      "10000 to 20000",   "20000 to 30000",  "30000 to 40000",   "40000 to 50000",  "50000 to 75000",
    "75000 to 100000",  "100000 to 200000", "200000 to 500000", "500000 and over", "all"};
constexpr std::string_view kLineLabels[kTableLines] = {
    "Under $10,000",        "$10,000 to $20,000",   "$20,000 to $30,000",   "$30,000 to $40,000",
    "$40,000 to $50,000",   "$50,000 to $75,000",   "$75,000 to $100,000",  "$100,000 to $200,000",
    "$200,000 to $500,000", "$500,000 and over",    "All returns"};

std::string fixed(double value, int decimals) {
  // Room for the largest double's 309 digits and the decimals; a sum past
  // it shows as inf.
  char text[400];
  const int length = std::snprintf(text, sizeof text, "%.*f", decimals, value);
  // snprintf returns the length the full text would need, or a negative number when it fails; the
  // clamp keeps the string within what the buffer holds.
  std::string shown(text, static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(sizeof text) - 1)));
  // A small negative value can round to zero and keep its sign: -0.001 with two decimals gives
  // -0.00, shown as 0.00, while -0.01 keeps its minus.
  if (shown.starts_with('-') && shown.find_first_not_of("-0.") == std::string::npos) shown.erase(0, 1);  // no -0
  return shown;
}

// The whole part of a fixed number grouped by commas, for the text table.
std::string grouped(std::string text) {
  const std::size_t start = text.starts_with('-') ? 1 : 0;
  std::size_t end = text.find('.');
  if (end == std::string::npos) end = text.size();
  // Working from the right leaves the positions still to visit unmoved by the commas put in. For
  // -1234567.50 they go in at 5 and then 2, giving -1,234,567.50; the sign is not counted as a
  // digit, so -123 stays as it is.
  for (std::size_t at = end; at > start + 3; at -= 3) text.insert(at - 3, 1, ',');
  return text;
}

// The cells of a line, without its label; text groups the dollars.
std::vector<std::string> lineCells(const DistributionTable& table, std::size_t line, bool text) {
  const TableFigures f = table.figures(line);
  const auto dollars = [&](double v) { return text ? grouped(fixed(v, 0)) : fixed(v, 0); };
  std::vector<std::string> cells;
  // One fractional weight anywhere in the sample gives the returns two decimals in every line.
  const std::string returns = fixed(f.returns, table.wholeWeights() ? 0 : 2);
  cells.push_back(text ? grouped(returns) : returns);
  cells.push_back(dollars(f.earlyTax));
  cells.push_back(dollars(f.enactedTax));
  cells.push_back(dollars(f.change));
  // A percentage or mean that does not exist becomes an empty cell, not a zero, and the line keeps
  // its number of columns.
  cells.push_back(f.changePercent ? fixed(*f.changePercent, 2) : std::string());
  for (const std::optional<double>& rate : f.meanRates) cells.push_back(rate ? fixed(*rate, 2) : std::string());
  return cells;
}

}  // namespace

DistributionTable::DistributionTable(std::size_t marginalColumns) : marginalColumns_(marginalColumns) {
  for (Sums& sums : lines_) {
    // Each marginal column has two slots side by side, the early law at 2 * k and the enacted law
    // at 2 * k + 1.
    sums.rates.assign(2 * marginalColumns, 0);
    sums.rateWeights.assign(2 * marginalColumns, 0);
  }
}

// upper_bound finds the first bound above agi, so an amount equal to a bound belongs to the class
// that starts there: with a bound of 10000, 9999 falls below it and 10000 above. The bounds must
// be in ascending order.
std::size_t DistributionTable::classOf(std::int32_t agi) {
  return static_cast<std::size_t>(std::upper_bound(std::begin(kAgiClassBounds), std::end(kAgiClassBounds), agi) -
                                  std::begin(kAgiClassBounds));
}

void DistributionTable::addTo(Sums& sums, double weight, const ComparedReturn& compared) {
  sums.returns += weight;
  sums.earlyTax += weight * compared.earlyTax();
  sums.enactedTax += weight * compared.enactedTax();
  for (std::size_t k = 0; k < marginalColumns_; ++k) {
    const MarginalRate rates[] = {compared.earlyRates[k], compared.enactedRates[k]};
    for (std::size_t law = 0; law < 2; ++law) {
      // A return without a rate adds to neither sum, so it does not pull the mean towards zero.
      if (!rates[law]) continue;
      // Rates come in hundredths of a percent and are summed in percent: 2800 enters as 28.
      sums.rates[2 * k + law] += weight * static_cast<double>(*rates[law]) / 100;
      sums.rateWeights[2 * k + law] += weight;
    }
  }
}

// The class comes from the early law's income alone, so a return counts in the same line for both
// laws' taxes. The total line is summed directly from the returns, not from the class lines.
void DistributionTable::add(double weight, const ComparedReturn& compared) {
  if (std::trunc(weight) != weight) wholeWeights_ = false;
  addTo(lines_[classOf(compared.earlyAgi())], weight, compared);
  addTo(lines_[kAgiClasses], weight, compared);
}

TableFigures DistributionTable::figures(std::size_t line) const {
  const Sums& sums = lines_[line];
  TableFigures f;
  f.returns = sums.returns;
  // rint rounds to nearest, ties to even.
  f.earlyTax = std::rint(sums.earlyTax);
  f.enactedTax = std::rint(sums.enactedTax);
  // The change is taken from the rounded taxes so that the printed columns agree: 100.4 and 200.6
  // show as 100 and 201 with a change of 101, where the unrounded difference would show 100.
  f.change = f.enactedTax - f.earlyTax;
  // With no early tax there is nothing to divide by, and the percentage stays unset.
  if (f.earlyTax != 0) f.changePercent = 100 * f.change / f.earlyTax;
  for (std::size_t k = 0; k < sums.rates.size(); ++k) {
    // A slot that received no rate has weight 0, and its mean stays unset. Every slot still gets
    // an entry, which keeps the rates in column order.
    if (sums.rateWeights[k] > 0) f.meanRates.emplace_back(sums.rates[k] / sums.rateWeights[k]);
    else f.meanRates.emplace_back(std::nullopt);
  }
  return f;
}

std::string_view tableLineName(std::size_t line) { return kLineNames[line]; }
std::string_view tableLineLabel(std::size_t line) { return kLineLabels[line]; }

std::vector<std::string> tableColumnNames(std::span<const MarginalColumn> marginal) {
  std::vector<std::string> names = {"agi_class", "returns", "net_tax_liability_early", "net_tax_liability_enacted",
                                    "change", "change_percent"};
  for (const MarginalColumn& column : marginal) {
    names.push_back("mean_" + column.name + "_early");
    names.push_back("mean_" + column.name + "_enacted");
  }
  return names;
}

void writeTableCsv(std::ostream& out, const DistributionTable& table, std::span<const MarginalColumn> marginal) {
  const std::vector<std::string> names = tableColumnNames(marginal);
  for (std::size_t k = 0; k < names.size(); ++k) out << (k ? "," : "") << names[k];
  out << '\n';
  for (std::size_t line = 0; line < kTableLines; ++line) {
    out << tableLineName(line);
    // The cells are asked for without grouping, since a comma inside an amount would split it into
    // two fields.
    for (const std::string& cell : lineCells(table, line, false)) out << ',' << cell;
    out << '\n';
  }
}

void writeTableText(std::ostream& out, const DistributionTable& table, std::span<const MarginalColumn> marginal) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> heading = {"AGI (early law)", "Returns", "Net tax early", "Net tax enacted", "Change",
                                      "Change %"};
  for (const MarginalColumn& column : marginal) {
    heading.push_back(column.name + " early");
    heading.push_back(column.name + " enacted");
  }
  rows.push_back(heading);
  for (std::size_t line = 0; line < kTableLines; ++line) {
    std::vector<std::string> row = {std::string(tableLineLabel(line))};
    for (std::string& cell : lineCells(table, line, true)) row.push_back(std::move(cell));
    rows.push_back(std::move(row));
  }
  // The widths depend on the longest cell of each column, so all rows, heading included, are built
  // before the first is written.
  std::vector<std::size_t> widths(heading.size(), 0);
  for (const auto& row : rows)
    for (std::size_t k = 0; k < row.size(); ++k) widths[k] = std::max(widths[k], row[k].size());
  out << "Net tax liability by adjusted gross income under the early 1993 law, and as enacted\n";
  if (!marginal.empty()) out << "(the marginal rates are means, in percent)\n";
  out << '\n';
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (r == rows.size() - 1) out << '\n';  // the total apart
    std::string line;
    for (std::size_t k = 0; k < rows[r].size(); ++k) {
      const std::string& cell = rows[r][k];
      // No cell is longer than its column's width, so the subtraction cannot wrap. The labels are
      // padded on the right, the numbers on the left.
      const std::string pad(widths[k] - cell.size(), ' ');
      line += k == 0 ? cell + pad : "  " + pad + cell;
    }
    out << line << '\n';
  }
}

}  // namespace taxes
