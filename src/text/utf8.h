// The one UTF-8 decoder.
#pragma once

#include <cstddef>
#include <string_view>

namespace taxes {

// What the bytes at the start of a text hold.
enum class Utf8Status {
  Character,   // one whole character: codePoint and length are set
  Incomplete,  // a valid start of a character that the text ends inside
  Invalid,     // not UTF-8: a stray continuation byte, an overlong form, a surrogate, beyond U+10FFFF
};

struct Utf8Char {
  Utf8Status status = Utf8Status::Invalid;
  char32_t codePoint = 0;
  std::size_t length = 0;
};

// Decodes the character at the start of text (which must not be empty).
// Only the shortest form of a code point is accepted, as UTF-8 demands.
Utf8Char decodeUtf8(std::string_view text);

}  // namespace taxes
