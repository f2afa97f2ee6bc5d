// The 200 text lines that the item list, the report, the help text and the
// explanation pages are loaded into before they are shown; the screens keep
// their browse positions over them.
#pragma once

#include <array>
#include <string>

namespace taxes {

constexpr int kViewLines = 200;

struct ViewBuffer {
  std::array<std::string, kViewLines + 1> lines;  // lines[1..200]; lines[0] unused
  int length = 0;  // the last line of the text

  std::string& line(int n) { return lines[static_cast<std::size_t>(n)]; }
  const std::string& line(int n) const { return lines[static_cast<std::size_t>(n)]; }
};

// Lines 1-10 become 71 blanks, lines 11-200 empty.
inline void resetViewBuffer(ViewBuffer& view) {
  for (int n = 1; n <= kViewLines; ++n) view.line(n) = n <= 10 ? std::string(71, ' ') : std::string();
}

}  // namespace taxes
