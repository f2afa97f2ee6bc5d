// The item list of ENTR in the real program: its golden screens and tones.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "support/headless_run.h"

namespace taxes {
namespace {

// The real program in colour: ENTR from the menu, then the list at its
// start, Home, End, past the bottom and past the top, and an amount dialog.
TEST(ListScreens, Golden) {
  const StyledDrive drive(true, true);
  // After the browsing keys: Single (list line 26), then the rental loss
  // (list line 46), refused positive and then entered.
  const std::string output = runHeadless(goldenKeys("entr_start"), drive.options);
  const std::vector<std::string> screens = screensOf(output);
  ASSERT_EQ(screens.size(), 8u);
  const char* names[] = {"entr_start", "entr_home", "entr_end", "entr_bottom_limit", "entr_top_limit",
                         "entr_rental_dialog", "entr_rental_entered"};
  for (std::size_t i = 0; i < std::size(names); ++i) expectGolden(names[i], screens[i]);
  const std::vector<std::string> events = eventsOf(output);
  EXPECT_EQ(std::count(events.begin(), events.end(), "tone 550 3"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "tone 450 2"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "tone 400 3"), 1) << "500 refused for the rental loss";
  EXPECT_EQ(events.back(), "exit keys");
}

}  // namespace
}  // namespace taxes
