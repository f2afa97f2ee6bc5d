/*
 * Captures the output of shell commands and reads whole files for tests; a pipe or file that
 * cannot be opened gives an empty string.
 */
#include "shell_run.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace taxes {

std::string shellOutput(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    pclose(pipe);
  }
  return output;
}

std::string fileText(const std::filesystem::path& path) {
  std::error_code ec;
  // Linux can open a directory for reading, so directories are turned away first.
  if (std::filesystem::is_directory(path, ec)) return {};
  std::ifstream in(path, std::ios::binary);
  std::string text;
  char buffer[4096];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) text.append(buffer, static_cast<std::size_t>(in.gcount()));
  return text;
}

}  // namespace taxes
