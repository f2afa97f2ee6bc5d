// Code page 437, the character set of the text console the program draws on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace taxes {

// The Unicode code point shown for a code page 437 character code.
// Code 0 is shown as a blank; codes 1-31 and 127 are the console's glyphs.
char32_t cp437ToUnicode(std::uint8_t code);

// The code page 437 code of a Unicode code point, if it has one.
std::optional<std::uint8_t> unicodeToCp437(char32_t codePoint);

// Appends the UTF-8 form of a code point.
void appendUtf8(std::string& out, char32_t codePoint);

// A code page 437 text as UTF-8.
std::string cp437ToUtf8(std::string_view text);

}  // namespace taxes
