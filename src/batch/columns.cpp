/*
 * Recognises the column names of an input header and writes the descriptions for the column list.
 * A table of named columns and the item table are the two sources: a name is looked up in the
 * first, and only then read as an item column. The list of names is built from the same two
 * sources, and the description passes each of those names back through the lookup to get the code
 * and sign rule its text needs. The tables are constant, so the functions can be called in any
 * order.
 */
#include "batch/columns.h"

#include <algorithm>

#include "law/entry_limits.h"
#include "law/other_tax_law.h"
#include "report/catalogue.h"
#include "text/cp437.h"

namespace taxes {
namespace {

using Kind = InputColumn::Kind;

// A named input column; item is the item code it enters (0 for none).
struct NamedColumn {
  std::string_view name;
  Kind kind;
  int item;
  std::string_view label;
};

// The names must be lower case, because findInputColumn lowers the header's text before comparing.
// The order here is the order in which names and descriptions are listed. Husband and wife rows
// share an item code and a label, so only the name and the rule tell them apart.
constexpr NamedColumn kNamedColumns[] = {
    {"id", Kind::Id, 0, "Row id"},
    {"status", Kind::Status, 0, "Filing status"},
    {"exemptions", Kind::Exemptions, codeOf(Item::Exemptions), "Number of Pers. Exemptions"},
    {"age_blind", Kind::AgeBlind, codeOf(Item::AgeBlind), "Over Age 65 and/or Blind"},
    {"wages_h", Kind::WagesHusband, codeOf(Item::Wages), "Wages or Salary Income"},
    {"wages_w", Kind::WagesWife, codeOf(Item::Wages), "Wages or Salary Income"},
    {"se_h", Kind::SeHusband, codeOf(Item::SelfEmploymentIncome), "Self-Employment Income (Net)"},
    {"se_w", Kind::SeWife, codeOf(Item::SelfEmploymentIncome), "Self-Employment Income (Net)"},
    {"ira_h", Kind::IraHusband, codeOf(Item::IraDeduction), "IRA Contributions"},
    {"ira_w", Kind::IraWife, codeOf(Item::IraDeduction), "IRA Contributions"},
    {"pension", Kind::Pension, codeOf(Item::PensionParticipant), "Participant in Pension Plan?"},
    {"weight", Kind::Weight, 0, "Survey weight"},
};

// New users take the self-employment income for income: it is only what the
// self-employment tax is figured on.
std::string seTaxBaseOnly() {
  return "; only the base of the self-employment tax: taxed as income only when also entered as " +
         itemColumnName(codeOf(Item::OtherBusinessIncome)) + " (Other Business Income)";
}

// The IRA amounts are taken from kEntryLimits, so the text follows the limits when they change. A
// new Kind needs a case here, or its rule comes out empty.
std::string namedRule(Kind kind) {
  const std::string ira = std::to_string(kEntryLimits.iraLimit), spousal = std::to_string(kEntryLimits.spousalIraLimit);
  switch (kind) {
    case Kind::Id: return "optional text; echoed as the output's id (default: the row's line number)";
    case Kind::Status: return "required: 1 or single, 2 or hoh, 3 or joint";
    case Kind::Exemptions: return "required: a count, at least 1 (2 on a joint return)";
    case Kind::AgeBlind: return "yes answers to the age and blindness questions: 0-2 (0-4 joint); default 0";
    case Kind::WagesHusband: return "0 or more, the husband's or the single taxpayer's; default 0";
    case Kind::WagesWife: return "0 or more, the wife's: joint return only; default 0";
    case Kind::SeHusband: return "0 or more, the husband's or the single taxpayer's; default 0" + seTaxBaseOnly();
    case Kind::SeWife: return "0 or more, the wife's: joint return only; default 0" + seTaxBaseOnly();
    case Kind::IraHusband: return "0-" + ira + " (" + spousal + " on a joint return while the wife has none); default 0";
    case Kind::IraWife: return "0-" + ira + " (" + spousal + " while the husband has none): joint return only; default 0";
    case Kind::Pension: return "Y or N; needed with an IRA amount unless item021 is given";
    case Kind::Weight: return "optional number, 0 or more (default 1): weights the totals of compare --table; ignored otherwise";
    // Item columns get their text from itemRule.
    case Kind::Item: break;
  }
  return {};
}

// The growth rate is a percentage with its own bounds, so it returns before the sign rules. Any
// other text is built in order: sign, limit, notes, default. A first spouse's estate under
// NotNegative reads "0 or more (also the single taxable estate); estate planner only, compute
// ignores it; default 0".
std::string itemRule(const InputColumn& column) {
  const int code = column.itemCode;
  if (code == codeOf(Item::GrowthRate))
    return "percent, " + std::to_string(kEstatePlanner.lowestGrowthRate) + " to " +
           std::to_string(kEstatePlanner.highestGrowthRate) + "; estate planner only, compute ignores it; default 0";
  std::string rule;
  switch (column.signRule) {
    case SignRule::EitherSign: rule = "any sign"; break;
    case SignRule::NotPositive: rule = "0 or less (a loss)"; break;
    case SignRule::NotNegative: rule = "0 or more"; break;
  }
  if (code == codeOf(Item::PrivateActivityBondInterest)) rule += ", at most " + itemColumnName(codeOf(Item::TaxExemptInterest));
  if (code == codeOf(Item::Spouse1Estate)) rule += " (also the single taxable estate)";
  if (code == codeOf(Item::Spouse1Estate) || code == codeOf(Item::Spouse2Estate)) rule += "; estate planner only, compute ignores it";
  return rule + "; default 0";
}

// The columns that enter an item asked in its own sequence, as a message names them.
std::string askedColumns(int code) {
  // The wages code gives "wages_h and wages_w". Code 0 marks rows that enter no item, so it is not
  // a useful argument.
  std::string names;
  for (const NamedColumn& named : kNamedColumns) {
    if (named.item != code) continue;
    if (!names.empty()) names += " and ";
    names += named.name;
  }
  return names;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }
// Plain comparisons give the same answer whether char is signed or not: a byte of a UTF-8 name
// above 127 is simply no digit.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Only A to Z are lowered, independent of the locale; other bytes pass unchanged.
std::string trimmedLowerCase(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

std::string withoutTrailingBlanks(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

// The 28-character label of the catalogue line carrying the code.
std::string catalogueLabel(int code) {
  // Catalogue lines are numbered from 1, so the count itself is a valid number. The first line
  // carrying the code wins.
  for (int n = 1; n <= catalogueLineCount(); ++n) {
    const std::string_view line = catalogueText(n);
    // The length is tested first, so the code and the label are only looked for in lines of at
    // least 31 characters.
    if (line.size() < 31 || !carriesItemCode(line)) continue;
    if (itemCodeOf(line) == code) return cp437ToUtf8(withoutTrailingBlanks(itemLabelOf(line)));
  }
  // A code found on no line gets an empty label, not an error.
  return {};
}

std::string itemLabel(int code) {
  switch (code) {
    case codeOf(Item::Spouse1Estate): return "Value of estate of Spouse #1";
    case codeOf(Item::Spouse2Estate): return "Value of estate of Spouse #2";
    case codeOf(Item::GrowthRate): return "Growth rate in estate assets";
    case codeOf(Item::CeilingGain): return "Gain under the 28% ceiling";
    default: return catalogueLabel(code);
  }
}

}  // namespace

std::string itemColumnName(int code) {
  const std::string digits = std::to_string(code);
  // Code 8 gives item008 and 101 gives item101. The size test keeps the unsigned subtraction from
  // wrapping to a huge count for codes longer than three characters.
  return "item" + std::string(digits.size() < 3 ? 3 - digits.size() : 0, '0') + digits;
}

ColumnLookup findInputColumn(std::string_view text) {
  const std::string name = trimmedLowerCase(text);
  if (name.empty()) return {.column = std::nullopt, .error = {"", "no column name"}};
  // A named column carries item code 0 and the NotNegative rule, even where its table row names an
  // item; later code tells it by its kind.
  for (const NamedColumn& named : kNamedColumns)
    if (named.name == name) return {.column = InputColumn{named.kind, 0, SignRule::NotNegative, name}, .error = {}};
  // Exactly three digits are required, so item8 and item0008 are unknown. Checking them first
  // means stoi cannot throw and the code is at most 999.
  if (name.size() == 7 && name.starts_with("item") && std::all_of(name.begin() + 4, name.end(), isDigit)) {
    const int code = std::stoi(name.substr(4));
    const ItemFacts* item = findItem(code);
    // Tested before the general refusal so that the message can point to the named columns that
    // take this item.
    if (item && item->entry == ItemEntry::Asked)
      return {.column = std::nullopt, .error = {name, "unknown column (this item is entered as " + askedColumns(code) + ")"}};
    if (!item || item->entry != ItemEntry::Typed)
      return {.column = std::nullopt, .error = {name, "unknown column (not an item that is typed)"}};
    return {.column = InputColumn{Kind::Item, code, item->sign, name}, .error = {}};
  }
  return {.column = std::nullopt, .error = {name, "unknown column"}};
}

std::vector<std::string> inputColumnNames() {
  std::vector<std::string> names;
  for (const NamedColumn& named : kNamedColumns) names.emplace_back(named.name);
  // Items asked in their own sequence are left out, since findInputColumn refuses their item
  // names.
  for (const ItemFacts& item : item_table::kItems)
    if (item.entry == ItemEntry::Typed) names.push_back(itemColumnName(codeOf(item.item)));
  return names;
}

std::vector<ColumnDescription> describeColumns() {
  std::vector<ColumnDescription> lines;
  for (const NamedColumn& named : kNamedColumns)
    lines.push_back({std::string(named.name), "input", std::string(named.label), namedRule(named.kind)});
  for (const std::string& name : inputColumnNames()) {
    const std::optional<InputColumn> column = findInputColumn(name).column;
    // Named columns were described above with their own rules; this pass adds only the item
    // columns.
    if (!column || column->kind != Kind::Item) continue;
    lines.push_back({name, "input", itemLabel(column->itemCode), itemRule(*column)});
  }
  // The output id is added by hand, because kResultColumns holds only columns with an item code.
  lines.push_back({"id", "output", "Row id", "the input's id, or the row's line number"});
  for (const ResultColumn& result : kResultColumns)
    lines.push_back({itemColumnName(result.code), "output", itemLabel(result.code),
                     "whole dollars as the report shows them; --header labels: " + std::string(result.shortName)});
  return lines;
}

}  // namespace taxes
