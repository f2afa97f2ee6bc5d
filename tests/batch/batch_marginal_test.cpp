// compute --marginal: each rate is the difference of two compute runs, the
// row as given and the row with the amount moved, and its cell is empty
// exactly where compute would refuse the moved row.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "batch/marginal.h"
#include "generated_returns.h"

namespace taxes {
namespace {

struct Outcome {
  int status;
  std::string out, err;
};

// An empty marginal list gives a plain run through the same entry point, so runs with and without
// rates differ only in the added columns. An option that does not parse fails the test here, which
// is why refused options are tested on parseMarginals directly.
Outcome compute(const std::string& csv, const IncomeTaxLaw& law, const std::vector<std::string>& marginal = {},
            int jobs = 1, ResultHeader header = ResultHeader::Codes) {
  const MarginalList rates = parseMarginals(marginal);
  EXPECT_EQ(rates.error, "");
  std::istringstream in(csv);
  std::ostringstream out, err;
  const int status = runComputeWithMarginal(in, out, err, ReadOptions{.jobs = jobs}, header, rates.columns, law);
  return {status, out.str(), err.str()};
}

// Knows nothing of quotes, so it suits only lines whose fields hold no separator or line end of
// their own. Empty text gives no parts at all.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  // getline reports no field after a final separator. Without this, "a,b," would give two parts
  // instead of three, and a row ending in empty fields would come out short.
  if (!text.empty() && text.back() == separator) parts.emplace_back();
  return parts;
}

// The output lines after the header by id (the ids have no commas).
std::map<std::string, std::string> linesById(const std::string& out) {
  // Keyed by id so that runs that refuse different rows can still be matched. A repeated id would
  // keep only its last line.
  std::map<std::string, std::string> lines;
  std::istringstream in(out);
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) lines[line.substr(0, line.find(','))] = line;
  return lines;
}

// Field 0 is the id, so field 53 of a line belongs to entry 52 of kResultCodes; the assertion
// stops the build if the order of the codes changes.
constexpr std::size_t kNetTaxField = 53;  // after id, in the order of kResultCodes
static_assert(kResultCodes[kNetTaxField - 1] == 117);

// The same rows with one column's amount moved by delta.
std::string moved(const std::string& csv, std::size_t field, long long delta) {
  std::istringstream in(csv);
  std::string line, result;
  std::getline(in, line);
  result = line + '\n';
  while (std::getline(in, line)) {
    std::vector<std::string> fields = split(line, ',');
    // stoll throws on an empty field, so the column moved must hold a whole amount in every row.
    // The sum is not checked against any limit: refusing it is left to compute, whose answer the
    // test needs.
    fields[field] = std::to_string(std::stoll(fields[field]) + delta);
    for (std::size_t k = 0; k < fields.size(); ++k) result += (k ? "," : "") + fields[k];
    result += '\n';
  }
  return result;
}

struct Difference {
  const IncomeTaxLaw* law;
  std::string column;
  long long delta;
  // Checked in both directions: false demands a rate in every computed row, true at least one
  // empty cell.
  bool someRefused;  // the generated rows include some that cannot hold the moved amount
  int rows;
};

class MarginalDifference : public ::testing::TestWithParam<Difference> {};

