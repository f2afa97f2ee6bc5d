// Writing an output row's first field: the id as one CSV field, or the
// record number of a row without one. Internal to the batch library.
#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <string_view>

namespace taxes::csv {

// The most bytes a record number takes: a long long with its sign.
inline constexpr std::size_t kRecordNumberRoom = 20;

// The most bytes writeField writes for text.
constexpr std::size_t fieldRoom(std::string_view text) { return 2 * text.size() + 2; }

// The bytes that make a field need quotes anywhere in it, and at its ends.
inline constexpr auto kQuotedAnywhere = [] {
  std::array<bool, 256> quoted{};
  for (unsigned char c : {',', '"', '\r', '\n'}) quoted[c] = true;
  return quoted;
}();

// text as one CSV field, quoted when it has to be; the end returned.
inline char* writeField(char* to, std::string_view text) {
  const auto quotedAnywhere = [](char c) { return kQuotedAnywhere[static_cast<unsigned char>(c)]; };
  const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
  const bool quote = std::any_of(text.begin(), text.end(), quotedAnywhere) ||
                     (!text.empty() && (isBlank(text.front()) || isBlank(text.back())));
  if (!quote) return std::copy(text.begin(), text.end(), to);
  *to++ = '"';
  for (char c : text) {
    if (c == '"') *to++ = '"';
    *to++ = c;
  }
  *to++ = '"';
  return to;
}

inline char* writeRecordNumber(char* to, long long line) {
  return std::to_chars(to, to + kRecordNumberRoom, line).ptr;
}

}  // namespace taxes::csv
