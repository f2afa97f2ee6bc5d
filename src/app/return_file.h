// `--return FILE`: a return kept between runs in the batch calculator's input
// format (a header and one row), loaded as if typed into the dialogs and
// written back when the program ends.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "batch/batch.h"
#include "engine/tax_entries.h"
#include "ui/session.h"

namespace taxes {

// Which file a name stood for, and in which state: two programs saving one
// file tell each other's save by it.
struct FileIdentity {
  bool exists = false;
  std::uint64_t device = 0, inode = 0, size = 0;
  std::int64_t modifiedSeconds = 0, modifiedNanoseconds = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The file a run keeps its return in.
struct ReturnFile {
  std::string path;       // as named, in messages
  std::string target;     // the final target of its links: the file read, checked and written
  bool readOnly = false;  // opened with --row: never written
  bool existed = false;   // false: created when the program ends through MAIN
  std::optional<std::string> id;  // the row's id when the file has an id column, written back
  FileIdentity identity;  // the file as it was read
  std::string startText;  // the return as the run started, to tell whether it changed
};

// A run's return: its file and the entries it starts with.
struct OpenedReturn {
  ReturnFile file;
  TaxEntries entries;
};

// The columns of a kept return, the estate planner's amounts last; an id
// first when the file has one.
std::string returnHeader(bool withId = false);
// The entries as one row of those columns: the values typed, so the batch
// calculator reads back exactly what the dialogs hold (an amount the income
// tax has negated or marked is written as it was typed).
std::string returnText(const TaxEntries& entries, const std::optional<std::string>& id = std::nullopt);

// The entries as the dialogs leave them when the row's values are typed:
// filing status, exemptions, wages, self-employment income, IRA amounts,
// the answers given, then every other item. Without an age_blind column the
// questions are answered no, as the batch calculator reads such a row.
TaxEntries enteredReturn(const BatchReturn& row, bool ageBlindColumn = true);

// Opens path for a run: the row with id row (any row of a batch file, read
// only; only that row must be sound) or, with row empty, the file's only
// row; a file that does not exist yet is an empty return, and a link is
// followed to its final target, which need not exist yet. Refused: a
// directory, a pipe, device or socket (never opened for long, so never
// waited on), a file this user cannot replace in its folder, and one with
// other hard links, which replacing it would part from the saved return.
// Returns an empty text and fills entries and file, or a one-line message;
// a refused file is not touched.
std::string openReturn(const std::string& path, const std::string& row, TaxEntries& entries, ReturnFile& file);

// The program starts with the entries; its screens say that they are saved
// unless the file is read only.
void startWithReturn(Session& session, const OpenedReturn& opened);

// When the saves happen: leaving through MAIN writes unless the file exists
// and the entries are as they started; a signal writes only a change.
enum class SaveReason { Main, Signal };

// Writes the entries back atomically when the reason asks for it, the
// signals that end the program held until the save and its message are
// done. When another program has replaced or changed the file since it was
// read, it is left as it is and the entries go to a new file beside it.
// Returns 0, or 1 after a message on err: a failed write (the old file is
// intact) or a save beside the file (both named).
int saveReturn(const ReturnFile& file, const TaxEntries& entries, SaveReason reason, std::ostream& err);

}  // namespace taxes
