// The terminal edge's tables: ncurses keys to DOS keys, DOS attributes to
// terminal colours, code page 437 to Unicode and back.
#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS
#include <curses.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <ostream>
#include <set>
#include <string>

#include "console/console.h"
#include "text/cp437.h"
#include "terminal/terminal_colours.h"
#include "terminal/terminal_keys.h"

namespace taxes {
namespace {

// The status and ch belong together, as a wide ncurses read reports them: OK means ch is a
// character, KEY_CODE_YES means it is a key code, and ERR means there was no input. The expected
// text is what the program should receive, empty when the key is to be dropped.
struct KeyCase {
  const char* name;
  int status;
  wint_t ch;
  KeyText expected;
  friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }
};

// One character makes the whole text here; keys without a character of their own are built with
// extendedKey instead.
KeyText key(char c) { return KeyText(1, c); }
// The empty text stands for no key at all. It differs from key(0), which would be a text of length
// one holding a NUL.
const KeyText kNothing;

class TerminalKeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(TerminalKeyTest, MapsToTheDosKey) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(mapTerminalKey(c.status, c.ch), c.expected);
}

// The function keys run in two blocks: F1 to F10 give 59 to 68, and KEY_F(13) to KEY_F(22), taken
// as Shift with F1 to F10, give 84 to 93, so F11 and F12 between them give nothing. Characters
// beyond ASCII go through code page 437: U+00E9 becomes byte 82 hex, while the euro sign has no
// code there and is dropped. The keypad's corner and centre codes give digits, but KEY_HOME and
// KEY_END stay extended keys 71 and 79, which Find and Select share.
INSTANTIATE_TEST_SUITE_P(
    Keys, TerminalKeyTest,
    testing::Values(
        KeyCase{"Return", OK, L'\r', key(13)}, KeyCase{"LineFeed", OK, L'\n', key(13)},
        KeyCase{"KeypadEnter", KEY_CODE_YES, KEY_ENTER, key(13)}, KeyCase{"Esc", OK, 27, key(27)},
        KeyCase{"Delete127", OK, 127, key(8)}, KeyCase{"CtrlH", OK, 8, key(8)},
        KeyCase{"KeyBackspace", KEY_CODE_YES, KEY_BACKSPACE, key(8)}, KeyCase{"Tab", OK, L'\t', key(9)},
        KeyCase{"ShiftTab", KEY_CODE_YES, KEY_BTAB, extendedKey(15)},
        KeyCase{"CtrlA", OK, 1, key(1)}, KeyCase{"CtrlSpace", OK, 0, kNothing},
        KeyCase{"F1", KEY_CODE_YES, KEY_F(1), extendedKey(59)}, KeyCase{"F3", KEY_CODE_YES, KEY_F(3), extendedKey(61)},
        KeyCase{"F10", KEY_CODE_YES, KEY_F(10), extendedKey(68)}, KeyCase{"F11", KEY_CODE_YES, KEY_F(11), kNothing},
        KeyCase{"F12", KEY_CODE_YES, KEY_F(12), kNothing},
        KeyCase{"ShiftF1", KEY_CODE_YES, KEY_F(13), extendedKey(84)},
        KeyCase{"ShiftF10", KEY_CODE_YES, KEY_F(22), extendedKey(93)},
        KeyCase{"Home", KEY_CODE_YES, KEY_HOME, extendedKey(71)}, KeyCase{"Up", KEY_CODE_YES, KEY_UP, extendedKey(72)},
        KeyCase{"PgUp", KEY_CODE_YES, KEY_PPAGE, extendedKey(73)}, KeyCase{"Left", KEY_CODE_YES, KEY_LEFT, extendedKey(75)},
        KeyCase{"Right", KEY_CODE_YES, KEY_RIGHT, extendedKey(77)}, KeyCase{"End", KEY_CODE_YES, KEY_END, extendedKey(79)},
        KeyCase{"Down", KEY_CODE_YES, KEY_DOWN, extendedKey(80)}, KeyCase{"PgDn", KEY_CODE_YES, KEY_NPAGE, extendedKey(81)},
        KeyCase{"Ins", KEY_CODE_YES, KEY_IC, extendedKey(82)}, KeyCase{"Del", KEY_CODE_YES, KEY_DC, extendedKey(83)},
        KeyCase{"Keypad7", KEY_CODE_YES, KEY_A1, key('7')}, KeyCase{"Keypad9", KEY_CODE_YES, KEY_A3, key('9')},
        KeyCase{"Keypad5", KEY_CODE_YES, KEY_B2, key('5')}, KeyCase{"Keypad1", KEY_CODE_YES, KEY_C1, key('1')},
        KeyCase{"Keypad3", KEY_CODE_YES, KEY_C3, key('3')},
        KeyCase{"Find", KEY_CODE_YES, KEY_FIND, extendedKey(71)},
        KeyCase{"Select", KEY_CODE_YES, KEY_SELECT, extendedKey(79)},
        KeyCase{"Resize", KEY_CODE_YES, KEY_RESIZE, kNothing}, KeyCase{"Mouse", KEY_CODE_YES, KEY_MOUSE, kNothing},
        KeyCase{"UndefinedCode", KEY_CODE_YES, KEY_MAX + 5, kNothing},
        KeyCase{"Letter", OK, L'a', key('a')}, KeyCase{"Tilde", OK, L'~', key('~')},
        KeyCase{"EAcute", OK, L'\u00E9', key('\x82')}, KeyCase{"Pound", OK, L'\u00A3', key('\x9C')},
        KeyCase{"BoxLine", OK, L'\u2500', key('\xC4')}, KeyCase{"NoBreakSpace", OK, L'\u00A0', key('\xFF')},
        KeyCase{"Euro", OK, L'\u20AC', kNothing}, KeyCase{"Cjk", OK, L'\u4E2D', kNothing},
        KeyCase{"Error", ERR, 0, kNothing}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TerminalKeySequences, EveryCommonSequenceIsAnEscapeSequenceOfAMappedKey) {
  std::set<std::string> seen;
  for (const KeySequence& s : commonKeySequences()) {
    const std::string bytes = s.bytes;
    // The second member is false when the bytes were already in the set; one sequence listed twice
    // could name two different keys. The message leaves out the first byte so that a failure
    // doesn't send a raw escape to the terminal.
    EXPECT_TRUE(seen.insert(bytes).second) << "twice: " << bytes.substr(1);
    // Two bytes would be Esc and one more character, which can also be typed as two separate keys.
    EXPECT_GE(bytes.size(), 3U);
    EXPECT_EQ(bytes[0], '\x1b');
    // The sequence's key code must also pass the key table above, or the sequence would be
    // recognised and then give no key.
    EXPECT_EQ(mapTerminalKey(KEY_CODE_YES, static_cast<wint_t>(s.keyCode)).empty(), false) << bytes.substr(1);
  }
}

// One attribute byte as seen on a terminal with a given number of colours. Members of the expected
// look that a row doesn't name keep their defaults, so a blink, bold or reverse that turns up
// unasked fails the row.
struct ColourCase {
  const char* name;
  std::uint8_t attr;
  TerminalColours colours;
  CellLook expected;
  friend void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }
};

