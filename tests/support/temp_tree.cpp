/*
 * Makes a throwaway folder tree on the host for a test and lets the test feel file permissions
 * even when run by root. TempTree creates a uniquely named root, fills it on request and deletes
 * it at the end. NoPermissionOverride takes two capabilities away and its destructor puts the
 * earlier set back.
 */
#include "temp_tree.hpp"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace hosttest {

TempTree::TempTree() {
  std::string pattern = (fs::temp_directory_path() / "dirpick-test-XXXXXX");
  // mkdtemp replaces the X characters in place, which is why it needs the string's own buffer. It
  // creates the folder for its owner alone; the permissions call below opens it for reading by
  // others.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  root_ = fs::canonical(pattern);
  fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec);
}

TempTree::~TempTree() {
  // Errors go into ec, since an exception must not leave a destructor.
  std::error_code ec;
  // Give unreadable folders their permissions back so they can be removed.
  for (auto it = fs::recursive_directory_iterator(
           root_, fs::directory_options::skip_permission_denied, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // is_directory follows links, so links are left out; otherwise the permissions of a folder
    // outside the tree could change.
    if (it->is_directory(ec) && !it->is_symlink(ec))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add,
                      ec);
  }
  fs::remove_all(root_, ec);
}

fs::path TempTree::Dir(const std::string &relative) const {
  fs::path p = root_ / relative;
  fs::create_directories(p);
  return p;
}

void TempTree::File(const std::string &relative) const {
  fs::create_directories((root_ / relative).parent_path());
  std::ofstream(root_ / relative) << "x\n";
}

void TempTree::Link(const std::string &relative,
                    const std::string &target) const {
  fs::create_directories((root_ / relative).parent_path());
  // The target is stored as given and need not exist, so a test can make dangling links.
  fs::create_symlink(target, root_ / relative);
}

namespace {
constexpr unsigned Overrides =
    (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

bool Caps(bool set, __user_cap_data_struct (&data)[2]) {
  // Version 3 of the interface passes two 32-bit words per set, hence data[2]; pid 0 means the
  // calling thread.
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  return syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}
} // namespace

NoPermissionOverride::NoPermissionOverride() {
  __user_cap_data_struct data[2] = {};
  if (!Caps(false, data)) return;
  saved_[0] = data[0].effective;
  // Both capabilities have numbers below 32 and so lie in the first word. The permitted set stays
  // as it was, which is what lets the destructor raise them again.
  data[0].effective &= ~Overrides;
  dropped_ = Caps(true, data);
}

NoPermissionOverride::~NoPermissionOverride() {
  if (!dropped_) return;
  __user_cap_data_struct data[2] = {};
  if (Caps(false, data)) {
    data[0].effective = saved_[0];
    Caps(true, data);
  }
}

} // namespace hosttest
