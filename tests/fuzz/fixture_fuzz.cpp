// Fuzz target: the fixture reader. Any text either builds drives or is
// refused with a FixtureError, and a refused fixture adds no drive. A
// fixture that is accepted reads back as the same drives: written out
// again from what the drives list (entries in order, attributes, ready or
// not, current directories, the current drive) and loaded, it gives drives
// that list the same.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "machine/emulated/formats/fixture.hpp"

namespace {

bool AnyDrive(emu::Pc &pc) {
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    if (pc.DriveAt(letter)) return true;
  return false;
}

std::string PathText(char letter, const emu::DosPath &dir) {
  std::string text = std::string(1, letter) + ":";
  for (const std::string &part : dir)
    text += "\\" + part;
  return dir.empty() ? text + "\\" : text;
}

// The lines for what dir holds, depth first, each directory before what it
// holds, as the fixture format has it.
void WriteTree(emu::Drive &drive, char letter, emu::DosPath &dir,
               std::string &out) {
  std::vector<emu::DosEntry> entries;
  if (drive.List(dir, entries) != 0) std::abort(); // listed, so readable
  for (const emu::DosEntry &e : entries) {
    dir.push_back(e.Name);
    std::vector<emu::DosEntry> inside;
    bool directory = drive.List(dir, inside) == 0;
    char attr[8];
    std::snprintf(attr, sizeof attr, " %02X\n", e.Attr);
    out += (directory ? "dir " : "file ") + PathText(letter, dir) + attr;
    if (directory) WriteTree(drive, letter, dir, out);
    dir.pop_back();
  }
}

std::string WriteFixture(emu::Pc &pc) {
  std::string out;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    emu::Drive *drive = pc.DriveAt(letter);
    if (!drive) continue;
    if (!drive->Ready()) {
      out += std::string("notready ") + letter + ":\n";
      continue;
    }
    out += std::string("drive ") + letter + ":\n";
    emu::DosPath root;
    WriteTree(*drive, letter, root, out);
    out += "cd " + pc.CurrentDir(letter) + "\n";
  }
  return out + "current " + pc.CurrentDrive() + ":\n";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
  emu::Pc::Config config;
  config.RecordVideo = false;
  emu::Pc pc(config);
  std::string text(reinterpret_cast<const char *>(data), size);
  try {
    emu::LoadFixture(pc, text, "fuzz.fix");
  } catch (const emu::FixtureError &) {
    if (AnyDrive(pc)) std::abort(); // a refused fixture must leave no trace
    return 0;
  }
  // A fixture that loaded names a current drive that exists.
  if (!pc.DriveAt(pc.CurrentDrive())) std::abort();
  std::string written = WriteFixture(pc);
  emu::Pc again(config);
  try {
    emu::LoadFixture(again, written, "again.fix");
  } catch (const emu::FixtureError &) {
    std::abort(); // what was accepted can be written
  }
  if (WriteFixture(again) != written) std::abort();
  return 0;
}
