// The report laid out once reads exactly as the screen's report, whatever the
// amounts, the filing status and the law.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "report/catalogue.h"
#include "report/report_template.h"
#include "report/tax_report.h"
#include "report/view_buffer.h"
#include "text/cp437.h"

namespace taxes {
namespace {

// The screen's report of a result, each view line as the batch report
// prints it.
std::string screenReport(const IncomeTaxResult& result, const IncomeTaxLaw& law) {
  ViewBuffer view;
  Catalogue catalogue;
  fillTaxReport(view, catalogue, result, law);
  std::string text;
  for (int n = 1; n <= kReportLength; ++n) {
    std::string line = view.line(n);
    line.erase(line.find_last_not_of(' ') + 1);
    text += cp437ToUtf8(line) + '\n';
  }
  return text;
}

std::string templateReport(const ReportTemplate& layout, const IncomeTaxResult& result) {
  std::string text(layout.room(), '\0');
  text.resize(static_cast<std::size_t>(layout.write(text.data(), result.entries.filingStatus, result.shown) - text.data()));
  return text;
}

// Amounts of every width and sign, the widest ones included, and the borders
// where a digit or a comma comes or goes.
TEST(ReportTemplate, ReadsAsTheScreensReport) {
  constexpr std::int32_t kEdges[] = {0,      1,         -1,        9,          10,          99,        100,
                                     999,    1000,      -1000,     999999,     1000000,     -999999,   123456789,
                                     -12345, 999999999, 1000000000, -1000000000, std::numeric_limits<std::int32_t>::max(),
                                     std::numeric_limits<std::int32_t>::min()};
  std::mt19937 random(1993);
  for (const IncomeTaxLaw* law : {&kIncomeTaxEarly1993, &kIncomeTaxEnacted1993}) {
    const ReportTemplate layout(*law);
    for (int status = kNoStatus; status <= kJoint; ++status) {
      for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(testing::Message() << "status " << status << ", round " << round);
        IncomeTaxResult result{TaxEntries{}};
        result.entries.filingStatus = status;
        for (std::int32_t& value : result.shown)
          value = round % 2 ? kEdges[random() % std::size(kEdges)] : static_cast<std::int32_t>(random());
        ASSERT_EQ(templateReport(layout, result), screenReport(result, *law));
      }
    }
  }
}

TEST(ReportTemplate, RefusesAFilingStatusWithoutALayout) {
  IncomeTaxResult result{TaxEntries{}};
  result.entries.filingStatus = kJoint + 1;
  EXPECT_THROW(templateReport(ReportTemplate(kIncomeTaxEarly1993), result), std::out_of_range);
}

}  // namespace
}  // namespace taxes
