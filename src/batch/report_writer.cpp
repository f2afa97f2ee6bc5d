// `taxes report`: each accepted row computed as ITAX computes it and its
// report written from the layout of the screen's report, laid out once a
// run.
#include "batch/report_writer.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>

#include "batch/batch.h"
#include "batch/row_pipeline.h"
#include "text/printable.h"

namespace taxes {
namespace {

constexpr std::string_view kIdLabel = "id: ";
constexpr std::size_t kLongestLine = 20;  // a record number: a long long with its sign
constexpr long long kReportChunkRows = 128;

// The id line: the id compute writes, control bytes and bytes above 126 as
// \xNN, or the record number of a row without an id.
char* writeIdLine(char* to, const BatchReturn& row) {
  std::memcpy(to, kIdLabel.data(), kIdLabel.size());
  to += kIdLabel.size();
  if (!row.hasId) {
    to = std::to_chars(to, to + kLongestLine, row.line).ptr;
  } else if (std::all_of(row.id.begin(), row.id.end(), [](char c) { return c >= 32 && c < 127; })) {
    to = std::copy(row.id.begin(), row.id.end(), to);
  } else {
    const std::string shown = printable(row.id);
    to = std::copy(shown.begin(), shown.end(), to);
  }
  *to++ = '\n';
  return to;
}

class ReportWriter final : public RowWriter {
 public:
  ReportWriter(const IncomeTaxLaw& law, const ReportTemplate& layout) : law_(law), layout_(layout) {}

  bool write(const BatchReturn& row, OutputBuffer& out) override {
    // Computed first: a row that overflows leaves no line behind.
    const IncomeTaxResult result = computeReturn(row, law_);
    // The id compute writes, so a report stays matched to its row when
    // another row fails; a shown byte takes at most four.
    char* to = out.room(kIdLabel.size() + std::max(kLongestLine, 4 * row.id.size()) + 1 + layout_.room());
    to = writeIdLine(to, row);
    out.commit(layout_.write(to, result.entries.filingStatus, result.shown));
    return true;
  }

 private:
  const IncomeTaxLaw& law_;
  const ReportTemplate& layout_;
};

}  // namespace

std::string ReportText::of(const BatchReturn& row) const {
  const IncomeTaxResult result = computeReturn(row, law_);
  std::string text(layout_.room(), '\0');
  text.resize(static_cast<std::size_t>(layout_.write(text.data(), result.entries.filingStatus, result.shown) - text.data()));
  return text;
}

int runReport(std::istream& in, std::ostream& out, std::ostream& err, const ReadOptions& options,
              const IncomeTaxLaw& law) {
  const ReportTemplate layout(law);
  // Each report after the first begins with a form feed. A report is some
  // 40 times its row: small chunks keep those in flight a few MB.
  const BatchMode mode{.makeWriter = [&] { return std::make_unique<ReportWriter>(law, layout); },
                       .separator = "\f",
                       .readSize = std::size_t{1} << 14,
                       .chunkRecords = kReportChunkRows};
  int status = runBatch(in, &out, err, options, mode);
  out.flush();
  if (!out && status != kRunStopped) {
    err << "cannot write the reports\n";
    status = kRunStopped;
  }
  return status;
}

}  // namespace taxes
