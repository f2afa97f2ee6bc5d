// The batch calculator: a CSV of returns in, one computation per row, the
// results out. A row is accepted only if the entry dialogs could have
// produced it; each is computed as a fresh ITAX run, every question answered
// from the row. Reading streams: memory does not grow with the input.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "batch/columns.h"
#include "batch/plain_amount.h"
#include "engine/income_tax.h"
#include "engine/tax_entries.h"
#include "law/items.h"

namespace taxes {

// One accepted row: the entries as the dialogs would have left them before
// the computation, and the answers to the questions a run may ask.
struct BatchReturn {
  long long line = 0;     // record number in the input, the header being 1
  bool hasId = false;     // the input has an id column
  std::string_view id;    // its text (valid while the row is handled)
  TaxEntries entries;     // status, exemptions, typed items, per-spouse amounts
  std::int32_t ageBlindAnswers = 0;  // "Y" answers to the age and blindness questions
  bool ageBlindGiven = false;        // the row answers them (an empty field answers nothing)
  int pensionAnswer = 0;             // 1 Y, -1 N, 0 not given
  double weight = 1;                 // the row's survey weight: counts in compare's table only
};

// Builds one return from its column values, by the rules the CSV reader
// applies to each field (the reader uses it): a column not set is an empty
// field; the first field error wins, then the checks of the row as a whole.
//
//   ReturnBuilder builder;
//   builder.setText(*findInputColumn("status").column, "joint");
//   builder.setNumber(*findInputColumn("exemptions").column, std::int64_t{2});
//   if (const BatchReturn* row = builder.finish(2)) ... else builder.error() ...
//
// Values of each kind of column, as text (the CSV field; blanks around it
// ignored, empty meaning not given) or as a number:
//   status      1 or single, 2 or hoh, 3 or joint (any case); a number 1, 2, 3
//   exemptions, wages, se, ira, items
//               a number as the amount dialog takes it: sign, digits, one
//               point, exponent (E or D); the sign rule of the column tests
//               the value as given, the value kept is rounded to whole
//               dollars (ties to even) and must fit 32 bits
//   age_blind   one digit, the number of yes answers; a number 0 to 9
//   pension     Y or N (any case); a number 1 (Y) or 0 (N), as from a
//               column of booleans
//   id          any text; a whole number is kept as its decimal text (any
//               other double with 17 significant digits)
// A double that is NaN is an empty field (a missing value of a numeric
// column); an infinite one does not fit.
class ReturnBuilder {
 public:
  // With an id column every row has an id, empty when not set; without one
  // a row has an id only when it is set. An incomplete return (one still
  // being entered) may leave status and exemptions empty.
  explicit ReturnBuilder(bool idColumn = false, bool incomplete = false) : idColumn_(idColumn), incomplete_(incomplete) {
    row_.hasId = idColumn;
  }

  // Starts a new row with every column empty. Cheap: resets only the
  // columns that rows have set.
  void clear();

  [[gnu::always_inline]] void setText(const InputColumn& column, std::string_view text) {
    std::int32_t value;
    if (column.kind >= InputColumn::Kind::Exemptions && plain_amount::read(text, text.data(), value) &&
        plain_amount::allows(plain_amount::signRange(column.signRule), value)) [[likely]] {
      if (column.kind == InputColumn::Kind::Exemptions) exemptionsGiven_ = !text.empty();
      return setAmount(column, value);
    }
    setTextInFull(column, text);
  }
  void setNumber(const InputColumn& column, std::int64_t value);
  void setNumber(const InputColumn& column, double value);

  // Where a reader may store a plain amount of the column itself, the
  // column's sign rule allowing it, for every row until the builder goes:
  // the same as setText with that text. Null for the columns setText must
  // take (the exemptions, which are also marked given, and the answers).
  std::int32_t* amountSlot(const InputColumn& column);

  // Records an error of the row found outside its columns (the reader's
  // "field N: more fields than the header names"); the first error wins.
  void fail(std::string_view column, std::string_view reason);

  // Checks the row as a whole. The accepted return (valid until the next
  // clear or set; line is its record number), or nullptr with error() set.
  const BatchReturn* finish(long long line);
  const RowError& error() const { return error_; }

  // A copy of an accepted row with the amount of one amount column set to
  // value, checked as a row read with that value would be: the column's
  // sign rule and 32 bits, then the row as a whole (an IRA limit, a wife's
  // amount). Valid until the next call; a builder used for this reads no
  // rows.
  const BatchReturn* finishChanged(const BatchReturn& accepted, const InputColumn& column, std::int64_t value);

  // The amount of an amount column other than the exemptions in entries.
  static std::int32_t amountOf(const TaxEntries& entries, const InputColumn& column) {
    if (column.kind == InputColumn::Kind::Item) return entries.itemValues[static_cast<std::size_t>(column.itemCode)];
    const auto kind = static_cast<std::size_t>(column.kind) - static_cast<std::size_t>(InputColumn::Kind::Exemptions);
    return entries.*kSpouseAmounts[kind];
  }

