// The report laid out once reads exactly as the screen's report, whatever the
// amounts and the filing status.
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

// The screen's report of the entries, each view line as the batch report
// prints it.
std::string screenReport(const TaxEntries& entries, const EngineValues& engine) {
  ViewBuffer view;
  Catalogue catalogue;
  fillTaxReport(view, catalogue, entries, engine);
  std::string text;
  for (int n = 1; n <= kReportLength; ++n) {
    std::string line = view.line(n);
    line.erase(line.find_last_not_of(' ') + 1);
    text += cp437ToUtf8(line) + '\n';
  }
  return text;
}

std::string templateReport(const TaxEntries& entries) {
  const ReportTemplate& layout = ReportTemplate::shared();
  std::string text(layout.room(), '\0');
  text.resize(static_cast<std::size_t>(layout.write(text.data(), entries) - text.data()));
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
  for (int status = kNoStatus; status <= kJoint; ++status) {
    for (int round = 0; round < 40; ++round) {
      SCOPED_TRACE(testing::Message() << "status " << status << ", round " << round);
      TaxEntries entries;
      entries.filingStatus = status;
      for (std::int32_t& value : entries.itemValues)
        value = round % 2 ? kEdges[random() % std::size(kEdges)] : static_cast<std::int32_t>(random());
      entries.wagesHusband = static_cast<std::int32_t>(random() % 100000);
      entries.wagesWife = static_cast<std::int32_t>(random() % 100000);
      EngineValues engine;
      engine.medicalDeduction = kEdges[random() % std::size(kEdges)];
      engine.allowedCharitable = kEdges[random() % std::size(kEdges)];
      TaxEntries stored = entries;
      storeReportValues(stored, engine);
      ASSERT_EQ(templateReport(stored), screenReport(entries, engine));
    }
  }
}

TEST(ReportTemplate, RefusesAFilingStatusWithoutALayout) {
  TaxEntries entries;
  entries.filingStatus = kJoint + 1;
  EXPECT_THROW(templateReport(entries), std::out_of_range);
}

}  // namespace
}  // namespace taxes
