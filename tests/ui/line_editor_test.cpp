// The line editor, its key filter and the yes/no prompt.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "console/headless_console.h"
#include "ui/line_editor.h"

namespace taxes {
namespace {

// A Ui on a headless console typing the script; events go to out.
struct EditorFixture {
  // Members are initialised in the order of their declaration, whatever the order written here.
  // The console takes out, and ui takes console and style, so out must stay first and ui last.
  explicit EditorFixture(std::string_view keys) : console(parseKeyScript(keys), out, false), ui(console, style) {}
  std::ostringstream out;
  HeadlessConsole console;
  ScreenStyle style;
  Ui ui;
};

// shown holds the marker and the full width of the field, so it is one character longer than the
// width, with unused cells as blanks.
struct EditorCase {
  const char* name;
  int width;  // 0: the default width
  const char* keys;
  std::optional<std::string> answer;  // none for Esc
  std::string shown;  // the field's cells after the return, from the marker on
};

class ReadFieldTest : public testing::TestWithParam<EditorCase> {};

TEST_P(ReadFieldTest, ReturnsTheTypedText) {
  const EditorCase& c = GetParam();
  EditorFixture f(c.keys);
  InputField field{13, 50};
  if (c.width != 0) field.width = c.width;
  EXPECT_EQ(readField(f.ui, field), c.answer);
  const std::size_t width = c.width == 0 ? 8 : static_cast<std::size_t>(c.width);
  // Screen columns count from 1 and the string from 0: index 48 is column 49, where the marker
  // stands, just left of the field at column 50.
  EXPECT_EQ(f.ui.screen().rowText(13).substr(48, width + 1), c.shown);
}

// The marker is a literal of its own because a hex escape takes in all the hex digits after it:
// "\x1012" would not be the marker followed by 12. EnterOnEmptyFieldIgnored shows that Backspace
// is harmless there too, as only the 5 comes back. After Esc the typed 42 stays on the screen
// although no answer is returned.
INSTANTIATE_TEST_SUITE_P(
    Keys, ReadFieldTest,
    testing::Values(
        EditorCase{"DefaultWidthIsEight", 0, "12345678<Enter>", "12345678", "\x10" "12345678"},
        EditorCase{"NinthCharacterDropped", 0, "123456789<Enter>", "12345678", "\x10" "12345678"},
        EditorCase{"BackspaceReusesTheCell", 0, "123<Backspace>4<Enter>", "124", "\x10" "124     "},
        EditorCase{"BackspaceOnOneCharacterRestarts", 0, "1<Backspace>7<Enter>", "7", "\x10" "7       "},
        EditorCase{"EnterOnEmptyFieldIgnored", 3, "<Enter><Backspace>5<Enter>", "5", "\x10" "5  "},
        EditorCase{"LowerCaseBecomesCapital", 0, "yes<Enter>", "YES", "\x10" "YES     "},
        EditorCase{"UnderscoreAndQuoteBecomeBlanks", 0, "a_\"b<Enter>", "A  B", "\x10" "A  B    "},
        EditorCase{"ArrowKeyInsideFieldIsABlank", 0, "1<Left>2<Enter>", "1 2", "\x10" "1 2     "},
        EditorCase{"EscFirst", 0, "<Esc>", std::nullopt, "\x10" "        "},
        EditorCase{"EscAfterTextKeepsTextShown", 0, "42<Esc>", std::nullopt, "\x10" "42      "},
        EditorCase{"WidthOne", 1, "ab<Enter>", "A", "\x10" "A"}),
    [](const auto& info) { return info.param.name; });

TEST(ReadFieldTest, MarkerBlinksOnlyOnTheFirstPass) {
  EditorFixture first("7<Enter>");
  readField(first.ui, {13, 50});
  EXPECT_EQ(first.ui.screen().cell(13, 49).attr, 0xF0);  // blinking black on light grey
  // Enter on the empty field starts a second pass, which draws the marker again without the blink
  // bit: 0xF0 less 0x80 is 0x70.
  EditorFixture restarted("<Enter>7<Enter>");
  readField(restarted.ui, {13, 50});
  EXPECT_EQ(restarted.ui.screen().cell(13, 49).attr, 0x70);
}

TEST(KeyFilterTest, KeepsOnlyTheAllowedCharacters) {
  for (int code = 0; code < 256; ++code) {
    const char key = static_cast<char>(code);
    // The cast to unsigned char keeps codes from 128 up positive where plain char is signed;
    // without it they would compare as negative numbers.
    const int out = static_cast<unsigned char>(keyFilter(key));
    if (code >= 'a' && code <= 'z') {
      // Small and capital letters lie 32 apart, so 'a', 97, becomes 'A', 65.
      EXPECT_EQ(out, code - 32);
    } else if (code == 33 || (code >= 35 && code <= 94) || code == 96 || code == 8 || code == 13 || code == 27) {
      EXPECT_EQ(out, code) << code;
    } else {
      // This branch takes the quote (34), the underscore (95), the other control codes and
      // everything above 'z'.
      EXPECT_EQ(out, ' ') << code;
    }
  }
}

// refusals counts the answers that are turned down before the one that is accepted.
struct YesNoCase {
  const char* name;
  const char* keys;
  bool yes;
  int refusals;
};

class AskYesNoTest : public testing::TestWithParam<YesNoCase> {};

TEST_P(AskYesNoTest, AcceptsOnlyYOrN) {
  const YesNoCase& c = GetParam();
  EditorFixture f(c.keys);
  EXPECT_EQ(askYesNo(f.ui, {"top", "middle", "bottom"}), c.yes);
  std::string tones;
  // The console writes each tone as a line to out. Comparing the whole text proves the number of
  // refusals and also that no other event was written.
  for (int i = 0; i < c.refusals; ++i) tones += "tone 450 2\n";
  EXPECT_EQ(f.out.str(), tones);
  EXPECT_EQ(f.ui.screen().rowText(11).substr(39, 3), "   ");  // interior cleared
}

// In the last case the blank, the Esc and the x are each refused, which makes three tones before n
// answers no. YES passes because the field keeps its Y and drops the rest.
INSTANTIATE_TEST_SUITE_P(Answers, AskYesNoTest,
                         testing::Values(YesNoCase{"SmallY", "y<Enter>", true, 0},
                                         YesNoCase{"N", "N<Enter>", false, 0},
                                         YesNoCase{"FieldIsOneWide", "YES<Enter>", true, 0},
                                         YesNoCase{"BlankEscAndOtherLettersRefused", " <Enter><Esc>x<Enter>n<Enter>", false, 3}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace taxes
