/*
 * Puts the console, video and directory globals into the state a scan starts from; MaxPathLen
 * returns to 0 so no earlier scan's value remains.
 */
#include "scan_setup.hpp"

#include "app/options.hpp"
#include "platform/console.hpp"
#include "platform/dos.hpp"
#include "screen/video.hpp"
#include "state/directories.hpp"
#include "state/options.hpp"
#include "tree/dir_list.hpp"

namespace test {

void PrepareScan(const char *mask) {
  InitConsole();
  DetectVideo();
  ChooseColours();
  StartDir = GetCurrentDir(0);
  TargetDir = StartDir;
  SearchMask.Assign(mask);
  MaxPathLen = 0;
}

} // namespace test
