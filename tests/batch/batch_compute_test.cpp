// `taxes compute` end to end: complete returns worked by hand, the output
// columns, and the reading of the input the way the dialogs read amounts.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "support/batch_run.h"

namespace taxes {
namespace {

std::vector<std::string> splitFields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream stream(line);
  for (std::string field; std::getline(stream, field, ',');) fields.push_back(field);
  return fields;
}

// The output rows after the header, each as a map from column to value.
std::vector<std::map<std::string, std::string>> rowsOf(const std::string& out) {
  std::istringstream lines(out);
  std::string line;
  std::getline(lines, line);
  const std::vector<std::string> header = splitFields(line);
  std::vector<std::map<std::string, std::string>> rows;
  while (std::getline(lines, line)) {
    const std::vector<std::string> fields = splitFields(line);
    EXPECT_EQ(fields.size(), header.size()) << line;
    auto& row = rows.emplace_back();
    for (std::size_t i = 0; i < fields.size() && i < header.size(); ++i) row[header[i]] = fields[i];
  }
  return rows;
}

// Every result column not listed must be 0.
void expectResults(const std::map<std::string, std::string>& row, const std::map<std::string, long>& nonZero) {
  ASSERT_EQ(row.size(), 58u);
  for (const auto& [column, text] : row) {
    if (column == "id") continue;
    const auto expected = nonZero.find(column);
    EXPECT_EQ(text, std::to_string(expected == nonZero.end() ? 0 : expected->second)) << column;
  }
  for (const auto& [column, value] : nonZero) EXPECT_TRUE(row.count(column)) << column;
}

TEST(BatchCompute, HeaderInReportOrder) {
  const Outcome run = compute("status,exemptions\n");
  EXPECT_EQ(run.status, kAllRowsComputed);
  EXPECT_EQ(run.out,
            "id,item007,item008,item009,item010,item096,item012,item013,item014,item015,item016,item017,item101,"
            "item018,item019,item020,item021,item022,item023,item048,item102,item103,item024,item025,item118,"
            "item104,item105,item026,item027,item028,item030,item031,item032,item033,item034,item035,item106,"
            "item107,item036,item108,item100,item099,item109,item110,item114,item098,item111,item112,item113,"
            "item037,item038,item115,item116,item117,item119,item120,item121,item097\n");
  EXPECT_EQ(run.err, "");
}

// Four returns worked through by hand; the comments give the steps that
// decide the last dollar.
TEST(BatchCompute, CompleteReturnsWorkedByHand) {
  const Outcome run = compute(
      "id,status,exemptions,age_blind,wages_h,wages_w,se_h,se_w,ira_h,ira_w,pension,item008,item009,item011,"
      "item095,item014,item046,item043,item020,item024,item026,item027,item030,item119,item120,item035,item042,"
      "item015,item028,item031,item022,item023,item037,item039,item040\n"
      "wage-earner,single,1,,36050,,,,,,,,,,,,,,,,,,,6000,,,,,,,,,,,\n"
      "family,joint,4,1,30000,0,0,20000,2000,2000,N,1500,500,4000,-1000,12000,1000,500,800,3000,5000,9000,2000,"
      "3000,1000,,,,,,,,,,\n"
      "high-income,1,2,0,250000,,,,,,,,,50000,,,,,,,20000,30000,,,80000,8000,60000,,,,,,,,\n"
      "rental,hoh,3,2,120000,,,,,,,,2000,,,,,,,,,,,25000,,,,-30000,6000,15000,200,5000,300,1000,500\n");
  ASSERT_EQ(run.err, "");
  ASSERT_EQ(run.status, kAllRowsComputed);
  const auto rows = rowsOf(run.out);
  ASSERT_EQ(rows.size(), 4u);

  // Taxable income 36,050 - 2,350 - 3,700 = 30,000; tax 3,315 + 28% of 7,900.
  EXPECT_EQ(rows[0].at("id"), "wage-earner");
  expectResults(rows[0], {{"item007", 36050}, {"item101", 36050}, {"item103", 36050}, {"item104", -2704},
                          {"item106", -721}, {"item109", -3700}, {"item110", -2350}, {"item098", -2350},
                          {"item111", 30000}, {"item112", 5527}, {"item117", 5527}, {"item119", -6000},
                          {"item121", -473}});

  // Wife's net earnings 18,470: 2,290 + 536 = 2,826, half 1,413. Health
  // insurance: a quarter of 3,000. Benefits: provisional income 39,837 on the
  // first pass, 35,837 after the 4,000 IRA (no participant): half of 3,837 is
  // 1,918.5, to even 1,918. Taxable income 5,355 at 15% with the gain inside.
  EXPECT_EQ(rows[1].at("id"), "family");
  expectResults(rows[1], {{"item007", 30000}, {"item008", 1500}, {"item009", 500}, {"item096", 3000},
                          {"item014", 1918}, {"item101", 36918}, {"item019", 4000}, {"item020", 750},
                          {"item048", 1413}, {"item102", -6163}, {"item103", 30755}, {"item024", 3000},
                          {"item118", -750}, {"item104", -2307}, {"item026", 5000}, {"item027", 9000},
                          {"item030", 2000}, {"item106", -615}, {"item108", -16000}, {"item099", -16000},
                          {"item109", -6900}, {"item110", -9400}, {"item098", -9400}, {"item111", 5355},
                          {"item112", 803}, {"item113", 2826}, {"item117", 3629}, {"item119", -3000},
                          {"item120", -1000}, {"item121", -371}, {"item097", 3000}});

  // Exemptions fully phased out (50 steps). Itemized phase-out 3% of 191,550
  // is 5,746.4999 with the single-precision rate: 5,746. Tax: 28% of the
  // 50,000 gain plus the schedule on 203,746. Minimum tax income 330,000 (no
  // exemption left): 79,200 tentative, 6,517 above the regular tax.
  EXPECT_EQ(rows[2].at("id"), "high-income");
  expectResults(rows[2], {{"item007", 250000}, {"item096", 50000}, {"item101", 300000}, {"item103", 300000},
                          {"item104", -22500}, {"item026", 20000}, {"item027", 30000}, {"item035", 8000},
                          {"item106", -6000}, {"item107", 2000}, {"item108", -52000}, {"item100", 5746},
                          {"item099", -46254}, {"item109", -3700}, {"item110", -4700}, {"item114", 4700},
                          {"item111", 253746}, {"item112", 72683}, {"item115", 6517}, {"item117", 79200},
                          {"item120", -80000}, {"item121", -800}, {"item097", 50000}});

  // Rental loss capped at 25,000, allowed (116,800 - 150,000) / 2 = -16,600.
  // Investment interest limited to the 2,000 of dividends (item 45 asked,
  // answered 0). Casualty 15,000 above 10% of 100,200. The standard deduction
  // 5,450 + 2 x 900 beats 6,980 itemized. Credits 1,000 + 500 within the cap.
  EXPECT_EQ(rows[3].at("id"), "rental");
  expectResults(rows[3], {{"item007", 120000}, {"item009", 2000}, {"item015", -16600}, {"item101", 105400},
                          {"item022", 200}, {"item023", 5000}, {"item102", -5200}, {"item103", 100200},
                          {"item104", -7515}, {"item028", 2000}, {"item031", 4980}, {"item106", -2004},
                          {"item108", -6980}, {"item099", -6980}, {"item109", -7250}, {"item110", -7050},
                          {"item098", -7050}, {"item111", 85900}, {"item112", 20489}, {"item037", 300},
                          {"item116", -1500}, {"item117", 19289}, {"item119", -25000}, {"item121", -5711}});
}

TEST(BatchCompute, ColumnsInAnyOrderAndCase) {
  const std::string expected = compute("status,exemptions,wages_h,item017\nsingle,1,30000,500\n").out;
  const Outcome run = compute(
      "\xEF\xBB\xBF  ITEM017 ,Wages_H,\"Exemptions\",STATUS\r\n"
      "\r\n"
      "\"500\", 30000 ,1,Single\r\n");
  EXPECT_EQ(run.status, kAllRowsComputed);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, expected);
}

