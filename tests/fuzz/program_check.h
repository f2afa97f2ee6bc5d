// The whole program driven by arbitrary keys: the bytes-to-keys mapping, a
// headless console that checks the program's state every time it waits for
// a key, and the run that the fuzz target, the soak test and the regression
// replays share.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "engine/tax_entries.h"
#include "console/headless_console.h"
#include "app/startup.h"

namespace taxes::fuzz {

// Bytes 32-255 type the character itself, and so do Backspace (8), Tab (9),
// line feed (10), Enter (13) and Esc (27). The other control codes, which the
// program only ever reads as blanks, stand for the extended keys.
inline KeyText keyOfByte(std::uint8_t byte) {
  switch (byte) {
    case 0x00: return extendedKey(scan::F1);
    case 0x01: return extendedKey(scan::Up);
    case 0x02: return extendedKey(scan::Down);
    case 0x03: return extendedKey(scan::Left);
    case 0x04: return extendedKey(scan::Right);
    case 0x05: return extendedKey(scan::PgUp);
    case 0x06: return extendedKey(scan::PgDn);
    case 0x07: return extendedKey(scan::Home);
    case 0x0B: return extendedKey(scan::End);
    case 0x0C: return extendedKey(scan::Ins);
    case 0x0E: return extendedKey(scan::Del);
    case 0x0F: return extendedKey(scan::F1);
    case 0x19: return extendedKey(0x85);  // F11: a scan code no screen knows
    case 0x1A: return extendedKey(0xFF);
    default: break;
  }
  if (byte >= 0x10 && byte <= 0x18) return extendedKey(scan::F2 + (byte - 0x10));  // F2..F10
  return KeyText(1, static_cast<char>(byte));
}

// The fuzz input of a run: the set-up byte, then one byte per key (keys
// that no byte stands for are left out).
inline std::string bytesOfKeys(std::uint8_t setup, const std::vector<ScriptStep>& keys, std::size_t from,
                               std::size_t to) {
  std::string bytes(1, static_cast<char>(setup));
  for (std::size_t k = from; k < to && k < keys.size(); ++k) {
    for (int b = 0; b < 256; ++b) {
      if (keyOfByte(static_cast<std::uint8_t>(b)) == keys[k].key) {
        bytes += static_cast<char>(b);
        break;
      }
    }
  }
  return bytes;
}

inline std::vector<ScriptStep> keysOfBytes(std::string_view bytes) {
  std::vector<ScriptStep> keys;
  keys.reserve(bytes.size());
  for (char b : bytes) keys.push_back({false, keyOfByte(static_cast<std::uint8_t>(b))});
  return keys;
}

// A stream that keeps nothing: the tones and delays of a run are not needed.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// The drives of a run: 16 set-ups.
struct RunSetup {
  bool colour = false;      // a writable ORBIDEX.EXE in the working folder
  bool shaded = false;      // the environment file asks for shading
  bool community = false;   // a community property state (else a state that is not)
  bool noStateFile = false; // no TAXDATA.KVD anywhere: NOT FOUND, XX
};

inline RunSetup setupOfByte(std::uint8_t byte) {
  return {(byte & 1) != 0, (byte & 2) != 0, (byte & 4) != 0, (byte & 8) != 0};
}

// The drives of each set-up, made on first use in a temporary folder that
// goes away with the process.
class SetupDrives {
 public:
  ~SetupDrives() {
    std::error_code ec;
    if (!root_.empty()) std::filesystem::remove_all(root_, ec);
  }

  const DriveMap& of(const RunSetup& setup) {
    namespace fs = std::filesystem;
    const int key = setup.colour + 2 * setup.shaded + 4 * setup.community + 8 * setup.noStateFile;
    if (auto it = made_.find(key); it != made_.end()) return it->second;
    std::error_code ec;
    if (root_.empty()) root_ = fs::temp_directory_path(ec) / ("taxes-fuzz-drives-" + std::to_string(::getpid()));
    const fs::path dir = root_ / std::to_string(key);
    fs::create_directories(dir / "KVD", ec);
    if (!setup.noStateFile) {
      std::ofstream(dir / "KVD" / "TAXDATA.KVD") << (setup.community ? "\"Texas\",\"TX\",\"" : "\"Ohio\",\"OH\",\"")
                                                 << (setup.shaded ? "Y" : "N") << "\"\n";
    }
    if (setup.colour) std::ofstream(dir / "ORBIDEX.EXE") << "MZ";
    DriveMap drives;
    drives.map("C=" + dir.string());
    return made_.emplace(key, drives).first->second;
  }

