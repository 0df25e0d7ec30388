/*
 * Runs the scan in a fixed order, the root, then the message and the rest, then the lines; a false
 * ScanRoot ends it before any message.
 */
#include "app/read_tree.hpp"

#include "platform/dos.hpp"
#include "screen/draw.hpp"
#include "state/colours.hpp"
#include "state/directories.hpp"
#include "tree/dir_list.hpp"
#include "tree/line_builder.hpp"

namespace {

constexpr uint8_t MessageRow = 12;

} // namespace

void ReadTree() {
  if (!ScanRoot()) return;
  MessageBox(MessageRow, TextOf(" Reading Directory Structure...Please Wait "),
             TextFg, TextBg);
  ScanAll();
  ChangeDir(StartDir);
  if (!OutOfNodes) BuildLines();
}