// Spreadsheets that quote every field write the byte order mark before the
// first field's quote.
TEST(BatchCompute, AByteOrderMarkBeforeAQuotedFirstField) {
  const Outcome plain = compute("\"id\",\"status\",\"exemptions\"\n\"a\",\"1\",\"1\"\n");
  const Outcome marked = compute("\xEF\xBB\xBF\"id\",\"status\",\"exemptions\"\n\"a\",\"1\",\"1\"\n");
  EXPECT_EQ(marked.status, kAllRowsComputed);
  EXPECT_EQ(marked.err, "");
  EXPECT_EQ(marked.out, plain.out);
  EXPECT_NE(marked.out.find("\na,"), std::string::npos);
}

TEST(BatchCompute, AmountsRoundedAsTheDialogRoundsThem) {
  // 2.5 -> 2 and 3.5 -> 4 (ties to even), 1E3 is 1,000, and -0.4 passes the
  // "not positive" rule of the rental loss before it is rounded to 0. Zeros in
  // front of an exponent's digits count for nothing, however many.
  const Outcome typed = compute(
      "status,exemptions,item008,item009,item017,item015,item010,item012\n"
      "single,1,2.5,3.5,1E3,-0.4,1E000000000003,-25d-00000000000001\n");
  const Outcome whole =
      compute("status,exemptions,item008,item009,item017,item015,item010,item012\nsingle,1,2,4,1000,0,1000,-2\n");
  EXPECT_EQ(typed.status, kAllRowsComputed);
  EXPECT_EQ(typed.err, "");
  EXPECT_EQ(typed.out, whole.out);
}

