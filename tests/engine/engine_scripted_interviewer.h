// An interviewer for engine tests: it answers the questions it was told to
// expect, in order, and fails the test on any other question or on an
// expected question that never came.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/income_tax.h"

namespace taxes::testing {

enum class Question { exemptions, ageBlind, medicalInsurance, pension, investmentIncome };

inline const char* questionName(Question q) {
  switch (q) {
    case Question::exemptions: return "exemptions";
    case Question::ageBlind: return "age/blind";
    case Question::medicalInsurance: return "medical insurance (item 24)";
    case Question::pension: return "pension";
    case Question::investmentIncome: return "investment income (item 45)";
  }
  return "?";
}

// Each expected question returns its answer. The item 24 question is the one
// a run may put without it being asked of the user: ITAX declines it, and so
// does this interviewer when it does not expect it.
class ScriptedInterviewer final : public Interviewer {
 public:
  ScriptedInterviewer() = default;
  ~ScriptedInterviewer() override {
    for (const auto& step : script_) ADD_FAILURE() << "expected question never asked: " << questionName(step.first);
  }

  ScriptedInterviewer& expect(Question q, std::int32_t answer = 0) {
    script_.emplace_back(q, answer);
    return *this;
  }

  std::int32_t askExemptions() override { return ask(Question::exemptions); }
  std::int32_t askAgeBlind() override { return ask(Question::ageBlind); }
  std::optional<std::int32_t> askMedicalInsurance() override {
    if (script_.empty() || script_.front().first != Question::medicalInsurance) return std::nullopt;
    return ask(Question::medicalInsurance);
  }
  std::int32_t askPension() override { return ask(Question::pension); }
  std::int32_t askInvestmentIncome() override { return ask(Question::investmentIncome); }

 private:
  std::int32_t ask(Question q) {
    if (script_.empty() || script_.front().first != q) {
      ADD_FAILURE() << "unexpected question: " << questionName(q);
      throw std::logic_error("unexpected question");
    }
    const std::int32_t answer = script_.front().second;
    script_.pop_front();
    return answer;
  }

  std::deque<std::pair<Question, std::int32_t>> script_;
};

// A return ready to compute without questions: status, exemptions given and
// the age/blind questions already answered.
inline TaxEntries returnOf(int filingStatus, int exemptions) {
  TaxEntries entries;
  entries.filingStatus = filingStatus;
  entries.exemptionCount = exemptions;
  entries.item(Item::Exemptions) = 2350 * exemptions;
  entries.ageBlindAsked = true;
  return entries;
}

// Runs the whole computation as ITAX does, expecting no question at all, and
// keeps the values table it returns in entries, as the screens do.
inline EngineValues computeQuietly(TaxEntries& entries, const IncomeTaxLaw& law = kIncomeTaxEarly1993) {
  ScriptedInterviewer none;
  const IncomeTaxResult result = computeIncomeTax(entries, none, law);
  entries.itemValues = result.entries.itemValues;
  return result.values;
}

}  // namespace taxes::testing
