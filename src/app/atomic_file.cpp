#include "app/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The content in a flushed temporary file in folder, hidden, so that one
// left by a kill does not look like a return. 0 or the errno of the failure.
int writeTemporary(TemporaryFile& temporary, std::string_view content, mode_t mode) {
  if (temporary.fd() < 0) return errno;
  if (::fchmod(temporary.fd(), mode) != 0 || !writeAll(temporary.fd(), content) || ::fsync(temporary.fd()) != 0)
    return errno;
  if (!temporary.close()) return errno;
  return 0;
}

std::string temporaryPattern(const std::string& target) {
  return folderOf(target) + "/." + nameOf(target) + ".XXXXXX";
}

}  // namespace

std::string finalTarget(const std::string& path) {
  // As many links as the kernel follows before it says ELOOP.
  constexpr int kMaxLinks = 40;
  std::string current = path;
  for (int hops = 0; hops < kMaxLinks; ++hops) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    std::vector<char> text(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 4096) + 1);
    const ssize_t length = ::readlink(current.c_str(), text.data(), text.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= text.size()) return current;
    std::string link(text.data(), static_cast<std::size_t>(length));
    current = link.front() == '/' ? link : folderOf(current) + "/" + link;
  }
  return current;
}

int replaceFile(const std::string& path, std::string_view content) {
  const std::string target = finalTarget(path);
  TemporaryFile temporary(temporaryPattern(target));
  if (const int error = writeTemporary(temporary, content, modeFor(target)); error != 0) return error;
  if (::rename(temporary.path(), target.c_str()) != 0) return errno;
  temporary.renamed();
  syncFolder(folderOf(target));
  return 0;
}

int createFile(const std::string& path, std::string_view content, const std::string& modeOf) {
  TemporaryFile temporary(temporaryPattern(path));
  if (const int error = writeTemporary(temporary, content, modeFor(modeOf)); error != 0) return error;
  // A link, unlike a rename, never replaces a file that is there.
  if (::link(temporary.path(), path.c_str()) != 0) return errno;
  syncFolder(folderOf(path));
  return 0;
}

std::string replaceFileAtomically(const std::string& path, std::string_view content) {
  const int error = replaceFile(path, content);
  if (error == 0) return {};
  return "cannot write " + path + ": " + std::strerror(error);
}

}  // namespace taxes
