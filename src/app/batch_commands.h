// `taxes compute` and `taxes report` as the command line runs them: the
// input file or standard input, and progress on a terminal.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include "batch/batch.h"
#include "batch/marginal.h"
#include "law/law.h"

namespace taxes {

// Opens FILE ("-" is standard input), chooses the progress options (standard
// error a terminal) and runs the mode on it; a file that cannot be opened, or
// a standard input that cannot be read, is reported on err with status 2.
int withBatchInput(const std::string& file, std::ostream& err,
                   const std::function<int(std::istream&, const ReadOptions&)>& run);

// `taxes compute [--jobs N] [--header codes|labels] [--marginal ...] [FILE|-]`
// by law; toTerminal: out is shown on a terminal, so the bytes of the ids
// that could act on it are shown as \xNN.
int runComputeCommand(const std::string& file, int jobs, std::ostream& out, std::ostream& err, bool toTerminal = false,
                      const Law& law = kLawEarly1993, ResultHeader header = ResultHeader::Codes,
                      std::span<const MarginalColumn> marginal = {});

// What `taxes compare` writes: the rows, or the table as text or CSV.
enum class CompareOutput { Rows, TableText, TableCsv };

// `taxes compare [--jobs N] [--marginal ...] [--table [--csv]] [FILE|-]`;
// toTerminal as for compute.
int runCompareCommand(const std::string& file, int jobs, std::ostream& out, std::ostream& err, bool toTerminal,
                      std::span<const MarginalColumn> marginal, CompareOutput output);

// `taxes report [--jobs N] [FILE|-]` ("-" or an empty name is standard input)
// by law.
int runReportCommand(const std::string& file, int jobs, std::ostream& out, std::ostream& err,
                     const Law& law = kLawEarly1993);

}  // namespace taxes
