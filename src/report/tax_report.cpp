/*
 * Makes the detailed report by passing each kept catalogue line through reportLine, which sets
 * margin, label, amount and right margin side by side. fillTaxReport clears the view, writes the
 * title lines and then reads the body. ReportTemplate calls writeReportTitle and reportLine as
 * well, so a change of layout here reaches both reports.
 */
#include "report/tax_report.h"

#include <algorithm>
#include <cstdint>

#include "report/money.h"
#include "report/text_view.h"

namespace taxes {
namespace {

constexpr int kReportMargin = 15;
constexpr int kLabelWidth = kItemLabelWidth;
static_assert(kReportValueColumn == kReportMargin + kLabelWidth, "the value column follows the label");
constexpr int kValueWidth = kReportValueWidth;
constexpr char kRule = static_cast<char>(196);

constexpr int kTitleIndent = 17;
constexpr int kTitleWidth = 36;

std::string titleLine(std::string text) { return padRight(std::string(kTitleIndent, ' ') + std::move(text), kTextWidth); }

// A line of another width keeps the title's centre.
std::string centredUnderTitle(std::string_view text) {
  // A text of 20 characters starts at 17 + (36 - 20) / 2 = 25. A text wider than the title moves
  // left, at most to column 0.
  const int indent = kTitleIndent + (kTitleWidth - static_cast<int>(text.size())) / 2;
  return padRight(std::string(static_cast<std::size_t>(std::max(indent, 0)), ' ') + std::string(text), kTextWidth);
}

}  // namespace

int reportLineCode(std::string_view line) {
  // The mark is tested first because itemCodeOf would try to read a number from the end of any
  // line.
  return carriesItemCode(line) ? itemCodeOf(line) : -1;
}

std::string formatReportValue(std::string_view line, const ItemValues& shown) {
  return padLeft(formatMoney(shown[static_cast<std::size_t>(itemCodeOf(line))], "ITAX"), kValueWidth);
}

std::string reportLine(std::string_view line, const ItemValues& shown) {
  std::string out(kReportMargin, ' ');
  // Cutting at the label width also drops the mark and the item code that follow the label in the
  // catalogue.
  out += padRight(std::string(line.substr(0, kLabelWidth)), kLabelWidth);
  const std::string value = reportLineCode(line) >= 0 ? formatReportValue(line, shown) : std::string(kValueWidth, ' ');
  out += value;
  // A negative ten-digit amount is one character wider than the column; it
  // takes a blank of the margin rather than lose its minus sign.
  out += std::string(kReportMargin - (value.size() - kValueWidth), ' ');
  return out;
}

void writeReportTitle(ViewBuffer& view, Catalogue& catalogue, int filingStatus, const IncomeTaxLaw& law) {
  view.line(2) = titleLine("1993 PERSONAL INCOME TAX CALCULATION");
  view.line(3) = titleLine(std::string(kTitleWidth, kRule));
  view.line(4) = centredUnderTitle(law.reportBasis);
  catalogue.seek(anchorLine(Anchor::FilingStatuses));
  std::string status;
  // The last name read is the one kept; a status of 0 reads nothing and leaves the name blank.
  for (int k = 1; k <= filingStatus; ++k) status = catalogue.readLine();
  // The joint name is the longest; the other two are moved right to look centred.
  const std::string indent(filingStatus == kJoint ? 14 : 17, ' ');
  view.line(6) = padRight(indent + "FILING STATUS:  " + padRight(status.substr(0, kLabelWidth), kLabelWidth), kTextWidth);
}

void fillTaxReport(ViewBuffer& view, Catalogue& catalogue, const IncomeTaxResult& result, const IncomeTaxLaw& law) {
  // Clearing comes first because the later steps write only the lines they use, and older text
  // would show in the others.
  clearTextView(view);
  writeReportTitle(view, catalogue, result.entries.filingStatus, law);
  // writeReportTitle has moved the reader to the filing statuses, so the body needs its own seek.
  catalogue.seek(anchorLine(Anchor::Report));
  readCatalogueText(view, catalogue, [&](const std::string& line) { return reportLine(line, result.shown); });
}

}  // namespace taxes
