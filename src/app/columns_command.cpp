#include "app/columns_command.h"

#include <ostream>
#include <string>

#include "batch/columns.h"

namespace taxes {
namespace {

// Labels are ASCII but for the odd quote: padding counts bytes, which is
// close enough for a plain listing.
std::string padded(const std::string& text, std::size_t width) {
  // A text as wide as its column or wider still gets one space, which shifts the rest of that line
  // but keeps the fields apart.
  return text.size() < width ? text + std::string(width - text.size(), ' ') : text + ' ';
}

}  // namespace

void printColumns(std::ostream& out) {
  out << padded("column", 11) << padded("kind", 7) << padded("label", 30) << "rule\n";
  for (const ColumnDescription& line : describeColumns())
    out << padded(line.name, 11) << padded(line.kind, 7) << padded(line.label, 30) << line.rule << '\n';
}

}  // namespace taxes
