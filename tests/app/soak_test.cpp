// Soak: a long seeded stream of keys, weighted toward the keys the program
// acts on, through the real program on the headless console. The program's
// state is checked at every key wait (see tests/fuzz/program_check.h); when
// MAIN ends a run, a new program takes the remaining keys. CI runs 100,000
// keys; TAXES_SOAK_KEYS=1000000 (and TAXES_SOAK_SEED) choose a longer or
// another stream.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "fuzz/program_check.h"
#include "console/headless_console.h"

namespace taxes {
namespace {

using fuzz::CheckedConsole;

long environmentNumber(const char* name, long fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::strtol(text, nullptr, 10) : fallback;
}

// Picks from weighted choices with the generator's raw output only, so a
// seed gives the same stream with any standard library.
class KeyStream {
 public:
  explicit KeyStream(std::uint32_t seed) : random_(seed) {}

  std::vector<ScriptStep> take(std::size_t count) {
    std::vector<ScriptStep> keys;
    keys.reserve(count + 64);
    while (keys.size() < count) {
      if (below(100) < 6) {
        append(keys, parseKeyScript(phrase()));
      } else {
        keys.push_back({false, singleKey()});
      }
    }
    keys.resize(count);
    return keys;
  }

 private:
  std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(random_() % n); }

  static void append(std::vector<ScriptStep>& keys, const std::vector<ScriptStep>& more) {
    keys.insert(keys.end(), more.begin(), more.end());
  }

  // One key, weighted toward the keys the screens act on.
  KeyText singleKey() {
    struct Weighted {
      int weight;
      std::vector<ScriptStep> choices;
    };
    static const std::vector<Weighted> kKeys = [] {
      const std::pair<int, const char*> table[] = {
          {20, "0123456789"},  // one of the digits
          {14, "<Enter>"},     {8, "<Esc>"},   {6, "<Up>"},    {8, "<Down>"},  {2, "<PgUp>"},
          {3, "<PgDn>"},       {1, "<Home>"},  {1, "<End>"},   {2, "<F1>"},    {3, "<F3>"},
          {4, "Yy"},           {3, "Nn"},      {2, "E"},       {2, "I"},       {2, "C"},
          {2, "W"},            {2, "H"},       {1, "M"},       {2, "<Backspace>"},
          {1, "-"},            {1, "."},       {1, "+ "},      {1, "ABDFGJKLOPQRSTUVXZ,$e"},
          {1, "<Left><Right><Ins><Del><Tab><F2><F4><F5><F6><F7><F8><F9><F10>"},
      };
      std::vector<Weighted> keys;
      for (const auto& [weight, script] : table) keys.push_back({weight, parseKeyScript(script)});
      return keys;
    }();
    static const int kTotal = [] {
      int total = 0;
      for (const Weighted& k : kKeys) total += k.weight;
      return total;
    }();
    int pick = static_cast<int>(below(static_cast<std::uint32_t>(kTotal)));
    for (const Weighted& k : kKeys) {
      if (pick < k.weight) return k.choices[below(static_cast<std::uint32_t>(k.choices.size()))].key;
      pick -= k.weight;
    }
    return "\r";
  }

  std::string repeated(const char* key, std::uint32_t times) {
    std::string text;
    for (std::uint32_t i = 0; i < times; ++i) text += key;
    return text;
  }

  // Amounts of every kind the dialogs meet: small, large, negative, with a
  // fraction or an exponent, too large to store.
  std::string amount() {
    static const char* const kShapes[] = {"0", "1", "2", "3", "45000", "250000", "2000", "2250", "2251",
                                          "-500", "-30000", "2.5", "0.4", "-0.4", "1E6", "1E12", "9999999",
                                          "99999999", "2E9", "1993", "1995", "2015", "2016", "15", "16", "-99", "6"};
    return kShapes[below(std::size(kShapes))];
  }

  // Amounts, each confirmed with Enter.
  std::string amounts(int count) {
    std::string keys;
    for (int i = 0; i < count; ++i) keys += amount() + "<Enter>";
    return keys;
  }

