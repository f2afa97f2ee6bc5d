/*
 * Puts one prefix on messages, whether reported directly or written through a stream buffer, and
 * turns a failed flush of the output into status 2.
 */
#include "app/messages.h"

#include <ostream>
#include <string>

#include "text/printable.h"

namespace taxes {
namespace {

constexpr std::string_view kPrefix = "taxes: ";

}  // namespace

void reportError(std::ostream& err, std::string_view message) {
  err << kPrefix << printable(message) << '\n';
}

int writtenStatus(std::ostream& out, std::ostream& err, int status) {
  if (out.flush()) return status;
  reportError(err, "cannot write to standard output");
  return 2;
}

PrefixedLines::PrefixedLines(std::ostream& target) : target_(target.rdbuf()) {}

int PrefixedLines::overflow(int c) {
  if (c == traits_type::eof()) return traits_type::not_eof(c);
  // The prefix waits for a line's first character, so text ending in a newline leaves no bare
  // prefix behind it.
  if (lineStart_ &&
      target_->sputn(kPrefix.data(), static_cast<std::streamsize>(kPrefix.size())) != static_cast<std::streamsize>(kPrefix.size()))
    return traits_type::eof();
  lineStart_ = c == '\n';
  return target_->sputc(static_cast<char>(c));
}

int PrefixedLines::sync() { return target_->pubsync(); }

}  // namespace taxes
