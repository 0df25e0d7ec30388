#include "host/run/selection.hpp"

#include <algorithm>

#include "host/drives/drive_setup.hpp"
#include "host/drives/host_drive.hpp"
#include "view/program_view.hpp"

namespace host {

std::string SelectedHostPath(emu::Pc &pc) {
  NodeRef node = SelectedNode();
  if (node == NoNode) return {};
  Text255 path = FullPath(node);
  return HostFolderOf(pc, std::string(path.Text, path.Length()));
}

uint64_t LeftOutIn(emu::Pc &pc, NodeRef node) {
  auto *drive = dynamic_cast<HostDrive *>(pc.DriveAt(pc.CurrentDrive()));
  if (node == NoNode || !drive) return 0;
  Text255 text = FullPath(node);
  emu::DosPath path; // "X:\A\B" -> {A, B}
  std::string dos(text.Text, text.Length());
  for (std::size_t at = 3; at < dos.size();) {
    std::size_t end = std::min(dos.find('\\', at), dos.size());
    path.push_back(dos.substr(at, end - at));
    at = end + 1;
  }
  return drive->LeftOutIn(path);
}

std::string LeftOutNote(emu::Pc &pc) {
  uint64_t left = LeftOutIn(pc, SelectedNode());
  if (left == 0) return {};
  return std::to_string(left) + (left == 1 ? " folder" : " folders") +
         " inside too deep for DOS: \u2192 opens it";
}

} // namespace host