 private:
  std::filesystem::path root_;
  std::map<int, DriveMap> made_;
};

inline const DriveMap& drivesFor(const RunSetup& setup) {
  static SetupDrives drives;
  return drives.of(setup);
}

// What the checks found; the first few problems are kept with the number of
// the key at which they showed.
struct Findings {
  std::vector<std::string> problems;
  void add(const std::string& what) {
    if (problems.size() < 10) problems.push_back(what);
  }
  void addAtKey(long keyNumber, const std::string& what) { add("key " + std::to_string(keyNumber) + ": " + what); }
  bool empty() const { return problems.empty(); }
  std::string text() const {
    std::string out;
    for (const std::string& p : problems) out += p + '\n';
    return out;
  }
};

// A fuzz target's verdict: the problems on standard error, then a crash
// that libFuzzer records with the input.
inline void abortOnFindings(const Findings& findings) {
  if (findings.empty()) return;
  std::fprintf(stderr, "FINDING:\n%s", findings.text().c_str());
  std::abort();
}

// Items that the amount dialog types under the rule "cannot be negative" and
// that no computation rewrites.
inline bool typedNotNegative(int code) {
  const bool typed = (code >= 8 && code <= 28) || (code >= 30 && code <= 43) || code == 46;
  const bool eitherSign = code == 11 || code == 12 || code == 16 || code == 42;
  const bool rewritten = code == 15 || code == 19;
  return typed && !eitherSign && !rewritten;
}

// Codes that nothing ever writes.
inline bool neverWritten(int code) {
  return code <= 3 || code == 5 || code == 29 || code == 44 || (code >= 49 && code <= 94) ||
         (code >= 122 && code <= 174);
}

// The state of one program checked at every key wait ("always"), and when
// the main menu waits for a key ("at rest": no dialog is half done).
class StateChecker {
 public:
  void check(const Session& p, const Screen& screen, long keyNumber, Findings& out) {
    checkScreen(screen, keyNumber, out);
    checkView(p, keyNumber, out);
    checkEntries(p, keyNumber, out);
    if (atMenu(screen)) checkAtRest(p, screen, keyNumber, out);
  }

  // The main menu is waiting: its F1 label stands on row 25.
  static bool atMenu(const Screen& screen) { return screen.rowText(25).substr(0, 10) == "  F1-HELP "; }

 private:
  void checkScreen(const Screen& screen, long keyNumber, Findings& out) {
    const long clipped = screen.clippedWrites();
    if (clipped != clippedSeen_) out.addAtKey(keyNumber, "a write reached past the 80x25 screen and was cut");
    clippedSeen_ = clipped;
  }

  static void checkView(const Session& p, long keyNumber, Findings& out) {
    const BrowsedView& v = p.view;
    if (v.first == 0 && v.last == 0) return;  // nothing browsed yet
    // The browsers keep 12 or 13 lines in view and may scroll past the end of
    // the text by one window less a line; shorter ranges are the pop-ups'.
    const int limit = std::max(v.length, 12) + 12;
    if (v.first < 1 || v.last < v.first || v.last - v.first > 12 || v.last > limit) {
      out.addAtKey(keyNumber, "view range " + std::to_string(v.first) + ".." + std::to_string(v.last) +
                             " outside the buffer (length " + std::to_string(v.length) + ")");
    }
  }

