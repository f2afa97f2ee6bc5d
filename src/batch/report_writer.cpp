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
namespace {

class ReportWriter final : public ReturnSink {
 public:
  explicit ReportWriter(std::ostream& out) : out_(out) {}

  bool take(const BatchReturn& row) override {
    computeReturn(row, entries_, engine_);
    fillTaxReport(view_, catalogue_, entries_, engine_);
    std::string text;
    if (reports_++ > 0) text += '\f';
    // The id compute writes, so a report stays matched to its row when
    // another row fails.
    text += "id: " + (row.hasId ? printable(row.id) : std::to_string(row.line)) + '\n';
    for (int n = 1; n <= kReportLength; ++n) {
      std::string line = view_.line(n);
      line.erase(line.find_last_not_of(' ') + 1);
      text += cp437ToUtf8(line);
      text += '\n';
    }
    out_ << text;
    return static_cast<bool>(out_);
  }

 private:
  std::ostream& out_;
  TaxEntries entries_;
  EngineValues engine_;
  ViewBuffer view_;
  Catalogue catalogue_;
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
