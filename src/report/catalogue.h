// The built-in catalogue text: 386 numbered lines of code page 437 text
// holding the line items with their codes, the item list heading and the help
// texts, read through one shared read position.
#pragma once

#include <string>
#include <string_view>

namespace taxes {

constexpr int kCatalogueLines = 386;

// Line n (1..386) as stored, code page 437.
std::string_view catalogueText(int n);

// The shared sequential reader. Every reader seeks before it reads.
class Catalogue {
 public:
  void seek(int line) { position_ = line; }
  // The next line; the position moves on by one. Past the end: empty text.
  std::string readLine();

 private:
  int position_ = 1;
};

// The number read from the last three characters of a line.
int itemCodeOf(std::string_view line);

}  // namespace taxes
