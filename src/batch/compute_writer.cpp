// `taxes compute`: every accepted row computed and written as one CSV line
// of the values the detailed report shows.
#include <algorithm>
#include <array>
#include <charconv>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

#include "batch/batch.h"
#include "batch/result_columns.h"
#include "batch/row_pipeline.h"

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

// The id as one CSV field, quoted when it has to be.
char* writeCsvField(char* to, std::string_view text) {
  const bool quote = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                     (!text.empty() && (text.front() == ' ' || text.back() == ' ' || text.front() == '\t' ||
                                        text.back() == '\t'));
  if (!quote) return std::copy(text.begin(), text.end(), to);
  *to++ = '"';
  for (char c : text) {
    if (c == '"') *to++ = '"';
    *to++ = c;
  }
  *to++ = '"';
  return to;
}

constexpr std::size_t kLongestNumber = 20;  // a long long with its sign
constexpr std::size_t kLongestRow = (1 + std::size(kResultCodes)) * (kLongestNumber + 1) + 1;

// Which output values are the values table entry of their code after a run:
// found once from reportValue itself, by two runs' worth of distinct marks, so
// that only the others need its call.
std::array<bool, std::size(kResultCodes)> valuesTableEntries() {
  std::array<bool, std::size(kResultCodes)> direct{};
  direct.fill(true);
  for (std::int32_t mark : {1000, -2000}) {
    TaxEntries entries;
    EngineValues engine;
    for (int code = 0; code < kItemCodes; ++code) entries.item(code) = mark + code;
    for (std::size_t k = 0; k < direct.size(); ++k)
      direct[k] = direct[k] && reportValue(entries, engine, kResultCodes[k]) == entries.item(kResultCodes[k]);
  }
  return direct;
}

// The output values after a run, in the order of kResultCodes.
void collectResults(const TaxEntries& entries, const EngineValues& engine,
                    const std::array<bool, std::size(kResultCodes)>& direct, std::span<std::int32_t, std::size(kResultCodes)> values) {
  for (std::size_t k = 0; k < values.size(); ++k)
    values[k] = direct[k] ? entries.item(kResultCodes[k]) : reportValue(entries, engine, kResultCodes[k]);
}

char* writeNumber(char* to, long long value) {
  if (value == 0) {
    *to = '0';
    return to + 1;
  }
  return std::to_chars(to, to + 20, value).ptr;
}

class ResultWriter final : public RowWriter {
 public:
  explicit ResultWriter(ResultHeader header) : header_(header) {}

  void begin(OutputBuffer& out) override {
    std::string header = "id";
    for (int code : kResultCodes) {
      header += ',';
      if (header_ == ResultHeader::labels) {
        header += resultColumnName(code);
        continue;
      }
      header += "item";
      if (code < 100) header += '0';
      if (code < 10) header += '0';
      header += std::to_string(code);
    }
    header += '\n';
    out.append(header);
  }

  bool write(const BatchReturn& row, OutputBuffer& out) override {
    computeReturn(row, entries_, engine_);
    collectResults(entries_, engine_, direct_, values_);
    char* to = out.room(kLongestRow + (row.hasId ? 2 * row.id.size() + 2 : 0));
    if (row.hasId)
      to = writeCsvField(to, row.id);
    else
      to = writeNumber(to, row.line);
    for (std::int32_t value : values_) {
      *to++ = ',';
      to = writeNumber(to, value);
    }
    *to++ = '\n';
    out.commit(to);
    return true;
  }

 private:
  ResultHeader header_;
  TaxEntries entries_;
  EngineValues engine_;
  const std::array<bool, std::size(kResultCodes)> direct_ = valuesTableEntries();
  std::array<std::int32_t, std::size(kResultCodes)> values_{};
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
  collectResults(entries, engine, valuesTableEntries(), values);
}

int runCompute(std::istream& in, std::ostream& out, std::ostream& err, const ReadOptions& options) {
  return runComputeWithHeader(in, out, err, options, ResultHeader::codes);
}

int runComputeWithHeader(std::istream& in, std::ostream& out, std::ostream& err, const ReadOptions& options,
                         ResultHeader header) {
  const BatchMode mode{.makeWriter = [header] { return std::make_unique<ResultWriter>(header); }, .separator = {}};
  int status = runBatch(in, &out, err, options, mode);
  // A write into the stream's buffer succeeds; only the flush to the file
  // tells whether the results really went out.
  if (!out.flush() && status != kRunStopped) {
    err << "cannot write the results\n";
    status = kRunStopped;
  }
  return status;
}

}  // namespace taxes
