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
  const auto times = [](int n, const std::string& key) {
    std::string keys;
    for (int i = 0; i < n; ++i) keys += key;
    return keys;
  };
  const std::string output = runHeadless(
      "<Enter><Screen><Home><Screen><End><Screen><PgDn><Down><Screen>"
      "<Home>" + times(11, "<Up>") + "<Screen>" +
      // Single (list line 26), then the rental loss (list line 46).
      "<Home>" + times(4, "<Down>") + "<Enter>x" + times(20, "<Down>") +
      "<Enter><Screen>500<Enter>-1500<Enter><Screen>",
      drive.options);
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
