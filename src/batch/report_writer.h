// `taxes report`: the detailed income tax report of every return of a batch
// CSV, as text.
#pragma once

#include <iosfwd>
#include <string>

#include "batch/batch.h"
#include "report/report_template.h"

namespace taxes {

// The detailed report of one accepted return as `taxes report` prints it:
// the report's 92 lines as UTF-8 with trailing blanks removed, each ended by
// a line feed. Lays the report out once, when made. Throws AmountOverflow.
class ReportText {
 public:
  explicit ReportText(const IncomeTaxLaw& law = kIncomeTaxEarly1993) : law_(law), layout_(law) {}
  std::string of(const BatchReturn& row) const;

 private:
  const IncomeTaxLaw& law_;
  ReportTemplate layout_;
};

// Reads the returns as `taxes compute` does and prints, for each return
// computed, a line "id: ID" (the id compute writes, control bytes as \xNN),
// then its ReportText; each report after the first begins with a form feed.
// Row errors go to err
// as `taxes compute` reports them. Returns the exit status of the batch
// modes: 0 every return computed, 1 some row failed, 2 the run stopped.
int runReport(std::istream& in, std::ostream& out, std::ostream& err, const ReadOptions& options = {},
              const IncomeTaxLaw& law = kIncomeTaxEarly1993);

}  // namespace taxes
