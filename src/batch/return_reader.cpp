// Reading the returns CSV: the header, each field by its column, and the
// checks that hold a row to what the entry dialogs could have produced.
#include <csv.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <istream>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "batch/batch.h"

namespace taxes {
namespace {

// Messages quote the input; its control bytes (and any byte that is not
// plain ASCII) are shown as \xNN so they cannot act on the user's terminal.
std::string printable(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte < 127) {
      out += c;
    } else {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
  return out;
}

constexpr std::size_t kChunkSize = 1 << 16;
// No valid field comes near this; a longer one (an unclosed quote, say) stops
// the run before it can take the memory.
constexpr std::size_t kLongestField = 1 << 20;
constexpr long long kProgressEvery = 100000;

class ReturnReader {
 public:
  ReturnReader(std::ostream& err, ReturnSink& sink, const ReadOptions& options)
      : err_(err), sink_(sink), options_(options) {}

  int run(std::istream& in);

 private:
  static void onField(void* text, std::size_t length, void* self);
  static void onRecord(int terminator, void* self);
  void field(std::string_view text);
  void record();

  void headerField(std::string_view text);
  void finishHeader();
  void finishRow();
  void stop(const std::string& message);
  std::string here() const { return "line " + std::to_string(line_) + ": "; }
  void showProgress();
  void clearProgress();

  std::ostream& err_;
  ReturnSink& sink_;
  ReadOptions options_;
  std::vector<InputColumn> columns_;
  bool inHeader_ = true;
  bool stopped_ = false;
  // An exception from a callback, carried past the C parser.
  std::exception_ptr exception_;
  int status_ = kAllRowsComputed;
  long long line_ = 1;
  std::size_t fieldIndex_ = 0;
  std::uintmax_t bytesRead_ = 0;
  bool progressShown_ = false;

  // The row being read.
  ReturnBuilder row_;
};

void ReturnReader::onField(void* text, std::size_t length, void* self) {
  auto& reader = *static_cast<ReturnReader*>(self);
  if (reader.stopped_) return;
  try {
    reader.field(std::string_view(static_cast<const char*>(text), length));
  } catch (...) {
    reader.exception_ = std::current_exception();
    reader.stopped_ = true;
  }
}

void ReturnReader::onRecord(int, void* self) {
  auto& reader = *static_cast<ReturnReader*>(self);
  if (reader.stopped_) return;
  try {
    reader.record();
  } catch (...) {
    reader.exception_ = std::current_exception();
    reader.stopped_ = true;
  }
}

// Strict: a stray quote is an error rather than a field that runs on to
// the end of the file.
struct Parser {
  Parser() {
    if (csv_init(&state, CSV_STRICT | CSV_STRICT_FINI) != 0) throw std::bad_alloc();
  }
  ~Parser() { csv_free(&state); }
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;
  csv_parser state;
};

int ReturnReader::run(std::istream& in) {
  Parser parser;
  std::array<char, kChunkSize> chunk;
  while (!stopped_) {
    in.read(chunk.data(), chunk.size());
    const auto length = static_cast<std::size_t>(in.gcount());
    if (in.bad()) {
      stop("cannot read the input");
      break;
    }
    bytesRead_ += length;
    if (csv_parse(&parser.state, chunk.data(), length, onField, onRecord, this) != length && !stopped_)
      stop(here() + "malformed CSV: a quote inside a field that is not quoted, or text after a closing quote");
    if (!stopped_ && csv_get_buffer_size(&parser.state) > kLongestField)
      stop(here() + "a field longer than " + std::to_string(kLongestField) + " bytes (an unclosed quote?)");
    if (length < chunk.size()) break;
  }
  if (!stopped_ && csv_fini(&parser.state, onField, onRecord, this) != 0) stop(here() + "a quoted field is not closed");
  clearProgress();
  if (exception_) std::rethrow_exception(exception_);
  if (!stopped_ && inHeader_) stop("the input is empty: a header row is needed");
  return stopped_ ? kRunStopped : status_;
}

void ReturnReader::field(std::string_view text) {
  if (inHeader_) {
    headerField(text);
  } else if (fieldIndex_ < columns_.size()) {
    row_.setText(columns_[fieldIndex_], text);
  } else if (fieldIndex_ == columns_.size()) {
    row_.fail("field " + std::to_string(fieldIndex_ + 1), "more fields than the header names");
  }
  ++fieldIndex_;
}

void ReturnReader::record() {
  if (inHeader_)
    finishHeader();
  else
    finishRow();
  ++line_;
  fieldIndex_ = 0;
  row_.clear();
  if (options_.progress && (line_ - 2) % kProgressEvery == 0 && line_ > 2) showProgress();
}

void ReturnReader::headerField(std::string_view text) {
  if (fieldIndex_ == 0 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a UTF-8 byte order mark
  ColumnLookup lookup = findInputColumn(text);
  if (!lookup.column) {
    const std::string column =
        lookup.error.column.empty() ? "column " + std::to_string(fieldIndex_ + 1) : lookup.error.column;
    return stop(here() + column + ": " + lookup.error.reason);
  }
  const std::string& name = lookup.column->name;
  for (const InputColumn& earlier : columns_)
    if (earlier.name == name) return stop(here() + name + ": the column is named twice");
  columns_.push_back(std::move(*lookup.column));
}

void ReturnReader::finishHeader() {
  for (std::string_view required : kRequiredColumns) {
    if (std::none_of(columns_.begin(), columns_.end(), [&](const InputColumn& c) { return c.name == required; }))
      return stop(here() + std::string(required) + ": required column missing");
  }
  const bool idColumn =
      std::any_of(columns_.begin(), columns_.end(), [](const InputColumn& c) { return c.kind == InputColumn::Kind::id; });
  row_ = ReturnBuilder(idColumn);
  inHeader_ = false;
  sink_.begin();
}

void ReturnReader::finishRow() {
  const BatchReturn* accepted = row_.finish(line_);
  if (accepted) {
    try {
      if (!sink_.take(*accepted)) return stop("cannot write the results");
      return;
    } catch (const AmountOverflow& overflow) {
      row_.fail("compute", overflow.what());
    }
  }
  clearProgress();
  err_ << printable(here() + row_.error().column + ": " + row_.error().reason) << '\n';
  status_ = kSomeRowsFailed;
}

void ReturnReader::stop(const std::string& message) {
  clearProgress();
  err_ << printable(message) << '\n';
  stopped_ = true;
}

void ReturnReader::showProgress() {
  std::string text = "\rread " + std::to_string(line_ - 2) + " rows";
  if (options_.inputSize > 0)
    text += " (" + std::to_string(std::min<std::uintmax_t>(100, bytesRead_ * 100 / options_.inputSize)) + "%)";
  *options_.progress << text << std::flush;
  progressShown_ = true;
}

void ReturnReader::clearProgress() {
  if (!progressShown_) return;
  *options_.progress << '\r' << std::string(40, ' ') << '\r' << std::flush;
  progressShown_ = false;
}

}  // namespace

int forEachReturn(std::istream& in, std::ostream& err, ReturnSink& sink, const ReadOptions& options) {
  ReturnReader reader(err, sink, options);
  return reader.run(in);
}

}  // namespace taxes
