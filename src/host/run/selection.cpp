#include "host/run/selection.hpp"

#include "browser/browser_view.hpp"
#include "host/drives/drive_setup.hpp"

namespace host {

std::string SelectedHostPath(emu::Pc &pc) {
  NodeRef node = SelectedNode();
  if (node == NoNode) return {};
  Text255 path = FullPath(node);
  return HostFolderOf(pc, std::string(path.Text, path.Length()));
}

} // namespace host
