/*
 * Plans the estate tax either for one estate or for both spouses, the latter as two full-screen
 * scenarios, without and with a trust. Typed amounts are kept in the session's entries; the mode,
 * the death years and the finished plan are kept in its otherTax state. The mode picks the route:
 * once both spouses have been chosen, a run goes straight to the inputs. The scenario pages
 * calculate no tax themselves but read the stored plan, so the inputs must have produced one
 * before a page is drawn.
 */
#include "ui/estate_planner.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "report/catalogue.h"
#include "ui/amount_dialog.h"
#include "ui/item_rules.h"
#include "report/money.h"
#include "text/number.h"
#include "engine/estate_plan.h"
#include "engine/estate_tax.h"
#include "engine/rounding.h"
#include "law/items.h"
#include "law/other_tax_law.h"
#include "ui/layout.h"
#include "ui/tones.h"
#include "ui/line_editor.h"
#include "ui/command_help.h"

namespace taxes {

namespace {

// Both kNotAsked and kSingleEstate bring up the opening question; kBothSpouses skips it together
// with the note and the explanation pages.
enum PlannerMode { kNotAsked = 0, kSingleEstate = 1, kBothSpouses = 2 };

// Item codes of the planner's amounts.
constexpr int kSpouse1Estate = codeOf(Item::Spouse1Estate);
// Must stay the code right after Spouse 1's, because askSpouseValue reaches it by adding 1.
constexpr int kSpouse2Estate = codeOf(Item::Spouse2Estate);
constexpr int kGrowthRate = codeOf(Item::GrowthRate);

constexpr Anchor kExplanationPages[] = {Anchor::PlannerFirstPage, Anchor::PlannerSecondPage};
// Shown from row 8 on, twelve lines end on row 19.
constexpr int kExplanationLines = 12;

// The colours of a scenario page in the current display mode.
struct PageColours {
  Colours page, box, title, bottom;
};
// Any scenario number other than 1 gets the second page's colours.
PageColours pageColours(const Ui& ui, int scenarioNo) {
  if (scenarioNo == 1) return {ui.pick({15, 1}, {15, 0}), {0, 7}, {15, 0}, ui.pick({0, 3}, {7, 0})};
  return {{15, 0}, ui.pick({0, 3}, {0, 7}), ui.pick({15, 4}, {7, 0}), ui.pick({7, 1}, {7, 0})};
}

std::string money(std::int32_t amount) { return formatMoney(amount, "WILL"); }
// The leading blank is part of the result because the caller joins it straight onto a word: "in"
// and 1999 give "in 1999".
std::string yearAsText(std::int32_t year) { return " " + std::to_string(year); }

void write(Ui& ui, int row, int col, const std::string& text) { ui.write(row, col, text, kWindowColours); }

// One amount of the planner, stored in the values table under its code.
void askPlannerAmount(Ui& ui, Session& s, int code, AmountRequest request) {
  // Overrides whatever shown value the request came with, so that Esc stores the old amount back
  // unchanged.
  request.shown = s.entries.item(code);
  s.entries.item(code) = askAmount(ui, request);
}

// The list holds two-letter codes between blanks; only a whole code matches.
bool isCommunityPropertyState(const std::string& code) {
  // The length test keeps out a longer text that spans two neighbouring codes of the list.
  return code.size() == 2 && kEstatePlanner.communityPropertyStates.find(" " + code + " ") != std::string_view::npos;
}

void showCommunityPropertyNote(Ui& ui, Session& s) {
  const StateProfile& state = s.profile;
  const bool community = isCommunityPropertyState(state.code);
  write(ui, 10, 39, "NOTE for your information:");
  write(ui, 13, 39, state.name + " is" + (community ? "" : " not") + " a");
  write(ui, 14, 39, "community property state.");
  ui.waitKey();
  clearDialogInterior(ui);
}

void showExplanationPages(Ui& ui, Session& s) {
  for (const Anchor start : kExplanationPages) {
    Catalogue catalogue;
    catalogue.seek(anchorLine(start));
    // The pages pass through the session's view buffer and overwrite its first twelve lines. Its
    // length is left alone, since showViewLines goes by last.
    for (int i = 1; i <= kExplanationLines; ++i) s.view.line(i) = catalogue.readLine();
    s.view.first = 1;
    s.view.last = kExplanationLines;
    showViewLines(ui, s.view);
    ui.waitKey();
    clearDialogInterior(ui);
  }
}

// E: the tax on one estate for a death in the base year.
void planSingleEstate(Ui& ui, Session& s) {
  askPlannerAmount(ui, s, kSpouse1Estate,
                   {.label = "Amount of the taxable estate",
                    .signRule = SignRule::NotNegative,
                    .hints = {"(Gross estate, less funeral and", "administrative expenses, debts,",
                              "and bequests to spouse & charity)"}});
  const double tax = computeEstateTax(s.entries.item(kSpouse1Estate), kEstatePlanner.baseYear, *s.law->estate);
  // The amount dialog clears the interior before it returns, so the result can be written without
  // clearing again.
  write(ui, 11, 43, "FEDERAL ESTATE TAX ON");
  // Rounded before the cast, which by itself would just cut off the fraction.
  write(ui, 13, 43, "ESTATE IS: " + money(static_cast<std::int32_t>(roundToWhole(tax))));
  write(ui, 16, 39, "(Press any key to continue)");
  ui.waitKey();
  clearRightArea(ui);
}

void askSpouseValue(Ui& ui, Session& s, int n) {
  const std::string digit = std::to_string(n);
  clearDialogAndNoteRow(ui);
  // n must be 1 or 2, as it is the offset from Spouse 1's code. Seven characters hold plain digits
  // up to 9999999, but 1E9 fits as well and means 1,000,000,000, which is how very large estates
  // get in.
  askPlannerAmount(ui, s, kSpouse1Estate + n - 1,
                   {.label = "Value of estate of Spouse #" + digit,
                    .signRule = SignRule::NotNegative,
                    .hints = {"(Net worth of the estate of",
                              "Spouse # " + digit + " as of year " + std::to_string(kEstatePlanner.baseYear) + ")", ""},
                    .firstWidth = 7});
}

// One year question; the number as typed is checked, then rounded.
std::int32_t askDeathYear(Ui& ui, std::int32_t lowerBound, const std::string& word) {
  const std::int32_t lastYear = kEstatePlanner.lastYear;
  for (;;) {
    write(ui, 11, 39, "Year of death (make a guess)");
    write(ui, 12, 40, "in which " + word + " spouse will");
    write(ui, 13, 40, "die --" + plainNumber(lowerBound) + "through " + std::to_string(lastYear));
    const std::optional<std::string> typed = readField(ui, {15, 51});
    // Esc reads as 0, so it is refused as too early: only a valid year leaves.
    const std::optional<long double> year = typed ? readTypedNumber(*typed) : 0.0L;
    // For text that is no number, InRange is only a filler; the test of year below comes first, so
    // it is never taken for a valid year.
    const PlannerCheck check = year ? checkDeathYear(*year, lowerBound) : PlannerCheck::InRange;
    if (!year) {
      sound(ui, tones::kNotANumber);
    } else if (check == PlannerCheck::TooLow) {
      sound(ui, tones::kYearTooEarly);
    } else if (check == PlannerCheck::TooHigh) {
      sound(ui, tones::kYearTooLate);
    } else {
      return static_cast<std::int32_t>(roundToWhole(*year));
    }
  }
}

void askDeathYears(Ui& ui, Session& s) {
  OtherTaxState& state = s.otherTax;
  state.firstDeathYear = askDeathYear(ui, kEstatePlanner.baseYear, "first");
  clearDialogInterior(ui);
  // The first year is the lower bound of the second, so the order of the questions matters: after
  // a first death in 1999 the range offered starts at 1999.
  state.secondDeathYear = askDeathYear(ui, state.firstDeathYear, "second");
}

// Above 15 is refused. The 3-character field holds nothing below -99, but a
// number too large to store is refused by reopening the field at full width,
// where a lower rate could be typed: it is refused like one above 15.
void askGrowthRate(Ui& ui, Session& s) {
  for (;;) {
    clearDialogInterior(ui);
    askPlannerAmount(ui, s, kGrowthRate,
                     {.label = "Growth rate in estate assets",
                      .signRule = SignRule::EitherSign,
                      .hints = {"(Annual rate at which assets of", "the estates are expected to grow,", "not to exceed 15%)"},
                      .firstWidth = 3});
    // The rate is already stored when it is checked. If 20 is refused, the next dialog shows 20 as
    // the current value, and Esc, which returns it, is refused again.
    const std::int32_t rate = s.entries.item(kGrowthRate);
    if (checkGrowthRate(rate) == PlannerCheck::InRange) return;
    sound(ui, tones::kGrowthTooHigh);
  }
}

// Estates typed with an exponent can grow beyond a 32-bit amount: say so and
// ask for the values again instead of showing wrapped amounts.
void refuseTooLarge(Ui& ui) {
  sound(ui, tones::kEstatesTooLarge);
  clearDialogInterior(ui);
  write(ui, 11, 39, "ESTATES GROW TOO LARGE TO");
  write(ui, 12, 39, "COMPUTE (OVER " + money(std::numeric_limits<std::int32_t>::max()) + ")");
  write(ui, 14, 39, "PLEASE ENTER SMALLER VALUES.");
  write(ui, 16, 39, "(Press any key to continue)");
  ui.waitKey();
  clearDialogInterior(ui);
}

// The inputs, then both plans.
void computePlans(Ui& ui, Session& s) {
  OtherTaxState& state = s.otherTax;
  for (;;) {
    askSpouseValue(ui, s, 1);
    askSpouseValue(ui, s, 2);
    askDeathYears(ui, s);
    askGrowthRate(ui, s);
    const std::optional<EstatePlan> plan = planEstates({.spouse1 = s.entries.item(kSpouse1Estate),
                                                        .spouse2 = s.entries.item(kSpouse2Estate),
                                                        .firstDeathYear = state.firstDeathYear,
                                                        .secondDeathYear = state.secondDeathYear,
                                                        .growthRate = s.entries.item(kGrowthRate)},
                                                       *s.law->estate);
    if (plan) {
      // The stored plan is replaced only when a new one is complete; a refused set of inputs
      // leaves the earlier plan in place.
      state.plan = *plan;
      return;
    }
    // Nothing is reset: the next round shows the refused estates and rate as current values, while
    // both years are typed anew.
    refuseTooLarge(ui);
  }
}

// A box is 30 columns wide, 28 of them inside the edges, so the two drawn at columns 5 and 45
// cover columns 5 to 34 and 45 to 74.
void drawBox(Ui& ui, int col, Colours colours) {
  const std::string blankRow = "\xBA" + std::string(28, ' ') + "\xBA";
  ui.write(4, col, "\xC9" + repeat(28, 205) + "\xBB", colours);
  for (int row = 5; row <= 17; ++row) ui.write(row, col, blankRow, colours);
  ui.write(18, col, "\xC8" + repeat(28, 205) + "\xBC", colours);
  // Drawn last because it replaces the blank row that the loop put on row 6.
  ui.write(6, col, "\xCC" + repeat(28, 205) + "\xB9", colours);
}

// Text starting at column 7 has 27 columns before it would overwrite the right edge at column 34;
// the other box leaves the same room from column 47.
void drawFirstDeathBox(Ui& ui, const OtherTaxState& state, int scenarioNo, Colours colours) {
  ui.write(5, 10, "FIRST SPOUSE'S DEATH:", colours);
  ui.write(7, 7, "No tax is paid on estate", colours);
  ui.write(8, 7, "of first to die in" + plainNumber(state.firstDeathYear), colours);
  ui.write(9, 7, "since unlimited marital", colours);
  ui.write(10, 7, "deduction eliminates tax.", colours);
  ui.write(12, 7, "Survivor (Spouse #2) has", colours);
  ui.write(13, 7, "assets, after first death,", colours);
  ui.write(14, 7, "of:  " + money(state.plan.survivorAssets) + ".", colours);
  // The assets above are the same figure in both scenarios. Only the second names the part placed
  // in trust, and the right-hand box then starts from the reduced amount.
  if (scenarioNo != 2) return;
  ui.write(16, 7, "(Less the amount placed in", colours);
  ui.write(17, 7, "trust, of: " + money(state.plan.trustAmount) + ".)", colours);
}

void drawSecondDeathBox(Ui& ui, const OtherTaxState& state, int scenarioNo, Colours colours) {
  const EstatePlan& plan = state.plan;
  const bool trust = scenarioNo == 2;
  // The scenario selects three figures that belong together: assets, taxable estate and tax.
  // Change one choice and the others must follow, or the page mixes both plans.
  const std::int32_t assets = trust ? plan.survivorAssetsAfterTrust() : plan.survivorAssets;
  ui.write(5, 50, "SECOND SPOUSE'S DEATH:", colours);
  ui.write(7, 47, "Assets of " + money(assets) + " that", colours);
  ui.write(8, 47, "second spouse had in" + plainNumber(state.firstDeathYear), colours);
  // A factor of exactly 1 counts as grown; only one below 1 reads as a decrease.
  const std::string change = plan.growthFactor >= 1 ? "have grown" : "decrease";
  ui.write(9, 47, change + " by death in" + yearAsText(state.secondDeathYear), colours);
  ui.write(10, 47, "to a taxable estate of:", colours);
  ui.write(12, 56, money(trust ? plan.estate2 : plan.estate1), colours);
  ui.write(14, 47, "The estate tax on second", colours);
  ui.write(15, 47, "spouse's death is:", colours);
  ui.write(17, 56, money(trust ? plan.tax2 : plan.tax1), colours);
}

// 3 inner rows for scenario 1, 4 for scenario 2 (its lower edge on row 25).
void drawBottomBox(Ui& ui, int scenarioNo, Colours colours) {
  // Scenario 1 fills rows 21 to 23 and has its lower edge on row 24.
  const int innerRows = scenarioNo + 2;
  ui.write(20, 8, "\xD6" + repeat(62, 196) + "\xB7", colours);
  for (int row = 21; row < 21 + innerRows; ++row) ui.write(row, 8, "\xBA" + std::string(62, ' ') + "\xBA", colours);
  ui.write(21 + innerRows, 8, "\xD3" + repeat(62, 196) + "\xBD", colours);
}

// Text starts at column 10 and has 61 columns before the right edge at column 71, so a longer line
// would break the frame.
void writeBottomLines(Ui& ui, const OtherTaxState& state, int scenarioNo) {
  const Colours colours = pageColours(ui, scenarioNo).bottom;
  const EstatePlan& plan = state.plan;
  if (scenarioNo == 1) {
    ui.write(21, 10, "PRESS ANY KEY TO SEE WHAT WOULD HAPPEN IF A `CREDIT SHELTER'", colours);
    ui.write(22, 10, "TRUST OF UP TO $600,000 HAD BEEN SET UP AT DEATH OF FIRST", colours);
    ui.write(23, 10, "SPOUSE, PAYING INCOME (NO PRINCIPAL) TO SURVIVOR FOR LIFE.", colours);
    return;
  }
  ui.write(21, 10, " BOTTOM LINE:  Estate tax under this scenario is " + money(plan.tax2), colours);
  ui.write(22, 10, " as compared to " + money(plan.tax1) + " where no trust was utilized.", colours);
  // Without a saving the page ends after the comparison, for instance when both taxes are 0, and
  // rows 23 and 24 stay blank.
  if (plan.tax1 <= plan.tax2) return;
  ui.write(23, 10, " Simply setting up a trust under Spouse #1's will results in", colours);
  ui.write(24, 10, " an estate tax savings of " + money(plan.savings()) + ".", colours);
}

void showScenario(Ui& ui, const OtherTaxState& state, int scenarioNo) {
  // The page comes first: it clears the whole screen and draws the bottom box blank, which would
  // wipe out lines written earlier.
  showScenarioScreen(ui, state, scenarioNo);
  writeBottomLines(ui, state, scenarioNo);
  ui.waitKey();
}

// D: both spouses, ending with the full redraw.
void planBothSpouses(Ui& ui, Session& s) {
  computePlans(ui, s);
  showScenario(ui, s.otherTax, 1);
  showScenario(ui, s.otherTax, 2);
  // The scenario pages have cleared everything that was on the screen, so it is all drawn again
  // from the view and the law.
  drawFullScreen(ui, s.view, *s.law);
}

}  // namespace

// Draws a page with its bottom box still empty and does not wait for a key. The boxes go before
// their texts, since their blank rows would erase them.
void showScenarioScreen(Ui& ui, const OtherTaxState& state, int scenarioNo) {
  const PageColours colours = pageColours(ui, scenarioNo);
  ui.screen().clear(colours.page);
  drawBox(ui, 5, colours.box);
  drawBox(ui, 45, colours.box);
  if (scenarioNo == 1) {
    ui.write(2, 18, " FIRST SCENARIO --- NO BYPASS TRUST CREATED ", colours.title);
  } else {
    ui.write(2, 12, " SECOND SCENARIO --- BYPASS TRUST SET UP AT FIRST DEATH ", colours.title);
  }
  drawFirstDeathBox(ui, state, scenarioNo, colours.box);
  drawSecondDeathBox(ui, state, scenarioNo, colours.box);
  drawBottomBox(ui, scenarioNo, colours.bottom);
}

// Returns true only on the path that ends with the full redraw; the single estate clears just the
// right area and returns false.
bool runEstatePlanner(Ui& ui, Session& s) {
  OtherTaxState& state = s.otherTax;
  if (state.estatePlannerMode != kBothSpouses) {
    clearDialogAndNoteRow(ui);
    const bool bothSpouses =
        askYesNo(ui, {"Do you want to do estate tax", "calculations for BOTH taxpayer", "AND taxpayer's spouse?"});
    if (bothSpouses && s.profile.code != "XX") showCommunityPropertyNote(ui, s);
    // Set before the answer is acted on, so a run for one estate leaves a mode that asks the
    // question again next time.
    state.estatePlannerMode = kSingleEstate;
    if (!bothSpouses) {
      planSingleEstate(ui, s);
      return false;
    }
    // Later runs skip this whole block, so a growth rate of 0 typed in the dialog is not replaced
    // by the default.
    state.estatePlannerMode = kBothSpouses;
    // A growth rate kept from an earlier run stays.
    if (s.entries.item(kGrowthRate) == 0) s.entries.item(kGrowthRate) = kEstatePlanner.defaultGrowthRate;
    showExplanationPages(ui, s);
  }
  planBothSpouses(ui, s);
  return true;
}

}  // namespace taxes
