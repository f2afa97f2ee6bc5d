// Splitting CSV text into records and fields in place, by the strict rules
// of the batch input: blanks around an unquoted field and between a closing
// quote and the next comma are not part of it; blank lines are no records; a
// quote inside an unquoted field, or text after a closing quote, is an error.
// Internal to the batch library (and its benchmarks).
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace taxes::csv {

// No valid field comes near this; a longer one (an unclosed quote, say) stops
// the run before it can take the memory.
inline constexpr std::size_t kLongestField = 1 << 20;

enum class SplitEnd : unsigned char {
  Done,           // the text ended at the end of a record (or blank)
  Stopped,        // the handler asked to stop
  Malformed,      // a stray quote, or text after a closing quote
  UnclosedQuote,  // the input ended inside a quoted field
  LongField,      // a field longer than kLongestField
  OpenRecord,     // the text ended inside a record and more input follows
};

struct SplitResult {
  SplitEnd end;
  std::size_t position;  // just after the last record handled
};

inline bool isBlank(char c) { return c == ' ' || c == '\t'; }
inline bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

// Bit 7 of each byte of word that equals the byte of repeated, exactly.
inline std::uint64_t eachByteEqual(std::uint64_t word, std::uint64_t repeated) {
  constexpr std::uint64_t kLows = 0x7F7F7F7F7F7F7F7F;
  const std::uint64_t diff = word ^ repeated;
  return ~(((diff & kLows) + kLows) | diff | kLows);
}

enum class PlainRecord : unsigned char { Taken, NotPlain, Stopped, LongField };

// A record without quotes and carriage returns (nearly every one), split
// eight bytes at a time: the commas and the line feed of each word are found
// at once and the fields taken from their bits, so that finding the next
// field never waits for the last. Leaves p alone unless the record is taken;
// notPlain when the record has a quote or a carriage return, or its line
// feed is not among the whole words before end.
template <class Handler>
PlainRecord takePlainRecord(const char*& p, const char* end, Handler& handler) {
  constexpr std::uint64_t kComma = 0x2C2C2C2C2C2C2C2C, kQuote = 0x2222222222222222;
  constexpr std::uint64_t kFeed = 0x0A0A0A0A0A0A0A0A, kReturn = 0x0D0D0D0D0D0D0D0D;
  // First find the line feed, refusing quotes and carriage returns before it,
  // so that no field is handed over from a record the byte path must take.
  const char* word = p;
  const char* feed = nullptr;
  for (; !feed && end - word >= 8; word += 8) {
    std::uint64_t bytes;
    std::memcpy(&bytes, word, sizeof bytes);
    const std::uint64_t feeds = eachByteEqual(bytes, kFeed);
    const std::uint64_t before = feeds ? (feeds & (0 - feeds)) - 1 : ~std::uint64_t{0};
    if ((eachByteEqual(bytes, kQuote) | eachByteEqual(bytes, kReturn)) & before) return PlainRecord::NotPlain;
    if (feeds) feed = word + std::countr_zero(feeds) / 8;
  }
  if (!feed) return PlainRecord::NotPlain;
  const char* field = p;
  // Only a record longer than the limit can hold a field that is.
  const bool mayHoldLongField = static_cast<std::size_t>(feed - p) > kLongestField;
  for (const char* at = p; at <= feed; at += 8) {
    std::uint64_t bytes;
    std::memcpy(&bytes, at, sizeof bytes);
    std::uint64_t ends = eachByteEqual(bytes, kComma) | eachByteEqual(bytes, kFeed);
    for (; ends; ends &= ends - 1) {
      const char* fieldEnd = at + std::countr_zero(ends) / 8;
      if (fieldEnd > feed) break;
      if (mayHoldLongField && static_cast<std::size_t>(fieldEnd - field) > kLongestField) return PlainRecord::LongField;
      if (!handler.field(std::string_view(field, static_cast<std::size_t>(fieldEnd - field))))
        return PlainRecord::Stopped;
      field = fieldEnd + 1;
    }
  }
  p = feed + 1;
  return PlainRecord::Taken;
}

// The bytes that end an unquoted field: a comma, a quote (an error), a line end.
inline constexpr auto kEndsUnquoted = [] {
  std::array<bool, 256> ends{};
  for (unsigned char c : {',', '"', '\n', '\r'}) ends[c] = true;
  return ends;
}();
inline bool endsUnquoted(char c) { return kEndsUnquoted[static_cast<unsigned char>(c)]; }

// Bit 7 of each byte of word that equals the byte of repeated (exact for the
// lowest such byte, which is all the caller looks at).
inline std::uint64_t bytesEqual(std::uint64_t word, std::uint64_t repeated) {
  constexpr std::uint64_t kOnes = 0x0101010101010101, kHighs = 0x8080808080808080;
  const std::uint64_t diff = word ^ repeated;
  return (diff - kOnes) & ~diff & kHighs;
}

// The end of the unquoted field that starts at p: eight bytes at a time
// while eight remain (nearly every field ends in its first eight), so that
// the field's length costs no mispredicted branch.
inline const char* unquotedFieldEnd(const char* p, const char* end) {
  constexpr std::uint64_t kComma = 0x2C2C2C2C2C2C2C2C, kQuote = 0x2222222222222222;
  constexpr std::uint64_t kFeed = 0x0A0A0A0A0A0A0A0A, kReturn = 0x0D0D0D0D0D0D0D0D;
  static_assert(std::endian::native == std::endian::little);
  while (end - p >= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    const std::uint64_t ends =
        bytesEqual(word, kComma) | bytesEqual(word, kQuote) | bytesEqual(word, kFeed) | bytesEqual(word, kReturn);
    if (ends) return p + std::countr_zero(ends) / 8;
    p += 8;
  }
  while (p < end && !endsUnquoted(*p)) ++p;
  return p;
}

// The records of text without quotes and carriage returns, each byte looked
// at once: the fields end at the commas and line feeds of each word, found
// eight bytes at a time, and the last bytes (fewer than eight) one by one.
template <class Handler>
SplitResult splitPlainRecords(std::string_view text, bool final, Handler& handler) {
  constexpr std::uint64_t kComma = 0x2C2C2C2C2C2C2C2C, kFeed = 0x0A0A0A0A0A0A0A0A;
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* p = begin;
  for (;;) {
    while (p < end && (isBlank(*p) || *p == '\n')) ++p;
    const auto recordEnd = static_cast<std::size_t>(p - begin);
    if (p == end) return {SplitEnd::Done, recordEnd};
    // Hands over the field that ends at fieldEnd; false when the run stops.
    // Inlined, as it runs once a field: a call costs as much as the field.
    const char* field = p;
    SplitEnd fault = SplitEnd::Done;
    const auto take = [&](const char* fieldEnd) __attribute__((always_inline)) {
      const auto length = static_cast<std::size_t>(fieldEnd - field);
      if (length > kLongestField)
        fault = SplitEnd::LongField;
      else if (!handler.field(std::string_view(field, length)))
        fault = SplitEnd::Stopped;
      field = fieldEnd + 1;
      return fault == SplitEnd::Done;
    };
    const char* feed = nullptr;
    const char* at = p;
    for (; !feed && end - at >= 8; at += 8) {
      std::uint64_t bytes;
      std::memcpy(&bytes, at, sizeof bytes);
      for (std::uint64_t ends = eachByteEqual(bytes, kComma) | eachByteEqual(bytes, kFeed); ends; ends &= ends - 1) {
        const char* fieldEnd = at + std::countr_zero(ends) / 8;
        if (!take(fieldEnd)) return {fault, recordEnd};
        if (*fieldEnd == '\n') {
          feed = fieldEnd;
          break;
        }
      }
    }
    for (; !feed && at < end; ++at) {
      if (*at != ',' && *at != '\n') continue;
      if (!take(at)) return {fault, recordEnd};
      if (*at == '\n') feed = at;
    }
    if (!feed) {
      // The text ends inside the record.
      if (static_cast<std::size_t>(end - field) > kLongestField) return {SplitEnd::LongField, recordEnd};
      if (!final) return {SplitEnd::OpenRecord, recordEnd};
      if (!take(end)) return {fault, recordEnd};
      if (!handler.record()) return {SplitEnd::Stopped, text.size()};
      return {SplitEnd::Done, text.size()};
    }
    p = feed + 1;
    if (!handler.record()) return {SplitEnd::Stopped, static_cast<std::size_t>(p - begin)};
  }
}

// The records of text, each field to handler.field(std::string_view) and
// each record end to handler.record(); either returns false to stop. final:
// the input ends with text (a last record needs no line end). A quoted field
// with doubled quotes is handed over from unquoted, its scratch buffer;
// every other field points into text.
template <class Handler>
SplitResult splitRecords(std::string_view text, bool final, Handler& handler, std::string& unquoted) {
  if (text.find('"') == std::string_view::npos && text.find('\r') == std::string_view::npos)
    return splitPlainRecords(text, final, handler);
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* p = begin;
  std::size_t recordEnd = 0;
  const auto result = [&](SplitEnd how) { return SplitResult{how, recordEnd}; };
  for (;;) {
    while (p < end && (isBlank(*p) || isLineEnd(*p))) ++p;
    recordEnd = static_cast<std::size_t>(p - begin);
    if (p == end) return result(SplitEnd::Done);
    switch (takePlainRecord(p, end, handler)) {
      case PlainRecord::Taken:
        recordEnd = static_cast<std::size_t>(p - begin);
        if (!handler.record()) return result(SplitEnd::Stopped);
        continue;
      case PlainRecord::Stopped: return result(SplitEnd::Stopped);
      case PlainRecord::LongField: return result(SplitEnd::LongField);
      case PlainRecord::NotPlain: break;
    }
    // Each pass takes one field; p is where the field may begin.
    for (bool recordOpen = true; recordOpen;) {
      while (p < end && isBlank(*p)) ++p;
      std::string_view field;
      if (p < end && *p == '"') {
        const char* const start = ++p;
        bool escaped = false;
        for (;;) {
          const auto* quote = static_cast<const char*>(std::memchr(p, '"', static_cast<std::size_t>(end - p)));
          const std::size_t length = static_cast<std::size_t>((quote ? quote : end) - start);
          if (length > kLongestField) return result(SplitEnd::LongField);
          if (!quote) return result(final ? SplitEnd::UnclosedQuote : SplitEnd::OpenRecord);
          if (quote + 1 < end && quote[1] == '"') {
            if (!escaped) unquoted.clear();
            unquoted.append(p, quote + 1);
            escaped = true;
            p = quote + 2;
            continue;
          }
          if (escaped) {
            unquoted.append(p, quote);
            field = unquoted;
          } else {
            field = std::string_view(start, static_cast<std::size_t>(quote - start));
          }
          p = quote + 1;
          break;
        }
        while (p < end && isBlank(*p)) ++p;
        if (p < end && *p != ',' && !isLineEnd(*p)) return result(SplitEnd::Malformed);
      } else {
        const char* const start = p;
        p = unquotedFieldEnd(p, end);
        if (static_cast<std::size_t>(p - start) > kLongestField) return result(SplitEnd::LongField);
        if (p < end && *p == '"') return result(SplitEnd::Malformed);
        field = std::string_view(start, static_cast<std::size_t>(p - start));
      }
      if (p == end && !final) return result(SplitEnd::OpenRecord);
      if (!handler.field(field)) return result(SplitEnd::Stopped);
      if (p < end && *p == ',') {
        ++p;
        continue;
      }
      // A line end, or the end of the input.
      if (p < end) ++p;
      recordOpen = false;
      recordEnd = static_cast<std::size_t>(p - begin);
      if (!handler.record()) return result(SplitEnd::Stopped);
    }
  }
}

// Where text can be cut so that the part before holds whole records: just
// after its last line end outside quotes (0: none), and how many records lie
// before the cut. rowAfter: text after the cut begins a record. With most
// records the cut comes after the last of them (rowAfter then not looked at).
struct RecordCut {
  std::size_t cut = 0;
  long long records = 0;
  bool rowAfter = false;
};

RecordCut findRecordCut(std::string_view text, long long most = std::numeric_limits<long long>::max());

}  // namespace taxes::csv
