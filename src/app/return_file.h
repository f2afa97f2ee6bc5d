// `--return FILE`: a return kept between runs in the batch calculator's input
// format (a header and one row), loaded as if typed into the dialogs and
// written back when the program ends.
#pragma once

#include <string>

#include "batch/batch.h"
#include "engine/tax_entries.h"
#include "ui/session.h"

namespace taxes {

// The file a run keeps its return in.
struct ReturnFile {
  std::string path;
  bool readOnly = false;  // opened with --row: never written
  bool existed = false;   // false: created when the program ends through MAIN
  std::string startText;  // the return as the run started, to tell whether it changed
};

// A run's return: its file and the entries it starts with.
struct OpenedReturn {
  ReturnFile file;
  TaxEntries entries;
};

// The columns of a kept return, the estate planner's amounts last.
std::string returnHeader();
// The entries as one row of those columns: the values typed, so the batch
// calculator reads back exactly what the dialogs hold (an amount the income
// tax has negated or marked is written as it was typed).
std::string returnText(const TaxEntries& entries);

// The entries as the dialogs leave them when the row's values are typed:
// filing status, exemptions, wages, self-employment income, IRA amounts,
// the answers given, then every other item.
TaxEntries enteredReturn(const BatchReturn& row);

// Opens path for a run: the row with id row (any row of a batch file, read
// only) or, with row empty, the file's only row; a file that does not exist
// yet is an empty return. Returns an empty text and fills entries and file,
// or a message; a refused file is not touched.
std::string openReturn(const std::string& path, const std::string& row, TaxEntries& entries, ReturnFile& file);

// The program starts with the entries; its screens say that they are saved
// unless the file is read only.
void startWithReturn(Session& session, const OpenedReturn& opened);

// When the saves happen: leaving through MAIN writes unless the file exists
// and the entries are as they started; a signal writes only a change.
enum class SaveReason { main, signal };

// Writes the entries back atomically when the reason asks for it. Returns an
// empty text, or the message of a failed write (the old file is intact).
std::string saveReturn(const ReturnFile& file, const TaxEntries& entries, SaveReason reason);

}  // namespace taxes
