// The income tax computation run from the screens: its mid-run questions are
// answered with the entry dialogs.
#pragma once

#include "engine/income_tax.h"
#include "ui/session.h"

namespace taxes {

class DialogInterviewer : public Interviewer {
 public:
  DialogInterviewer(Ui& ui, Session& s) : ui_(ui), s_(s) {}

  void askExemptions() override;
  void askAgeBlind() override;
  void askMedicalInsurance() override;
  void askPension() override;
  void askInvestmentIncome() override;

 private:
  Ui& ui_;
  Session& s_;
};

// Runs the computation on the session's entries; fromItemList for F3 in the
// item list. A result too large for an amount is reported in the dialog
// window; false then, with every entry kept.
bool runIncomeTax(Ui& ui, Session& s, bool fromItemList);

}  // namespace taxes
