/*
 * Builds the report once per filing status and afterwards only copies it with new amounts. The
 * constructor runs the screen report's own title and line functions, cuts their output at the
 * value column and keeps the fixed text as pieces, some followed by an amount. write walks those
 * pieces, copying text and formatting the amounts between them. A caller of write must supply a
 * buffer of at least room() bytes, as no length is checked there.
 */
#include "report/report_template.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "report/catalogue.h"
#include "report/tax_report.h"
#include "report/text_view.h"
#include "report/view_buffer.h"
#include "text/cp437.h"

namespace taxes {
namespace {

// "-2,147,483,648": the widest amount.
constexpr std::size_t kWidestValue = 14;

// The three digits of each number below 1000.
constexpr auto kThreeDigits = [] {
  std::array<std::array<char, 3>, 1000> digits{};
  for (int n = 0; n < 1000; ++n)
    digits[static_cast<std::size_t>(n)] = {static_cast<char>('0' + n / 100), static_cast<char>('0' + n / 10 % 10),
                                           static_cast<char>('0' + n % 10)};
  return digits;
}();

// The amount as formatMoney writes it for the report, right-aligned in the
// value column (a wider one takes the room it needs).
char* writeValue(char* to, std::int32_t amount) {
  char digits[kWidestValue];
  char* const end = digits + kWidestValue;
  char* first = end;
  // Negating in unsigned arithmetic keeps -2147483648 exact, where negating the signed value would
  // overflow.
  std::uint32_t magnitude = amount < 0 ? 0u - static_cast<std::uint32_t>(amount) : static_cast<std::uint32_t>(amount);
  while (magnitude >= 1000) {
    // The digits are built from the right. 1234567 puts down 567 and a comma, then 234 and a
    // comma, and leaves 1 for the leading group.
    first -= 3;
    std::memcpy(first, kThreeDigits[magnitude % 1000].data(), 3);
    *--first = ',';
    magnitude /= 1000;
  }
  const std::size_t leading = magnitude >= 100 ? 3 : magnitude >= 10 ? 2 : 1;
  first -= leading;
  // The table entry has leading zeros, so only its last digits are copied: 7 is stored as 007 and
  // read from offset 2.
  std::memcpy(first, kThreeDigits[magnitude].data() + 3 - leading, leading);
  if (amount < 0) *--first = '-';
  const auto size = static_cast<std::size_t>(end - first);
  if (size < kReportValueWidth) {
    std::memset(to, ' ', kReportValueWidth - size);
    to += kReportValueWidth - size;
  }
  std::memcpy(to, first, size);
  return to + size;
}

}  // namespace

ReportTemplate::ReportTemplate(const IncomeTaxLaw& law) {
  for (int status = kNoStatus; status <= kJoint; ++status) {
    Layout& layout = layouts_[static_cast<std::size_t>(status)];
    layout = layOut(law, status);
    std::size_t values = 0;
    for (const Piece& piece : layout.pieces) values += piece.code >= 0 ? 1 : 0;
    // Each amount takes kWidestValue bytes at most, so this bound holds for whatever values write
    // is given.
    room_ = std::max(room_, layout.text.size() + values * kWidestValue);
  }
}

// The screen's own report filled with every amount left out: each line's
// text up to the value column is what every report shows there.
ReportTemplate::Layout ReportTemplate::layOut(const IncomeTaxLaw& law, int filingStatus) {
  ViewBuffer view;
  Catalogue catalogue;
  clearTextView(view);
  writeReportTitle(view, catalogue, filingStatus, law);
  catalogue.seek(anchorLine(Anchor::Report));
  std::array<int, kViewLines + 1> codes;
  // Title lines and lines after the end of the text keep -1 and so get no amount.
  codes.fill(-1);
  int next = kTextStartLine;
  const ItemValues noValues{};
  readCatalogueText(view, catalogue, [&](const std::string& line) {
    // The callback runs once for each stored line, in order, so next stays equal to the view line
    // being filled.
    codes[static_cast<std::size_t>(next++)] = reportLineCode(line);
    return reportLine(line, noValues);
  });

  Layout layout;
  std::size_t begin = 0;
  for (int n = 1; n <= kReportLength; ++n) {
    const int code = codes[static_cast<std::size_t>(n)];
    std::string_view line = view.line(n);
    // The cut comes before the UTF-8 conversion, while one byte is still one column. On a line
    // without an amount, a blank line gives npos + 1, which is 0, and becomes empty.
    if (code >= 0)
      line = line.substr(0, kReportValueColumn);
    else
      line = line.substr(0, line.find_last_not_of(' ') + 1);
    layout.text += cp437ToUtf8(line);
    if (code >= 0) {
      layout.pieces.push_back({begin, layout.text.size() - begin, code});
      begin = layout.text.size();
    }
    layout.text += '\n';
  }
  // The text after the last amount has no amount to close it, so it needs a piece of its own.
  layout.pieces.push_back({begin, layout.text.size() - begin, -1});
  return layout;
}

char* ReportTemplate::write(char* to, int filingStatus, const ItemValues& shown) const {
  // A negative status becomes a huge unsigned number, so the one comparison below rejects it too.
  const auto status = static_cast<std::size_t>(filingStatus);
  if (status >= layouts_.size()) throw std::out_of_range("no report layout for this filing status");
  const Layout& layout = layouts_[status];
  const char* text = layout.text.data();
  for (const Piece& piece : layout.pieces) {
    std::memcpy(to, text + piece.begin, piece.size);
    to += piece.size;
    if (piece.code >= 0) to = writeValue(to, shown[static_cast<std::size_t>(piece.code)]);
  }
  return to;
}

}  // namespace taxes