// Three runs over the same returns: with the rate, without it, and with the amount already moved
// in the input. The last two give the expected rate independently of the marginal code.
TEST_P(MarginalDifference, EqualsTheChangeBetweenTwoComputeRuns) {
  const Difference& d = GetParam();
  const std::string csv = testing::generatedReturns(d.rows, 26);
  const std::vector<std::string> header = split(testing::kGeneratedHeader, ',');
  // The column has to be in the generated header; otherwise find gives the end and the index would
  // lie past the last field.
  const auto field = static_cast<std::size_t>(std::find(header.begin(), header.end(), d.column) - header.begin());
  // A step of 100 is left out of the option, so those cases also cover the default; -250 is
  // written as "wages_h:-250".
  const std::string option = d.column + (d.delta == 100 ? "" : ":" + std::to_string(d.delta));
  const Outcome rates = compute(csv, *d.law, {option});
  const Outcome base = compute(csv, *d.law);
  const Outcome after = compute(moved(csv, field, d.delta), *d.law);
  // A moved amount that is refused must add no message of its own, since the row as given is still
  // good.
  ASSERT_EQ(rates.err, base.err);
  const std::map<std::string, std::string> baseLines = linesById(base.out), afterLines = linesById(after.out);
  const std::map<std::string, std::string> rateLines = linesById(rates.out);
  ASSERT_EQ(rateLines.size(), baseLines.size());
  // Keeps the loop below from passing on a nearly empty output: of 20,000 rows more than 18,000
  // must be computed.
  ASSERT_GT(baseLines.size(), static_cast<std::size_t>(d.rows) * 9 / 10);
  std::size_t empty = 0;
  for (const auto& [id, line] : rateLines) {
    SCOPED_TRACE(id);
    // Just one rate was asked for, so it is the last field, and the last comma is found even when
    // the cell after it is empty.
    const std::size_t lastComma = line.rfind(',');
    ASSERT_EQ(line.substr(0, lastComma), baseLines.at(id));  // the row's own results unchanged
    const std::string cell = line.substr(lastComma + 1);
    const auto other = afterLines.find(id);
    if (other == afterLines.end()) {  // compute refuses the moved row
      EXPECT_EQ(cell, "");
      ++empty;
      continue;
    }
    const double before = std::stod(split(baseLines.at(id), ',')[kNetTaxField]);
    const double afterTax = std::stod(split(other->second, ',')[kNetTaxField]);
    ASSERT_FALSE(cell.empty());
    // The rate is cents per dollar moved, written to two decimals, hence half a hundredth of
    // tolerance plus a little for binary fractions. A tax change of -70 for a step of -250 gives
    // 28.
    EXPECT_NEAR(std::stod(cell), 100 * (afterTax - before) / static_cast<double>(d.delta), 0.005 + 1e-9);
  }
  EXPECT_EQ(empty > 0, d.someRefused);
}

// Wages under 250 moved by -250 fall below zero, so that case expects refused rows.
INSTANTIATE_TEST_SUITE_P(BothLaws, MarginalDifference,
                         ::testing::Values(Difference{&kIncomeTaxEarly1993, "wages_h", 100, false, 100000},
                                           Difference{&kIncomeTaxEnacted1993, "wages_h", 100, false, 100000},
                                           Difference{&kIncomeTaxEnacted1993, "wages_h", -250, true, 20000},
                                           Difference{&kIncomeTaxEarly1993, "item011", -1000, false, 20000},
                                           Difference{&kIncomeTaxEnacted1993, "ira_h", 100, true, 20000}));

TEST(Marginal, TheSameOnEveryThreadCountAndWithLabels) {
  const std::string csv = testing::generatedReturns(30000, 7);
  for (const ResultHeader header : {ResultHeader::Codes, ResultHeader::Labels}) {
    const Outcome one = compute(csv, kIncomeTaxEnacted1993, {"wages_h", "item026:-10"}, 1, header);
    const Outcome many = compute(csv, kIncomeTaxEnacted1993, {"wages_h", "item026:-10"}, 4, header);
    EXPECT_EQ(one.status, many.status);
    EXPECT_EQ(one.out, many.out);
    EXPECT_EQ(one.err, many.err);
    EXPECT_TRUE(one.out.starts_with(header == ResultHeader::Labels ? "id,wages," : "id,item007,"));
    const std::string last = header == ResultHeader::Labels ? ",ceiling_gain" : ",item097";
    // Rate columns follow the last result in the order asked for. Their names carry neither the
    // step nor a label, whichever header is chosen.
    EXPECT_NE(one.out.find(last + ",marginal_wages_h,marginal_item026\n"), std::string::npos);
  }
}

