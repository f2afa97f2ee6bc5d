// `taxes report`: each accepted row computed as ITAX computes it and its
// report built by the same code that fills the screen's text window.
#include "batch/report_writer.h"

#include <ostream>
#include <string>

#include "batch/batch.h"
#include "report/catalogue.h"
#include "report/view_buffer.h"
#include "report/tax_report.h"
#include "text/cp437.h"

namespace taxes {

std::string ReportText::of(const BatchReturn& row) {
  computeReturn(row, entries_, engine_);
  fillTaxReport(view_, catalogue_, entries_, engine_);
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

class ReportWriter final : public ReturnSink {
 public:
  explicit ReportWriter(std::ostream& out) : out_(out) {}

  bool take(const BatchReturn& row) override {
    const std::string text = report_.of(row);
    if (reports_++ > 0) out_ << '\f';
    out_ << text;
    return static_cast<bool>(out_);
  }

 private:
  std::ostream& out_;
  ReportText report_;
  long long reports_ = 0;
};

}  // namespace

int runReport(std::istream& in, std::ostream& out, std::ostream& err, const ReadOptions& options) {
  ReportWriter writer(out);
  int status = forEachReturn(in, err, writer, options);
  out.flush();
  if (!out && status != kRunStopped) {
    err << "cannot write the reports\n";
    status = kRunStopped;
  }
  return status;
}

}  // namespace taxes