 private:
  void setTextInFull(const InputColumn& column, std::string_view text);
  void setAnswerText(const InputColumn& column, std::string_view text);
  void setAmountText(const InputColumn& column, std::string_view text);
  void setAmount(const InputColumn& column, std::int32_t value) {
    if (column.kind != InputColumn::Kind::Item) return setSpouseAmount(column, value);
    const auto code = static_cast<std::size_t>(column.itemCode);
    row_.entries.itemValues[code] = value;
    markItemSet(code);
  }
  // Every clear resets the item from now on.
  void markItemSet(std::size_t code) {
    if (!itemEverSet_[code]) [[unlikely]] {
      itemEverSet_[code] = true;
      itemsEverSet_[itemsEverSetCount_++] = static_cast<std::uint8_t>(code);
    }
  }
  // The exemptions and the per-spouse amounts, kept outside the values
  // table, in the order of their kinds: a store through the table takes no
  // branch.
  static constexpr std::int32_t TaxEntries::*kSpouseAmounts[] = {
      &TaxEntries::exemptionCount, &TaxEntries::wagesHusband, &TaxEntries::wagesWife, &TaxEntries::seIncomeHusband,
      &TaxEntries::seIncomeWife,   &TaxEntries::iraHusband,   &TaxEntries::iraWife,
  };
  static_assert(std::size(kSpouseAmounts) ==
                static_cast<std::size_t>(InputColumn::Kind::Item) - static_cast<std::size_t>(InputColumn::Kind::Exemptions));
  std::int32_t& spouseAmount(const InputColumn& column) {
    const auto kind = static_cast<std::size_t>(column.kind) - static_cast<std::size_t>(InputColumn::Kind::Exemptions);
    return row_.entries.*kSpouseAmounts[kind];
  }
  void setSpouseAmount(const InputColumn& column, std::int32_t value) { spouseAmount(column) = value; }
  void checkRow();
  void checkIraLimits();

  bool idColumn_;
  bool incomplete_;
  BatchReturn row_;
  std::string id_;
  bool statusGiven_ = false;
  bool exemptionsGiven_ = false;
  bool failed_ = false;
  RowError error_;
  // Item codes set by any row so far: only those need resetting, and after
  // the first rows the test whether a code is new is always false.
  std::array<bool, kItemCodes> itemEverSet_{};
  std::array<std::uint8_t, kItemCodes> itemsEverSet_{};
  std::size_t itemsEverSetCount_ = 0;
};

// The answers the row gives to the questions a run of its entries asks.
Answers answersOf(const BatchReturn& row);
// A fresh run of the computation as ITAX runs it. Throws AmountOverflow.
IncomeTaxResult computeReturn(const BatchReturn& row, const IncomeTaxLaw& law);

// Receives the accepted rows in input order.
class ReturnSink {
 public:
  virtual ~ReturnSink() = default;
  // The header row was accepted.
  virtual void begin() {}
  // An AmountOverflow thrown here makes the row a row error. Returning false
  // stops the run (status 2), e.g. when the output cannot be written.
  virtual bool take(const BatchReturn& row) = 0;
};

struct ReadOptions {
  // Where to show progress on a large input (a terminal), or nowhere.
  std::ostream* progress = nullptr;
  // Size of the input in bytes when known (0 unknown), for a percentage.
  std::uintmax_t inputSize = 0;
  // Threads computing rows (0, or more than the cores: one per core). The
  // output, the messages and the exit status are the same for any number.
  int jobs = 1;
  // Accept returns still being entered (see ReturnBuilder): a kept return
  // before its status or exemptions were typed.
  bool incomplete = false;
};

// Exit statuses of the batch modes.
constexpr int kAllRowsComputed = 0;
constexpr int kSomeRowsFailed = 1;
constexpr int kRunStopped = 2;

// Reads the CSV, validates every row and hands the accepted ones to sink. A
// bad row is reported on err as "line N: COLUMN: reason" and skipped; an
// unknown column, a missing header or an unreadable input stops the run with
// a message. Returns one of the exit statuses above. The rows are read on
// one thread whatever options.jobs says: the sink sees them in order.
int forEachReturn(std::istream& in, std::ostream& err, ReturnSink& sink, const ReadOptions& options = {});

// How the output header names the result columns: by itemColumnName, or by
// their short names.
enum class ResultHeader { Codes, Labels };

// `taxes compute` on a stream: the results CSV on out, one line per accepted
// row (id, then the report value of every code above), computed by law.
int runCompute(std::istream& in, std::ostream& out, std::ostream& err, const ReadOptions& options = {},
               const IncomeTaxLaw& law = kIncomeTaxEarly1993);
// The same with the header's names chosen.
int runComputeWithHeader(std::istream& in, std::ostream& out, std::ostream& err, const ReadOptions& options,
                         ResultHeader header, const IncomeTaxLaw& law = kIncomeTaxEarly1993);

// The output values of one accepted return, in the order of kResultCodes:
// what `taxes compute` writes after the id. Throws AmountOverflow (the row
// error "compute: ..." of the batch calculator).
void computeResults(const BatchReturn& row, std::span<std::int32_t, std::size(kResultCodes)> values,
                    const IncomeTaxLaw& law = kIncomeTaxEarly1993);

}  // namespace taxes
