// The program's messages: each starts with "taxes: " and shows the bytes it
// quotes (file names, options, script text) as printable text.
#pragma once

#include <iosfwd>
#include <streambuf>
#include <string_view>

namespace taxes {

// Writes "taxes: MESSAGE" and a line end, the message made printable.
void reportError(std::ostream& err, std::string_view message);

// The status of a mode that printed on out: status, or 2 with a message on
// err when the output could not be written (a full disk, a closed pipe).
int writtenStatus(std::ostream& out, std::ostream& err, int status);

// Puts "taxes: " in front of every line written through it, so that the
// messages of a layer that does not know the program's name carry it too.
class PrefixedLines : public std::streambuf {
 public:
  explicit PrefixedLines(std::ostream& target);

 protected:
  int overflow(int c) override;
  int sync() override;

 private:
  std::streambuf* target_;
  bool lineStart_ = true;
};

}  // namespace taxes
