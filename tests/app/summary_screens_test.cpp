// F3 from the item list in the real program: the questions and the summary.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "support/headless_run.h"

namespace taxes {
namespace {

// Line r (1-based) of a screen dump.
std::string dumpLine(const std::string& screen, int r) {
  std::size_t start = 0;
  for (int k = 1; k < r; ++k) start = screen.find('\n', start) + 1;
  return screen.substr(start, screen.find('\n', start) - start);
}

// The real program in colour: Single, wages, then F3 twice.
TEST(SummaryScreen, F3AsksWhatIsMissingOnceAndShowsTheSummary) {
  const StyledDrive drive(true, true);
  // The first F3 asks for the exemptions and the age and blindness answers;
  // the second goes straight to the summary.
  const std::string output = runHeadless(goldenKeys("summary_single"), drive.options);
  const std::vector<std::string> screens = screensOf(output);
  ASSERT_EQ(screens.size(), 4u);
  expectGolden("summary_single", screens[0]);
  EXPECT_NE(dumpLine(screens[1], 19).find("►Wages or Salary Income              45,000"), std::string::npos)
      << "the list is back after the key";
  EXPECT_EQ(dumpLine(screens[1], 25).substr(0, 15), " F3-COMPUTE TAX");
  for (int r = 8; r <= 19; ++r) EXPECT_EQ(dumpLine(screens[2], r), dumpLine(screens[0], r)) << r;
  const std::vector<std::string> events = eventsOf(output);
  for (const char* refusal : {"tone 400 ", "tone 450 ", "tone 425 3"}) {
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [&](const std::string& e) { return e.rfind(refusal, 0) == 0; }), 0)
        << refusal;
  }
}

}  // namespace
}  // namespace taxes