// Rows whose moved amount is one the row cannot hold: the rate is empty, the
// row is still computed.
TEST(Marginal, EmptyWhereTheRowCannotHoldTheMovedAmount) {
  struct Case {
    const char* row;
    const char* marginal;
    bool rate;
  };
  // The limits are tested from both sides: 1,900 + 100 just reaches 2,000 on a single return,
  // while 2,147,483,600 + 100 passes the 32-bit maximum of 2,147,483,647.
  const Case cases[] = {
      {"1,1,0,2000,0,Y,0", "ira_h", false},          // over the IRA limit
      {"1,1,0,1900,0,Y,0", "ira_h", true},           // up to it
      {"3,2,0,2000,0,Y,0", "ira_h", true},           // joint: 2,250 while the wife has none
      {"3,2,0,2000,100,Y,0", "ira_h", false},        // but not while she has one
      {"1,1,0,0,0,,0", "ira_h", false},              // an IRA needs the pension answer
      {"1,1,0,0,0,,0", "wages_w", false},            // a wife's amount on a single return
      {"1,1,50,0,0,,0", "wages_h:-100", false},      // below zero
      {"1,1,50,0,0,,0", "wages_h:-50", true},        // down to it
      {"1,1,2147483600,0,0,,0", "wages_h", false},   // beyond 32 bits
      {"1,1,0,0,0,,0", "item015", false},            // a loss column
      {"1,1,0,0,0,,0", "item015:-100", true},
      {"1,1,0,0,0,,-10", "item177:-100", false},     // the growth rate's range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.row) + " " + c.marginal);
    const std::string csv = std::string("status,exemptions,wages_h,ira_h,ira_w,pension,item177\n") + c.row + "\n";
    const Outcome run = compute(csv, kIncomeTaxEarly1993, {c.marginal});
    EXPECT_EQ(run.status, kAllRowsComputed) << run.err;
    const std::string line = run.out.substr(run.out.find('\n') + 1);
    // Without an id column the row is known by its place in the input, 2 because the header comes
    // first.
    ASSERT_TRUE(line.starts_with("2,"));
    // With a single rate in last place, an empty one leaves the line ending in a bare comma.
    EXPECT_EQ(line.ends_with(",\n"), !c.rate) << line;
  }
}

TEST(Marginal, RatesRoundToNearestTiesToEven) {
  struct Case {
    // Wider than the step because two 32-bit amounts can lie 4,294,967,295 apart, the largest
    // change tried below.
    std::int64_t change;
    std::int32_t delta;
    const char* text;
  };
  // The rate in hundredths is change x 10,000 / delta. 1 over 20,000 is 0.5 and goes to the even
  // 0, 3 over 20,000 is 1.5 and goes to 2, written 0.02. A rate that rounds to zero has no minus
  // sign.
  const Case cases[] = {
      {31, 100, "31.00"},  {-31, -100, "31.00"}, {-31, 100, "-31.00"}, {1, 3, "33.33"},     {2, 3, "66.67"},
      {-2, 3, "-66.67"},   {2, -3, "-66.67"},    {1, 20000, "0.00"},   {3, 20000, "0.02"},  {-3, 20000, "-0.02"},
      {1, -20000, "0.00"}, {0, -7, "0.00"},      {-1, 400, "-0.25"},   {396, 1000, "39.60"}, {4294967295, 1, "429496729500.00"},
  };
  for (const Case& c : cases) {
    char text[kRateRoom];
    // What writeRate returns bounds the string, so the buffer needs no closing zero.
    const std::string written(text, writeRate(text, rateHundredths(c.change, c.delta)));
    EXPECT_EQ(written, c.text) << c.change << " / " << c.delta;
  }
}

TEST(Marginal, RefusesWhatIsNoAmountColumnOrStep) {
  struct Case {
    std::vector<std::string> texts;
    const char* error;
  };
  // A repeated column is refused even in other letter case and with another step, and the message
  // gives its lower-case name. 3000000000 is refused as a step although it is a whole number.
  const Case cases[] = {
      {{"wages_x"}, "wages_x: unknown column"},
      {{"item104"}, "item104: unknown column (not an item that is typed)"},
      {{"status"}, "status: not an amount column"},
      {{"exemptions:1"}, "exemptions: not an amount column"},
      {{"wages_h:0"}, "wages_h: the step must be a whole number of dollars other than 0, not '0'"},
      {{"wages_h:1.5"}, "wages_h: the step must be a whole number of dollars other than 0, not '1.5'"},
      {{"wages_h:"}, "wages_h: the step must be a whole number of dollars other than 0, not ''"},
      {{"wages_h:3000000000"}, "wages_h: the step must be a whole number of dollars other than 0, not '3000000000'"},
      {{"wages_h", "WAGES_H:5"}, "wages_h: a marginal rate asked for twice"},
  };
  for (const Case& c : cases) EXPECT_EQ(parseMarginals(c.texts).error, c.error);
  // Accepted options keep their order, lose their capitals in the column name, take 100 when no
  // step is given and may write a plus sign.
  const MarginalList good = parseMarginals(std::vector<std::string>{"Wages_H", "item011:-250", "se_w:+7"});
  ASSERT_EQ(good.error, "");
  ASSERT_EQ(good.columns.size(), 3u);
  EXPECT_EQ(good.columns[0].name, "marginal_wages_h");
  EXPECT_EQ(good.columns[0].delta, 100);
  EXPECT_EQ(good.columns[1].delta, -250);
  EXPECT_EQ(good.columns[2].delta, 7);
}

}  // namespace
}  // namespace taxes
