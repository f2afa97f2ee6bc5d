// An interviewer for engine tests: it answers the questions it was told to
// expect, in order, and fails the test on any other question or on an
// expected question that never came.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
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

class ScriptedInterviewer final : public Interviewer {
 public:
  using Answer = std::function<void(TaxEntries&)>;

  explicit ScriptedInterviewer(TaxEntries& entries) : entries_(entries) {}
  ~ScriptedInterviewer() override {
    for (const auto& step : script_) ADD_FAILURE() << "expected question never asked: " << questionName(step.first);
  }

  ScriptedInterviewer& expect(Question q, Answer answer = [](TaxEntries&) {}) {
    script_.emplace_back(q, std::move(answer));
    return *this;
  }

  void askExemptions() override { ask(Question::exemptions); }
  void askAgeBlind() override { ask(Question::ageBlind); }
  void askMedicalInsurance() override { ask(Question::medicalInsurance); }
  void askPension() override { ask(Question::pension); }
  void askInvestmentIncome() override { ask(Question::investmentIncome); }

 private:
  void ask(Question q) {
    if (script_.empty() || script_.front().first != q) {
      ADD_FAILURE() << "unexpected question: " << questionName(q);
      throw std::logic_error("unexpected question");
    }
    Answer answer = std::move(script_.front().second);
    script_.pop_front();
    answer(entries_);
  }

  TaxEntries& entries_;
  std::deque<std::pair<Question, Answer>> script_;
};

// A return ready to compute without questions: status, exemptions given and
// the age/blind questions already answered.
inline TaxEntries returnOf(int filingStatus, int exemptions) {
  TaxEntries entries;
  entries.filingStatus = filingStatus;
  entries.exemptionCount = exemptions;
  entries.item(4) = 2350 * exemptions;
  entries.ageBlindAsked = true;
  return entries;
}

// Runs the whole computation as ITAX does, expecting no question at all.
inline EngineValues computeQuietly(TaxEntries& entries) {
  EngineValues engine;
  ScriptedInterviewer none(entries);
  computeIncomeTax(entries, engine, none, EngineOptions{});
  return engine;
}

}  // namespace taxes::testing
