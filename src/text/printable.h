// Text from files, the command line or the environment made safe to show in
// a message: it must not act on the user's terminal.
#pragma once

#include <string>
#include <string_view>

namespace taxes {

// The text with every byte that is not printable ASCII (control codes, DEL,
// bytes 128-255) written as \xNN in upper-case hexadecimal.
std::string printable(std::string_view text);

}  // namespace taxes
