// The two 1993 laws the program computes by, selected once by name: each is
// one table per subsystem.
#pragma once

#include <array>
#include <string_view>

#include "law/income_law.h"
#include "law/other_tax_law.h"

namespace taxes {

struct Law {
  std::string_view name;  // as given to --law
  std::string_view description;  // what --help and --version say of it
  // How the screens name the law beside the tax year; empty for the default.
  std::string_view titleNote;
  const IncomeTaxLaw* income;
  const CorporateTaxLaw* corporate;
  const EstateTaxLaw* estate;
};

inline constexpr Law kLawEarly1993{"early-1993", "the 1993 law as known in March 1993 (the default)", "",
                                   &kIncomeTaxEarly1993, &kCorporateTaxEarly1993, &kEstateTaxEarly1993};
inline constexpr Law kLawEnacted1993{"enacted", "the 1993 law as enacted in August 1993",
                                     " 1993 LAW AS ENACTED IN AUGUST 1993 ", &kIncomeTaxEnacted1993,
                                     &kCorporateTaxEnacted1993, &kEstateTaxEnacted1993};

// Every law the program knows, the default first.
inline constexpr std::array<const Law*, 2> kLaws{&kLawEarly1993, &kLawEnacted1993};

// The law of a --law value, or nullptr for a name that is neither.
constexpr const Law* lawNamed(std::string_view name) {
  for (const Law* law : kLaws)
    if (law->name == name) return law;
  return nullptr;
}

}  // namespace taxes
