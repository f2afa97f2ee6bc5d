// The income tax computation run from the screens: its mid-run questions are
// answered with the entry dialogs.
#pragma once

#include "engine/income_tax.h"
#include "ui/session.h"

namespace taxes {

class DialogInterviewer : public Interviewer {
 public:
  explicit DialogInterviewer(Program& p) : p_(p) {}

  void askExemptions() override;
  void askAgeBlind() override;
  void askMedicalInsurance() override;
  void askPension() override;
  void askInvestmentIncome() override;

 private:
  Program& p_;
};

// Runs the computation for the current command and, when the item list asked
// for it, shows the summary. A result too large for an amount is reported in
// the dialog window; false then, with every entry kept.
bool runIncomeTax(Program& p);

}  // namespace taxes
