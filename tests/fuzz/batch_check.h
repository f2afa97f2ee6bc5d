// The batch calculator on arbitrary CSV bytes: how it ends, the shape of its
// messages, and that an error row never reaches the output.
#pragma once

#include <algorithm>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch.h"
#include "program_check.h"

namespace taxes::fuzz {

// Computes every row as `taxes compute` does and notes which rows it got.
class RecordingSink final : public ReturnSink {
 public:
  struct Taken {
    long long line;
    std::string id;  // the id text, or the line number without an id column
  };

  bool take(const BatchReturn& row) override {
    computeReturn(row, kIncomeTaxEarly1993);
    rows.push_back({row.line, row.hasId ? std::string(row.id) : std::to_string(row.line)});
    return true;
  }
  std::vector<Taken> rows;
};

inline std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline bool strictlyIncreasing(const std::vector<long long>& v) {
  return std::adjacent_find(v.begin(), v.end(), [](long long a, long long b) { return a >= b; }) == v.end();
}

// Reads one output row at pos: a CSV field (quoted when it has to be) that
// must equal id, then one integer per result code, then a line end.
inline bool readResultRow(const std::string& out, std::size_t& pos, const std::string& id) {
  std::string field;
  if (pos < out.size() && out[pos] == '"') {
    for (++pos;; ++pos) {
      if (pos >= out.size()) return false;
      if (out[pos] == '"') {
        if (pos + 1 < out.size() && out[pos + 1] == '"') {
          field += '"';
          ++pos;
          continue;
        }
        ++pos;
        break;
      }
      field += out[pos];
    }
  } else {
    const std::size_t comma = out.find(',', pos);
    if (comma == std::string::npos) return false;
    field = out.substr(pos, comma - pos);
    pos = comma;
  }
  if (field != id) return false;
  for (std::size_t k = 0; k < std::size(kResultCodes); ++k) {
    if (pos >= out.size() || out[pos] != ',') return false;
    ++pos;
    if (pos < out.size() && out[pos] == '-') ++pos;
    const std::size_t digits = pos;
    while (pos < out.size() && out[pos] >= '0' && out[pos] <= '9') ++pos;
    if (pos == digits) return false;
  }
  if (pos >= out.size() || out[pos] != '\n') return false;
  ++pos;
  return true;
}

// The line number of a row error "line N: COLUMN: reason" (N at least 1, a
// column name without a colon, a reason); 0 when the message has another
// shape.
inline long long rowErrorLine(std::string_view message) {
  constexpr std::string_view kLine = "line ";
  if (message.size() > 500 || !message.starts_with(kLine)) return 0;
  std::size_t i = kLine.size();
  long long line = 0;
  const std::size_t digits = i;
  for (; i < message.size() && message[i] >= '0' && message[i] <= '9' && i - digits < 18; ++i)
    line = line * 10 + (message[i] - '0');
  if (i == digits || message.substr(i, 2) != ": ") return 0;
  const std::size_t column = i + 2;
  const std::size_t colon = message.find(": ", column);
  if (colon == std::string_view::npos || colon == column || colon + 2 >= message.size()) return 0;
  if (message.substr(column, colon - column).find(':') != std::string_view::npos) return 0;
  return line;
}

inline Findings checkBatchBytes(std::string_view bytes) {
  Findings findings;
  const std::string input(bytes);

  std::istringstream recordIn(input);
  std::ostringstream recordErr;
  RecordingSink sink;
  const int recordStatus = forEachReturn(recordIn, recordErr, sink);

  std::istringstream in(input);
  std::ostringstream out, err;
  const int status = runCompute(in, out, err);

  if (status != kAllRowsComputed && status != kSomeRowsFailed && status != kRunStopped)
    findings.add("exit status " + std::to_string(status));
  if (status != recordStatus || err.str() != recordErr.str()) findings.add("two runs on the same input differ");

  // Row errors have the shape "line N: COLUMN: reason"; a stopped run ends
  // with one more message of its own.
  const std::string errText = err.str();
  // Messages go to a terminal: bytes of the input must not reach it as
  // control codes.
  if (std::any_of(errText.begin(), errText.end(), [](char c) { return (c >= 0 && c < 32 && c != '\n') || c == 127; }))
    findings.add("a message carries a control character");
  std::vector<std::string> messages = linesOf(errText);
  if (status == kRunStopped) {
    if (messages.empty()) findings.add("the run stopped without a message");
    // Stopped at the header, the message is all there is.
    if (out.str().empty()) messages.clear();
    else if (!messages.empty()) messages.pop_back();
  }
  if (status == kSomeRowsFailed && messages.empty()) findings.add("status 1 without a row error");
  if (status == kAllRowsComputed && !messages.empty()) findings.add("status 0 with messages");
  std::vector<long long> errorLines;
  for (const std::string& message : messages) {
    const long long line = rowErrorLine(message);
    if (line == 0) {
      findings.add("message not in the row error shape: " + message.substr(0, 100));
      continue;
    }
    errorLines.push_back(line);
  }
  if (!strictlyIncreasing(errorLines)) findings.add("row errors out of order");
  std::vector<long long> taken;
  for (const RecordingSink::Taken& row : sink.rows) taken.push_back(row.line);
  if (!strictlyIncreasing(taken)) findings.add("rows taken out of order");
  for (long long line : errorLines)
    if (line < 2) findings.add("a row error on line " + std::to_string(line));
  for (long long line : taken) {
    if (line < 2) findings.add("a row taken from line " + std::to_string(line));
    if (std::binary_search(errorLines.begin(), errorLines.end(), line))
      findings.add("line " + std::to_string(line) + " both computed and reported as an error");
  }

  // The output: the header once the input's header was accepted, then
  // exactly one row for each row taken, in order.
  const std::string text = out.str();
  if (text.empty()) {
    if (!taken.empty()) findings.add("rows computed but no output");
    return findings;
  }
  std::string header = "id";
  for (int code : kResultCodes) header += ",item" + std::string(code < 10 ? "00" : code < 100 ? "0" : "") + std::to_string(code);
  header += '\n';
  if (text.rfind(header, 0) != 0) {
    findings.add("output header " + text.substr(0, 40));
    return findings;
  }
  std::size_t pos = header.size();
  for (const RecordingSink::Taken& row : sink.rows) {
    if (!readResultRow(text, pos, row.id)) {
      findings.add("no well-formed output row for line " + std::to_string(row.line));
      return findings;
    }
  }
  if (pos != text.size()) findings.add("output beyond the rows computed");
  return findings;
}

}  // namespace taxes::fuzz
