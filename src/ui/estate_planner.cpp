#include "ui/estate_planner.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "ui/amount_dialog.h"
#include "report/money.h"
#include "text/number.h"
#include "engine/estate_plan.h"
#include "engine/estate_tax.h"
#include "engine/rounding.h"
#include "law/other_tax_law.h"
#include "ui/layout.h"
#include "ui/line_editor.h"
#include "ui/command_help.h"
#include "ui/menu.h"

namespace taxes {

namespace {

enum PlannerMode { kNotAsked = 0, kSingleEstate = 1, kBothSpouses = 2 };

// Item codes of the planner's amounts.
constexpr int kSpouse1Estate = 175;  // also the single taxable estate
constexpr int kSpouse2Estate = 176;
constexpr int kGrowthRate = 177;

constexpr int kLabelLine = 25;  // view line the amount dialog finds the label on
constexpr int kExplanationPages[] = {184, 196};
constexpr int kExplanationLines = 12;

struct Tone {
  int hz, ticks;
};
constexpr Tone kYearTooEarly{450, 4};
constexpr Tone kYearTooLate{500, 3};
constexpr Tone kGrowthTooHigh{500, 2};
constexpr Tone kTooLarge{400, 5};  // as the amount dialog refuses a number too large

// The colours of a scenario page in the current display mode.
struct PageColours {
  Colours page, box, title, bottom;
};
PageColours pageColours(const Ui& ui, int scenarioNo) {
  if (scenarioNo == 1) return {ui.pick({15, 1}, {15, 0}), {0, 7}, {15, 0}, ui.pick({0, 3}, {7, 0})};
  return {{15, 0}, ui.pick({0, 3}, {0, 7}), ui.pick({15, 4}, {7, 0}), ui.pick({7, 1}, {7, 0})};
}

std::string money(const Program& p, std::int32_t amount) { return formatMoney(amount, p.ui.commandCode); }
std::string yearAsText(std::int32_t year) { return " " + std::to_string(year); }

void write(Program& p, int row, int col, const std::string& text) { p.ui.write(row, col, text, kWindowColours); }

// The label line of a catalogue input line: 28 characters, a backslash, the code.
void putLabelLine(Program& p, const std::string& label, int code) {
  p.view.line(kLabelLine) = label + "\\" + std::to_string(code);
}

void askAmount(Program& p, int code, int width) {
  p.dialog.currentItem = code;
  p.dialog.entryCaption = 0;
  p.dialog.shownValue = kShowItemValue;
  p.ui.field.width = width;
  editItemAmount(p);
  p.ui.field.width = 0;
}

void showCommunityPropertyNote(Program& p) {
  const StateProfile& state = p.profile;
  const bool community = kEstatePlanner.communityPropertyStates.find(state.code) != std::string_view::npos;
  write(p, 10, 39, "NOTE for your information:");
  write(p, 13, 39, state.name + " is" + (community ? "" : " not") + " a");
  write(p, 14, 39, "community property state.");
  p.ui.waitKey();
  clearDialogInterior(p.ui);
}

void showExplanationPages(Program& p) {
  for (const int start : kExplanationPages) {
    p.catalogue.seek(start);
    for (int i = 1; i <= kExplanationLines; ++i) p.view.line(i) = p.catalogue.readLine();
    p.view.first = 1;
    p.view.last = kExplanationLines;
    showViewLines(p);
    p.ui.waitKey();
    clearDialogInterior(p.ui);
  }
}

// E: the tax on one estate for a death in the base year.
void planSingleEstate(Program& p) {
  putLabelLine(p, "Amount of the taxable estate", kSpouse1Estate);
  p.ui.hints = {"(Gross estate, less funeral and", "administrative expenses, debts,", "and bequests to spouse & charity)"};
  p.dialog.signRule = 0;
  askAmount(p, kSpouse1Estate, 0);
  const double tax = computeEstateTax(p.entries.item(kSpouse1Estate), kEstatePlanner.baseYear, *p.law->estate);
  write(p, 11, 43, "FEDERAL ESTATE TAX ON");
  write(p, 13, 43, "ESTATE IS: " + money(p, static_cast<std::int32_t>(roundToWhole(tax))));
  write(p, 16, 39, "(Press any key to continue)");
  p.ui.waitKey();
  clearRightArea(p.ui);
}

void askSpouseValue(Program& p, int n) {
  const std::string digit = std::to_string(n);
  clearDialogAndNoteRow(p.ui);
  putLabelLine(p, "Value of estate of Spouse #" + digit, kSpouse1Estate + n - 1);
  p.ui.hints = {"(Net worth of the estate of", "Spouse # " + digit + " as of year " + std::to_string(kEstatePlanner.baseYear) + ")", ""};
  p.dialog.signRule = 0;
  askAmount(p, kSpouse1Estate + n - 1, 7);
}

// One year question; the number as typed is checked, then rounded.
std::int32_t askDeathYear(Program& p, std::int32_t lowerBound, const std::string& word) {
  const std::int32_t lastYear = kEstatePlanner.lastYear;
  for (;;) {
    write(p, 11, 39, "Year of death (make a guess)");
    write(p, 12, 40, "in which " + word + " spouse will");
    write(p, 13, 40, "die --" + plainNumber(lowerBound) + "through " + std::to_string(lastYear));
    p.ui.field = {15, 51, 0};
    readField(p.ui);
    // Esc reads as 0, so it is refused as too early: only a valid year leaves.
    const long double year = readNumber(p.ui.answer);
    if (year < lowerBound) {
      p.ui.tone(kYearTooEarly.hz, kYearTooEarly.ticks);
    } else if (year > lastYear) {
      p.ui.tone(kYearTooLate.hz, kYearTooLate.ticks);
    } else {
      return static_cast<std::int32_t>(roundToWhole(year));
    }
  }
}

void askDeathYears(Program& p) {
  OtherTaxState& state = p.otherTax;
  state.firstDeathYear = askDeathYear(p, kEstatePlanner.baseYear, "first");
  clearDialogInterior(p.ui);
  state.secondDeathYear = askDeathYear(p, state.firstDeathYear, "second");
}

// Above 15 is refused. The 3-character field holds nothing below -99, but a
// number too large to store is refused by reopening the field at full width,
// where a lower rate could be typed: it is refused like one above 15.
void askGrowthRate(Program& p) {
  for (;;) {
    clearDialogInterior(p.ui);
    putLabelLine(p, "Growth rate in estate assets", kGrowthRate);
    p.ui.hints = {"(Annual rate at which assets of", "the estates are expected to grow,", "not to exceed 15%)"};
    p.dialog.signRule = 1;
    askAmount(p, kGrowthRate, 3);
    const std::int32_t rate = p.entries.item(kGrowthRate);
    if (rate <= kEstatePlanner.highestGrowthRate && rate >= kEstatePlanner.lowestGrowthRate) return;
    p.ui.tone(kGrowthTooHigh.hz, kGrowthTooHigh.ticks);
  }
}

// Estates typed with an exponent can grow beyond a 32-bit amount: say so and
// ask for the values again instead of showing wrapped amounts.
void refuseTooLarge(Program& p) {
  p.ui.tone(kTooLarge.hz, kTooLarge.ticks);
  clearDialogInterior(p.ui);
  write(p, 11, 39, "ESTATES GROW TOO LARGE TO");
  write(p, 12, 39, "COMPUTE (OVER " + money(p, std::numeric_limits<std::int32_t>::max()) + ")");
  write(p, 14, 39, "PLEASE ENTER SMALLER VALUES.");
  write(p, 16, 39, "(Press any key to continue)");
  p.ui.waitKey();
  clearDialogInterior(p.ui);
}

// D1-D9: the inputs, then both plans.
void computePlans(Program& p) {
  OtherTaxState& state = p.otherTax;
  for (;;) {
    askSpouseValue(p, 1);
    askSpouseValue(p, 2);
    askDeathYears(p);
    askGrowthRate(p);
    const std::optional<EstatePlan> plan = planEstates({.spouse1 = p.entries.item(kSpouse1Estate),
                                                        .spouse2 = p.entries.item(kSpouse2Estate),
                                                        .firstDeathYear = state.firstDeathYear,
                                                        .secondDeathYear = state.secondDeathYear,
                                                        .growthRate = p.entries.item(kGrowthRate)},
                                                       *p.law->estate);
    if (plan) {
      state.plan = *plan;
      return;
    }
    refuseTooLarge(p);
  }
}

void drawBox(Program& p, int col, Colours colours) {
  const std::string blankRow = "\xBA" + std::string(28, ' ') + "\xBA";
  p.ui.write(4, col, "\xC9" + repeat(28, 205) + "\xBB", colours);
  for (int row = 5; row <= 17; ++row) p.ui.write(row, col, blankRow, colours);
  p.ui.write(18, col, "\xC8" + repeat(28, 205) + "\xBC", colours);
  p.ui.write(6, col, "\xCC" + repeat(28, 205) + "\xB9", colours);
}

void drawFirstDeathBox(Program& p, int scenarioNo, Colours colours) {
  const OtherTaxState& state = p.otherTax;
  Ui& ui = p.ui;
  ui.write(5, 10, "FIRST SPOUSE'S DEATH:", colours);
  ui.write(7, 7, "No tax is paid on estate", colours);
  ui.write(8, 7, "of first to die in" + plainNumber(state.firstDeathYear), colours);
  ui.write(9, 7, "since unlimited marital", colours);
  ui.write(10, 7, "deduction eliminates tax.", colours);
  ui.write(12, 7, "Survivor (Spouse #2) has", colours);
  ui.write(13, 7, "assets, after first death,", colours);
  ui.write(14, 7, "of:  " + money(p, state.plan.survivorAssets) + ".", colours);
  if (scenarioNo != 2) return;
  ui.write(16, 7, "(Less the amount placed in", colours);
  ui.write(17, 7, "trust, of: " + money(p, state.plan.trustAmount) + ".)", colours);
}

void drawSecondDeathBox(Program& p, int scenarioNo, Colours colours) {
  const OtherTaxState& state = p.otherTax;
  const EstatePlan& plan = state.plan;
  Ui& ui = p.ui;
  const bool trust = scenarioNo == 2;
  const std::int32_t assets = trust ? plan.survivorAssetsAfterTrust() : plan.survivorAssets;
  ui.write(5, 50, "SECOND SPOUSE'S DEATH:", colours);
  ui.write(7, 47, "Assets of " + money(p, assets) + " that", colours);
  ui.write(8, 47, "second spouse had in" + plainNumber(state.firstDeathYear), colours);
  const std::string change = plan.growthFactor >= 1 ? "have grown" : "decrease";
  ui.write(9, 47, change + " by death in" + yearAsText(state.secondDeathYear), colours);
  ui.write(10, 47, "to a taxable estate of:", colours);
  ui.write(12, 56, money(p, trust ? plan.estate2 : plan.estate1), colours);
  ui.write(14, 47, "The estate tax on second", colours);
  ui.write(15, 47, "spouse's death is:", colours);
  ui.write(17, 56, money(p, trust ? plan.tax2 : plan.tax1), colours);
}

// 3 inner rows for scenario 1, 4 for scenario 2 (its lower edge on row 25).
void drawBottomBox(Program& p, int scenarioNo, Colours colours) {
  const int innerRows = scenarioNo + 2;
  p.ui.write(20, 8, "\xD6" + repeat(62, 196) + "\xB7", colours);
  for (int row = 21; row < 21 + innerRows; ++row) p.ui.write(row, 8, "\xBA" + std::string(62, ' ') + "\xBA", colours);
  p.ui.write(21 + innerRows, 8, "\xD3" + repeat(62, 196) + "\xBD", colours);
}

void writeBottomLines(Program& p, int scenarioNo) {
  const Colours colours = pageColours(p.ui, scenarioNo).bottom;
  const EstatePlan& plan = p.otherTax.plan;
  Ui& ui = p.ui;
  if (scenarioNo == 1) {
    ui.write(21, 10, "PRESS ANY KEY TO SEE WHAT WOULD HAPPEN IF A `CREDIT SHELTER'", colours);
    ui.write(22, 10, "TRUST OF UP TO $600,000 HAD BEEN SET UP AT DEATH OF FIRST", colours);
    ui.write(23, 10, "SPOUSE, PAYING INCOME (NO PRINCIPAL) TO SURVIVOR FOR LIFE.", colours);
    return;
  }
  ui.write(21, 10, " BOTTOM LINE:  Estate tax under this scenario is " + money(p, plan.tax2), colours);
  ui.write(22, 10, " as compared to " + money(p, plan.tax1) + " where no trust was utilized.", colours);
  if (plan.tax1 <= plan.tax2) return;
  ui.write(23, 10, " Simply setting up a trust under Spouse #1's will results in", colours);
  ui.write(24, 10, " an estate tax savings of " + money(p, plan.savings()) + ".", colours);
}

void showScenario(Program& p, int scenarioNo) {
  showScenarioScreen(p, scenarioNo);
  writeBottomLines(p, scenarioNo);
  p.ui.waitKey();
}

// D: both spouses, ending with the full redraw.
void planBothSpouses(Program& p) {
  computePlans(p);
  showScenario(p, 1);
  showScenario(p, 2);
  drawFullScreen(p);
}

}  // namespace

void showScenarioScreen(Program& p, int scenarioNo) {
  p.otherTax.scenarioNo = scenarioNo;
  const PageColours colours = pageColours(p.ui, scenarioNo);
  p.ui.screen().clear(colours.page);
  drawBox(p, 5, colours.box);
  drawBox(p, 45, colours.box);
  if (scenarioNo == 1) {
    p.ui.write(2, 18, " FIRST SCENARIO --- NO BYPASS TRUST CREATED ", colours.title);
  } else {
    p.ui.write(2, 12, " SECOND SCENARIO --- BYPASS TRUST SET UP AT FIRST DEATH ", colours.title);
  }
  drawFirstDeathBox(p, scenarioNo, colours.box);
  drawSecondDeathBox(p, scenarioNo, colours.box);
  drawBottomBox(p, scenarioNo, colours.bottom);
}

void runEstatePlanner(Program& p) {
  Ui& ui = p.ui;
  OtherTaxState& state = p.otherTax;
  p.dialog.signRule = 0;
  p.dialog.entryCaption = 0;
  if (state.estatePlannerMode != kBothSpouses) {
    clearDialogAndNoteRow(ui);
    ui.hints = {"Do you want to do estate tax", "calculations for BOTH taxpayer", "AND taxpayer's spouse?"};
    askYesNo(ui);
    const bool bothSpouses = ui.answer == "Y";
    if (bothSpouses && p.profile.code != "XX") showCommunityPropertyNote(p);
    state.estatePlannerMode = kSingleEstate;
    if (!bothSpouses) return planSingleEstate(p);
    state.estatePlannerMode = kBothSpouses;
    p.entries.item(kGrowthRate) = kEstatePlanner.defaultGrowthRate;
    showExplanationPages(p);
  }
  planBothSpouses(p);
}

}  // namespace taxes
