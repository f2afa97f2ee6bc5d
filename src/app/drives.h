// Drive letters mapped to host directories, and the file queries the program
// makes through them, as on the original system: names match without regard
// to case, and a file's attribute byte is derived from the host file.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "ui/run_time_error.h"

namespace taxes {

class DriveMap {
 public:
  // Drive C is the working directory unless mapped otherwise.
  DriveMap();

  // "X=DIR"; throws std::invalid_argument with a message on a bad value.
  void map(std::string_view assignment);

  // The host path of a DOS path such as "C:\KVD\TAXDATA.KVD", "A:TAXDATA.KVD"
  // or "ORBIDEX.EXE" (current drive C). Throws FileError.
  std::filesystem::path resolve(std::string_view dosPath) const;

  // The attribute byte of a file: 32 regular, +1 read-only, +2 hidden; 16 a
  // directory. Throws FileError when it does not exist.
  int attributeOf(std::string_view dosPath) const;

 private:
  std::map<char, std::filesystem::path> drives_;
};

}  // namespace taxes
