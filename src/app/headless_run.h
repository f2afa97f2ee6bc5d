// Headless mode: the program on an in-memory screen, typed from a key script.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "app/drives.h"
#include "app/startup.h"
#include "law/law.h"

namespace taxes {

// The key script from path ("-" for standard input), the tones, delays and
// screens on out, every computation by law. The script is checked as it is
// read, and nothing runs unless all of it is sound. Returns the exit status.
int runHeadless(const std::string& path, bool attrs, const DriveMap& drives, std::ostream& out, std::ostream& err,
                const StyleOverrides& overrides = {}, const Law& law = kLawEarly1993);

// Headless mode on a script given as text.
int runHeadlessScript(std::string_view script, bool attrs, const DriveMap& drives, std::ostream& out, std::ostream& err,
                      const StyleOverrides& overrides = {}, const Law& law = kLawEarly1993);

}  // namespace taxes
