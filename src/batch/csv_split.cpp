#include "batch/csv_split.h"

namespace taxes::csv {
namespace {

bool hasText(const char* from, const char* to) {
  for (; from < to; ++from)
    if (!isBlank(*from)) return true;
  return false;
}

// Nearly every input: no quotes and no carriage returns, so each line feed
// ends a record unless its line is blank.
RecordCut cutPlainLines(std::string_view text, long long most) {
  RecordCut cut;
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* line = begin;
  while (const auto* feed = static_cast<const char*>(std::memchr(line, '\n', static_cast<std::size_t>(end - line)))) {
    if (hasText(line, feed)) ++cut.records;
    line = feed + 1;
    if (cut.records == most) break;
  }
  cut.cut = static_cast<std::size_t>(line - begin);
  cut.rowAfter = hasText(line, end);
  return cut;
}

// Any input: a quote opens or closes a quoted field (a doubled quote does
// both), and only a line end outside quotes ends a record. Where the input
// is not valid CSV the count no longer matters: the reader stops at the
// fault, which lies before any cut this places wrongly.
RecordCut cutQuotedLines(std::string_view text, long long most) {
  RecordCut cut;
  bool quoted = false, rowBegun = false;
  long long records = 0;
  for (std::size_t i = 0; i < text.size() && records < most; ++i) {
    const char c = text[i];
    if (c == '"') {
      quoted = !quoted;
      rowBegun = true;
    } else if (quoted) {
      continue;
    } else if (isLineEnd(c)) {
      records += rowBegun;
      rowBegun = false;
      cut.cut = i + 1;
      cut.records = records;
    } else if (!isBlank(c)) {
      rowBegun = true;
    }
  }
  cut.rowAfter = rowBegun;
  return cut;
}

}  // namespace

RecordCut findRecordCut(std::string_view text, long long most) {
  if (text.empty()) return {};
  const bool plain = !std::memchr(text.data(), '"', text.size()) && !std::memchr(text.data(), '\r', text.size());
  return plain ? cutPlainLines(text, most) : cutQuotedLines(text, most);
}

}  // namespace taxes::csv
