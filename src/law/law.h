// The two 1993 laws the program computes by, selected once by name: each is
// one table per subsystem.
#pragma once

#include <string_view>

#include "law/income_law.h"
#include "law/other_tax_law.h"

namespace taxes {

struct Law {
  std::string_view name;  // as given to --law
  // How the screens name the law beside the tax year; empty for the default.
  std::string_view titleNote;
  const IncomeTaxLaw* income;
  const CorporateTaxLaw* corporate;
  const EstateTaxLaw* estate;
};

inline constexpr Law kLawEarly1993{"early-1993", "", &kIncomeTaxEarly1993, &kCorporateTaxEarly1993,
                                   &kEstateTaxEarly1993};
inline constexpr Law kLawEnacted1993{"enacted", " 1993 LAW AS ENACTED IN AUGUST 1993 ", &kIncomeTaxEnacted1993,
                                     &kCorporateTaxEnacted1993, &kEstateTaxEnacted1993};

// The law of a --law value, or nullptr for a name that is neither.
constexpr const Law* lawNamed(std::string_view name) {
  for (const Law* law : {&kLawEarly1993, &kLawEnacted1993})
    if (law->name == name) return law;
  return nullptr;
}

}  // namespace taxes
