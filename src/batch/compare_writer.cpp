// `taxes compare`: each accepted row computed by both laws and written as
// one CSV line of the figures side by side.
#include <charconv>
#include <memory>
#include <ostream>

#include "batch/compare.h"
#include "batch/csv_field.h"
#include "batch/decimal_text.h"
#include "batch/columns.h"
#include "batch/row_pipeline.h"

namespace taxes {
namespace {

// An item's code is also its index in the shown values.
std::int32_t shownValue(const IncomeTaxResult& result, Item item) {
  return result.shown[static_cast<std::size_t>(codeOf(item))];
}

// Room for a line without its id: the record number, the figures and the
// change after their commas, the rates, the line end.
std::size_t lineRoom(std::size_t rates) {
  // The figures and the change come to 2 * kCompared + 1 amounts, eleven with the five items, and
  // each is given a comma and twice an amount's room. Without marginal columns that makes 20 + 11
  // * 23 + 1 = 274 bytes.
  return csv::kRecordNumberRoom + (2 * kCompared + 1) * (1 + 2 * decimal::kAmountRoom) + 2 * rates * (1 + kRateRoom) + 1;
}

char* writeRateCell(char* to, const MarginalRate& rate) {
  *to++ = ',';
  // A missing rate leaves its cell empty after the comma, so later cells stay under their
  // headings.
  return rate ? writeRate(to, *rate) : to;
}

class CompareWriter final : public RowWriter {
 public:
  explicit CompareWriter(std::span<const MarginalColumn> marginal) : marginal_(marginal), comparison_(marginal) {}

  void begin(OutputBuffer& out) override {
    std::string header = "id";
    for (const std::string& name : comparedColumnNames(marginal_)) header += ',' + name;
    header += '\n';
    out.append(header);
  }

  bool write(const BatchReturn& row, OutputBuffer& out) override {
    const ComparedReturn& compared = comparison_.compare(row);
    // The room for the whole line is asked for once, as the writes below check no bounds. An id is
    // added apart because its length varies from row to row.
    char* to = out.room(lineRoom(marginal_.size()) + (row.hasId ? csv::fieldRoom(row.id) : 0));
    to = row.hasId ? csv::writeField(to, row.id) : csv::writeRecordNumber(to, row.line);
    for (std::size_t k = 0; k < kCompared; ++k) {
      to = decimal::writeCommaAmount(to, compared.early[k]);
      to = decimal::writeCommaAmount(to, compared.enacted[k]);
    }
    *to++ = ',';
    // The change can pass 32 bits, so writeCommaAmount cannot take it: 2000000000 less -2000000000
    // is 4000000000.
    to = std::to_chars(to, to + 2 * decimal::kAmountRoom, compared.change()).ptr;
    for (std::size_t k = 0; k < marginal_.size(); ++k) {
      to = writeRateCell(to, compared.earlyRates[k]);
      to = writeRateCell(to, compared.enactedRates[k]);
    }
    *to++ = '\n';
    out.commit(to);
    return true;
  }

 private:
  std::span<const MarginalColumn> marginal_;
  LawComparison comparison_;
};

}  // namespace

// The rate vectors get their size here, once, because compare fills them in place and
// CompareWriter::write indexes them up to the same count.
LawComparison::LawComparison(std::span<const MarginalColumn> marginal) : rates_(marginal) {
  compared_.earlyRates.resize(marginal.size());
  compared_.enactedRates.resize(marginal.size());
}

// The result is a reference to a member that the next call overwrites, so it has to be used before
// then. Both laws are computed before anything is stored; if computeReturn throws, the earlier
// figures are still there.
const ComparedReturn& LawComparison::compare(const BatchReturn& row) {
  const IncomeTaxResult early = computeReturn(row, kIncomeTaxEarly1993);
  const IncomeTaxResult enacted = computeReturn(row, kIncomeTaxEnacted1993);
  for (std::size_t k = 0; k < kCompared; ++k) {
    compared_.early[k] = shownValue(early, kComparedItems[k]);
    compared_.enacted[k] = shownValue(enacted, kComparedItems[k]);
  }
  // The rates start from each law's net tax, which earlyTax and enactedTax read from compared_, so
  // the loop above must have stored the figures first.
  if (rates_.size() > 0) {
    rates_.compute(row, kIncomeTaxEarly1993, compared_.earlyTax(), compared_.earlyRates);
    rates_.compute(row, kIncomeTaxEnacted1993, compared_.enactedTax(), compared_.enactedRates);
  }
  return compared_;
}

std::vector<std::string> comparedColumnNames(std::span<const MarginalColumn> marginal) {
  std::vector<std::string> names;
  for (Item item : kComparedItems) {
    const std::string name(resultShortName(codeOf(item)));
    names.push_back(name + "_early");
    names.push_back(name + "_enacted");
  }
  // The change stands between the figures and the rates, the order in which CompareWriter::write
  // puts its cells.
  names.emplace_back(std::string(resultShortName(codeOf(Item::NetTax))) + "_change");
  for (const MarginalColumn& column : marginal) {
    names.push_back(column.name + "_early");
    names.push_back(column.name + "_enacted");
  }
  return names;
}

int runCompare(std::istream& in, std::ostream& out, std::ostream& err, const ReadOptions& options,
               std::span<const MarginalColumn> marginal) {
  // Each call of makeWriter builds a writer with its own LawComparison, so writers share no result
  // buffer. They do share the marginal columns, which the span only refers to and which must
  // outlive the run.
  const BatchMode mode{.makeWriter = [&] { return std::make_unique<CompareWriter>(marginal); }, .separator = {}};
  return flushedStatus(out, err, runBatch(in, &out, err, options, mode));
}

}  // namespace taxes
