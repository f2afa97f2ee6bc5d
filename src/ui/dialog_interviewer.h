// The income tax computation run from the screens: its mid-run questions are
// answered with the entry dialogs.
#pragma once

#include <optional>

#include "engine/income_tax.h"
#include "ui/session.h"

namespace taxes {

// Each answer is entered into the session's entries as the dialog leaves it,
// and returned to the run.
class DialogInterviewer : public Interviewer {
 public:
  DialogInterviewer(Ui& ui, Session& s, bool fromItemList) : ui_(ui), s_(s), fromItemList_(fromItemList) {}

  std::int32_t askExemptions() override;
  std::int32_t askAgeBlind() override;
  // Asked only when the run comes from the item list.
  std::optional<std::int32_t> askMedicalInsurance() override;
  std::int32_t askPension() override;
  // Asked once per program run, and only while the previous run found
  // nothing to limit the investment interest by.
  std::int32_t askInvestmentIncome() override;

 private:
  Ui& ui_;
  Session& s_;
  bool fromItemList_;
};

// Runs the computation on the session's entries and keeps its results there;
// fromItemList for F3 in the item list. A result too large for an amount is
// reported in the dialog window; false then, with every entry kept and the
// results of the previous run.
bool runIncomeTax(Ui& ui, Session& s, bool fromItemList);

}  // namespace taxes
