#include "app/return_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "app/atomic_file.h"
#include "batch/columns.h"
#include "law/entry_limits.h"
#include "law/items.h"
#include "text/printable.h"

namespace taxes {
namespace {

std::vector<int> itemColumnCodes() {
  std::vector<int> codes;
  for (const std::string& name : inputColumnNames()) {
    const std::optional<InputColumn> column = findInputColumn(name).column;
    if (column && column->kind == InputColumn::Kind::item) codes.push_back(column->itemCode);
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
    }
    return true;
  }

  long long rows() const { return rows_; }
  long long matches() const { return matches_; }
  const BatchReturn& picked() const { return picked_; }

 private:
  std::string id_;
  long long rows_ = 0;
  long long matches_ = 0;
  BatchReturn picked_;
};

// Whether a file can be created in the folder: the only sure test is to
// create one.
std::string folderRefusal(const std::string& path) {
  const std::filesystem::path target(path);
  const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
  std::string probe = folder + "/." + target.filename().string() + ".XXXXXX";
  const int fd = mkstemp(probe.data());
  if (fd < 0) return std::string("cannot create a file in its folder: ") + std::strerror(errno);
  ::close(fd);
  ::unlink(probe.c_str());
  return {};
}

// Read-only as the suite sees a file: no write permission for this user, or
// none of the write bits set.
bool readOnly(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  return ::access(path.c_str(), W_OK) != 0 || (info.st_mode & 0222) == 0;
}

std::string readRow(std::istream& in, const std::string& row, BatchReturn& picked) {
  std::ostringstream messages;
  ReturnPicker picker(row);
  ReadOptions options;
  options.incomplete = true;
  const int status = forEachReturn(in, messages, picker, options);
  if (status != kAllRowsComputed) {
    std::string text = messages.str();
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }
  if (!row.empty() && picker.matches() == 0) return "--row " + printable(row) + ": no row has this id";
  if (!row.empty() && picker.matches() > 1) return "--row " + printable(row) + ": more than one row has this id";
  if (row.empty() && picker.rows() > 1)
    return "holds " + std::to_string(picker.rows()) + " returns: choose one with --row ID (read only)";
  if (picker.matches() == 1) picked = picker.picked();
  return {};
}

}  // namespace

std::string returnHeader() {
  std::string header = "status,exemptions,age_blind,wages_h,wages_w,se_h,se_w,ira_h,ira_w,pension";
  for (int code : itemColumnCodes()) header += "," + itemColumnName(code);
  return header;
}

std::string returnText(const TaxEntries& e) {
  std::string row = statusText(e.filingStatus);
  row += ',' + (e.item(Item::Exemptions) != 0 ? std::to_string(e.exemptionCount) : std::string());
  row += ',' + (e.ageBlindAsked ? std::to_string(e.ageBlindCount) : std::string());
  for (std::int32_t amount : {e.wagesHusband, e.wagesWife, e.seIncomeHusband, e.seIncomeWife, e.iraHusband, e.iraWife})
    row += ',' + std::to_string(amount);
  row += ',' + pensionText(e.item(Item::PensionParticipant));
  for (int code : itemColumnCodes()) row += ',' + std::to_string(typedValue(e, code));
  return returnHeader() + '\n' + row + '\n';
}

TaxEntries enteredReturn(const BatchReturn& row) {
  TaxEntries e = row.entries;
  const bool joint = e.joint();
  // The amount dialog leaves in the item the amount typed last: the wife's
  // on a joint return, and the husband's IRA when it takes the whole 2,250.
  e.item(Item::Wages) = joint ? e.wagesWife : e.wagesHusband;
  e.selfEmploymentAsked = selfEmploymentAsked(e);
  if (e.selfEmploymentAsked) e.item(Item::SelfEmploymentIncome) = joint ? e.seIncomeWife : e.seIncomeHusband;
  if (e.iraHusband != 0 || e.iraWife != 0)
    e.item(Item::IraDeduction) = joint && e.iraHusband <= kEntryLimits.iraLimit ? e.iraWife : e.iraHusband;
  e.ageBlindAsked = row.ageBlindGiven;
  e.ageBlindCount = row.ageBlindAnswers;
  e.item(Item::PensionParticipant) = row.pensionAnswer;
  return e;
}

std::string openReturn(const std::string& path, const std::string& row, TaxEntries& entries, ReturnFile& file) {
  const std::string name = printable(path);
  file = ReturnFile{};
  file.path = path;
  file.readOnly = !row.empty();
  std::error_code error;
  const auto kind = std::filesystem::status(path, error).type();
  if (kind == std::filesystem::file_type::directory) return name + ": is a directory";
  if (kind == std::filesystem::file_type::not_found && !row.empty()) return name + ": no such file";
  if (kind == std::filesystem::file_type::not_found) {
    if (std::string refused = folderRefusal(path); !refused.empty()) return name + ": " + refused;
    entries = TaxEntries{};
    file.startText = returnText(entries);
    return {};
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return name + ": cannot open: " + std::strerror(errno);
  if (!file.readOnly) {
    if (readOnly(path)) return name + ": read-only (use --row to open it without saving)";
    if (std::string refused = folderRefusal(path); !refused.empty()) return name + ": " + refused;
  }
  BatchReturn picked;
  if (std::string refused = readRow(in, row, picked); !refused.empty()) return name + ": " + refused;
  entries = enteredReturn(picked);
  file.existed = true;
  file.startText = returnText(entries);
  return {};
}

void startWithReturn(Session& session, const OpenedReturn& opened) {
  session.entries = opened.entries;
  session.entriesSaved = !opened.file.readOnly;
}

std::string saveReturn(const ReturnFile& file, const TaxEntries& entries, SaveReason reason) {
  if (file.readOnly) return {};
  const std::string text = returnText(entries);
  const bool changed = text != file.startText;
  const bool write = changed || (reason == SaveReason::main && !file.existed);
  if (!write) return {};
  return printable(replaceFileAtomically(file.path, text));
}

}  // namespace taxes
