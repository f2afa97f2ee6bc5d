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
  ReportWriter(std::ostream& out, const IncomeTaxLaw& law) : out_(out), law_(law) {}

  bool take(const BatchReturn& row) override {
    const IncomeTaxResult result = computeReturn(row, law_);
    fillTaxReport(view_, catalogue_, result.entries, result.values);
    std::string text;
    if (reports_++ > 0) text += '\f';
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
  const IncomeTaxLaw& law_;
  ViewBuffer view_;
  Catalogue catalogue_;
  long long reports_ = 0;
};

}  // namespace

int runReport(std::istream& in, std::ostream& out, std::ostream& err, const ReadOptions& options,
              const IncomeTaxLaw& law) {
  ReportWriter writer(out, law);
  int status = forEachReturn(in, err, writer, options);
  out.flush();
  if (!out && status != kRunStopped) {
    err << "cannot write the reports\n";
    status = kRunStopped;
  }
  return status;
}

}  // namespace taxes
