/*
 * Chooses a message by TreeTooLong and OutOfNodes, sets the current drive letter between its two
 * halves, draws it boxed and polls for a key.
 */
#include "prompts/notice.hpp"

#include "platform/console.hpp"
#include "platform/dos.hpp"
#include "screen/draw.hpp"
#include "state/colours.hpp"
#include "state/flags.hpp"
#include "tree/dir_list.hpp"

namespace {

constexpr uint8_t NoticeWidth = 75;

struct NoticeText {
  const char *Before;
  const char *After;
};

constexpr NoticeText NoSubdirectories = {"There are no sub-directories on ",
                                         ": Press any key to continue. "};
constexpr NoticeText TooLong = {"The directory tree on ",
                                ": is too long - Sorry. Press any Key. "};
constexpr NoticeText NoMemory = {
    "Not enough memory to read the directory tree on ", ": Press any key. "};

const NoticeText &Selected() {
  // Tested first, so it wins when both flags are set.
  if (TreeTooLong) return TooLong;
  return OutOfNodes ? NoMemory : NoSubdirectories;
}

} // namespace

void ShowNotice() {
  const NoticeText &notice = Selected();
  Text255 text = TextOf(notice.Before);
  text.Append(CurrentDriveLetter());
  text.Append(notice.After);
  // With 25 rows WindowMaxY is 24, which gives row 12.
  MessageBox(static_cast<uint8_t>(WindowMaxY / 2), CenterPad(NoticeWidth, text),
             TextFg, TextBg);
  // Polling leaves the key in the BIOS buffer, where ReadKey would remove it.
  while (!KeyWaiting()) {
  }
}
