// Fuzz target: the fixture reader. Any text either builds drives or is
// refused with a FixtureError, and a refused fixture adds no drive.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "machine/emulated/formats/fixture.hpp"

namespace {

bool AnyDrive(emu::Pc &pc) {
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    if (pc.DriveAt(letter)) return true;
  return false;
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
  return 0;
}
