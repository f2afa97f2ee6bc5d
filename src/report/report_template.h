// The detailed report as text, made fast for the batch report: the text of
// every line is laid out once, from the same catalogue lines and layout as
// the screen's report, and each report only fills in its amounts.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/tax_entries.h"
#include "law/income_law.h"

namespace taxes {

class ReportTemplate {
 public:
  // Lays out the report by the law for each filing status.
  explicit ReportTemplate(const IncomeTaxLaw& law);

  // The most bytes write puts down.
  std::size_t room() const { return room_; }

  // Writes the report of a run's shown values: the report's 92 view lines
  // as UTF-8 with trailing blanks removed, each ended by a line feed,
  // exactly as the view the screen fills would read. Returns the end of
  // what was written. Throws std::out_of_range for a filing status other
  // than none, single, head of household and joint.
  char* write(char* to, int filingStatus, const ItemValues& shown) const;

 private:
  // Fixed text, then the amount of an item right-aligned in the value
  // column, or nothing when code is negative.
  struct Piece {
    std::size_t begin = 0;
    std::size_t size = 0;
    int code = -1;
  };
  struct Layout {
    std::string text;  // every piece's fixed text, one after the other
    std::vector<Piece> pieces;
  };
  static Layout layOut(const IncomeTaxLaw& law, int filingStatus);

  std::array<Layout, kJoint + 1> layouts_;  // by filing status
  std::size_t room_ = 0;
};

}  // namespace taxes
