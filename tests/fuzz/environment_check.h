// The environment file on arbitrary bytes: the field reader against a
// reference reader, and the whole start-up decision on drives holding the
// file in one of several places.
#pragma once

#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#include "program_check.h"
#include "app/startup.h"

namespace taxes::fuzz {

// The longest field kept: a field is cut to what a screen row can show.
constexpr std::size_t kKeptField = 80;

// The three fields as the file defines them: separated by commas or line
// ends (CR, LF or CR LF), blanks in front skipped, a field in double quotes
// may hold commas and ends at the closing quote (the rest up to the
// separator is dropped). A file that ends before the third field, or inside
// a quote, is incomplete; the fields read until then are kept.
struct ReferenceFields {
  std::array<std::string, 3> field;
  std::size_t count = 0;  // fields read before the end of the file
  bool complete() const { return count == 3; }
};

inline ReferenceFields readReferenceFields(std::string_view text) {
  ReferenceFields r;
  std::size_t i = 0;
  const auto separator = [&](std::size_t k) { return text[k] == ',' || text[k] == '\r' || text[k] == '\n'; };
  for (std::string& field : r.field) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i == text.size()) return r;
    std::string value;
    if (text[i] == '"') {
      const std::size_t close = text.find('"', i + 1);
      if (close == std::string_view::npos) return r;  // a quote never closed is no field
      value = text.substr(i + 1, close - i - 1);
      i = close + 1;
      while (i < text.size() && !separator(i)) ++i;
    } else {
      const std::size_t start = i;
      while (i < text.size() && !separator(i)) ++i;
      value = text.substr(start, i - start);
    }
    if (i < text.size()) {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      ++i;
    }
    field = value.substr(0, kKeptField);
    ++r.count;
  }
  return r;
}

inline std::string shown(std::string_view text) {
  std::string out;
  for (char c : text.substr(0, 40)) out += (c >= 32 && c < 127) ? c : '?';
  return "\"" + out + "\"";
}

inline Findings checkEnvironmentBytes(std::string_view bytes) {
  Findings findings;
  std::istringstream in{std::string(bytes)};
  EnvironmentFields fields;
  bool complete = true;
  try {
    readEnvironmentFields(in, fields);
  } catch (const FileError& e) {
    complete = false;
    if (e.number != kInputPastEnd) findings.add("failure number " + std::to_string(e.number));
  }
  const ReferenceFields expected = readReferenceFields(bytes);
  if (complete != expected.complete()) findings.add(complete ? "read as complete" : "read as incomplete");
  const std::array<const std::string*, 3> got = {&fields.stateName, &fields.stateCode, &fields.shading};
  for (std::size_t k = 0; k < 3; ++k) {
    if (got[k]->size() > kKeptField) findings.add("field " + std::to_string(k + 1) + " not cut");
    if (*got[k] != expected.field[k])
      findings.add("field " + std::to_string(k + 1) + " is " + shown(*got[k]) + ", expected " + shown(expected.field[k]));
  }
  return findings;
}

// Where the start-up fuzz input puts things, from its first byte.
struct StartUpLayout {
  int mainProgram = 0;   // ORBIDEX.EXE: 0 none, 1 writable file, 2 read-only file, 3 a folder
  int place = 0;         // the file: 0 C:\KVD\, 1 E:\KVD\, 2 A:, 3 nowhere
  bool fileOnB = false;  // a second, complete file on B:
  bool lowerCase = false;  // the names written in lower case
};

inline StartUpLayout layoutOfByte(std::uint8_t b) {
  return {b & 3, (b >> 2) & 3, (b & 16) != 0, (b & 32) != 0};
}

// Drives C (with its KVD folder), D (without one), E, A and B, in a folder
// made once per process; each run rewrites the files in it.
class StartUpDrives {
 public:
  StartUpDrives() {
    std::error_code ec;
    root_ = std::filesystem::temp_directory_path(ec) / ("taxes-fuzz-startup-" + std::to_string(::getpid()));
    for (const char* dir : {"c/KVD", "d", "e/KVD", "a", "b"}) std::filesystem::create_directories(root_ / dir, ec);
    for (const char* drive : {"C=c", "D=d", "E=e", "A=a", "B=b"}) {
      drives_.map(std::string(drive, 2) + (root_ / (drive + 2)).string());
    }
  }
  ~StartUpDrives() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  StartUpDrives(const StartUpDrives&) = delete;
  StartUpDrives& operator=(const StartUpDrives&) = delete;

