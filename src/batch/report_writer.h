// `taxes report`: the detailed income tax report of every return of a batch
// CSV, as text.
#pragma once

#include <iosfwd>

#include "batch/batch.h"

namespace taxes {

// Reads the returns as `taxes compute` does and prints, for each return
// computed, a line "id: ID" (the id compute writes, control bytes as \xNN),
// then the report's 92 lines as UTF-8 with trailing blanks removed; each
// report after the first begins with a form feed. Row errors go to err
// as `taxes compute` reports them. Returns the exit status of the batch
// modes: 0 every return computed, 1 some row failed, 2 the run stopped.
int runReport(std::istream& in, std::ostream& out, std::ostream& err, const ReadOptions& options = {},
              const IncomeTaxLaw& law = kIncomeTaxEarly1993);

}  // namespace taxes
