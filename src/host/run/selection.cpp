/*
 * Turns the folder highlighted in the tree into its host path and a note on folders left out below
 * it. Both go through the node's full DOS path, and NoNode gives an empty string.
 */
#include "host/run/selection.hpp"

#include <algorithm>

#include "host/drives/drive_setup.hpp"
#include "host/drives/host_drive.hpp"
#include "machine/emulated/pc/dos_names.hpp"
#include "view/program_view.hpp"

namespace host {

std::string FullPathText(NodeRef node) {
  Text255 path = FullPath(node);
  return std::string(path.Text, path.Length());
}

std::string SelectedHostPath(emu::Pc &pc) {
  NodeRef node = SelectedNode();
  if (node == NoNode) return {};
  return HostFolderOf(pc, FullPathText(node));
}

uint64_t LeftOutIn(emu::Pc &pc, NodeRef node) {
  HostDrive *drive = HostDriveAt(pc, pc.CurrentDrive());
  // Either case counts as 0, which LeftOutNote turns into an empty note.
  if (node == NoNode || !drive) return 0;
  return drive->LeftOutIn(emu::ParseDosPath(FullPathText(node)));
}

std::string LeftOutNote(emu::Pc &pc) {
  uint64_t left = LeftOutIn(pc, SelectedNode());
  if (left == 0) return {};
  return std::to_string(left) + (left == 1 ? " folder" : " folders") +
         " inside too deep for DOS: \u2192 opens it";
}

} // namespace host
