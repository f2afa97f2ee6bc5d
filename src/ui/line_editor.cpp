/*
 * Reads a short text from the keyboard one key at a time, redrawing it in its field after each
 * change. Each key passes through the filter before it is stored, so callers compare with upper
 * case only. The yes/no question repeats a field one character wide until the answer fits.
 */
#include "ui/line_editor.h"

#include <string>

#include "ui/layout.h"
#include "ui/tones.h"

namespace taxes {

char keyFilter(char key) {
  const auto code = static_cast<unsigned char>(key);
  if (code >= 97 && code <= 122) return static_cast<char>(code - 32);
  // Codes 34, 95 and those above 122 are among the keys that turn into a space.
  const bool kept = code == 33 || (code >= 35 && code <= 94) || code == 96 || code == kBackspace ||
                    code == kEnter || code == kEsc;
  return kept ? key : ' ';
}

namespace {

// Draws the marker and a blank field: the start and restart point.
void startField(Ui& ui, const InputField& field, Colours markerColours) {
  ui.write(field.row, field.col - 1, std::string(1, static_cast<char>(kFieldMarker)), markerColours);
  ui.write(field.row, field.col, std::string(static_cast<std::size_t>(field.width), ' '), kWindowColours);
}

}  // namespace

std::optional<std::string> readField(Ui& ui, InputField field) {
  Colours marker{16, 7};
  for (;;) {
    startField(ui, field, marker);
    marker = kWindowColours;
    const char first = keyFilter(ui.waitKey());
    if (first == kEnter || first == kBackspace) continue;
    if (first == kEsc) return std::nullopt;
    std::string typed(1, first);
    bool restart = false;
    while (!restart) {
      ui.write(field.row, field.col, typed, kWindowColours);
      const char raw = ui.waitKey();
      const int position = static_cast<int>(typed.size()) + 1;
      // The shorter text drawn next would not cover the last character: with "ABC" typed, position
      // is 4 and the blank goes to col + 2.
      if (raw == kBackspace) ui.write(field.row, field.col + position - 2, " ", kWindowColours);
      const char key = keyFilter(raw);
      if (key == kBackspace) {
        // Only one character is left, so the field starts afresh; Enter can therefore never return
        // an empty text.
        if (position == 2) {
          restart = true;
        } else {
          typed.pop_back();
        }
      } else if (key == kEsc) {
        return std::nullopt;
      } else if (key == kEnter) {
        return typed;
      } else if (position <= field.width) {
        typed += key;
      }
    }
  }
}

bool askYesNo(Ui& ui, const HintLines& hints) {
  ui.write(11, 40, hints.top, kWindowColours);
  ui.write(12, 40, hints.middle, kWindowColours);
  ui.write(13, 40, hints.bottom, kWindowColours);
  ui.write(15, 49, "[Y or N]", kWindowColours);
  for (;;) {
    // Esc gives no value, which equals neither letter, so it sounds the tone and asks again.
    const std::optional<std::string> answer = readField(ui, {17, 52, 1});
    if (answer == "Y" || answer == "N") {
      clearDialogInterior(ui);
      return answer == "Y";
    }
    sound(ui, tones::kNotYesOrNo);
  }
}

}  // namespace taxes
