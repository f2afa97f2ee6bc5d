// The batch calculator: a CSV of returns in, one computation per row, the
// results out. A row is accepted only if the entry dialogs could have
// produced it; each is computed as a fresh ITAX run, every question answered
// from the row. Reading streams: memory does not grow with the input.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "engine/income_tax.h"
#include "engine/tax_entries.h"

namespace taxes {

// One accepted row: the entries as the dialogs would have left them before
// the computation, and the answers to the questions a run may ask.
struct BatchReturn {
  long long line = 0;     // record number in the input, the header being 1
  bool hasId = false;     // the input has an id column
  std::string_view id;    // its text (valid while the row is handled)
  TaxEntries entries;     // status, exemptions, typed items, per-spouse amounts
  std::int32_t ageBlindAnswers = 0;  // "Y" answers to the age and blindness questions
  int pensionAnswer = 0;             // 1 Y, -1 N, 0 not given
};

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
};

// Exit statuses of the batch modes.
constexpr int kAllRowsComputed = 0;
constexpr int kSomeRowsFailed = 1;
constexpr int kRunStopped = 2;

// Reads the CSV, validates every row and hands the accepted ones to sink. A
// bad row is reported on err as "line N: COLUMN: reason" and skipped; an
// unknown column, a missing header or an unreadable input stops the run with
// a message. Returns one of the exit statuses above.
int forEachReturn(std::istream& in, std::ostream& err, ReturnSink& sink, const ReadOptions& options = {});

// The output columns after id: every report line with a value, in report
// order, then 97 (the gain under the 28% ceiling).
inline constexpr int kResultCodes[] = {7,   8,   9,   10,  96,  12,  13,  14,  15,  16,  17,  101, 18,  19,  20,
                                       21,  22,  23,  48,  102, 103, 24,  25,  118, 104, 105, 26,  27,  28,  30,
                                       31,  32,  33,  34,  35,  106, 107, 36,  108, 100, 99,  109, 110, 114, 98,
                                       111, 112, 113, 37,  38,  115, 116, 117, 119, 120, 121, 97};

// `taxes compute` on a stream: the results CSV on out, one line per accepted
// row (id, then the report value of every code above), computed by law.
int runCompute(std::istream& in, std::ostream& out, std::ostream& err, const ReadOptions& options = {},
               const IncomeTaxLaw& law = kIncomeTaxEarly1993);

}  // namespace taxes