class TerminalColourTest : public testing::TestWithParam<ColourCase> {};

TEST_P(TerminalColourTest, ShowsTheAttribute) {
  const ColourCase& c = GetParam();
  EXPECT_EQ(lookOf(c.attr, c.colours), c.expected);
}

constexpr auto k16 = TerminalColours::Sixteen;
constexpr auto k8 = TerminalColours::Eight;
constexpr auto kMono = TerminalColours::None;

// A foreground of 16 or more carries blink: {16, 7} is blinking black on grey. Bright colours
// depend on the terminal: yellow, 14, is 8 + COLOR_YELLOW with sixteen colours, but COLOR_YELLOW
// with bold when there are eight. Without colours, bright text is bold, and dark text on grey or
// cyan is reversed, while grey on blue stays plain. Equal foreground and background, such as {3,
// 3}, must set hidden there, since no colour is left to make the text vanish.
INSTANTIATE_TEST_SUITE_P(
    Attributes, TerminalColourTest,
    testing::Values(
        ColourCase{"GreyOnBlack16", attributeOf({7, 0}), k16, {.fg = COLOR_WHITE, .bg = COLOR_BLACK}},
        ColourCase{"WhiteOnBlue16", attributeOf({15, 1}), k16, {.fg = 8 + COLOR_WHITE, .bg = COLOR_BLUE}},
        ColourCase{"YellowOnRed16", attributeOf({14, 4}), k16, {.fg = 8 + COLOR_YELLOW, .bg = COLOR_RED}},
        ColourCase{"LightCyanOnBlack16", attributeOf({11, 0}), k16, {.fg = 8 + COLOR_CYAN, .bg = COLOR_BLACK}},
        ColourCase{"BlackOnCyan16", attributeOf({0, 3}), k16, {.fg = COLOR_BLACK, .bg = COLOR_CYAN}},
        ColourCase{"BlueOnGrey16", attributeOf({1, 7}), k16, {.fg = COLOR_BLUE, .bg = COLOR_WHITE}},
        ColourCase{"BrownOnMagenta16", attributeOf({6, 5}), k16, {.fg = COLOR_YELLOW, .bg = COLOR_MAGENTA}},
        ColourCase{"LightRedOnGreen16", attributeOf({12, 2}), k16, {.fg = 8 + COLOR_RED, .bg = COLOR_GREEN}},
        ColourCase{"BlinkingBlackOnGrey16", attributeOf({16, 7}), k16,
                   {.fg = COLOR_BLACK, .bg = COLOR_WHITE, .blink = true}},
        ColourCase{"WhiteOnBlue8", attributeOf({15, 1}), k8, {.fg = COLOR_WHITE, .bg = COLOR_BLUE, .bold = true}},
        ColourCase{"YellowOnBlue8", attributeOf({14, 1}), k8, {.fg = COLOR_YELLOW, .bg = COLOR_BLUE, .bold = true}},
        ColourCase{"GreyOnBlue8", attributeOf({7, 1}), k8, {.fg = COLOR_WHITE, .bg = COLOR_BLUE}},
        ColourCase{"DarkGreyOnBlack8", attributeOf({8, 0}), k8, {.fg = COLOR_BLACK, .bg = COLOR_BLACK, .bold = true}},
        ColourCase{"BlinkingBlackOnGrey8", attributeOf({16, 7}), k8,
                   {.fg = COLOR_BLACK, .bg = COLOR_WHITE, .blink = true}},
        ColourCase{"GreyOnBlackMono", attributeOf({7, 0}), kMono, {}},
        ColourCase{"BlackOnGreyMono", attributeOf({0, 7}), kMono, {.reverse = true}},
        ColourCase{"WhiteOnBlackMono", attributeOf({15, 0}), kMono, {.bold = true}},
        ColourCase{"WhiteOnBlueMono", attributeOf({15, 1}), kMono, {.bold = true}},
        ColourCase{"GreyOnBlueMonoIsNotTheBar", attributeOf({7, 1}), kMono, {}},
        ColourCase{"BlueOnGreyMono", attributeOf({1, 7}), kMono, {.reverse = true}},
        ColourCase{"LightCyanOnBlackMono", attributeOf({11, 0}), kMono, {.bold = true}},
        ColourCase{"BlackOnCyanMono", attributeOf({0, 3}), kMono, {.reverse = true}},
        ColourCase{"BlinkingBlackOnGreyMono", attributeOf({16, 7}), kMono, {.blink = true, .reverse = true}},
        ColourCase{"BlackOnBlackMono", attributeOf({0, 0}), kMono, {.hidden = true}},
        ColourCase{"CyanOnCyanMono", attributeOf({3, 3}), kMono, {.reverse = true, .hidden = true}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TerminalColourOf, SwapsBlueAndRedAndCyanAndBrownKeepingBrightness) {
  // The index is the DOS colour. DOS has blue in bit 0 and red in bit 2, and the curses constants
  // have them the other way round, so DOS 1 becomes COLOR_BLUE, which is 4, and DOS 9 becomes 8 +
  // 4 = 12. Green, magenta, black and white keep their numbers.
  const int expected[16] = {COLOR_BLACK,     COLOR_BLUE,        COLOR_GREEN,     COLOR_CYAN,
                            COLOR_RED,       COLOR_MAGENTA,     COLOR_YELLOW,    COLOR_WHITE,
                            8 + COLOR_BLACK, 8 + COLOR_BLUE,    8 + COLOR_GREEN, 8 + COLOR_CYAN,
                            8 + COLOR_RED,   8 + COLOR_MAGENTA, 8 + COLOR_YELLOW, 8 + COLOR_WHITE};
  for (int dos = 0; dos < 16; ++dos) EXPECT_EQ(terminalColourOf(dos), expected[dos]) << "DOS colour " << dos;
}

TEST(Cp437Glyphs, EveryCodeButZeroComesBackFromItsGlyph) {
  std::set<char32_t> glyphs;
  // The counter is an int because an 8-bit one would wrap from 255 to 0 and never end the loop.
  // Code 0 is left out since it shares the blank with code 32.
  for (int code = 1; code < 256; ++code) {
    const char32_t glyph = cp437ToUnicode(static_cast<std::uint8_t>(code));
    // Two codes with one glyph could not both be read back, as the reverse lookup returns a single
    // code.
    EXPECT_TRUE(glyphs.insert(glyph).second) << "code " << code << " shares its glyph";
    EXPECT_EQ(unicodeToCp437(glyph), std::optional<std::uint8_t>(code)) << "code " << code;
  }
  // NUL shows as a blank, and a blank reads back as the space.
  EXPECT_EQ(cp437ToUnicode(0), U' ');
  EXPECT_EQ(unicodeToCp437(U' '), std::optional<std::uint8_t>(32));
}

TEST(Cp437Glyphs, EveryGlyphIsOneCellWide) {
  // The result of wcwidth depends on the LC_CTYPE locale, and in the plain C locale most of these
  // glyphs have no width. The assertion stops the test here instead of reporting a failure for
  // nearly every code.
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  for (int code = 0; code < 256; ++code) {
    const auto glyph = static_cast<wchar_t>(cp437ToUnicode(static_cast<std::uint8_t>(code)));
    // A glyph two cells wide would shift the rest of its row and break the column layout. Code 0
    // can be included because it maps to the space, not to NUL, whose width is 0.
    EXPECT_EQ(wcwidth(glyph), 1) << "code " << code;
  }
  // The locale belongs to the whole process, so it is set back for the tests that run after this
  // one.
  std::setlocale(LC_CTYPE, "C");
}

TEST(Cp437Glyphs, TheLayoutsCharactersAreTheirStandardGlyphs) {
  // The round trip above would still pass if two glyphs were swapped in both directions; these
  // fixed pairs pin the arrows, shades, lines and corners to their actual characters.
  const std::pair<int, char32_t> drawn[] = {
      {16, U'\u25BA'},  {17, U'\u25C4'},  {24, U'\u2191'},  {25, U'\u2193'},  {176, U'\u2591'}, {178, U'\u2593'},
      {179, U'\u2502'}, {196, U'\u2500'}, {191, U'\u2510'}, {192, U'\u2514'}, {217, U'\u2518'}, {218, U'\u250C'},
      {205, U'\u2550'}, {213, U'\u2552'}, {184, U'\u2555'}, {212, U'\u2558'}, {190, U'\u255B'}, {219, U'\u2588'},
  };
  for (const auto& [code, glyph] : drawn) {
    EXPECT_EQ(cp437ToUnicode(static_cast<std::uint8_t>(code)), glyph) << "code " << code;
  }
}

}  // namespace
}  // namespace taxes
