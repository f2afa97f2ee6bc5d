// The detailed income tax report: a copy of the income tax part of the
// catalogue with every typed and computed amount beside its line.
#pragma once

#include <string>
#include <string_view>

#include "engine/income_tax.h"
#include "report/catalogue.h"
#include "engine/tax_entries.h"
#include "report/view_buffer.h"

namespace taxes {

// The last view line of the report text (the end line is read on line 91).
constexpr int kReportLength = 92;
// The value column of a report line: where it begins and its width.
constexpr int kReportValueColumn = 43;
constexpr int kReportValueWidth = 13;

// The item code whose amount a kept catalogue line shows; -1 for none.
int reportLineCode(std::string_view line);

// The value column of a catalogue line that carries an item code: the amount
// right-aligned in 13 characters; only a negative ten-digit amount is longer,
// 14 characters.
std::string formatReportValue(std::string_view line, const ItemValues& shown);

// The 71-character report line made from a kept catalogue line.
std::string reportLine(std::string_view line, const ItemValues& shown);

// View lines 1-6: the title, the law it is based on and the filing status name.
void writeReportTitle(ViewBuffer& view, Catalogue& catalogue, int filingStatus, const IncomeTaxLaw& law);

// The whole report text in view lines 1-200, from a run's shown values by
// that law. Shared by the screen and the batch report.
void fillTaxReport(ViewBuffer& view, Catalogue& catalogue, const IncomeTaxResult& result, const IncomeTaxLaw& law);

}  // namespace taxes