// Whole amounts take a quicker path than decimals: every length, leading
// zeros and signs, refusals, and a last field with nothing after it.
TEST(BatchCompute, WholeAmountsOfEveryLength) {
  const char* const amounts[] = {"0", "7", "42", "305", "4096", "12345", "654321", "7654321", "87654321",
                                 "987654321", "00000042", "0000000042", "+15", "\"99\"", "00000000"};
  std::string csv = "id,status,exemptions,item008\n";
  for (const char* amount : amounts) csv += std::string(amount) + ",1,1," + amount + "\n";
  csv += "bad1,1,1,1a\nbad2,1,1,1 2\nbad3,1,1,12345:78\nbad4,1,1,/\nlast,1,1,2500";
  const Outcome run = compute(csv);
  EXPECT_EQ(run.err,
            "line 17: item008: not a number\nline 18: item008: not a number\nline 19: item008: not a number\n"
            "line 20: item008: not a number\n");
  const auto rows = rowsOf(run.out);
  ASSERT_EQ(rows.size(), std::size(amounts) + 1);
  for (std::size_t k = 0; k < std::size(amounts); ++k) {
    const std::string text = amounts[k];
    EXPECT_EQ(rows[k].at("item008"), std::to_string(std::stoll(text[0] == '"' ? text.substr(1) : text))) << text;
  }
  EXPECT_EQ(rows.back().at("item008"), "2500");
}

// A row starts with every column empty: an amount of the row before, read
// by either path, is not carried into a field left empty.
TEST(BatchCompute, AnEmptyFieldIsEmptyWhateverTheRowBeforeHeld) {
  const Outcome run = compute("id,status,exemptions,item008,item009\na,1,1,500,2.5\nb,1,1,,70\nc,1,1,,\n");
  EXPECT_EQ(run.err, "");
  const auto rows = rowsOf(run.out);
  ASSERT_EQ(rows.size(), 3u);
  const std::pair<const char*, const char*> expected[] = {{"500", "2"}, {"0", "70"}, {"0", "0"}};
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(rows[k].at("item008"), expected[k].first) << rows[k].at("id");
    EXPECT_EQ(rows[k].at("item009"), expected[k].second) << rows[k].at("id");
  }
}

// The last row may end without a line end, whichever way it is split: a
// plain row, one with a quoted field, one whose lines end in CR LF.
TEST(BatchCompute, ALastRowWithoutLineEndIsComputed) {
  for (const char* csv : {"id,status,exemptions\na,1,1", "id,status,exemptions\n\"a\",1,1",
                          "id,status,exemptions\r\na,1,1"}) {
    SCOPED_TRACE(csv);
    const Outcome run = compute(csv);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, kAllRowsComputed);
    const auto rows = rowsOf(run.out);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("id"), "a");
  }
}

TEST(BatchCompute, IdsEchoedAndQuoted) {
  const Outcome run = compute("id,status,exemptions\n\"Smith, J.\",1,1\n\"say \"\"hi\"\"\",1,1\n");
  EXPECT_EQ(run.status, kAllRowsComputed);
  std::istringstream lines(run.out);
  std::string line;
  std::getline(lines, line);
  std::getline(lines, line);
  EXPECT_TRUE(line.starts_with("\"Smith, J.\",0,")) << line;
  std::getline(lines, line);
  EXPECT_TRUE(line.starts_with("\"say \"\"hi\"\"\",0,")) << line;
}

TEST(BatchCompute, WithoutAnIdColumnTheLineNumberIdentifiesTheRow) {
  const Outcome run = compute("status,exemptions\n1,1\n1,0\n1,1\n");
  EXPECT_EQ(run.status, kSomeRowsFailed);
  const auto rows = rowsOf(run.out);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].at("id"), "2");
  EXPECT_EQ(rows[1].at("id"), "4");
}

TEST(BatchCompute, AResultBeyond32BitsIsARowError) {
  const Outcome run = compute(
      "id,status,exemptions,item008,item009\n"
      "a,1,1,100,0\n"
      "b,1,1,2147483647,2147483647\n"
      "c,1,1,300,0\n");
  EXPECT_EQ(run.status, kSomeRowsFailed);
  EXPECT_EQ(run.err, "line 3: compute: total income does not fit a 32-bit amount\n");
  const auto rows = rowsOf(run.out);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].at("item008"), "100");
  EXPECT_EQ(rows[1].at("item008"), "300");
}

}  // namespace
}  // namespace taxes
