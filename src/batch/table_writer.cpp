// `taxes compare --table`: the rows are computed on any thread, each written
// as a fixed-size record; the records reach the table in input order, so
// that its sums are the same for any number of threads.
#include <cstring>
#include <limits>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

#include "batch/compare.h"
#include "batch/distribution_table.h"
#include "batch/row_pipeline.h"

namespace taxes {
namespace {

// A record: the weight, the early AGI, the two net taxes, then each
// marginal column's two rates (kNoRate for none).
constexpr std::int64_t kNoRate = std::numeric_limits<std::int64_t>::min();
// Copied whole with memcpy on both sides, padding included, so writer and reader must share this
// one definition.
struct RecordHead {
  double weight;
  std::int32_t earlyAgi, earlyTax, enactedTax;
};
// The record length both sides rely on; with a 24-byte head, two marginal columns give 24 + 2 * 2
// * 8 = 56 bytes.
std::size_t recordSize(std::size_t rates) { return sizeof(RecordHead) + 2 * rates * sizeof(std::int64_t); }

class RecordWriter final : public RowWriter {
 public:
  explicit RecordWriter(std::span<const MarginalColumn> marginal) : comparison_(marginal), rates_(marginal.size()) {}

  bool write(const BatchReturn& row, OutputBuffer& out) override {
    const ComparedReturn& c = comparison_.compare(row);
    // Room for the whole record is asked for once, so the pointer stays valid until the commit.
    char* to = out.room(recordSize(rates_));
    const RecordHead head{row.weight, c.earlyAgi(), c.earlyTax(), c.enactedTax()};
    std::memcpy(to, &head, sizeof head);
    to += sizeof head;
    for (std::size_t k = 0; k < rates_; ++k) {
      // Early rate first, then enacted, column by column; TableTally::take reads them back in this
      // order.
      for (const MarginalRate& rate : {c.earlyRates[k], c.enactedRates[k]}) {
        const std::int64_t value = rate ? *rate : kNoRate;
        std::memcpy(to, &value, sizeof value);
        to += sizeof value;
      }
    }
    out.commit(to);
    return true;
  }

 private:
  LawComparison comparison_;
  std::size_t rates_;
};

// Takes the records as the run writes them, in input order.
class TableTally final : public std::streambuf {
 public:
  TableTally(DistributionTable& table, std::size_t rates) : table_(table), size_(recordSize(rates)) {
    compared_.earlyRates.resize(rates);
    compared_.enactedRates.resize(rates);
  }

 protected:
  // A write may end anywhere in a record: whole records are tallied and the tail waits in
  // pending_. With 56-byte records, 100 pending bytes give one record and keep 44.
  std::streamsize xsputn(const char* bytes, std::streamsize n) override {
    pending_.append(bytes, static_cast<std::size_t>(n));
    std::size_t at = 0;
    for (; pending_.size() - at >= size_; at += size_) take(pending_.data() + at);
    pending_.erase(0, at);
    return n;
  }
  // No put area is set, so single characters arrive here and join the same pending bytes.
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    xsputn(&byte, 1);
    return c;
  }

 private:
  void take(const char* record) {
    RecordHead head;
    std::memcpy(&head, record, sizeof head);
    record += sizeof head;
    // The last entry carries the net tax and entry 0 the AGI, which is stored for the early law
    // only. The same object serves every record, so each field set here must be overwritten each
    // time.
    compared_.early.back() = head.earlyTax;
    compared_.enacted.back() = head.enactedTax;
    compared_.early[0] = head.earlyAgi;
    for (std::size_t k = 0; k < compared_.earlyRates.size(); ++k) {
      for (MarginalRate* rate : {&compared_.earlyRates[k], &compared_.enactedRates[k]}) {
        std::int64_t value;
        std::memcpy(&value, record, sizeof value);
        record += sizeof value;
        *rate = value == kNoRate ? MarginalRate{} : MarginalRate{value};
      }
    }
    // Reached only through the run's serial last step, so the table needs no lock.
    table_.add(head.weight, compared_);
  }

  DistributionTable& table_;
  std::size_t size_;
  std::string pending_;
  ComparedReturn compared_;
};

}  // namespace

int runCompareTable(std::istream& in, std::ostream& out, std::ostream& err, const ReadOptions& options,
                    std::span<const MarginalColumn> marginal, TableForm form) {
  DistributionTable table(marginal.size());
  TableTally tally(table, marginal.size());
  std::ostream records(&tally);
  // The separator must stay empty: any byte between rows would shift every later record.
  const BatchMode mode{.makeWriter = [&] { return std::make_unique<RecordWriter>(marginal); }, .separator = {}};
  const int status = runBatch(in, &records, err, options, mode);
  // A stopped run prints no table; when only some rows failed, the table covers the accepted ones
  // and the status still reports the failures.
  if (status == kRunStopped) return status;
  if (form == TableForm::Csv)
    writeTableCsv(out, table, marginal);
  else
    writeTableText(out, table, marginal);
  return flushedStatus(out, err, status);
}

}  // namespace taxes
