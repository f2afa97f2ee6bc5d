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
  explicit RowInterviewer(const BatchReturn& row) : row_(row) {}

  // Every accepted row has exemptions.
  std::int32_t askExemptions() override { throw std::logic_error("exemptions asked for an accepted row"); }
  // ITAX does not ask for item 24: the deduction needs it entered.
  std::optional<std::int32_t> askMedicalInsurance() override { return std::nullopt; }

  std::int32_t askAgeBlind() override { return row_.ageBlindAnswers; }

  // Asked only where the row must have an answer to be accepted.
  std::int32_t askPension() override {
    if (row_.pensionAnswer == 0) throw std::logic_error("pension asked for a row without an answer");
    return row_.pensionAnswer;
  }

  // Asked only while item 45 is 0: the row's item045 is the answer, and
  // typing that 0 again keeps it.
  std::int32_t askInvestmentIncome() override { return 0; }

 private:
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
  ResultWriter(std::ostream& out, const IncomeTaxLaw& law) : out_(out), law_(law) {
    buffer_.reserve(kFlushSize + 4096);
  }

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
    const IncomeTaxResult result = computeReturn(row, law_);
    if (row.hasId)
      appendCsvField(buffer_, row.id);
    else
      appendNumber(buffer_, row.line);
    for (int code : kResultCodes) {
      buffer_ += ',';
      appendNumber(buffer_, reportValue(result.entries, result.values, code));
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
  const IncomeTaxLaw& law_;
  std::string buffer_;
};

}  // namespace

IncomeTaxResult computeReturn(const BatchReturn& row, const IncomeTaxLaw& law) {
  RowInterviewer interviewer(row);
  return computeIncomeTax(row.entries, interviewer, law);
}

int runCompute(std::istream& in, std::ostream& out, std::ostream& err, const ReadOptions& options,
               const IncomeTaxLaw& law) {
  ResultWriter writer(out, law);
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
