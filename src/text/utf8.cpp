#include "text/utf8.h"

namespace taxes {
namespace {

// The length a lead byte announces, 0 for a byte that cannot lead.
std::size_t sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;  // C0 and C1 only lead overlong forms
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;  // above F4 lies beyond U+10FFFF
  return 0;
}

// The range the second byte must lie in, which rules out the overlong forms,
// the surrogates and code points beyond U+10FFFF.
bool secondByteFits(unsigned char lead, unsigned char second) {
  switch (lead) {
    case 0xE0: return second >= 0xA0 && second <= 0xBF;
    case 0xED: return second >= 0x80 && second <= 0x9F;
    case 0xF0: return second >= 0x90 && second <= 0xBF;
    case 0xF4: return second >= 0x80 && second <= 0x8F;
    default: return second >= 0x80 && second <= 0xBF;
  }
}

}  // namespace

Utf8Char decodeUtf8(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t length = sequenceLength(lead);
  if (length == 0) return {};
  if (length == 1) return {Utf8Status::Character, lead, 1};
  char32_t codePoint = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if (k == text.size()) return {Utf8Status::Incomplete, 0, 0};
    const auto next = static_cast<unsigned char>(text[k]);
    const bool fits = k == 1 ? secondByteFits(lead, next) : (next & 0xC0) == 0x80;
    if (!fits) return {};
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  return {Utf8Status::Character, codePoint, length};
}

}  // namespace taxes
