// Every tone the screens sound, by what it means: the pitch in hertz and the
// length in ticks of the 18.2 Hz clock.
#pragma once

#include "ui/ui.h"

namespace taxes {

struct Tone {
  int hz, ticks;
};

inline void sound(Ui& ui, Tone tone) { ui.tone(tone.hz, tone.ticks); }

namespace tones {
// The menu: a command chosen, two tones in turn.
constexpr Tone kCommandChosenLow{200, 1}, kCommandChosenHigh{425, 1};
// Browsing: the top and the bottom of the text reached.
constexpr Tone kTopReached{450, 2}, kBottomReached{550, 3};
// The item dialogs.
constexpr Tone kStatusRefused{425, 3};
constexpr Tone kPositiveRefused{400, 3};
constexpr Tone kNegativeRefused{400, 5};  // also a number too large to store, and text that is no number
constexpr Tone kBackToPrivateActivity{400, 3};
constexpr Tone kBackToTaxExempt{530, 3};
constexpr Tone kIraAboveLimit{450, 2};
constexpr Tone kExemptionsRefused{450, 4};
constexpr Tone kNotYesOrNo{450, 2};
// The corporate tax: an income that is no number or too large to store.
constexpr Tone kIncomeRefused{400, 5};
// The estate planner.
constexpr Tone kYearTooEarly{450, 4};
constexpr Tone kYearTooLate{500, 3};
constexpr Tone kGrowthTooHigh{500, 2};
constexpr Tone kEstatesTooLarge{400, 5};  // as the amount dialog refuses a number too large
constexpr Tone kNotANumber{400, 5};       // and text that is no number
}  // namespace tones

}  // namespace taxes
