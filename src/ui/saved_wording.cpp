#include "ui/saved_wording.h"

#include <string_view>

namespace taxes {
namespace {

struct Rewording {
  std::string_view forgotten, saved;  // each no longer than the line it replaces
};

constexpr Rewording kRewordings[] = {
    // The MAIN command's help: "Doing so will also ... the tax data you have entered".
    {"also clear the program's  memory of all tax", "also save in the  return file  all  the tax"},
    // The general help: "What you enter is kept while you move between the commands".
    {"of this menu, but it is not saved: it is lost when you go back to the",
     "of this menu, and the return file keeps it when you go back to the"},
};

std::string_view withoutTrailingBlanks(std::string_view line) {
  const std::size_t end = line.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : line.substr(0, end + 1);
}

}  // namespace

void sayEntriesSaved(BrowsedView& view, int first, int last) {
  for (int n = first; n <= last; ++n) {
    std::string& line = view.line(n);
    for (const Rewording& r : kRewordings) {
      if (withoutTrailingBlanks(line) != r.forgotten) continue;
      const std::size_t width = line.size();
      line = r.saved;
      line.resize(width, ' ');
    }
  }
}

}  // namespace taxes
