// A session on a scripted console for driving the entry dialogs and the item
// list directly: keys can be added at any time, tones are recorded, and the
// script running out ends the routine under test.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "text/cp437.h"
#include "console/headless_console.h"
#include "ui/session.h"

namespace taxes::testing {

class ScriptConsole : public Console {
 public:
  KeyText pollKey() override { return next(); }
  char readKey() override {
    const KeyText key = next();
    return key.size() == 2 ? '\0' : key[0];
  }
  void tone(int hz, int ticks) override { tones.push_back(std::to_string(hz) + " " + std::to_string(ticks)); }
  void delay(int) override {}

  // Appends keys written as a key script; <Screen> takes a snapshot when
  // the program reaches it.
  void type(std::string_view script) {
    for (ScriptStep& step : parseKeyScript(script)) keys.push_back(std::move(step));
  }
  std::size_t keysLeft() const { return keys.size(); }
  void reset() {
    keys.clear();
    tones.clear();
    snapshots.clear();
  }

  std::vector<std::string> tones;
  std::vector<Screen> snapshots;

 private:
  KeyText next() {
    while (!keys.empty() && keys.front().dumpScreen) {
      snapshots.push_back(screen());
      keys.pop_front();
    }
    if (keys.empty()) throw KeysExhausted{};
    KeyText key = keys.front().key;
    keys.pop_front();
    return key;
  }

  std::deque<ScriptStep> keys;
};

struct SessionFixture : ::testing::Test {
  // Runs a routine until it returns or the keys run out; true if it returned.
  template <typename F>
  bool run(F&& routine) {
    try {
      routine();
      return true;
    } catch (const KeysExhausted&) {
      return false;
    }
  }

  // One screen row as UTF-8 text, columns from..to.
  std::string row(int r, int from = 1, int to = kScreenCols) const { return rowOf(console.screen(), r, from, to); }
  // A row of the screen as it stood at a <Screen> step.
  std::string snapshotRow(std::size_t shot, int r, int from = 1, int to = kScreenCols) const {
    return rowOf(console.snapshots.at(shot), r, from, to);
  }

  static std::string rowOf(const Screen& screen, int r, int from, int to) {
    return cp437ToUtf8(screen.rowText(r).substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1)));
  }

  ScriptConsole console;
  Session s;
  Ui ui{console, s.style};
};

}  // namespace taxes::testing
