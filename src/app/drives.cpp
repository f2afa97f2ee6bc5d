/*
 * Finds host files for DOS paths by walking them one component at a time from a mapped directory,
 * matching names without regard to case. Assignments fill a table keyed by upper-case drive
 * letter, and both queries go through that table. A failed query throws a FileError with an error
 * number, while a bad assignment throws std::invalid_argument.
 */
#include "app/drives.h"

#include <algorithm>
#include <cctype>
#include <system_error>
#include <vector>

namespace taxes {
namespace fs = std::filesystem;
namespace {

bool sameName(std::string_view a, std::string_view b) {
  // The lambda takes unsigned char because toupper is undefined for the negative values a plain
  // char may hold.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::toupper(x) == std::toupper(y);
         });
}

// The entry of dir whose name matches name without regard to case.
std::optional<fs::path> findEntry(const fs::path& dir, std::string_view name) {
  std::error_code ec;
  const fs::path exact = dir / std::string(name);
  // An exact match wins over entries that differ in case; without one, the directory's own order
  // decides. symlink_status does not follow a link, so a dangling link counts as present.
  if (fs::exists(fs::symlink_status(exact, ec))) return exact;
  // With the error-code calls an unreadable directory ends the loop and counts as no match instead
  // of throwing.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (sameName(it->path().filename().string(), name)) return it->path();
  }
  return std::nullopt;
}

// Empty parts are dropped, so leading and doubled separators vanish, and a path with a leading
// backslash starts at the same directory as one without.
std::vector<std::string> splitComponents(std::string_view path) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    if (c == '\\' || c == '/') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

}  // namespace

DriveMap::DriveMap() {
  std::error_code ec;
  drives_['C'] = fs::current_path(ec);
}

void DriveMap::map(std::string_view assignment) {
  if (assignment.size() < 3 || assignment[1] != '=' || !std::isalpha(static_cast<unsigned char>(assignment[0]))) {
    throw std::invalid_argument("--drive expects X=DIR with a drive letter A-Z");
  }
  const fs::path dir(std::string(assignment.substr(2)));
  std::error_code ec;
  if (!fs::is_directory(dir, ec))
    throw std::invalid_argument("--drive " + std::string(1, assignment[0]) + ": " + dir.string() + ": not a directory");
  // The path is made absolute, so a later change of working directory does not move the drive.
  // Mapping a letter again replaces its directory, C included.
  drives_[static_cast<char>(std::toupper(static_cast<unsigned char>(assignment[0])))] = fs::absolute(dir, ec);
}

fs::path DriveMap::resolve(std::string_view dosPath) const {
  char drive = 'C';
  if (dosPath.size() >= 2 && dosPath[1] == ':') {
    drive = static_cast<char>(std::toupper(static_cast<unsigned char>(dosPath[0])));
    dosPath.remove_prefix(2);
  }
  const auto it = drives_.find(drive);
  if (it == drives_.end()) throw FileError{kDeviceUnavailable};
  fs::path path = it->second;
  const std::vector<std::string> parts = splitComponents(dosPath);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const auto entry = findEntry(path, parts[i]);
    // Only a missing last component is a missing file. If KVD is absent in KVD\TAXDATA.KVD, i is 0
    // of 2 parts and the path is what was not found.
    if (!entry) throw FileError{i + 1 == parts.size() ? kFileNotFound : kPathNotFound};
    path = *entry;
  }
  return path;
}

int DriveMap::attributeOf(std::string_view dosPath) const {
  const fs::path path = resolve(dosPath);
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  // A link whose target is gone resolves by name but fails here, because status follows it.
  if (ec) throw FileError{kFileNotFound};
  if (fs::is_directory(status)) return 16;
  const auto perms = status.permissions();
  const bool writable = (perms & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) != fs::perms::none;
  const bool hidden = path.filename().string().starts_with('.');
  // A hidden file with no write bit for owner, group or others gives 32 + 1 + 2 = 35.
  return 32 + (writable ? 0 : 1) + (hidden ? 2 : 0);
}

}  // namespace taxes
