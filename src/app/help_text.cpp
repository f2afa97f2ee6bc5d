/*
 * Builds the version text and the closing texts of the help pages. The footers are fixed wording
 * that ends with the same pointer to the manual, while the version text is put together from the
 * table of laws. The wording states exit statuses and key names, so it has to change together with
 * the code behind them.
 */
#include "app/help_text.h"

#include <algorithm>

#include "law/law.h"

namespace taxes {
namespace {

// The footers wrap this in std::string because a literal and a string_view cannot be joined with
// +.
constexpr std::string_view kManual = "The whole manual: man taxes";

}  // namespace

std::string versionText(std::string_view version) {
  std::size_t width = 0;
  // The longest name has to be known before the first line is built, hence two passes over the
  // laws.
  for (const Law* law : kLaws) width = std::max(width, law->name.size());
  std::string text = "taxes " + std::string(version) + "\nLaws (--law):";
  for (const Law* law : kLaws) {
    text += "\n  " + std::string(law->name);
    // Pads to two spaces beyond the longest name. With names of 10 and 7 characters, the shorter
    // gets 10 + 2 - 7 = 5 spaces. The unsigned subtraction cannot wrap, since width is at least
    // the size of each name.
    text.append(width + 2 - law->name.size(), ' ');
    text += law->description;
  }
  return text;
}

std::string programHelpFooter() {
  return "Without a mode, taxes runs the full-screen program on the terminal, or headless from a key\n"
         "script with --keys. 'taxes MODE --help' shows the options of a mode.\n"
         "\n"
         "Key script (--keys FILE): every character is typed as it is, line ends are ignored, and a\n"
         "key's name in angle brackets types the key: <Enter> <Esc> <Backspace> <Tab> <Space> <Up>\n"
         "<Down> <Left> <Right> <PgUp> <PgDn> <Home> <End> <Ins> <Del> <F1> ... <F10>, <lt> for '<';\n"
         "<Screen> prints the screen. Names are case-insensitive.\n"
         "\n"
         "Exit status:\n"
         "  0      left through MAIN; a headless run that ended (exit main, exit error N, exit keys);\n"
         "         a mode that did its work\n"
         "  1      the unexpected-error end; a --return file that could not be written;\n"
         "         compute or report: some row was refused\n"
         "  2      a usage error, a file that cannot be read, no terminal, an output that cannot be written\n"
         "  128+N  the full-screen program ended by signal N (Ctrl-C, SIGTERM, SIGHUP, SIGQUIT)\n"
         "\n" +
         std::string(kManual);
}

// Shown by compute, compare and report, so what it says must hold for all three.
std::string batchHelpFooter() {
  return "'taxes columns' lists every input and output column: its label, its rule and its short name.\n"
         "\n"
         "Exit status: 0 every row computed; 1 some row refused (each reported on standard error as\n"
         "'line N: COLUMN: reason'); 2 a usage error, or a file that cannot be read or written.\n"
         "\n" +
         std::string(kManual);
}

std::string columnsHelpFooter() {
  return "Exit status: 0; 2 when the list cannot be written.\n\n" + std::string(kManual);
}

std::string calculatorHelpFooter() {
  return "Prints whole dollars, no grouping. Exit status: 0; 2 a bad argument (the message names it)\n"
         "or an output that cannot be written.\n"
         "\n" +
         std::string(kManual);
}

}  // namespace taxes
