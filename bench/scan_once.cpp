// dirpick_scan FOLDER [READERS]: what dirpick does before its first screen
// (a host drive on FOLDER, the scan through the emulated DOS, the lines),
// as a process of its own, so the benchmark can time it and take its peak
// memory beside find and fd. Prints the number of folders in the tree, and
// on standard error the CPU time of the program's own thread (the readers
// run beside it).
#include <sys/resource.h>

#include <chrono>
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
  auto start = std::chrono::steady_clock::now();
  host::HostDriveSettings settings;
  if (argc > 2) settings.Readers = std::atoi(argv[2]);
  emu::Pc::Config config;
  config.RecordVideo = false;
  config.NodeLimit = 1u << 26; // as many as memory allows, as dirpick
  auto pc = std::make_unique<emu::Pc>(config);
  pc->AddDrive('C', std::make_unique<host::HostDrive>(argv[1], settings));
  pc->SetCurrentDrive('C');
  pc->Install();
  test::PrepareScan();
  ReadTree();
  unsigned long nodes = 0;
  for (NodeRef node = TreeHead; node != NoNode; node = Next(node))
    ++nodes;
  std::printf("%lu\n", nodes);
  struct rusage own {};
  getrusage(RUSAGE_THREAD, &own);
  double read =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
          .count();
  std::fprintf(stderr,
               "tree read in %.3f s; program thread: %.3f s user, %.3f s "
               "system; %ld waits, %ld preemptions\n",
               read,
               static_cast<double>(own.ru_utime.tv_sec) +
                   static_cast<double>(own.ru_utime.tv_usec) / 1e6,
               static_cast<double>(own.ru_stime.tv_sec) +
                   static_cast<double>(own.ru_stime.tv_usec) / 1e6,
               own.ru_nvcsw, own.ru_nivcsw);
  return OutOfNodes ? 1 : 0;
}