  void checkEntries(const Session& p, long keyNumber, Findings& out) {
    const TaxEntries& e = p.entries;
    const auto bad = [&](const std::string& what) { out.addAtKey(keyNumber, what); };
    if (e.filingStatus < kNoStatus || e.filingStatus > kJoint) bad("filing status " + std::to_string(e.filingStatus));
    if (lastStatus_ == kJoint && e.filingStatus != kJoint) bad("a joint return changed its status");
    if (lastStatus_ != kNoStatus && e.filingStatus == kNoStatus) bad("the filing status went back to none");
    lastStatus_ = e.filingStatus;
    if (!e.joint() && (e.wagesWife != 0 || e.seIncomeWife != 0 || e.iraWife != 0))
      bad("a wife's amount on a return other than joint");
    for (int code = 0; code < kItemCodes; ++code) {
      const std::int32_t v = e.item(code);
      if (neverWritten(code) && v != 0) bad("item " + std::to_string(code) + " written: " + std::to_string(v));
      if (typedNotNegative(code) && v < 0) bad("item " + std::to_string(code) + " negative: " + std::to_string(v));
    }
    if (e.item(15) > 0) bad("rental loss positive: " + std::to_string(e.item(15)));
    const std::int32_t pension = e.item(47);
    if (pension < -1 || pension > 2) bad("pension answer " + std::to_string(pension));
    if (e.item(175) < 0 || e.item(176) < 0) bad("a negative estate value");
    const std::pair<const char*, std::int32_t> notNegative[] = {
        {"exemption count", e.exemptionCount}, {"age/blind count", e.ageBlindCount},
        {"wages (husband)", e.wagesHusband},   {"wages (wife)", e.wagesWife},
        {"S/E income (husband)", e.seIncomeHusband}, {"S/E income (wife)", e.seIncomeWife}};
    for (const auto& [name, value] : notNegative)
      if (value < 0) bad(std::string(name) + " negative: " + std::to_string(value));
    if (e.ageBlindCount > 4) bad("age/blind count " + std::to_string(e.ageBlindCount));
    for (const std::int32_t ira : {e.iraHusband, e.iraWife})
      if (ira < 0 || ira > 2250) bad("IRA contribution " + std::to_string(ira));
    if (p.otherTax.estatePlannerMode < 0 || p.otherTax.estatePlannerMode > 2) bad("estate planner mode");
    if (lastPlannerMode_ == 2 && p.otherTax.estatePlannerMode != 2) bad("the estate planner left the two-spouse way");
    lastPlannerMode_ = p.otherTax.estatePlannerMode;
  }

  static void checkAtRest(const Session& p, const Screen& screen, long keyNumber, Findings& out) {
    const TaxEntries& e = p.entries;
    const auto bad = [&](const std::string& what) { out.addAtKey(keyNumber, "at the menu: " + what); };
    if (std::int64_t{e.item(4)} != std::int64_t{2350} * e.exemptionCount)
      bad("item 4 is " + std::to_string(e.item(4)) + " for " + std::to_string(e.exemptionCount) + " exemptions");
    if (e.exemptionCount != 0 && e.exemptionCount < (e.joint() ? 2 : 1)) bad("too few exemptions");
    if (e.ageBlindCount > (e.joint() ? 4 : 2)) bad("age/blind count " + std::to_string(e.ageBlindCount));
    if (e.iraHusband > 2000 && e.iraWife > 2000) bad("both spouses above the single IRA limit");
    if (p.otherTax.estatePlannerMode == 2 && (e.item(177) > 15 || e.item(177) < -99))
      bad("growth rate " + std::to_string(e.item(177)) + " outside -99..15");
    if (p.menu.cursor < 1 || p.menu.cursor > 6) bad("menu cursor " + std::to_string(p.menu.cursor));
    const std::string& service = p.otherTax.serviceCorporation;
    if (!service.empty() && service != "Y" && service != "N") bad("service corporation answer " + service);
    checkMenuScreen(p, screen, bad);
  }

