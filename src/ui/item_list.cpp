#include "ui/item_list.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "report/catalogue.h"
#include "report/money.h"
#include "ui/amount_dialog.h"
#include "ui/income_tax_run.h"
#include "ui/layout.h"
#include "ui/summary_screen.h"
#include "ui/text_window.h"

namespace taxes {

namespace {

constexpr std::uint8_t kBlock = 219;
constexpr char kPointer = '\x10';
constexpr int kLineWidth = 43;  // marker column and 42 text columns
constexpr int kValueWidth = 14;
constexpr int kListRows = 12;  // the pointer row is the last of them

// Pending moves of the key loop.
constexpr int kLeave = 99, kSelect = -99, kTop = 55, kBottom = 49;
constexpr int kTextPage = 12, kListPage = 11;

struct MoveKey {
  int scanCode;
  char digit;  // the keypad digit that stands for the key with Num Lock on
  int move;
};
constexpr std::array<MoveKey, 6> kMoveKeys{{
    {scan::PgUp, '9', -kTextPage},
    {scan::PgDn, '3', kTextPage},
    {scan::Home, '7', kTop},
    {scan::End, '1', kBottom},
    {scan::Up, '8', -1},
    {scan::Down, '2', 1},
}};

const std::string& viewLine(const ViewBuffer& view, int n) {
  static const std::string kNone;
  return n >= 1 && n <= kViewLines ? view.line(n) : kNone;
}

// The list keeps the input lines and the text lines, not the computed lines
// and the end lines.
bool listed(const std::string& line) { return isEntryLine(line) || !carriesItemCode(line); }

void drawView(Ui& ui, Session& s, Browse kind) {
  if (kind == Browse::ItemList) {
    drawItemList(ui, s.view, s.entries);
  } else {
    drawTextLines(ui, s.view, kind);
  }
}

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
    s.view.first = 17;
    s.view.last = 28;
    ui.waitKey();
  } else if (runIncomeTax(ui, s, true)) {
    showTaxSummary(ui, s.entries, s.engine);
  }
  drawItemList(ui, s.view, s.entries);
}

// Polls until a key sets the pending move.
void pollForMove(Ui& ui, Session& s, Browse kind) {
  ViewBuffer& view = s.view;
  ui.console.present();
  while (view.browseMove == 0) {
    const KeyText key = ui.console.pollKey();
    if (kind == Browse::ItemList && isExtended(key, scan::F3)) {
      computeFromList(ui, s);
      ui.console.present();
      continue;
    }
    if (key == std::string(1, kEsc)) view.browseMove = kLeave;
    if (!key.empty()) {
      mapBrowseKey(view, key);
      // The item list pages by 11 lines, so one line stays in view.
      if (kind == Browse::ItemList && std::abs(view.browseMove) == kTextPage) {
        view.browseMove = view.browseMove > 0 ? kListPage : -kListPage;
      }
    }
    if (key == " " || key == "+") view.browseMove = 1;
    if (key == "-") view.browseMove = -1;
    if (key == std::string(1, kEnter)) view.browseMove = kSelect;
  }
}

void openItemUnderPointer(Ui& ui, Session& s) {
  const std::string& line = viewLine(s.view, s.view.last);
  if (!isEntryLine(line)) return;
  // Removes the F3 hint while the dialog runs.
  ui.write(25, 1, std::string(16, ' '), ui.pick({7, 1}, {7, 0}));
  enterItem(ui, s, itemCodeOf(line));
}

void applyMove(ViewBuffer& view, Browse kind) {
  const bool text = kind != Browse::ItemList;
  view.first += view.browseMove;
  view.last += view.browseMove;
  if (view.browseMove == kTop) {
    view.first = text ? 1 : 11;
    view.last = text ? 13 : 22;
  } else if (view.browseMove == kBottom) {
    view.last = view.length;
    view.first = view.length - (text ? kTextPage : kListPage);
  }
}

}  // namespace

std::string groupedAmount(long long amount) {
  if (amount >= std::numeric_limits<std::int32_t>::min() && amount <= std::numeric_limits<std::int32_t>::max()) {
    return formatMoney(static_cast<std::int32_t>(amount), "ENTR");
  }
  const std::string low = std::to_string(std::llabs(amount % 1000));
  return groupedAmount(amount / 1000) + "," + std::string(3 - low.size(), '0') + low;
}

void loadItemList(Ui& ui, Session& s) {
  ViewBuffer& view = s.view;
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
  browseView(ui, s, Browse::ItemList);
}

void browseView(Ui& ui, Session& s, Browse kind) {
  ViewBuffer& view = s.view;
  for (;;) {
    drawView(ui, s, kind);
    view.browseMove = 0;
    ui.console.discardPendingKeys();
    if (s.entries.filingStatus != kNoStatus && kind == Browse::ItemList) drawComputeHint(ui);
    pollForMove(ui, s, kind);
    if (view.browseMove == kSelect) {
      view.browseMove = 0;
      openItemUnderPointer(ui, s);
      continue;
    }
    if (view.browseMove == kLeave) {
      view.browseMove = 0;
      return;
    }
    applyMove(view, kind);
  }
}

void clampViewWindow(Ui& ui, ViewBuffer& view, int rows) {
  if (view.first < 1) {
    ui.tone(450, 2);
    view.first = 1;
    view.last = rows;
  }
  if (view.last > view.length + rows - 1) {
    view.last = view.length + rows - 1;
    view.first = view.last - (rows - 1);
    ui.tone(550, 3);
  }
}

void drawItemList(Ui& ui, ViewBuffer& view, const TaxEntries& entries) {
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
  const long long v = code >= 0 && code < kItemCodes ? e.item(code) : 0;
  std::string text;
  switch (code) {
    case kSingle:
    case kHeadOfHousehold:
    case kJoint: text = code == e.filingStatus ? "X" : ""; break;
    case codeOf(Exemptions): text = groupedAmount(e.exemptionCount); break;  // a count, not dollars
    case codeOf(AgeBlind): text = e.ageBlindCount > 0 ? "Y" : "N"; break;
    case codeOf(PensionParticipant): text = v > 0 ? "Y" : "N"; break;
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

void mapBrowseKey(ViewBuffer& view, std::string_view key) {
  for (const MoveKey& m : kMoveKeys) {
    const bool extended = key.size() == 2 && static_cast<unsigned char>(key[1]) == m.scanCode;
    const bool digit = key.size() == 1 && key[0] == m.digit;
    if (extended || digit) view.browseMove = m.move;
  }
}

}  // namespace taxes
