// compare: its columns are those of compute by each law on the same rows,
// and its table's totals are the weighted sums of its rows, for any number
// of threads.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "batch/compare.h"
#include "batch/marginal.h"
#include "generated_returns.h"

namespace taxes {
namespace {

// Runs the comparison, its table and the plain computation on CSV text in memory, and checks each
// against figures reached another way. The comparison's rows are held against one compute run for
// each law; the table's lines are then held against sums built here from the comparison's rows and
// the input's weights. Every runner returns its status, output and error text together, so tests
// can also require that the same rows are refused with the same messages. Output is read back by
// its first column, which makes the checks independent of row order.
struct Outcome {
  int status;
  std::string out, err;
};

// Each text is a column name, optionally with a colon and an amount, as in item011:-500. A parse
// error is recorded as a test failure, but the columns are still returned, since ASSERT cannot be
// used in a function that returns a value.
std::vector<MarginalColumn> marginalOf(const std::vector<std::string>& texts) {
  const MarginalList list = parseMarginals(texts);
  EXPECT_EQ(list.error, "");
  return list.columns;
}

Outcome compare(const std::string& csv, const std::vector<std::string>& marginal, int jobs = 1) {
  std::istringstream in(csv);
  std::ostringstream out, err;
  const int status = runCompare(in, out, err, ReadOptions{.jobs = jobs}, marginalOf(marginal));
  return {status, out.str(), err.str()};
}

Outcome table(const std::string& csv, const std::vector<std::string>& marginal, TableForm form, int jobs = 1) {
  std::istringstream in(csv);
  std::ostringstream out, err;
  const int status = runCompareTable(in, out, err, ReadOptions{.jobs = jobs}, marginalOf(marginal), form);
  return {status, out.str(), err.str()};
}

// The reference for the comparison: one law at a time, with default read options.
Outcome compute(const std::string& csv, const IncomeTaxLaw& law, const std::vector<std::string>& marginal) {
  std::istringstream in(csv);
  std::ostringstream out, err;
  const int status =
      runComputeWithMarginal(in, out, err, ReadOptions{}, ResultHeader::Labels, marginalOf(marginal), law);
  return {status, out.str(), err.str()};
}

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  // getline gives no piece after a final separator, so "a,b," would yield two parts instead of
  // three. A row whose last cell is blank would then seem to lack a column. For the same reason
  // text that ends in a newline yields an empty last line, which callers have to skip.
  if (!text.empty() && text.back() == separator) parts.emplace_back();
  return parts;
}

// A CSV without quotes as one map of column to cell a row, by the first column.
using Table = std::map<std::string, std::map<std::string, std::string>>;
Table byFirstColumn(const std::string& csv) {
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);
  const std::vector<std::string> names = split(line, ',');
  Table table;
  while (std::getline(in, line)) {
    const std::vector<std::string> cells = split(line, ',');
    EXPECT_EQ(cells.size(), names.size()) << line;
    // Rows are keyed by their first cell, so two rows with the same one would merge into one
    // entry. The double bound keeps a short or long row, already reported above, from reading past
    // either list.
    for (std::size_t k = 0; k < names.size() && k < cells.size(); ++k) table[cells[0]][names[k]] = cells[k];
  }
  return table;
}

// Every third row or so of the generated input refused: a bad weight.
std::string withBadRows(std::string csv) {
  // Picks the rows whose id begins with g1. The weight is the last column, so the text between the
  // row's last comma and its line end is replaced by -1. The search goes on from at + 1, which
  // stays valid because each edit lies behind that position.
  for (std::size_t at = csv.find("\ng1"); at != std::string::npos; at = csv.find("\ng1", at + 1)) {
    const std::size_t end = csv.find('\n', at + 1);
    const std::size_t comma = csv.rfind(',', end);
    csv.replace(comma + 1, end - comma - 1, "-1");
  }
  return csv;
}