  // A short sequence that a user would type to reach a deeper screen; typed
  // wherever the program happens to be. Each random part is drawn in its own
  // statement: the order in which the operands of + are evaluated differs
  // between compilers, and the stream must not.
  std::string phrase() {
    std::string keys;
    switch (below(11)) {
      case 0:  // a filing status, then some item
        keys = "E<Enter>" + repeated("<Down>", 11 + below(3)) + "<Enter>x";
        keys += repeated("<Down>", below(90)) + "<Enter>";
        return keys;
      case 1:  // an item and its amount
        keys = repeated("<Down>", below(12)) + "<Enter>";
        return keys + amounts(2);
      case 2:  // exemptions from the filing status lines
        keys = repeated("<Down>", 2 + below(3)) + "<Enter>";
        return keys + std::to_string(1 + below(4)) + "<Enter>";
      case 3:
        return "I<Enter>" + repeated("<PgDn>", below(10)) + "<Esc>";
      case 4:  // both spouses' estates
        keys = "W<Enter>Y<Enter>xxx" + amounts(2) + "1993<Enter>";
        return keys + amounts(2) + "xx";
      case 5:
        return "W<Enter>N<Enter>" + amounts(1) + "x";
      case 6:
        return "C<Enter>" + amounts(1) + "Y<Enter>x";
      case 7:
        return "H<Enter>" + repeated("<PgDn>", below(20)) + "<Esc>";
      case 8:  // a single return whose income no 32-bit amount holds, then the tax
        return "E<Enter>" + repeated("<Down>", 11) + "<Enter>x" + repeated("<Down>", 4) + "<Enter>1<Enter>" +
               repeated("<Down>", 7) + "<Enter>2E9<Enter><Down><Enter>2E9<Enter><F3>N<Enter>N<Enter>";
      case 9:  // a joint return's IRA contributions
        return "E<Enter>" + repeated("<Down>", 13) + "<Enter>x" + repeated("<Down>", 2) + "<Enter>2<Enter>" +
               repeated("<Down>", 24) + "<Enter>" + amounts(3);
      default:
        return "<F3>NN<Enter>N<Enter>x";
    }
  }

  std::mt19937 random_;
};

// Screens a run reached, recognised by a text that only they show.
struct Marker {
  const char* screen;
  const char* text;
};
constexpr Marker kMarkers[] = {
    {"ENTR item list", "Press <ENTER> to select "},
    {"filing status chosen", "FILING STATUS SELECTED:"},
    {"amount dialog", "ENTER AMOUNT FOR THIS ITEM:"},
    {"joint return dialog", "(FOR WIFE)"},
    {"age and blindness", "Is the Taxpayer blind?"},
    {"IRA limit", "(MAY NOT EXCEED $"},
    {"tax too large to compute", "THE TAX CANNOT BE COMPUTED:"},
    {"F3 summary", "1993 INCOME TAX SUMMARY:"},
    {"ITAX report", "DETAILS OF TAX COMPUTATIONS"},
    {"ITAX refused", "YOU MUST FIRST ENTER"},
    {"CTAX result", "INCOME TAX IS:"},
    {"WILL single estate", "ESTATE IS:"},
    {"WILL community property note", "community property state."},
    {"WILL both spouses", "SECOND SCENARIO"},
    {"HELP text", "GENERAL HELP---TAX COMMANDS"},
    {"F1 command help", "HELP  WINDOW"},
};

std::string screenText(const Screen& screen) {
  std::string text;
  for (int row = 1; row <= kScreenRows; ++row) text += screen.rowText(row);
  return text;
}

TEST(Soak, RandomKeysThroughTheWholeProgramFindNothing) {
  const long count = environmentNumber("TAXES_SOAK_KEYS", 100000);
  const auto seed = static_cast<std::uint32_t>(environmentNumber("TAXES_SOAK_SEED", 1993));
  const std::vector<ScriptStep> keys = KeyStream(seed).take(static_cast<std::size_t>(count));

  fuzz::NullBuffer nothing;
  std::ostream out(&nothing);
  CheckedConsole console(keys, out);
  std::map<std::string, long> reached;
  console.onWait = [&](const Session&) {
    const std::string text = screenText(console.screen());
    for (const Marker& m : kMarkers)
      if (text.find(m.text) != std::string::npos) ++reached[m.screen];
  };

  const auto start = std::chrono::steady_clock::now();
  long runs = 0;
  long runStart = 0;
  EndKind kind = EndKind::Main;
  // Each program gets the next of the 16 drive set-ups (colour, shading, a
  // community property state or none).
  while (kind != EndKind::Keys && console.findings.empty()) {
    runStart = console.keysRead();
    kind = fuzz::runChecked(console, fuzz::setupOfByte(static_cast<std::uint8_t>(runs % 16)));
    ++runs;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << count << " keys (seed " << seed << "), " << runs << " runs ended by MAIN or the keys, " << seconds
            << " s\n";
  for (const Marker& m : kMarkers) std::cout << "  " << m.screen << ": " << reached[m.screen] << " key waits\n";

  if (!console.findings.empty()) {
    // The run that found it, as an input of the keys fuzz target: a copy in
    // tests/fuzz/regressions/keys/ keeps it as a regression case.
    const std::string file = testing::TempDir() + "soak-seed" + std::to_string(seed) + "-run" + std::to_string(runs);
    std::ofstream(file, std::ios::binary) << fuzz::bytesOfKeys(static_cast<std::uint8_t>((runs - 1) % 16), keys,
                                                               static_cast<std::size_t>(runStart),
                                                               static_cast<std::size_t>(console.keysRead()));
    FAIL() << "run " << runs << " (keys " << runStart << ".." << console.keysRead() << "):\n"
           << console.findings.text() << "its keys are in " << file;
  }
  // Every key was typed; the last wait found none.
  EXPECT_EQ(console.keysRead(), count + 1);
  for (const Marker& m : kMarkers) EXPECT_GT(reached[m.screen], 0) << "the stream never reached the " << m.screen;
}

}  // namespace
}  // namespace taxes
