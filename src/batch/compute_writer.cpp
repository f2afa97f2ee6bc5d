// `taxes compute`: every accepted row computed and written as one CSV line
// of the values the detailed report shows.
#include <algorithm>
#include <array>
#include <charconv>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "batch/csv_field.h"
#include "batch/decimal_text.h"
#include "batch/marginal.h"
#include "batch/row_pipeline.h"

namespace taxes {
namespace {

// Room for an output row without its id: the record number, then each
// amount after its comma, then the line end.
constexpr std::size_t kLongestRow = csv::kRecordNumberRoom + std::size(kResultCodes) * (1 + decimal::kAmountRoom) + 1;

using ResultValues = std::span<std::int32_t, std::size(kResultCodes)>;

class ResultWriter final : public RowWriter {
 public:
  ResultWriter(ResultHeader header, const IncomeTaxLaw& law, std::span<const MarginalColumn> marginal)
      : header_(header), law_(law), marginal_(marginal), rates_(marginal.size()) {}

  void begin(OutputBuffer& out) override {
    std::string header = "id";
    for (const ResultColumn& column : kResultColumns) {
      header += ',';
      header += header_ == ResultHeader::Labels ? std::string(column.shortName) : itemColumnName(column.code);
    }
    for (const MarginalColumn& marginal : marginal_.columns()) header += ',' + marginal.name;
    header += '\n';
    out.append(header);
  }

  bool write(const BatchReturn& row, OutputBuffer& out) override {
    const IncomeTaxResult result = computeReturn(row, law_);
    if (!rates_.empty()) marginal_.compute(row, law_, netTaxLiability(result), rates_);
    char* to = out.room(kLongestRow + (row.hasId ? csv::fieldRoom(row.id) : 0) + rates_.size() * (1 + kRateRoom));
    to = row.hasId ? csv::writeField(to, row.id) : csv::writeRecordNumber(to, row.line);
    for (int code : kResultCodes) to = decimal::writeCommaAmount(to, result.shown[static_cast<std::size_t>(code)]);
    for (const MarginalRate& rate : rates_) {
      *to++ = ',';
      if (rate) to = writeRate(to, *rate);
    }
    *to++ = '\n';
    out.commit(to);
    return true;
  }

 private:
  ResultHeader header_;
  const IncomeTaxLaw& law_;
  MarginalRates marginal_;
  std::vector<MarginalRate> rates_;
};

}  // namespace

// The row answers the questions as a user typing exactly the row's entries
// into the dialogs would: ITAX does not ask for item 24 (the deduction needs
// it entered), and leaves item 45 at the 0 it asks with. Every accepted row
// has exemptions, and an answer to the pension question where it is asked.
Answers answersOf(const BatchReturn& row) {
  return {.ageBlindCount = row.ageBlindAnswers, .pension = row.pensionAnswer};
}

IncomeTaxResult computeReturn(const BatchReturn& row, const IncomeTaxLaw& law) {
  return computeIncomeTax(row.entries, answersOf(row), law);
}

void computeResults(const BatchReturn& row, ResultValues values, const IncomeTaxLaw& law) {
  const IncomeTaxResult result = computeReturn(row, law);
  std::transform(std::begin(kResultCodes), std::end(kResultCodes), values.begin(),
                 [&](int code) { return result.shown[static_cast<std::size_t>(code)]; });
}

int runCompute(std::istream& in, std::ostream& out, std::ostream& err, const ReadOptions& options,
               const IncomeTaxLaw& law) {
  return runComputeWithHeader(in, out, err, options, ResultHeader::Codes, law);
}

int runComputeWithHeader(std::istream& in, std::ostream& out, std::ostream& err, const ReadOptions& options,
                         ResultHeader header, const IncomeTaxLaw& law) {
  return runComputeWithMarginal(in, out, err, options, header, {}, law);
}

int runComputeWithMarginal(std::istream& in, std::ostream& out, std::ostream& err, const ReadOptions& options,
                           ResultHeader header, std::span<const MarginalColumn> marginal, const IncomeTaxLaw& law) {
  const BatchMode mode{.makeWriter = [&] { return std::make_unique<ResultWriter>(header, law, marginal); },
                       .separator = {}};
  return flushedStatus(out, err, runBatch(in, &out, err, options, mode));
}

int flushedStatus(std::ostream& out, std::ostream& err, int status) {
  // A write into the stream's buffer succeeds; only the flush to the file
  // tells whether the results really went out.
  if (!out.flush() && status != kRunStopped) {
    err << "cannot write the results\n";
    status = kRunStopped;
  }
  return status;
}

}  // namespace taxes
