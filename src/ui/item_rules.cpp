/*
 * Holds the fixed explanatory texts of the amount dialogs: a message for the sign a value may
 * have, and up to three hint lines for an item. Both functions are plain lookups that keep no
 * state and may be called in any order. A new hint needs just a row in the table.
 */
#include "ui/item_rules.h"

#include <algorithm>
#include <array>

namespace taxes {

namespace {

// The views point to string literals, which last as long as the program. An empty text keeps its
// place, so a hint can stand on the middle line alone.
struct ItemHint {
  int code;
  std::string_view top, middle, bottom;
};

// The size is deduced, so no count has to be kept. Rows may stand in any order, but a second row
// for the same code would never be reached.
constexpr auto kItemHints = std::to_array<ItemHint>({
    {14, "", "(Enter full amount of benefits.", "Program will limit taxable amount.)"},
    {15, "(Net losses from rental real estate:", " --From properties that the owner", " actively manages.)"},
    {16, "(Business income or loss from a", "sole proprietorship, partnership,", "S corp. or other business.)"},
    {17, "", "(Miscellaneous income, such as", " gambling winnings, etc.)"},
    {20, "", "(Not to exceed 25% of the medical", " insurance paid during 1993.)"},
    {21, "", "(Must enter correct Keogh amount--", "program won't limit deduction)"},
    {22, "", "(From certain savings accounts.)", ""},
    {24, "(Enter TOTAL here, even if", "you entered an amount as an", "adjustment for self-employed)"},
    {26, "", "(State income taxes and property", "taxes, etc.--but NOT sales tax.)"},
    {27, "", "(`Qualified Residence Interest'", "  expense on home mortgage(s).)"},
    {30, "", "(All contributions are assumed to", "qualify for 50% AGI limit)"},
    {31, "(Enter total amount of such", "losses, after reducing each", "individual loss by $100)"},
    {33, "(SUBJECT TO 2% OF AGI LIMIT)", "", ""},
    {34, "(SUBJECT TO 2% OF AGI LIMIT)", "", ""},
    {35, "(SUBJECT TO 2% OF AGI LIMIT)", "(Tax prep. expense, professional", "dues & publications, etc.)"},
    {36, "", "Gambling losses (to extent of", "gambling winnings), etc."},
    {37, "", "(On certain early distributions", "from IRA's, etc.)"},
    {38, "", "(Recapture of ITC and/or", "low-income housing credits)"},
    {39, "(ITC carryover credit, jobs", "credit, R & D credit, etc.)", "(You must compute these credits)"},
    {40, "Child/dependent care, foreign", "tax credit, elderly credit", "(You must compute these credits)"},
    {41, "If Alt.Min. Tax paid in prior", "years, you may get a credit now.", "(See HELP Command for details)"},
    {42, " Net (+ or -) adjustment from", " various preferences, etc. --", "(See HELP Command for details)"},
    {43, "(Portion of tax-exempt interest", "that is from `private activity'", "bonds subject to Alt. Min. Tax)"},
    {45, "Investment income (other than", "div., int., cap. gains), less", "invest. exp. (See HELP Command)"},
    {46, "", "(May increase the tax on", "Social Security benefits)"},
});

}  // namespace

std::string_view signRuleMessage(SignRule rule) {
  if (rule == SignRule::EitherSign) return "(Positive OR negative value O.K.)";
  if (rule == SignRule::NotPositive) return "(Must enter NEGATIVE value)";
  // Reached for NotNegative and for any rule not tested above, so a new rule needs its own test.
  return "(CANNOT BE NEGATIVE NUMBER)";
}

HintLines hintsOf(int code) {
  for (const ItemHint& hint : kItemHints) {
    if (hint.code == code) {
      // The texts are copied into strings explicitly, as a string_view does not convert to a
      // string by itself.
      return {std::string(hint.top), std::string(hint.middle), std::string(hint.bottom)};
    }
  }
  // A code without a row, such as 18, gets empty hints and is not treated as an error.
  return {};
}

}  // namespace taxes
