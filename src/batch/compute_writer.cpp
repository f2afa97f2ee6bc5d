// `taxes compute`: every accepted row computed and written as one CSV line
// of the values the detailed report shows.
#include <charconv>
#include <ostream>
#include <stdexcept>
#include <string>

#include "batch/batch.h"

namespace taxes {
namespace {

// Answers the questions of a run from the row, as a user typing exactly the
// row's entries into the dialogs would.
class RowInterviewer final : public Interviewer {
 public:
  RowInterviewer(TaxEntries& entries, const BatchReturn& row) : entries_(entries), row_(row) {}

  // Every accepted row has exemptions, and ITAX never asks for item 24.
  void askExemptions() override { throw std::logic_error("exemptions asked for an accepted row"); }
  void askMedicalInsurance() override { throw std::logic_error("item 24 asked outside the item list"); }

  void askAgeBlind() override {
    entries_.ageBlindCount = row_.ageBlindAnswers;
    entries_.ageBlindAsked = true;
  }

  // Asked only with an IRA contribution and no Keogh amount, where a row
  // without an answer is not accepted.
  void askPension() override {
    if (row_.pensionAnswer == 0) throw std::logic_error("pension asked for a row without an answer");
    entries_.item(47) = row_.pensionAnswer;
  }

  // Asked only while item 45 is 0: the row's item045 is the answer, and
  // typing that 0 again keeps it.
  void askInvestmentIncome() override {}

 private:
  TaxEntries& entries_;
  const BatchReturn& row_;
};

void appendCsvField(std::string& out, std::string_view text) {
  const bool quote = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                     (!text.empty() && (text.front() == ' ' || text.back() == ' ' || text.front() == '\t' ||
                                        text.back() == '\t'));
  if (!quote) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void appendNumber(std::string& out, long long value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

class ResultWriter final : public ReturnSink {
 public:
  explicit ResultWriter(std::ostream& out) : out_(out) { buffer_.reserve(kFlushSize + 4096); }

  void begin() override {
    buffer_ += "id";
    for (int code : kResultCodes) {
      buffer_ += ",item";
      if (code < 100) buffer_ += '0';
      if (code < 10) buffer_ += '0';
      appendNumber(buffer_, code);
    }
    buffer_ += '\n';
  }

  bool take(const BatchReturn& row) override {
    computeReturn(row, entries_, engine_);
    if (row.hasId)
      appendCsvField(buffer_, row.id);
    else
      appendNumber(buffer_, row.line);
    for (int code : kResultCodes) {
      buffer_ += ',';
      appendNumber(buffer_, reportValue(entries_, engine_, code));
    }
    buffer_ += '\n';
    return buffer_.size() < kFlushSize || flush();
  }

  bool flush() {
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
    return static_cast<bool>(out_);
  }

 private:
  static constexpr std::size_t kFlushSize = 1 << 16;
  std::ostream& out_;
  std::string buffer_;
  TaxEntries entries_;
  EngineValues engine_;
};

}  // namespace

void computeReturn(const BatchReturn& row, TaxEntries& entries, EngineValues& engine) {
  entries = row.entries;
  engine = EngineValues{};
  RowInterviewer interviewer(entries, row);
  computeIncomeTax(entries, engine, interviewer, EngineOptions{});
}

void computeResults(const BatchReturn& row, std::span<std::int32_t, std::size(kResultCodes)> values) {
  TaxEntries entries;
  EngineValues engine;
  computeReturn(row, entries, engine);
  for (std::size_t k = 0; k < values.size(); ++k) values[k] = reportValue(entries, engine, kResultCodes[k]);
}

int runCompute(std::istream& in, std::ostream& out, std::ostream& err, const ReadOptions& options) {
  ResultWriter writer(out);
  int status = forEachReturn(in, err, writer, options);
  // A write into the stream's buffer succeeds; only the flush to the file
  // tells whether the results really went out.
  const bool written = writer.flush() && out.flush();
  if (!written && status != kRunStopped) {
    err << "cannot write the results\n";
    status = kRunStopped;
  }
  return status;
}

}  // namespace taxes
