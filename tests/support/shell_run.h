// Test support for tests that drive the real program through a shell.
#pragma once

#include <filesystem>
#include <string>

namespace taxes {

// What the command prints on standard output (run by /bin/sh).
std::string shellOutput(const std::string& command);

// The whole content of a file; empty when it cannot be read.
std::string fileText(const std::filesystem::path& path);

}  // namespace taxes
