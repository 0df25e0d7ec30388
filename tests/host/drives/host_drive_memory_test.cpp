// Memory that runs out while a host drive reads a folder, on the program's
// thread or a reader's: the program shows its own notice that memory ran
// out, not a tree with that folder's subfolders missing. A test program of
// its own: it replaces operator new, and once memory has run out every
// node pool of the process stays full.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "host/drives/host_drive.hpp"
#include "machine/emulated/pc/node_pool.hpp"
#include "machine/emulated/pc/pc.hpp"
#include "machine/machine.hpp"
#include "temp_tree.hpp"

namespace {

// While set, blocks of 64 KiB up to 1 MiB cannot be had: a folder's list
// of a few thousand names needs one, the node pool's chunks are larger.
std::atomic<bool> Short{false};

void *Take(std::size_t n) {
  if (Short && n >= (64u << 10) && n < (1u << 20)) throw std::bad_alloc();
  if (void *p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}

void *TakeOrNull(std::size_t n) noexcept {
  try {
    return Take(n);
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
}

} // namespace

void *operator new(std::size_t n) {
  return Take(n);
}
void *operator new[](std::size_t n) {
  return Take(n);
}
void *operator new(std::size_t n, const std::nothrow_t &) noexcept {
  return TakeOrNull(n);
}
void *operator new[](std::size_t n, const std::nothrow_t &) noexcept {
  return TakeOrNull(n);
}
void operator delete(void *p) noexcept {
  std::free(p);
}
void operator delete[](void *p) noexcept {
  std::free(p);
}
void operator delete(void *p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void *p, std::size_t) noexcept {
  std::free(p);
}

namespace {

// The program's screen as text, once it first waits for a key.
std::string FirstScreen(emu::Pc &pc) {
  std::string text;
  pc.SetIdleHook([&](emu::Pc &p) {
    for (int y = 0; y < p.Rows(); ++y)
      for (int x = 0; x < p.Columns(); ++x)
        text.push_back(static_cast<char>(p.Cell(x, y) & 0xFF));
    throw emu::ProgramStopped{};
  });
  try {
    RunProgram();
  } catch (const emu::ProgramStopped &) {
  }
  return text;
}

// In a child process, as a pool once full stays full: exits 0 when the
// program shows its notice.
[[noreturn]] void ExitOnNotice(const std::string &folder, int readers) {
  emu::Pc pc(emu::Pc::Config{});
  host::HostDriveSettings settings;
  settings.Readers = readers;
  pc.AddDrive('C', std::make_unique<host::HostDrive>(folder, settings));
  pc.SetCurrentDrive('C');
  pc.Install();
  Short = true;
  std::string screen = FirstScreen(pc);
  Short = false;
  bool notice = screen.find("Not enough memory to read the directory tree "
                            "on C:") != std::string::npos;
  emu::NodePool pool(10); // and from now on every pool is full
  _exit(notice && pool.Take(16) == 0 ? 0 : 1);
}

TEST(HostDriveMemory, RunningOutWhileReadingGivesTheProgramsNotice) {
  hosttest::TempTree tree;
  for (int i = 0; i < 1500; ++i)
    tree.Dir("many/f" + std::to_string(i));
  tree.Dir("other/inner");
  for (int readers : {0, 2})
    EXPECT_EXIT(ExitOnNotice(tree.Root().string(), readers),
                testing::ExitedWithCode(0), "")
        << readers << " readers";
}

} // namespace
