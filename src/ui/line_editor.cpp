#include "ui/line_editor.h"

#include <string>

#include "ui/layout.h"

namespace taxes {

char keyFilter(char key) {
  const auto code = static_cast<unsigned char>(key);
  if (code >= 97 && code <= 122) return static_cast<char>(code - 32);
  const bool kept = code == 33 || (code >= 35 && code <= 94) || code == 96 || code == kBackspace ||
                    code == kEnter || code == kEsc;
  return kept ? key : ' ';
}

namespace {

// Draws the marker and a blank field: the start and restart point.
void startField(Ui& ui, Colours markerColours, int width) {
  ui.write(ui.field.row, ui.field.col - 1, std::string(1, static_cast<char>(kFieldMarker)), markerColours);
  ui.write(ui.field.row, ui.field.col, std::string(static_cast<std::size_t>(width), ' '), kWindowColours);
}

void finish(Ui& ui, std::string answer) {
  ui.answer = std::move(answer);
  ui.field.width = 0;
}

}  // namespace

void readField(Ui& ui) {
  if (ui.field.width == 0) ui.field.width = 8;
  const int width = ui.field.width;
  Colours marker{16, 7};
  for (;;) {
    startField(ui, marker, width);
    marker = kWindowColours;
    const char first = keyFilter(ui.waitKey());
    if (first == kEnter || first == kBackspace) continue;
    if (first == kEsc) return finish(ui, std::string(1, kEsc));
    std::string typed(1, first);
    bool restart = false;
    while (!restart) {
      ui.write(ui.field.row, ui.field.col, typed, kWindowColours);
      const char raw = ui.waitKey();
      const int position = static_cast<int>(typed.size()) + 1;
      if (raw == kBackspace) ui.write(ui.field.row, ui.field.col + position - 2, " ", kWindowColours);
      const char key = keyFilter(raw);
      if (key == kBackspace) {
        if (position == 2) {
          restart = true;
        } else {
          typed.pop_back();
        }
      } else if (key == kEsc) {
        return finish(ui, std::string(1, kEsc));
      } else if (key == kEnter) {
        return finish(ui, typed);
      } else if (position <= width) {
        typed += key;
      }
    }
  }
}

void askYesNo(Ui& ui) {
  ui.write(11, 40, ui.hints.top, kWindowColours);
  ui.write(12, 40, ui.hints.middle, kWindowColours);
  ui.write(13, 40, ui.hints.bottom, kWindowColours);
  ui.write(15, 49, "[Y or N]", kWindowColours);
  for (;;) {
    ui.field = {17, 52, 1};
    readField(ui);
    if (ui.answer == "Y" || ui.answer == "N") {
      clearDialogInterior(ui);
      return;
    }
    ui.tone(450, 2);
  }
}

}  // namespace taxes