  // The screen of the waiting menu: the title box, no dialog window left
  // behind on the right, the bar on the highlighted line.
  template <typename Bad>
  static void checkMenuScreen(const Session& p, const Screen& screen, const Bad& bad) {
    if (screen.rowText(3).find("TAXES SUBMENU:") == std::string::npos) bad("the title box is gone");
    const char fill = static_cast<char>(p.style.fillChar);
    for (int row = 7; row <= 23; ++row) {
      // Columns 30-75; the menu window and its shadow reach into them on
      // rows 8-16.
      const std::size_t from = row >= 8 && row <= 16 ? 39 : 30;
      const std::string text = screen.rowText(row).substr(from - 1, 76 - from);
      if (text.find_first_not_of(fill) != std::string::npos) {
        bad("row " + std::to_string(row) + " of the dialog area is not cleared");
        break;
      }
    }
    if (p.menu.cursor < 1 || p.menu.cursor > 6) return;
    for (int line = 1; line <= 6; ++line) {
      const bool bar = screen.cell(8 + line, 20).attr == attributeOf({0, 7});
      if (bar != (line == p.menu.cursor)) {
        bad("the bar is not on menu line " + std::to_string(p.menu.cursor));
        break;
      }
    }
  }

  long clippedSeen_ = 0;
  int lastStatus_ = kNoStatus;
  int lastPlannerMode_ = 0;
};

// The headless console with the checks run before every key is delivered.
class CheckedConsole : public HeadlessConsole {
 public:
  CheckedConsole(std::vector<ScriptStep> keys, std::ostream& out) : HeadlessConsole(std::move(keys), out, false) {}

  // The program whose state is checked (a new one after each restart), or
  // none.
  void watch(const Session* p) {
    program_ = p;
    checker_ = StateChecker{};
  }
  KeyText pollKey() override {
    beforeKey();
    return HeadlessConsole::pollKey();
  }
  char readKey() override {
    beforeKey();
    return HeadlessConsole::readKey();
  }
  // Every tone is one of those of the menu and the refusals.
  void tone(int hz, int ticks) override {
    static constexpr std::pair<int, int> kTones[] = {{200, 1}, {425, 1}, {425, 3}, {400, 3}, {400, 5}, {530, 3},
                                                     {450, 2}, {450, 4}, {550, 3}, {500, 3}, {500, 2}};
    if (std::find(std::begin(kTones), std::end(kTones), std::pair{hz, ticks}) == std::end(kTones))
      findings.addAtKey(keysRead_, "tone " + std::to_string(hz) + " Hz " + std::to_string(ticks) + " ticks");
    HeadlessConsole::tone(hz, ticks);
  }

  Findings findings;
  // Called at every key wait after the checks, e.g. to see which screens a
  // run reached.
  std::function<void(const Session&)> onWait;
  long keysRead() const { return keysRead_; }
  // The state in which the program ended.
  void checkFinalState() {
    if (program_ != nullptr) checker_.check(*program_, screen(), keysRead_, findings);
  }

 private:
  void beforeKey() {
    if (program_ != nullptr) {
      checker_.check(*program_, screen(), keysRead_, findings);
      if (onWait) onWait(*program_);
    }
    ++keysRead_;
  }

  const Session* program_ = nullptr;
  StateChecker checker_;
  long keysRead_ = 0;
};

// Runs one program on the console until it ends and checks how it ended:
// through MAIN or the end of the keys. The unexpected-error stop means a
// failure the program did not foresee.
inline EndKind runChecked(CheckedConsole& console, const RunSetup& setup) {
  auto session = std::make_unique<Session>();
  console.watch(session.get());
  EndKind kind = EndKind::Error;
  try {
    const ProgramOutcome outcome = runProgram(console, *session, drivesFor(setup));
    kind = outcome.kind;
    if (kind == EndKind::Error)
      console.findings.addAtKey(console.keysRead(),
                                "ended through UNRECOVERABLE ERROR #" + std::to_string(outcome.errorNumber));
  } catch (...) {
    console.findings.addAtKey(console.keysRead(), "an exception escaped the program");
  }
  console.checkFinalState();
  console.watch(nullptr);
  return kind;
}

// The fuzz input: the first byte chooses the drives, the rest are keys.
inline Findings checkKeyBytes(std::string_view bytes) {
  NullBuffer nothing;
  std::ostream out(&nothing);
  const RunSetup setup = setupOfByte(bytes.empty() ? 0 : static_cast<std::uint8_t>(bytes[0]));
  CheckedConsole console(keysOfBytes(bytes.empty() ? bytes : bytes.substr(1)), out);
  runChecked(console, setup);
  return console.findings;
}

}  // namespace taxes::fuzz
