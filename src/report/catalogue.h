// The built-in catalogue text: numbered lines of code page 437 text holding
// the line items with their codes, the item list heading and the help texts.
// Its sections are found by named anchors, resolved when the text is built in.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace taxes {

// The anchors of data/catalogue.txt, each the line after an "@anchor NAME"
// line there; kAnchorNames holds the names in the order of the enum.
enum class Anchor {
  ItemList,        // the item list reads the catalogue from here
  FilingStatuses,  // the three filing status lines
  Report,          // the detailed report reads from here to its end line
  EntrHelp,        // the ten-line F1 help of each command
  ItaxHelp,
  CtaxHelp,
  WillHelp,
  HelpHelp,
  MainHelp,
  PlannerFirstPage,  // the two explanation pages of the estate planner
  PlannerSecondPage,
  GeneralHelp,  // the general help text, to its end line
};
constexpr std::array<std::string_view, 12> kAnchorNames = {
    "item-list", "filing-statuses", "report",    "entr-help",          "itax-help",           "ctax-help",
    "will-help", "help-help",       "main-help", "planner-first-page", "planner-second-page", "general-help"};

// The number of catalogue lines.
int catalogueLineCount();
// Line n (1..catalogueLineCount()) as stored, code page 437; empty outside.
std::string_view catalogueText(int n);
// The catalogue line an anchor names.
int anchorLine(Anchor anchor);
// The first input line of the item code (a backslash before the code); empty
// if there is none.
std::string_view catalogueItemLine(int code);

// A sequential reader. Every reader seeks before it reads.
class Catalogue {
 public:
  void seek(int line) { position_ = line; }
  // The next line; the position moves on by one. Past the end: empty text.
  std::string readLine();

 private:
  int position_ = 1;
};

// The markup of an item line: its label in the first kItemLabelWidth
// characters, then a backslash (an item the user enters) or a bar (a line
// only the report computes), and the item code in the last three characters.
// A backslash followed by a bar marks an entered item the report leaves out.
inline constexpr int kItemLabelWidth = 28;
inline constexpr char kEntryMark = '\\', kReportOnlyMark = '|';
inline constexpr std::string_view kListOnlyMark = "\\|";

// Whether the line carries an item code, by either mark.
inline bool carriesItemCode(std::string_view line) {
  return line.find_first_of(std::string_view{"\\|"}) != std::string_view::npos;
}
// Whether the line is an entered item's line.
inline bool isEntryLine(std::string_view line) { return line.find(kEntryMark) != std::string_view::npos; }
// Whether the line is shown in the item list only.
inline bool isListOnlyLine(std::string_view line) { return line.find(kListOnlyMark) != std::string_view::npos; }
// The label of an item line.
inline std::string_view itemLabelOf(std::string_view line) { return line.substr(0, kItemLabelWidth); }

// The number read from the last three characters of a line.
int itemCodeOf(std::string_view line);

}  // namespace taxes
