// Helpers of the emulated-PC tests: an installed Pc built from fixture text.
#pragma once

#include <memory>
#include <string>

#include "machine/emulated/formats/fixture.hpp"
#include "machine/emulated/pc/pc.hpp"

namespace emutest {

inline std::unique_ptr<emu::Pc>
InstalledPc(emu::Adapter kind = emu::Adapter::Vga, uint8_t mode = 3,
            const std::string &fixture = "") {
  emu::Pc::Config config;
  config.Kind = kind;
  config.Mode = mode;
  auto pc = std::make_unique<emu::Pc>(config);
  if (!fixture.empty()) emu::LoadFixture(*pc, fixture, "test.fix");
  pc->Install();
  return pc;
}

} // namespace emutest