TEST(Compare, ColumnsAreThoseOfComputeByEachLaw) {
  const std::string csv = withBadRows(testing::generatedReturns(20000, 3, true));
  const Outcome both = compare(csv, {"wages_h", "item011:-500"});
  const Outcome early = compute(csv, kIncomeTaxEarly1993, {"wages_h", "item011:-500"});
  const Outcome enacted = compute(csv, kIncomeTaxEnacted1993, {"wages_h", "item011:-500"});
  EXPECT_EQ(both.status, kSomeRowsFailed);
  EXPECT_EQ(both.status, early.status);
  // A refused row must be reported once, as by a single compute run, and not once for each law.
  EXPECT_EQ(both.err, early.err);
  EXPECT_NE(both.err.find(": weight: must be a number, 0 or more\n"), std::string::npos);
  // The column names leave out the amount given with a marginal: item011:-500 becomes
  // marginal_item011.
  EXPECT_TRUE(both.out.starts_with(
      "id,agi_early,agi_enacted,taxable_income_early,taxable_income_enacted,regular_tax_early,regular_tax_enacted,"
      "alternative_minimum_tax_early,alternative_minimum_tax_enacted,net_tax_liability_early,"
      "net_tax_liability_enacted,net_tax_liability_change,marginal_wages_h_early,marginal_wages_h_enacted,"
      "marginal_item011_early,marginal_item011_enacted\n"));
  const Table rows = byFirstColumn(both.out), earlyRows = byFirstColumn(early.out),
              enactedRows = byFirstColumn(enacted.out);
  // Equal sizes come first, since at() below throws for an id that one side lacks. The lower bound
  // makes sure that enough rows survived the spoiled weights.
  ASSERT_EQ(rows.size(), earlyRows.size());
  ASSERT_GT(rows.size(), 5000u);
  const char* figures[] = {"agi", "taxable_income", "regular_tax", "alternative_minimum_tax", "net_tax_liability",
                           "marginal_wages_h", "marginal_item011"};
  for (const auto& [id, row] : rows) {
    SCOPED_TRACE(id);
    for (const std::string figure : figures) {
      EXPECT_EQ(row.at(figure + "_early"), earlyRows.at(id).at(figure));
      EXPECT_EQ(row.at(figure + "_enacted"), enactedRows.at(id).at(figure));
    }
    // The change is enacted minus early, so a tax increase is positive. It is compared exactly, in
    // whole numbers.
    EXPECT_EQ(std::stoll(row.at("net_tax_liability_change")),
              std::stoll(row.at("net_tax_liability_enacted")) - std::stoll(row.at("net_tax_liability_early")));
  }
}

TEST(Compare, RowsAndTableTheSameOnEveryThreadCount) {
  const std::string csv = withBadRows(testing::generatedReturns(30000, 11, true));
  // The input has refused rows as well, so both the order of the rows and the order of the
  // messages must not depend on which thread finishes first.
  const Outcome one = compare(csv, {"wages_h"}, 1), many = compare(csv, {"wages_h"}, 4);
  EXPECT_EQ(one.out, many.out);
  EXPECT_EQ(one.err, many.err);
  for (const TableForm form : {TableForm::Text, TableForm::Csv}) {
    const Outcome oneTable = table(csv, {"wages_h"}, form, 1), manyTable = table(csv, {"wages_h"}, form, 4);
    EXPECT_EQ(oneTable.status, kSomeRowsFailed);
    EXPECT_EQ(oneTable.out, manyTable.out);
    // The table refuses the same rows, with the same messages, as the comparison by rows.
    EXPECT_EQ(oneTable.err, one.err);
  }
}

// The classes written out again, apart from the code's table.
std::string classOf(long long agi) {
  // Each bound is exclusive: 9,999 is under 10000, while 10,000 falls in "10000 to 20000". A
  // negative income lands in the first class.
  const std::pair<long long, const char*> classes[] = {
      {10000, "under 10000"},       {20000, "10000 to 20000"},   {30000, "20000 to 30000"},
      {40000, "30000 to 40000"},    {50000, "40000 to 50000"},   {75000, "50000 to 75000"},
      {100000, "75000 to 100000"},  {200000, "100000 to 200000"}, {500000, "200000 to 500000"}};
  for (const auto& [below, name] : classes)
    if (agi < below) return name;
  return "500000 and over";
}

// Running totals for one table line. returns is the sum of the weights; rateWeight is the part of
// it whose rows have a marginal rate, and is the divisor for the mean.
struct Sums {
  long double returns = 0, early = 0, enacted = 0, rate = 0, rateWeight = 0;
};

TEST(CompareTable, TotalsAreTheWeightedSumsOfTheRows) {
  const std::string csv = testing::generatedReturns(20000, 5, true);
  const Outcome rows = compare(csv, {"wages_h:-100"});
  const Outcome csvTable = table(csv, {"wages_h:-100"}, TableForm::Csv);
  ASSERT_NE(rows.status, kRunStopped) << rows.err;
  ASSERT_EQ(csvTable.status, rows.status);
  ASSERT_EQ(csvTable.err, rows.err);  // the refused rows count nowhere
  std::map<std::string, double> weights;
  // Reads the weights from the input, as the comparison's output does not carry them. The id is
  // the first cell and the weight the last.
  for (const std::string& line : split(csv.substr(csv.find('\n') + 1), '\n'))
    if (!line.empty()) weights[line.substr(0, line.find(','))] = std::stod(line.substr(line.rfind(',') + 1));
  std::map<std::string, Sums> expected;
  for (const auto& [id, row] : byFirstColumn(rows.out)) {
    const long double w = weights.at(id);
    // Every row counts twice, in its own class and in "all". The class is taken from the income
    // under the early law, even where the enacted law gives another.
    for (const std::string& line : {classOf(std::stoll(row.at("agi_early"))), std::string("all")}) {
      Sums& s = expected[line];
      s.returns += w;
      s.early += w * std::stoll(row.at("net_tax_liability_early"));
      s.enacted += w * std::stoll(row.at("net_tax_liability_enacted"));
      // A row without a rate has already been counted in the returns and taxes, but must stay out
      // of both the sum and the divisor of the mean.
      if (row.at("marginal_wages_h_enacted").empty()) continue;
      s.rate += w * std::stold(row.at("marginal_wages_h_enacted"));
      s.rateWeight += w;
    }
  }
  const Table lines = byFirstColumn(csvTable.out);
  // Ten income classes and the "all" line.
  ASSERT_EQ(lines.size(), 11u);
  ASSERT_GT(expected.size(), 8u);
  for (const auto& [name, line] : lines) {
    SCOPED_TRACE(name);
    // A class that no row fell into gets zeros here, which the table must show too.
    const Sums& s = expected[name];
    // The tolerances are half of the last printed digit: 0.005 for two decimals, 0.5 for whole
    // amounts, plus a little for floating-point error. The change is allowed 1, because two
    // rounded totals can each be off by half. For example, 100.4 and 200.6 print as 100 and 201,
    // whose difference of 101 is 0.8 from the true 100.2.
    EXPECT_NEAR(std::stold(line.at("returns")), s.returns, 0.005 + 1e-6);
    EXPECT_NEAR(std::stold(line.at("net_tax_liability_early")), s.early, 0.5);
    EXPECT_NEAR(std::stold(line.at("net_tax_liability_enacted")), s.enacted, 0.5);
    EXPECT_NEAR(std::stold(line.at("change")), s.enacted - s.early, 1);
    if (s.rateWeight > 0) {
      EXPECT_NEAR(std::stold(line.at("mean_marginal_wages_h_enacted")), s.rate / s.rateWeight, 0.005 + 1e-9);
    }
  }
}

