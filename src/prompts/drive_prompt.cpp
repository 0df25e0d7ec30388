#include "prompts/drive_prompt.hpp"

#include "machine/machine.hpp"
#include "platform/console.hpp"
#include "platform/dos.hpp"
#include "screen/draw.hpp"
#include "screen/video.hpp"
#include "state/colours.hpp"
#include "state/saved_console.hpp"
#include "view/program_view.hpp"

namespace {

constexpr uint8_t KeyEsc = 27;
constexpr uint8_t RefusalFg = 4; // red on light grey in both schemes
constexpr uint8_t RefusalBg = 7;

char LastUsableLetter() {
  char letter = 'C';
  while (letter <= 'Z' && DriveReady(letter))
    ++letter;
  return static_cast<char>(letter - 1);
}

uint8_t UpperCase(uint8_t key) {
  if (key >= 'a' && key <= 'z') return static_cast<uint8_t>(key - 'a' + 'A');
  return key;
}

// The prompt's text, a blank on either side.
Text255 PromptText(char lastLetter) {
  Text255 prompt = TextOf(" Type a letter from A - ");
  prompt.Append(lastLetter);
  prompt.Append(" or press Esc ");
  return prompt;
}

bool PromptUp = false;

void ShowPrompt(char lastLetter) {
  MessageBox(DrivePromptRow, PromptText(lastLetter), TextFg, TextBg);
  PromptUp = true;
}

// Shows the refusal for key on the lowest writable row until the next key,
// which is taken and dropped.
void Refuse(uint8_t key) {
  Text255 refusal = TextOf("Disk Not Ready in drive ");
  refusal.Append(static_cast<char>(key));
  refusal.Append(".   Press any key");
  WriteCentered(WindowMaxY, CenterPad(WindowMaxX, refusal), RefusalFg,
                RefusalBg);
  ReadKey();
  RestoreScreen(Background);
}

// Makes the drive current, keeping its current directory. A drive that
// stops answering between the probe and the change is refused like any
// other, and the drive that was current stays so.
bool EnterDrive(char letter) {
  Text255 previous;
  previous.Append(CurrentDriveLetter());
  previous.Append(':');
  Text255 target;
  target.Append(letter);
  target.Append(":.");
  if (ChangeDir(target) == 0) return true;
  ChangeDir(previous);
  return false;
}

} // namespace

bool DrivePromptShown() {
  return PromptUp;
}

uint8_t DrivePromptLeft() {
  // The text's first blank stands in the 1-based column CentredColumn,
  // which is the 0-based column of the letter after it.
  return static_cast<uint8_t>(CentredColumn(PromptText('Z').Length()));
}

bool DriveReady(char letter) {
  if (letter < 'A' || letter > 'Z') return false;
  return DosFreeSpace(static_cast<uint8_t>(letter - 64)) != 0xFFFF;
}

bool SelectDrive() {
  char lastLetter = LastUsableLetter();
  RestoreScreen(Background);
  uint8_t key = 0;
  bool chosen = false;
  while (!chosen) {
    ShowPrompt(lastLetter);
    key = UpperCase(ReadKey());
    if (key == KeyEsc) break;
    if (DriveReady(static_cast<char>(key)) &&
        EnterDrive(static_cast<char>(key))) {
      chosen = true;
    } else {
      Refuse(key);
    }
  }
  PromptUp = false;
  return chosen;
}
