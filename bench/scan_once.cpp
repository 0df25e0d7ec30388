// dirpick_scan FOLDER [READERS]: what dirpick does before its first screen
// (a host drive on FOLDER, the scan through the emulated DOS, the lines),
// as a process of its own, so the benchmark can time it and take its peak
// memory beside find and fd. Prints the number of folders in the tree.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/read_tree.hpp"
#include "host/drives/host_drive.hpp"
#include "machine/emulated/pc/pc.hpp"
#include "scan_setup.hpp"
#include "tree/dir_list.hpp"

int main(int argc, char **argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: dirpick_scan FOLDER [READERS]\n");
    return 2;
  }
  emu::HostDriveSettings settings;
  if (argc > 2) settings.Readers = std::atoi(argv[2]);
  emu::Pc::Config config;
  config.RecordVideo = false;
  auto pc = std::make_unique<emu::Pc>(config);
  pc->AddDrive('C', std::make_unique<emu::HostDrive>(argv[1], settings));
  pc->SetCurrentDrive('C');
  pc->Install();
  test::PrepareScan();
  ReadTree();
  unsigned long nodes = 0;
  for (NodeRef node = TreeHead; node != NoNode; node = Next(node))
    ++nodes;
  std::printf("%lu\n", nodes);
  return OutOfNodes ? 1 : 0;
}
