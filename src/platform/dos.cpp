/*
 * Wraps the DOS drive, directory and search calls, converting between BoundedString and
 * NUL-terminated text. A search begins with DirFindFirst and goes on with DirFindNext on the same
 * record, since DOS keeps its position in the reserved bytes; FindError holds the outcome of the
 * latest step.
 */
#include "platform/dos.hpp"

DosFindRecord DirSearch;
uint16_t FindError;

char CurrentDriveLetter() {
  return static_cast<char>(DosCurrentDrive() + 'A');
}

Text255 GetCurrentDir(uint8_t drive) {
  Text255 result;
  result.Append(drive == 0 ? CurrentDriveLetter()
                           : static_cast<char>('A' + drive - 1));
  result.Append(":\\");
  char path[64] = {};
  if (DosGetCurrentDir(drive, path) == 0) {
    path[63] = '\0';
    result.Append(path);
  }
  return result;
}

uint16_t ChangeDir(const Text255 &path) {
  if (path.Empty()) return 0;
  if (path.Length() >= 2 && path[1] == ':') {
    char letter = path[0];
    if (letter >= 'a' && letter <= 'z')
      letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z') return DosErrInvalidDrive;
    uint8_t drive = static_cast<uint8_t>(letter - 'A');
    DosSelectDrive(drive);
    // DosSelectDrive returns nothing, so reading the drive back is the only way to notice a
    // refusal.
    if (DosCurrentDrive() != drive) return DosErrInvalidDrive;
    if (path.Length() == 2) return 0;
  }
  char asciz[128];
  path.CopyAsciz(asciz, 127);
  // If this fails, a drive selected above stays current; a caller that wants the old one must
  // select it again.
  return DosChangeDir(asciz);
}

void DirFindFirst(const BoundedString<12> &mask, uint8_t attributes,
                  DosFindRecord &search) {
  char asciz[80];
  mask.CopyAsciz(asciz, 79);
  DosSetDta(&search);
  FindError = DosFindFirst(asciz, attributes);
}

void DirFindNext(DosFindRecord &search) {
  DosSetDta(&search);
  FindError = DosFindNext();
}

BoundedString<12> FoundName(const DosFindRecord &search) {
  BoundedString<12> name;
  for (uint8_t i = 0; i < 12 && search.Name[i] != '\0'; ++i)
    name.Append(search.Name[i]);
  return name;
}