TEST(CompareTable, UnweightedCountsReturnsAndALineWithoutReturnsHasNoPercent) {
  const std::string csv =
      "id,status,exemptions,wages_h\n"
      "a,1,1,5000\n"
      "b,1,1,250000\n"
      "c,1,1,260000\n";
  const Outcome out = table(csv, {}, TableForm::Csv);
  EXPECT_EQ(out.status, kAllRowsComputed);
  const Table lines = byFirstColumn(out.out);
  // Without a weight column each return counts as one, and the count is printed without decimals.
  EXPECT_EQ(lines.at("under 10000").at("returns"), "1");
  EXPECT_EQ(lines.at("under 10000").at("change_percent"), "");  // no tax under either law
  EXPECT_EQ(lines.at("200000 to 500000").at("returns"), "2");
  EXPECT_EQ(lines.at("all").at("returns"), "3");
  // A class without returns keeps its line, with a zero count.
  EXPECT_EQ(lines.at("30000 to 40000").at("returns"), "0");
  const long long early = std::stoll(lines.at("all").at("net_tax_liability_early"));
  const long long change = std::stoll(lines.at("all").at("change"));
  EXPECT_GT(change, 0);  // the 36% and 39.6% brackets
  EXPECT_NEAR(std::stod(lines.at("all").at("change_percent")), 100.0 * change / early, 0.005);
}

TEST(CompareTable, WeightsAreNumbersNotBelowZeroAnEmptyOneCountsOnce) {
  // The accepted weights are 2.5, an empty cell that counts as 1, 0, and 1E3 with blanks around
  // it, together 1003.5. The refused ones are a negative number, a letter, a value too large for a
  // double, nan, and a negative fraction.
  const std::string csv =
      "status,exemptions,weight\n"
      "1,1,2.5\n1,1,\n1,1,0\n1,1, 1E3 \n"
      "1,1,-1\n1,1,x\n1,1,1e400\n1,1,nan\n1,1,-0.5\n";
  const Outcome out = table(csv, {}, TableForm::Csv);
  EXPECT_EQ(out.status, kSomeRowsFailed);
  std::string expected;
  for (int line = 6; line <= 10; ++line) expected += "line " + std::to_string(line) + ": weight: must be a number, 0 or more\n";
  EXPECT_EQ(out.err, expected);
  EXPECT_EQ(byFirstColumn(out.out).at("all").at("returns"), "1003.50");
}

TEST(CompareTable, TextIsAlignedAndAStoppedRunHasNoTable) {
  const Outcome text = table(testing::generatedReturns(500, 9), {"wages_h"}, TableForm::Text);
  const std::vector<std::string> lines = split(text.out, '\n');
  ASSERT_GT(lines.size(), 14u);
  std::size_t tableLines = 0, width = 0;
  for (const std::string& line : lines) {
    // Only the table's own lines are measured, recognised by how they begin; other text in the
    // output may have any length.
    if (line.empty() || !(line.starts_with("AGI") || line.starts_with("Under") || line.starts_with("$") ||
                          line.starts_with("All")))
      continue;
    if (width == 0) width = line.size();
    EXPECT_EQ(line.size(), width) << line;
    ++tableLines;
  }
  // The heading, ten classes and the total.
  EXPECT_EQ(tableLines, 12u);
  // The quote in the last row is never closed, which stops the run. The row before it was good, so
  // the empty output shows that no partial table is written.
  const Outcome stopped = table("status,exemptions\n1,1\n\"1,1\n", {}, TableForm::Csv);
  EXPECT_EQ(stopped.status, kRunStopped);
  EXPECT_EQ(stopped.out, "");
  EXPECT_NE(stopped.err, "");
}

}  // namespace
}  // namespace taxes
