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
#include "law/entry_limits.h"
#include "law/items.h"
#include "text/number.h"
#include "text/printable.h"

namespace taxes {
namespace {

constexpr const EntryLimits& limits = kEntryLimits;
constexpr std::size_t kChunkSize = 1 << 16;
// No valid field comes near this; a longer one (an unclosed quote, say) stops
// the run before it can take the memory.
constexpr std::size_t kLongestField = 1 << 20;
constexpr long long kProgressEvery = 100000;

enum class Field : std::uint8_t {
  id, status, exemptions, ageBlind, wagesHusband, wagesWife, seHusband, seWife, iraHusband, iraWife, pension, item
};

struct Column {
  Field field;
  int code = 0;      // for item columns
  std::string name;  // as it is named in messages: lower case
};

struct NamedField {
  std::string_view name;
  Field field;
};

constexpr NamedField kNamedFields[] = {
    {"id", Field::id},           {"status", Field::status},       {"exemptions", Field::exemptions},
    {"age_blind", Field::ageBlind}, {"wages_h", Field::wagesHusband}, {"wages_w", Field::wagesWife},
    {"se_h", Field::seHusband},  {"se_w", Field::seWife},         {"ira_h", Field::iraHusband},
    {"ira_w", Field::iraWife},   {"pension", Field::pension},
};

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trim(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string lowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// A decimal number in the form the amount dialog reads and nothing else: an
// optional sign, digits with at most one point, an optional exponent.
bool isNumber(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    if (isDigit(text[i]))
      ++digits;
    else if (text[i] == '.' && !point)
      point = true;
    else
      break;
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  return i == text.size();
}

// A plain whole number (nearly every field): an optional sign and up to 18
// digits, read exactly without the general reader.
bool readWholeNumber(std::string_view text, long long& value) {
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  if (text.empty() || text.size() > 18) return false;
  long long magnitude = 0;
  for (char c : text) {
    if (!isDigit(c)) return false;
    magnitude = magnitude * 10 + (c - '0');
  }
  value = negative ? -magnitude : magnitude;
  return true;
}

struct Amount {
  std::int32_t value = 0;
  const char* error = nullptr;
};

constexpr long double kLeast = std::numeric_limits<std::int32_t>::min();
constexpr long double kMost = std::numeric_limits<std::int32_t>::max();

// As the amount dialog takes a typed value: the sign rule tests the value as
// typed, the value stored is rounded to a whole number, ties to even.
Amount parseAmount(std::string_view text, SignRule signRule) {
  if (text.empty()) return {};
  long long whole = 0;
  long double value = 0;
  if (readWholeNumber(text, whole))
    value = static_cast<long double>(whole);
  else if (isNumber(text))
    value = readNumber(text);
  else
    return {.error = "not a number"};
  if (signRule == SignRule::NotNegative && value < 0) return {.error = "cannot be negative"};
  if (signRule == SignRule::NotPositive && value > 0) return {.error = "must be 0 or negative"};
  // rint rounds to nearest, ties to even, in the default rounding mode.
  const long double rounded = std::rint(value);
  if (!(rounded >= kLeast && rounded <= kMost)) return {.error = "does not fit a 32-bit amount"};
  return {.value = static_cast<std::int32_t>(static_cast<double>(rounded))};
}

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
  void rowField(const Column& column, std::string_view text);
  void checkRow();
  void checkIraLimits();
  void finishRow();
  void startRow();

  void fail(std::string_view column, std::string_view reason);
  void stop(const std::string& message);
  std::string here() const { return "line " + std::to_string(line_) + ": "; }
  void showProgress();
  void clearProgress();

  std::ostream& err_;
  ReturnSink& sink_;
  ReadOptions options_;
  std::vector<Column> columns_;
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
  BatchReturn row_;
  std::string id_;
  bool statusGiven_ = false;
  bool exemptionsGiven_ = false;
  bool rowFailed_ = false;
  std::string errorColumn_;
  std::string errorReason_;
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
    rowField(columns_[fieldIndex_], trim(text));
  } else if (fieldIndex_ == columns_.size()) {
    fail("field " + std::to_string(fieldIndex_ + 1), "more fields than the header names");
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
  if (!stopped_) startRow();
  if (options_.progress && (line_ - 2) % kProgressEvery == 0 && line_ > 2) showProgress();
}

void ReturnReader::headerField(std::string_view text) {
  if (fieldIndex_ == 0 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a UTF-8 byte order mark
  const std::string name = lowerCase(trim(text));
  if (name.empty()) return stop(here() + "column " + std::to_string(fieldIndex_ + 1) + ": no column name");
  const auto known = std::find_if(std::begin(kNamedFields), std::end(kNamedFields),
                                  [&](const NamedField& f) { return f.name == name; });
  Column column{.field = Field::item, .code = 0, .name = name};
  if (known != std::end(kNamedFields)) {
    column.field = known->field;
  } else if (name.size() == 7 && name.starts_with("item") && std::all_of(name.begin() + 4, name.end(), isDigit)) {
    column.code = std::stoi(name.substr(4));
    const ItemFacts* item = findItem(column.code);
    if (item && item->entry == ItemEntry::Asked)
      return stop(here() + name + ": unknown column (this item is entered as " + std::string(item->column) + ")");
    if (!item || item->entry != ItemEntry::Typed)
      return stop(here() + name + ": unknown column (not an item that is typed)");
  } else {
    return stop(here() + name + ": unknown column");
  }
  for (const Column& earlier : columns_)
    if (earlier.name == name) return stop(here() + name + ": the column is named twice");
  columns_.push_back(column);
}

void ReturnReader::finishHeader() {
  for (std::string_view required : {"status", "exemptions"}) {
    if (std::none_of(columns_.begin(), columns_.end(), [&](const Column& c) { return c.name == required; }))
      return stop(here() + std::string(required) + ": required column missing");
  }
  row_.hasId = std::any_of(columns_.begin(), columns_.end(), [](const Column& c) { return c.field == Field::id; });
  inHeader_ = false;
  sink_.begin();
}

void ReturnReader::startRow() {
  row_.entries = TaxEntries{};
  row_.ageBlindAnswers = 0;
  row_.pensionAnswer = 0;
  id_.clear();
  statusGiven_ = exemptionsGiven_ = rowFailed_ = false;
}

void ReturnReader::rowField(const Column& column, std::string_view text) {
  TaxEntries& entries = row_.entries;
  const auto amountInto = [&](std::int32_t& target, SignRule signRule = SignRule::NotNegative) {
    const Amount amount = parseAmount(text, signRule);
    if (amount.error) return fail(column.name, amount.error);
    target = amount.value;
  };
  switch (column.field) {
    case Field::id: id_.assign(text); return;
    case Field::status: {
      const std::string status = lowerCase(text);
      if (status.empty()) return;
      statusGiven_ = true;
      if (status == "1" || status == "single") entries.filingStatus = kSingle;
      else if (status == "2" || status == "hoh") entries.filingStatus = kHeadOfHousehold;
      else if (status == "3" || status == "joint") entries.filingStatus = kJoint;
      else fail(column.name, "must be 1 or single, 2 or hoh, 3 or joint");
      return;
    }
    case Field::exemptions:
      exemptionsGiven_ = !text.empty();
      return amountInto(entries.exemptionCount);
    case Field::ageBlind:
      if (text.size() > 1 || (text.size() == 1 && !isDigit(text[0])))
        return fail(column.name, "must be the number of yes answers, 0 to 4");
      row_.ageBlindAnswers = text.empty() ? 0 : text[0] - '0';
      return;
    case Field::wagesHusband: return amountInto(entries.wagesHusband);
    case Field::wagesWife: return amountInto(entries.wagesWife);
    case Field::seHusband: return amountInto(entries.seIncomeHusband);
    case Field::seWife: return amountInto(entries.seIncomeWife);
    case Field::iraHusband: return amountInto(entries.iraHusband);
    case Field::iraWife: return amountInto(entries.iraWife);
    case Field::pension: {
      const std::string answer = lowerCase(text);
      if (answer == "y") row_.pensionAnswer = 1;
      else if (answer == "n") row_.pensionAnswer = -1;
      else if (!answer.empty()) fail(column.name, "must be Y, N or empty");
      return;
    }
    case Field::item: return amountInto(entries.item(column.code), signRuleOf(column.code));
  }
}

// The limits of the IRA dialog, whatever the order of entry: a spouse may
// have up to 2,250 only while the other spouse has no IRA (the other's wages
// or self-employment income may be entered afterwards).
void ReturnReader::checkIraLimits() {
  const TaxEntries& entries = row_.entries;
  const auto check = [&](const char* column, std::int32_t own, std::int32_t other) {
    if (!entries.joint()) {
      if (own > limits.iraLimit) fail(column, "more than " + std::to_string(limits.iraLimit));
    } else if (own > limits.spousalIraLimit) {
      fail(column, "more than " + std::to_string(limits.spousalIraLimit));
    } else if (own > limits.iraLimit && other != 0) {
      fail(column, "more than " + std::to_string(limits.iraLimit) + " while the other spouse has an IRA");
    }
  };
  check("ira_h", entries.iraHusband, entries.iraWife);
  check("ira_w", entries.iraWife, entries.iraHusband);
}

void ReturnReader::checkRow() {
  const TaxEntries& entries = row_.entries;
  if (!statusGiven_) return fail("status", "required");
  if (!exemptionsGiven_) return fail("exemptions", "required");
  const std::int32_t fewest = entries.joint() ? 2 : 1;
  if (entries.exemptionCount < fewest)
    return fail("exemptions", entries.joint() ? "at least 2 on a joint return" : "at least 1");
  if (std::int64_t{entries.exemptionCount} * limits.exemptionAmount > std::numeric_limits<std::int32_t>::max())
    return fail("exemptions", "too many: the exemption amount does not fit a 32-bit amount");
  if (row_.ageBlindAnswers > (entries.joint() ? 4 : 2))
    return fail("age_blind", entries.joint() ? "at most 4 yes answers" : "at most 2 yes answers on a return other than joint");
  if (!entries.joint()) {
    const std::pair<const char*, std::int32_t> wife[] = {
        {"wages_w", entries.wagesWife}, {"se_w", entries.seIncomeWife}, {"ira_w", entries.iraWife}};
    for (const auto& [column, amount] : wife)
      if (amount != 0) return fail(column, "a wife's amount needs a joint return");
  }
  checkIraLimits();
  if (rowFailed_) return;
  if (entries.item(43) > entries.item(46))
    return fail("item043", "private activity bond interest above the tax-exempt interest (item046)");
  if (asksPension(entries) && row_.pensionAnswer == 0)
    return fail("pension", "Y or N needed with an IRA contribution and no Keogh amount (item021)");
}

void ReturnReader::finishRow() {
  if (!rowFailed_) checkRow();
  if (!rowFailed_) {
    TaxEntries& entries = row_.entries;
    entries.item(Item::Exemptions) = static_cast<std::int32_t>(std::int64_t{entries.exemptionCount} * limits.exemptionAmount);
    row_.line = line_;
    row_.id = id_;
    try {
      if (!sink_.take(row_)) return stop("cannot write the results");
    } catch (const AmountOverflow& overflow) {
      fail("compute", overflow.what());
    }
  }
  if (!rowFailed_) return;
  clearProgress();
  err_ << printable(here() + errorColumn_ + ": " + errorReason_) << '\n';
  status_ = kSomeRowsFailed;
}

void ReturnReader::fail(std::string_view column, std::string_view reason) {
  if (rowFailed_) return;
  rowFailed_ = true;
  errorColumn_.assign(column);
  errorReason_.assign(reason);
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