  const DriveMap& prepare(const StartUpLayout& layout, std::string_view content) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const char* dir : {"c", "c/KVD", "e/KVD", "a", "b"}) {
      for (const char* name : {"TAXDATA.KVD", "taxdata.kvd", "ORBIDEX.EXE", "orbidex.exe"}) {
        fs::permissions(root_ / dir / name, fs::perms::owner_all, ec);
        fs::remove_all(root_ / dir / name, ec);
      }
    }
    const std::string envName = layout.lowerCase ? "taxdata.kvd" : "TAXDATA.KVD";
    const std::string mainName = layout.lowerCase ? "orbidex.exe" : "ORBIDEX.EXE";
    const fs::path mainProgram = root_ / "c" / mainName;
    if (layout.mainProgram == 1 || layout.mainProgram == 2) std::ofstream(mainProgram) << "MZ";
    if (layout.mainProgram == 2) fs::permissions(mainProgram, fs::perms::owner_read | fs::perms::group_read, ec);
    if (layout.mainProgram == 3) fs::create_directory(mainProgram, ec);
    const char* places[] = {"c/KVD", "e/KVD", "a"};
    if (layout.place < 3) std::ofstream(root_ / places[layout.place] / envName, std::ios::binary) << content;
    if (layout.fileOnB) std::ofstream(root_ / "b" / envName) << "\"Bstate\",\"BB\",\"Y\"";
    return drives_;
  }

 private:
  std::filesystem::path root_;
  DriveMap drives_;
};

inline Findings checkStartUpBytes(std::string_view bytes) {
  static StartUpDrives drives;
  Findings findings;
  const StartUpLayout layout = layoutOfByte(bytes.empty() ? 0 : static_cast<std::uint8_t>(bytes[0]));
  const std::string_view content = bytes.empty() ? bytes : bytes.substr(1);
  const StartUpResult result = settleStartUp(drives.prepare(layout, content));

  // The search in drive order C, D, ..., Z, A, B: only C, E and A can hold
  // the fuzzed file, B the extra complete one.
  ReferenceFields fields;
  int attempts = 0;
  std::string directory;
  bool found = false;
  for (char drive : kDriveOrder) {
    ++attempts;
    const bool fuzzedHere = (drive == 'C' && layout.place == 0) || (drive == 'E' && layout.place == 1) ||
                            (drive == 'A' && layout.place == 2);
    ReferenceFields read;
    if (fuzzedHere) {
      read = readReferenceFields(content);
    } else if (drive == 'B' && layout.fileOnB) {
      read = readReferenceFields("\"Bstate\",\"BB\",\"Y\"");
    } else {
      continue;
    }
    // A failed read keeps the fields it got; a later one overwrites them.
    for (std::size_t k = 0; k < read.count; ++k) fields.field[k] = read.field[k];
    if (read.complete()) {
      found = true;
      directory = drive == 'A' ? "A:" : drive == 'B' ? "B:" : std::string(1, drive) + ":\\KVD\\";
      break;
    }
  }
  if (!found) attempts = 26;
  if (result.attempts != attempts)
    findings.add("attempts " + std::to_string(result.attempts) + ", expected " + std::to_string(attempts));
  if (result.dataDirectory != directory)
    findings.add("data directory " + shown(result.dataDirectory) + ", expected " + shown(directory));

  const bool colourProbe = layout.mainProgram == 1;
  const bool known = !fields.field[0].empty();
  const std::string name = known ? fields.field[0].substr(0, 27) : "NOT FOUND";
  const std::string code = known ? fields.field[1] : "XX";
  if (result.profile.name != name) findings.add("state name " + shown(result.profile.name) + ", expected " + shown(name));
  if (result.profile.code != code) findings.add("state code " + shown(result.profile.code) + ", expected " + shown(code));
  const ScreenStyle& s = result.style;
  const char colourMode = colourProbe && known ? 'Y' : 'N';
  const char shadePattern = fields.field[2] == "Y" ? 'Y' : 'N';
  if (s.colourMode != colourMode) findings.add(std::string("colour mode ") + s.colourMode);
  if (s.shadePattern != shadePattern) findings.add(std::string("shade pattern ") + s.shadePattern);
  const int fill = shadePattern == 'Y' ? 176 : 32;
  const int shadow = shadePattern == 'Y' ? 178 : colourMode == 'Y' ? 219 : 32;
  if (s.fillChar != fill || s.shadowChar != shadow)
    findings.add("fill " + std::to_string(s.fillChar) + " shadow " + std::to_string(s.shadowChar));
  if (result.errorContext != ErrorContext::None) findings.add("error context left set");
  return findings;
}

}  // namespace taxes::fuzz
