#include "app/return_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <vector>

#include "app/atomic_file.h"
#include "app/held_signals.h"
#include "app/messages.h"
#include "batch/columns.h"
#include "batch/csv_split.h"
#include "law/entry_limits.h"
#include "law/items.h"
#include "text/printable.h"

namespace taxes {
namespace {

std::vector<int> itemColumnCodes() {
  std::vector<int> codes;
  for (const std::string& name : inputColumnNames()) {
    const std::optional<InputColumn> column = findInputColumn(name).column;
    if (column && column->kind == InputColumn::Kind::Item) codes.push_back(column->itemCode);
  }
  return codes;
}

std::string statusText(int status) {
  switch (status) {
    case kSingle: return "single";
    case kHeadOfHousehold: return "hoh";
    case kJoint: return "joint";
    default: return "";
  }
}

std::string pensionText(std::int32_t answer) {
  if (answer == 1) return "Y";
  if (answer == -1) return "N";
  return "";  // not asked, or only the mark a Keogh amount sets
}

// Tax paid in is typed positive; the computation holds it negated.
std::int32_t typedValue(const TaxEntries& entries, int code) {
  const std::int32_t value = entries.item(code);
  // A withheld amount held as -1200 is written as 1200, and one not yet negated is written as it
  // is. The text is therefore the same before and after a computation, which alone does not count
  // as a change.
  if ((code == codeOf(Item::TaxWithheld) || code == codeOf(Item::EstimatedPayments)) && value < 0) return -value;
  return value;
}

// The self-employment question comes with the first IRA, business income,
// health insurance or Keogh entry; a return holding one of them has had it.
bool selfEmploymentAsked(const TaxEntries& e) {
  return e.seIncomeHusband != 0 || e.seIncomeWife != 0 || e.iraHusband != 0 || e.iraWife != 0 ||
         e.item(Item::OtherBusinessIncome) != 0 || e.item(Item::SelfEmployedHealthInsurance) != 0 ||
         e.item(Item::Keogh) != 0;
}

// Collects the row a run opens.
class ReturnPicker final : public ReturnSink {
 public:
  explicit ReturnPicker(const std::string& id) : id_(id) {}

  bool take(const BatchReturn& row) override {
    ++rows_;
    const std::string id = row.hasId ? std::string(row.id) : std::to_string(row.line);
    if (id_.empty() || id == id_) {
      ++matches_;
      picked_ = row;
      picked_.id = {};
      if (row.hasId) pickedId_ = id;
    }
    return true;
  }

  long long rows() const { return rows_; }
  long long matches() const { return matches_; }
  const BatchReturn& picked() const { return picked_; }
  const std::optional<std::string>& pickedId() const { return pickedId_; }

 private:
  std::string id_;
  long long rows_ = 0;
  long long matches_ = 0;
  BatchReturn picked_;
  std::optional<std::string> pickedId_;
};

// The reader's messages, one a refused row and a last one when the run
// stopped: counted, and the first and the last kept, each cut short, so that
// a file of millions of bad rows costs neither memory nor a screen of text.
class MessageLines final : public std::streambuf {
 public:
  long long count() const { return count_; }
  const std::string& first() const { return first_; }
  const std::string& last() const { return last_; }

 protected:
  int overflow(int c) override {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    if (c == '\n') {
      if (count_++ == 0) first_ = current_;
      last_ = current_;
      current_.clear();
    } else if (current_.size() < kLongest) {
      current_ += static_cast<char>(c);
    } else if (current_.size() == kLongest) {
      current_ += "...";
    }
    return c;
  }

 private:
  static constexpr std::size_t kLongest = 160;
  long long count_ = 0;
  std::string current_, first_, last_;
};

// Reads a file descriptor it does not own, for the batch reader.
class DescriptorInput final : public std::streambuf {
 public:
  explicit DescriptorInput(int fd) : fd_(fd) {}

 protected:
  int underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    ssize_t n;
    do n = ::read(fd_, buffer_, sizeof buffer_);
    while (n < 0 && errno == EINTR);
    if (n <= 0) return traits_type::eof();
    setg(buffer_, buffer_, buffer_ + n);
    return traits_type::to_int_type(*gptr());
  }

