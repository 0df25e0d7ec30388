#include "host/run/selection.hpp"

#include "host/drives/drive_setup.hpp"
#include "view/program_view.hpp"

namespace host {

std::string SelectedHostPath(emu::Pc &pc) {
  NodeRef node = SelectedNode();
  if (node == NoNode) return {};
  Text255 path = FullPath(node);
  return HostFolderOf(pc, std::string(path.Text, path.Length()));
}

} // namespace host
