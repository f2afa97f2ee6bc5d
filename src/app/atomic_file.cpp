#include "app/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace taxes {
namespace {

// Closes the descriptor and removes the temporary file unless it was renamed.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& pattern) : path_(pattern.begin(), pattern.end()) {
    path_.push_back('\0');
    fd_ = mkstemp(path_.data());
    created_ = fd_ >= 0;
  }
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (created_) ::unlink(path_.data());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int fd() const { return fd_; }
  const char* path() const { return path_.data(); }
  // Some file systems report the last write errors only here.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }
  void renamed() { created_ = false; }

 private:
  std::vector<char> path_;
  int fd_ = -1;
  bool created_ = false;
};

bool writeAll(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t written = ::write(fd, content.data(), content.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = ENOSPC;
      return false;
    }
    content.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The new file gets the old one's permissions, or those a new file would get.
mode_t modeFor(const std::string& path) {
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0) return old.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The rename is on the disk only once the folder is.
void syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A link stays a link: the file it points to is the one replaced.
std::filesystem::path replacedFile(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_symlink(path, error)) return path;
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
  return error ? std::filesystem::path(path) : resolved;
}

}  // namespace

std::string replaceFileAtomically(const std::string& path, std::string_view content) {
  const std::filesystem::path target = replacedFile(path);
  const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
  const auto failure = [&](int error) { return "cannot write " + path + ": " + std::strerror(error); };
  // Hidden, so a temporary file left by a kill does not look like a return.
  TemporaryFile temporary(folder + "/." + target.filename().string() + ".XXXXXX");
  if (temporary.fd() < 0) return failure(errno);
  if (::fchmod(temporary.fd(), modeFor(target.string())) != 0 || !writeAll(temporary.fd(), content) ||
      ::fsync(temporary.fd()) != 0)
    return failure(errno);
  if (!temporary.close()) return failure(errno);
  if (::rename(temporary.path(), target.c_str()) != 0) return failure(errno);
  temporary.renamed();
  syncFolder(folder);
  return {};
}

}  // namespace taxes