 private:
  int fd_;
  char buffer_[1 << 16];
};

// Closes the descriptor when it goes.
class OpenFile {
 public:
  explicit OpenFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

FileIdentity identityOf(const struct stat& info) {
  return {true,
          static_cast<std::uint64_t>(info.st_dev),
          static_cast<std::uint64_t>(info.st_ino),
          static_cast<std::uint64_t>(info.st_size),
          static_cast<std::int64_t>(info.st_mtim.tv_sec),
          static_cast<std::int64_t>(info.st_mtim.tv_nsec)};
}

FileIdentity identityNow(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {};
  return identityOf(info);
}

// Whether the file's header names an age_blind column: without one the
// questions count as answered no. The header is the first record, which the
// reader has accepted already.
class HeaderColumns {
 public:
  bool field(std::string_view name) {
    const std::optional<InputColumn> column = findInputColumn(name).column;
    if (column && column->kind == InputColumn::Kind::AgeBlind) ageBlind = true;
    return true;
  }
  bool record() { return false; }
  bool ageBlind = false;
};

bool hasAgeBlindColumn(int fd, std::size_t fileSize) {
  // The reader refuses a longer record, so the header lies within.
  constexpr std::size_t kLongestHeader = (4 << 20) + 16;
  std::string text(std::min(fileSize, kLongestHeader), '\0');
  std::size_t size = 0;
  while (size < text.size()) {
    const ssize_t n = ::pread(fd, text.data() + size, text.size() - size, static_cast<off_t>(size));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    size += static_cast<std::size_t>(n);
  }
  text.resize(size);
  std::string_view header = text;
  if (header.starts_with("\xEF\xBB\xBF")) header.remove_prefix(3);
  HeaderColumns columns;
  std::string unquoted;
  csv::splitRecords(header, true, columns, unquoted);
  return columns.ageBlind;
}

// A CSV field holding text exactly: quoted when it holds a comma, a quote, a
// line end or blanks at its ends, or is empty.
std::string csvField(const std::string& text) {
  const bool plain = !text.empty() && text.find_first_of(",\"\r\n") == std::string::npos &&
                     !csv::isBlank(text.front()) && !csv::isBlank(text.back());
  if (plain) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

// Whether a file can be created in the folder: the only sure test is to
// create one.
std::string folderRefusal(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  std::string probe = folder + "/." + path.substr(slash == std::string::npos ? 0 : slash + 1) + ".XXXXXX";
  const int fd = mkstemp(probe.data());
  if (fd < 0) return std::string("cannot create a file in its folder: ") + std::strerror(errno);
  ::close(fd);
  ::unlink(probe.c_str());
  return {};
}

// Read-only as the suite sees a file: no write permission for this user, or
// none of the write bits set.
bool readOnly(const std::string& path, const struct stat& info) {
  return ::access(path.c_str(), W_OK) != 0 || (info.st_mode & 0222) == 0;
}

// The row a run opens; the rows refused beside a chosen one are no concern
// of it. A run the reader stopped (a bad header, malformed CSV) is refused.
std::string readRow(std::istream& in, const std::string& row, BatchReturn& picked, std::optional<std::string>& id) {
  MessageLines lines;
  std::ostream messages(&lines);
  ReturnPicker picker(row);
  ReadOptions options;
  options.incomplete = true;
  const int status = forEachReturn(in, messages, picker, options);
  if (status == kRunStopped) return lines.last();
  const long long refused = lines.count();
  if (row.empty() && picker.rows() + refused > 1)
    return "holds " + std::to_string(picker.rows() + refused) + " returns: choose one with --row ID (read only)";
  if (row.empty() && refused == 1) return lines.first();
  if (!row.empty() && picker.matches() > 1) return "--row " + printable(row) + ": more than one row has this id";
  if (!row.empty() && picker.matches() == 0 && refused > 0)
    return "--row " + printable(row) + ": no sound row has this id (" + std::to_string(refused) +
           " refused, the first: " + lines.first() + ")";
  if (!row.empty() && picker.matches() == 0) return "--row " + printable(row) + ": no row has this id";
  if (picker.matches() == 1) {
    picked = picker.picked();
    id = picker.pickedId();
  }
  return {};
}

// Another name beside target for a return that must not replace it: NAME-1.EXT,
// NAME-2.EXT, ... the first that does not exist when it is created.
std::string besideName(const std::string& target, int n) {
  const std::size_t slash = target.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  std::size_t dot = target.rfind('.');
  if (dot == std::string::npos || dot <= nameStart) dot = target.size();
  return target.substr(0, dot) + "-" + std::to_string(n) + target.substr(dot);
}

// The entries in a new file beside the one another program changed.
std::string saveBeside(const ReturnFile& file, const std::string& text) {
  constexpr int kMaxTries = 1000;
  for (int n = 1; n <= kMaxTries; ++n) {
    const std::string name = besideName(file.target, n);
    const int error = createFile(name, text, file.target);
    if (error == EEXIST) continue;
    const std::string changed = file.path + " was changed by another program since it was read, and is left as it is";
    if (error != 0) return changed + "; cannot write " + name + ": " + std::strerror(error);
    return changed + "; this session's return is saved in " + name;
  }
  return file.path + " was changed by another program since it was read; no free name beside it for this session's return";
}

}  // namespace

std::string returnHeader(bool withId) {
  std::string header = std::string(withId ? "id," : "") +
                       "status,exemptions,age_blind,wages_h,wages_w,se_h,se_w,ira_h,ira_w,pension";
  for (int code : itemColumnCodes()) header += "," + itemColumnName(code);
  return header;
}

std::string returnText(const TaxEntries& e, const std::optional<std::string>& id) {
  std::string row = id ? csvField(*id) + ',' : std::string();
  row += statusText(e.filingStatus);
  row += ',' + (e.item(Item::Exemptions) != 0 ? std::to_string(e.exemptionCount) : std::string());
  row += ',' + (e.ageBlindAsked ? std::to_string(e.ageBlindCount) : std::string());
  for (std::int32_t amount : {e.wagesHusband, e.wagesWife, e.seIncomeHusband, e.seIncomeWife, e.iraHusband, e.iraWife})
    row += ',' + std::to_string(amount);
  row += ',' + pensionText(e.item(Item::PensionParticipant));
  for (int code : itemColumnCodes()) row += ',' + std::to_string(typedValue(e, code));
  return returnHeader(id.has_value()) + '\n' + row + '\n';
}

TaxEntries enteredReturn(const BatchReturn& row, bool ageBlindColumn) {
  TaxEntries e = row.entries;
  const bool joint = e.joint();
  // The amount dialog leaves in the item the amount typed last: the wife's
  // on a joint return, and the husband's IRA when it takes the whole 2,250.
  e.item(Item::Wages) = joint ? e.wagesWife : e.wagesHusband;
  e.selfEmploymentAsked = selfEmploymentAsked(e);
  if (e.selfEmploymentAsked) e.item(Item::SelfEmploymentIncome) = joint ? e.seIncomeWife : e.seIncomeHusband;
  if (e.iraHusband != 0 || e.iraWife != 0)
    e.item(Item::IraDeduction) = joint && e.iraHusband <= kEntryLimits.iraLimit ? e.iraWife : e.iraHusband;
  e.ageBlindAsked = row.ageBlindGiven || !ageBlindColumn;
  e.ageBlindCount = row.ageBlindAnswers;
  e.item(Item::PensionParticipant) = row.pensionAnswer;
  return e;
}

std::string openReturn(const std::string& path, const std::string& row, TaxEntries& entries, ReturnFile& file) {
  const std::string name = printable(path);
  file = ReturnFile{};
  file.path = path;
  file.target = finalTarget(path);
  file.readOnly = !row.empty();
  struct stat info {};
  if (::stat(file.target.c_str(), &info) != 0) {
    if (errno != ENOENT) return name + ": cannot open: " + std::strerror(errno);
    if (!row.empty()) return name + ": no such file";
    if (std::string refused = folderRefusal(file.target); !refused.empty()) return name + ": " + refused;
    entries = TaxEntries{};
    file.startText = returnText(entries);
    return {};
  }
  if (S_ISDIR(info.st_mode)) return name + ": is a directory";
  if (!S_ISREG(info.st_mode)) return name + ": not a regular file";
  // Opened without waiting, and checked again, in case a pipe took its place.
  const OpenFile opened(file.target);
  if (opened.fd() < 0) return name + ": cannot open: " + std::strerror(errno);
  if (::fstat(opened.fd(), &info) != 0 || !S_ISREG(info.st_mode)) return name + ": not a regular file";
  if (!file.readOnly) {
    if (readOnly(file.target, info)) return name + ": read-only (use --row to open it without saving)";
    if (info.st_nlink > 1)
      return name + ": has " + std::to_string(info.st_nlink) +
             " hard links, which a save would part from the new return (use a copy, or --row to read it)";
    if (std::string refused = folderRefusal(file.target); !refused.empty()) return name + ": " + refused;
  }
  DescriptorInput buffer(opened.fd());
  std::istream in(&buffer);
  BatchReturn picked;
  if (std::string refused = readRow(in, row, picked, file.id); !refused.empty()) return name + ": " + refused;
  entries = enteredReturn(picked, hasAgeBlindColumn(opened.fd(), static_cast<std::size_t>(info.st_size)));
  file.existed = true;
  file.identity = identityOf(info);
  file.startText = returnText(entries, file.id);
  return {};
}

void startWithReturn(Session& session, const OpenedReturn& opened) {
  session.entries = opened.entries;
  session.entriesSaved = !opened.file.readOnly;
}

int saveReturn(const ReturnFile& file, const TaxEntries& entries, SaveReason reason, std::ostream& err) {
  if (file.readOnly) return 0;
  const std::string text = returnText(entries, file.id);
  const bool changed = text != file.startText;
  const bool write = changed || (reason == SaveReason::Main && !file.existed);
  if (!write) return 0;
  const HeldSignals held;
  const FileIdentity now = identityNow(file.target);
  // Gone since: nothing anyone saved is lost by writing it again.
  if (now.exists && now != file.identity) {
    reportError(err, saveBeside(file, text));
    return 1;
  }
  if (const int error = replaceFile(file.target, text); error != 0) {
    reportError(err, "cannot write " + file.path + ": " + std::strerror(error));
    return 1;
  }
  return 0;
}

}  // namespace taxes
