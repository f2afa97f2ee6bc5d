// What --help and --version say beyond the options: the key script's syntax,
// every mode's exit statuses, the laws, and where the manual is.
#pragma once

#include <string>
#include <string_view>

namespace taxes {

// `taxes --version`: the version, then each law --law knows with what it is.
std::string versionText(std::string_view version);

// The ends of the help texts: the program's own (the modes, the key script,
// the exit statuses, the manual), compute's and report's, columns', and the
// three calculators'.
std::string programHelpFooter();
std::string batchHelpFooter();
std::string columnsHelpFooter();
std::string calculatorHelpFooter();

}  // namespace taxes
