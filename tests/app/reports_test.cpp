// The text window with the general help text and the detailed income tax
// report, run through the real program on the headless console.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "report/catalogue.h"
#include "batch/report_writer.h"
#include "report/tax_report.h"
#include "support/headless_run.h"

namespace taxes {
namespace {

std::string repeatKey(const std::string& key, int times) {
  std::string keys;
  for (int k = 0; k < times; ++k) keys += key;
  return keys;
}

int countOf(const std::vector<std::string>& events, const std::string& event) {
  return static_cast<int>(std::count(events.begin(), events.end(), event));
}

// The menu's letter key picks the command, Enter starts it.
const std::string kHelp = "H<Enter>";
const std::string kReport = "I<Enter>";
// The engine asks the age and blindness questions on its first run.
const std::string kAgeBlindAnswers = "N<Enter>N<Enter>";

class TextWindow : public ::testing::Test {
 protected:
  StyledDrive colour{true, true};
};

TEST_F(TextWindow, HelpStartsAtTheTopOfItsText) {
  const auto screens = screensOf(runHeadless(goldenKeys("help_start"), colour.options));
  ASSERT_EQ(screens.size(), 2u);
  expectGolden("help_start", screens[0]);
}

TEST_F(TextWindow, HelpInMonochrome) {
  StyledDrive mono{false, false};
  const auto screens = screensOf(runHeadless(goldenKeys("help_start"), mono.options));
  ASSERT_EQ(screens.size(), 2u);
  expectGolden("help_start_mono", screens[0]);
}

TEST_F(TextWindow, HelpEndAndScrollingOnToTheBottomLimit) {
  // End shows lines 174-186; twelve more lines down only blank lines remain,
  // and the next move down is refused with a tone.
  const std::string out = runHeadless(goldenKeys("help_end"), colour.options);
  const auto screens = screensOf(out);
  ASSERT_EQ(screens.size(), 4u);
  expectGolden("help_end", screens[0]);
  expectGolden("help_deep_end", screens[1]);
  EXPECT_EQ(screens[2], screens[1]);
  EXPECT_EQ(countOf(eventsOf(out), "tone 550 3"), 1);
}

TEST_F(TextWindow, PageUpPastTheTopShowsTheStartWithATone) {
  const std::string start = runHeadless(kHelp + "<Screen>", colour.options);
  const std::string out = runHeadless(kHelp + repeatKey("<Down>", 4) + "<PgUp><Screen>", colour.options);
  EXPECT_EQ(screensOf(out)[0], screensOf(start)[0]);
  EXPECT_EQ(countOf(eventsOf(out), "tone 450 2"), 1);
}

TEST_F(TextWindow, EscRedrawsTheWholeScreenWithHelpHighlighted) {
  const auto screens = screensOf(runHeadless(goldenKeys("help_esc"), colour.options));
  expectGolden("help_esc", screens[0]);
}

// A Single return typed through the item list (one exemption, wages,
// interest, state taxes and mortgage interest so that it itemizes, and tax
// withheld), then ITAX with the age and blindness answers its first run asks
// for, the report's top and its End.
const std::string kCompleteReturn = "itax_top";

TEST_F(TextWindow, ReportOfACompleteReturn) {
  const auto screens = screensOf(
      runHeadless(goldenKeys(kCompleteReturn), colour.options));
  ASSERT_EQ(screens.size(), 3u);
  expectGolden("itax_top", screens[0]);
  expectGolden("itax_end", screens[1]);
}

// Under the enacted law the title box names it, the help begins with the
// enacted figures and ITAX computes by them: wages of 300,000 leave a taxable
// income of 296,300 (the exemption is phased out), taxed at 39.6% above
// 250,000: 79,772 + 18,334.80 (31% would give 87,375).
TEST_F(TextWindow, EnactedLawIsNamedAndApplied) {
  HeadlessOptions enacted = colour.options;
  enacted.law = &kLawEnacted1993;
  const std::string highWages =
      "E<Enter><PgDn><Enter><Space><Down><Down><Down><Down><Enter>1<Enter>"
      "<Down><Down><Down><Down><Down><Down><Down><Enter>300000<Enter><Esc>";
  const auto screens = screensOf(runHeadless(
      "<Screen>" + kHelp + "<Screen><Esc>" + highWages + kReport + kAgeBlindAnswers + "<End><Screen>", enacted));
  ASSERT_EQ(screens.size(), 4u);
  for (const std::string& screen : {screens[0], screens[1], screens[2]})
    EXPECT_NE(screen.find("└────────────────── 1993 LAW AS ENACTED IN AUGUST 1993 ───────────────────┘"),
              std::string::npos);
  EXPECT_NE(screens[1].find("│THIS RUN COMPUTES BY THE 1993 LAW AS ENACTED IN AUGUST 1993, back to   │"),
            std::string::npos);
  EXPECT_NE(screens[2].find("NET TAX LIABILITY FOR YEAR         98,107"), std::string::npos) << screens[2];
}

TEST_F(TextWindow, ReportRefusedWithoutEntries) {
  // Each script shows the menu, ITAX refused, and the menu after a key:
  // without any entry, and with only Single chosen.
  for (const char* golden : {"itax_refused_status", "itax_refused_exemptions"}) {
    SCOPED_TRACE(golden);
    const auto screens = screensOf(runHeadless(goldenKeys(golden), colour.options));
    ASSERT_EQ(screens.size(), 4u);
    expectGolden(golden, screens[1]);
    // After a key the menu is back as it was, ENTR highlighted.
    EXPECT_EQ(screens[2], screens[0]);
  }
}

// The text rows of the window (rows 9-21, columns 5-75), blanks at the end
// of each removed: the report lines as the screen shows them.
std::vector<std::string> windowLines(const std::string& screen) {
  std::vector<std::string> rows;
  std::istringstream in(screen);
  for (std::string row; std::getline(in, row);) rows.push_back(row);
  std::vector<std::string> lines;
  for (int row = 9; row <= 21; ++row) {
    // The rows are UTF-8: decode up to column 75 by counting code points.
    const std::string& text = rows[static_cast<std::size_t>(row - 1)];
    std::string line;
    int col = 0;
    for (std::size_t i = 0; i < text.size();) {
      std::size_t len = 1;
      const unsigned char c = static_cast<unsigned char>(text[i]);
      if (c >= 0xF0) len = 4;
      else if (c >= 0xE0) len = 3;
      else if (c >= 0xC0) len = 2;
      ++col;
      if (col >= 5 && col <= 75) line += text.substr(i, len);
      i += len;
    }
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> textLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(TextWindow, BatchReportHasTheLinesOfTheScreen) {
  const auto screens = screensOf(
      runHeadless(goldenKeys(kCompleteReturn), colour.options));
  ASSERT_EQ(screens.size(), 3u);
  std::istringstream csv(
      "id,status,exemptions,wages_h,item008,item026,item027,item119\n"
      "a,single,1,45000,1200,3100,8000,6000\n");
  std::ostringstream out, err;
  EXPECT_EQ(runReport(csv, out, err), 0) << err.str();
  EXPECT_EQ(err.str(), "");
  const std::vector<std::string> report = textLines(out.str());
  ASSERT_EQ(report.size(), 1u + 92u);
  EXPECT_EQ(report[0], "id: a");
  const std::vector<std::string> top = windowLines(screens[0]), end = windowLines(screens[1]);
  for (int n = 1; n <= 13; ++n) EXPECT_EQ(report[n], top[n - 1]) << "report line " << n;
  for (int n = 80; n <= 92; ++n) EXPECT_EQ(report[n], end[n - 80]) << "report line " << n;
}

// Line 4 of the report names the law its figures are computed by, centred
// under the title as the early law's line is: on the screen and in `taxes
// report` alike.
TEST_F(TextWindow, ReportNamesItsLaw) {
  const std::string highWages =
      "E<Enter><PgDn><Enter><Space><Down><Down><Down><Down><Enter>1<Enter>"
      "<Down><Down><Down><Down><Down><Down><Down><Enter>300000<Enter><Esc>";
  // The 36-character title starts in column 17; the 40-character enacted
  // line two columns earlier keeps its centre.
  const std::pair<const Law*, std::string> cases[] = {
      {&kLawEarly1993, "                 (BASED ON 1993 TAX LAWS AS OF 03/93)"},
      {&kLawEnacted1993, "               (BASED ON 1993 TAX LAWS AS ENACTED 8/93)"},
  };
  for (const auto& [law, basis] : cases) {
    SCOPED_TRACE(law->name);
    HeadlessOptions options = colour.options;
    options.law = law;
    const auto screens = screensOf(runHeadless(highWages + kReport + kAgeBlindAnswers + "<Screen>", options));
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(windowLines(screens[0])[3], basis);
    std::istringstream csv("id,status,exemptions,wages_h\nx,single,1,300000\n");
    std::ostringstream out, err;
    EXPECT_EQ(runReport(csv, out, err, {}, *law->income), 0) << err.str();
    const std::vector<std::string> report = textLines(out.str());
    ASSERT_GT(report.size(), 4u);
    EXPECT_EQ(report[4], basis);
  }
}

TEST(ReportBatch, RowsSeparatedByFormFeedsWithTheErrorsOfCompute) {
  const std::string csv =
      "id,status,exemptions,wages_h,wages_w\n"
      "a,single,1,30000,0\n"
      "b,single,1,30000,500\n"  // a wife's wages on a Single return
      "c,joint,2,30000,20000\n";
  std::istringstream reportIn(csv), computeIn(csv);
  std::ostringstream reportOut, reportErr, computeOut, computeErr;
  EXPECT_EQ(runReport(reportIn, reportOut, reportErr), kSomeRowsFailed);
  EXPECT_EQ(runCompute(computeIn, computeOut, computeErr), kSomeRowsFailed);
  EXPECT_EQ(reportErr.str(), computeErr.str());
  EXPECT_NE(reportErr.str().find("line 3:"), std::string::npos) << reportErr.str();
  const std::vector<std::string> lines = textLines(reportOut.str());
  ASSERT_EQ(lines.size(), 2u * 93u);
  // Each report names its row, so the failed row b is plainly missing.
  EXPECT_EQ(lines[0], "id: a");
  EXPECT_EQ(lines[93], "\fid: c");
  EXPECT_EQ(lines[93 + 6], "              FILING STATUS:  Married Filing Joint Return");
  EXPECT_EQ(lines[93 + 10], "               Wages or Salary Income             50,000");
}

TEST(ReportLines, ValueColumn) {
  struct Case {
    const char* name;
    int code;
    std::string expected;
  };
  // The amounts a run shows, the allowed ones among them.
  ItemValues shown{};
  shown[7] = 42345;
  shown[15] = -12500;
  shown[28] = 4000;
  shown[27] = 8000;
  shown[119] = -6000;
  shown[120] = -1234567890;
  const Case cases[] = {
      {"wages of both spouses", 7, "       42,345"},
      {"allowed rental loss", 15, "      -12,500"},
      {"allowed investment interest", 28, "        4,000"},
      {"typed amount", 27, "        8,000"},
      {"nothing entered", 9, "            0"},
      {"tax withheld", 119, "       -6,000"},
      {"a negative ten-digit amount keeps its sign", 120, "-1,234,567,890"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string line = "Label";
    line.resize(28, ' ');
    line += "\\" + std::string(c.code < 100 ? "0" : "") + (c.code < 10 ? "0" : "") + std::to_string(c.code);
    EXPECT_EQ(formatReportValue(line, shown), c.expected);
    // Whatever the width of the value, the report line keeps 71 columns
    // and its value ends in column 56 or, when wider, 57.
    const std::string report = reportLine(line, shown);
    EXPECT_EQ(report.size(), 71u);
    EXPECT_EQ(report.substr(43, c.expected.size()), c.expected);
  }
}

TEST(ReportLines, FilingStatusLine) {
  const std::pair<int, std::string> cases[] = {
      {kSingle, std::string(17, ' ') + "FILING STATUS:  Single                      "},
      {kHeadOfHousehold, std::string(17, ' ') + "FILING STATUS:  Head of Household           "},
      {kJoint, std::string(14, ' ') + "FILING STATUS:  Married Filing Joint Return "},
  };
  for (const auto& [status, expected] : cases) {
    ViewBuffer view;
    Catalogue catalogue;
    writeReportTitle(view, catalogue, status, kIncomeTaxEarly1993);
    std::string line = view.line(6);
    EXPECT_EQ(line.substr(0, expected.size()), expected) << "status " << status;
    EXPECT_EQ(line.find_first_not_of(' ', expected.size()), std::string::npos) << "status " << status;
  }
}

}  // namespace
}  // namespace taxes
