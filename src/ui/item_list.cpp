#include "ui/item_list.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "report/catalogue.h"
#include "report/money.h"
#include "ui/amount_dialog.h"
#include "ui/item_entry.h"
#include "ui/income_tax_run.h"
#include "ui/layout.h"
#include "ui/summary_screen.h"
#include "ui/text_browser.h"

namespace taxes {

namespace {

constexpr std::uint8_t kBlock = 219;
constexpr int kLineWidth = 43;  // marker column and 42 text columns
constexpr int kValueWidth = 14;
constexpr int kListRows = 12;  // the pointer row is the last of them

const std::string& viewLine(const BrowsedView& view, int n) {
  static const std::string kNone;
  return n >= 1 && n <= kViewLines ? view.line(n) : kNone;
}

// The list keeps the input lines and the text lines, not the computed lines
// and the end lines.
bool listed(const std::string& line) { return isEntryLine(line) || !carriesItemCode(line); }

// The hint takes columns 1 to 15 of row 25, and openItemUnderPointer wipes it with 16 blanks.
// Longer wording needs a longer wipe.
void drawComputeHint(Ui& ui) {
  ui.write(25, 1, " F3", ui.pick({11, 4}, kWindowColours));
  ui.write(25, 4, "-COMPUTE TAX", ui.pick({14, 4}, kWindowColours));
}

// F3: the tax and its summary, or before any filing status only the notice
// that brings the filing status lines into view.
void computeFromList(Ui& ui, Session& s) {
  if (s.entries.filingStatus == kNoStatus) {
    clearDialogInterior(ui);
    showStatusFirst(ui);
    // Twelve lines, a full list window. They take effect in the drawItemList call at the end,
    // after the key press.
    s.view.first = 17;
    s.view.last = 28;
    ui.waitKey();
  } else if (runIncomeTax(ui, s, true)) {
    showTaxSummary(ui, s.entries, s.engine);
  }
  // Needed on every path, since the notice or the summary may cover the list.
  drawItemList(ui, s.view, s.entries);
}

void openItemUnderPointer(Ui& ui, Session& s) {
  const std::string& line = viewLine(s.view, s.view.last);
  if (!isEntryLine(line)) return;
  // Removes the F3 hint while the dialog runs.
  ui.write(25, 1, std::string(16, ' '), ui.pick({7, 1}, {7, 0}));
  enterItem(ui, s, itemCodeOf(line));
}


// The item list in the shared key loop: F3 computes, Enter opens the item
// under the pointer, and the compute hint shows once a status is chosen.
void browseItemList(Ui& ui, Session& s) {
  browseView(ui, s.view, Browse::ItemList,
             {.draw =
                  [&] {
                    drawItemList(ui, s.view, s.entries);
                    if (s.entries.filingStatus != kNoStatus) drawComputeHint(ui);
                  },
              .takeKey =
                  [&](const KeyText& key) {
                    if (!isExtended(key, scan::F3)) return false;
                    computeFromList(ui, s);
                    return true;
                  },
              .select = [&] { openItemUnderPointer(ui, s); }});
}

}  // namespace

void loadItemList(Ui& ui, Session& s) {
  BrowsedView& view = s.view;
  view.length = kItemListLength;
  Catalogue catalogue;
  catalogue.seek(anchorLine(Anchor::ItemList));
  for (int n = 1; n <= kItemListLines; ++n) {
    if (n < 11 || n > kItemListLength) {
      view.line(n) = repeat(kLineWidth, kBlock);
      continue;
    }
    std::string line;
    do {
      line = catalogue.readLine();
    } while (!listed(line));
    view.line(n) = line.empty() ? std::string(kLineWidth, ' ') : line;
  }
  view.line(5) = "       Press Up/Down cursor keys to";
  view.line(6) = "       scan list, or  <Esc> to exit";
  view.line(9) = "       Use PG-UP / PG-DN for paging";
  ui.write(23, 39, std::string("Press <ENTER> to select ") + kPointer + "Item", ui.pick({14, 0}, {7, 0}));
  view.first = 4;
  view.last = 15;
  browseItemList(ui, s);
}

void drawItemList(Ui& ui, BrowsedView& view, const TaxEntries& entries) {
  clampViewWindow(ui, view, kListRows);
  for (int n = view.first; n <= view.last; ++n) {
    const std::string& line = viewLine(view, n);
    const std::size_t entryMark = line.find(kEntryMark);
    std::string row(1, !line.empty() && static_cast<std::uint8_t>(line[0]) == kBlock ? static_cast<char>(kBlock) : ' ');
    if (n == view.last && entryMark == kItemLabelWidth) row[0] = kPointer;
    if (entryMark == std::string::npos) {
      row += padRight(line, kLineWidth - 1);
    } else {
      row += padRight(std::string(itemLabelOf(line)), kItemLabelWidth) + itemValueText(entries, itemCodeOf(line));
    }
    ui.write(n + 8 - view.first, 32, row, kWindowColours);
  }
}

std::string itemValueText(const TaxEntries& e, int code) {
  using enum Item;
  // A code outside the table reads as 0 and not as memory beyond it.
  const long long v = code >= 0 && code < kItemCodes ? e.item(code) : 0;
  std::string text;
  switch (code) {
    case kSingle:
    case kHeadOfHousehold:
    case kJoint: text = code == e.filingStatus ? "X" : ""; break;
    case codeOf(Exemptions): text = groupedAmount(e.exemptionCount); break;  // a count, not dollars
    case codeOf(AgeBlind): text = e.ageBlindCount > 0 ? "Y" : "N"; break;
    // An answer of no is stored as -1 and shows as N, and so does 0.
    case codeOf(PensionParticipant): text = v > 0 ? "Y" : "N"; break;
    // One part is widened before adding, since two 32-bit amounts of 2,000,000,000 would overflow
    // as a 32-bit sum.
    case codeOf(SelfEmploymentIncome): text = groupedAmount(static_cast<long long>(e.seIncomeHusband) + e.seIncomeWife); break;
    case codeOf(Wages): text = groupedAmount(static_cast<long long>(e.wagesHusband) + e.wagesWife); break;
    case codeOf(IraDeduction): text = groupedAmount(static_cast<long long>(e.iraHusband) + e.iraWife); break;
    // Tax paid in shows positive although the computation holds it negated.
    case codeOf(TaxWithheld):
    case codeOf(EstimatedPayments): text = groupedAmount(std::llabs(v)); break;
    default: text = groupedAmount(v); break;
  }
  return padLeft(text, kValueWidth);
}

}  // namespace taxes
