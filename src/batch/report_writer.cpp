// `taxes report`: each accepted row computed as ITAX computes it and its
// report built by the same code that fills the screen's text window.
#include "batch/report_writer.h"

#include <memory>
#include <ostream>
#include <string>

#include "batch/batch.h"
#include "batch/row_pipeline.h"
#include "report/catalogue.h"
#include "report/view_buffer.h"
#include "report/tax_report.h"
#include "text/cp437.h"
#include "text/printable.h"

namespace taxes {

std::string ReportText::of(const BatchReturn& row) {
  const IncomeTaxResult result = computeReturn(row, law_);
  fillTaxReport(view_, catalogue_, result, law_);
  std::string text;
  for (int n = 1; n <= kReportLength; ++n) {
    std::string line = view_.line(n);
    line.erase(line.find_last_not_of(' ') + 1);
    text += cp437ToUtf8(line);
    text += '\n';
  }
  return text;
}

namespace {

class ReportWriter final : public RowWriter {
 public:
  explicit ReportWriter(const IncomeTaxLaw& law) : report_(law) {}

  bool write(const BatchReturn& row, OutputBuffer& out) override {
    // Computed first: a row that overflows leaves no line behind.
    const std::string report = report_.of(row);
    // The id compute writes, so a report stays matched to its row when
    // another row fails.
    out.append("id: " + (row.hasId ? printable(row.id) : std::to_string(row.line)) + "\n");
    out.append(report);
    return true;
  }

 private:
  ReportText report_;
};

}  // namespace

int runReport(std::istream& in, std::ostream& out, std::ostream& err, const ReadOptions& options,
              const IncomeTaxLaw& law) {
  // Each report after the first begins with a form feed.
  const BatchMode mode{.makeWriter = [&] { return std::make_unique<ReportWriter>(law); }, .separator = "\f"};
  int status = runBatch(in, &out, err, options, mode);
  out.flush();
  if (!out && status != kRunStopped) {
    err << "cannot write the reports\n";
    status = kRunStopped;
  }
  return status;
}

}  // namespace taxes
