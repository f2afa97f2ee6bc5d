#include "app/columns_command.h"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch.h"
#include "batch/result_columns.h"
#include "law/items.h"
#include "law/other_tax_law.h"
#include "report/catalogue.h"
#include "text/cp437.h"

namespace taxes {
namespace {

struct ColumnLine {
  std::string name, direction, label, rule;
};

struct NamedRule {
  std::string_view name, label, rule;
};

// The named input columns; the item columns take their labels from the catalogue.
constexpr NamedRule kNamedRules[] = {
    {"id", "Row id", "optional text; echoed as the output's id (default: the row's line number)"},
    {"status", "Filing status", "required: 1 or single, 2 or hoh, 3 or joint"},
    {"exemptions", "Number of Pers. Exemptions", "required: a count, at least 1 (2 on a joint return)"},
    {"age_blind", "Over Age 65 and/or Blind", "yes answers to the age and blindness questions: 0-2 (0-4 joint); default 0"},
    {"wages_h", "Wages or Salary Income", "0 or more, the husband's or the single taxpayer's; default 0"},
    {"wages_w", "Wages or Salary Income", "0 or more, the wife's: joint return only; default 0"},
    {"se_h", "Self-Employment Income (Net)", "0 or more, the husband's or the single taxpayer's; default 0"},
    {"se_w", "Self-Employment Income (Net)", "0 or more, the wife's: joint return only; default 0"},
    {"ira_h", "IRA Contributions", "0-2000 (2250 on a joint return while the wife has none); default 0"},
    {"ira_w", "IRA Contributions", "0-2000 (2250 while the husband has none): joint return only; default 0"},
    {"pension", "Participant in Pension Plan?", "Y or N; needed with an IRA amount unless item021 is given"},
    {"weight", "Survey weight", "optional number, 0 or more (default 1): weights the totals of compare --table; ignored otherwise"},
};

std::string trimmed(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

// The 28-character label of the catalogue line carrying the code.
std::string catalogueLabel(int code) {
  for (int n = 1; n <= catalogueLineCount(); ++n) {
    const std::string_view line = catalogueText(n);
    if (line.size() < 31 || line.find_first_of("\\|") == std::string_view::npos) continue;
    if (itemCodeOf(line) == code) return cp437ToUtf8(trimmed(line.substr(0, 28)));
  }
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
  if (code == codeOf(Item::PrivateActivityBondInterest)) rule += ", at most item046";
  if (code == codeOf(Item::Spouse1Estate)) rule += " (also the single taxable estate)";
  if (code == codeOf(Item::Spouse1Estate) || code == codeOf(Item::Spouse2Estate)) rule += "; estate planner only, compute ignores it";
  return rule + "; default 0";
}

std::vector<ColumnLine> inputLines() {
  std::vector<ColumnLine> lines;
  for (const NamedRule& named : kNamedRules)
    lines.push_back({std::string(named.name), "input", std::string(named.label), std::string(named.rule)});
  for (const std::string& name : inputColumnNames()) {
    const std::optional<InputColumn> column = findInputColumn(name).column;
    if (!column || column->kind != InputColumn::Kind::item) continue;
    lines.push_back({name, "input", itemLabel(column->itemCode), itemRule(*column)});
  }
  return lines;
}

std::vector<ColumnLine> outputLines() {
  std::vector<ColumnLine> lines{{"id", "output", "Row id", "the input's id, or the row's line number"}};
  for (int code : kResultCodes) {
    std::string digits = std::to_string(code);
    lines.push_back({"item" + std::string(3 - digits.size(), '0') + digits, "output", itemLabel(code),
                     "whole dollars as the report shows them; --header labels: " + std::string(resultColumnName(code))});
  }
  return lines;
}

// Labels are ASCII but for the odd quote: padding counts bytes, which is
// close enough for a plain listing.
std::string padded(const std::string& text, std::size_t width) {
  return text.size() < width ? text + std::string(width - text.size(), ' ') : text + ' ';
}

}  // namespace

void printColumns(std::ostream& out) {
  std::vector<ColumnLine> lines = inputLines();
  const std::vector<ColumnLine> outputs = outputLines();
  lines.insert(lines.end(), outputs.begin(), outputs.end());
  out << padded("column", 11) << padded("kind", 7) << padded("label", 30) << "rule\n";
  for (const ColumnLine& line : lines)
    out << padded(line.name, 11) << padded(line.direction, 7) << padded(line.label, 30) << line.rule << '\n';
}

}  // namespace taxes
