// dirpick-emu: runs dirpick on the emulated PC for one scenario. Exit codes:
// the program's own when it ends, 2 for bad options or input, 3 when the
// keys ran out while the program waited, 4 when the program hung.
#include <cstdio>
#include <stdexcept>

#include "machine/emulated/formats/fixture.hpp"
#include "runner/options.hpp"
#include "runner/scenario.hpp"

int main(int argc, char **argv) {
  runner::ScenarioOptions options;
  try {
    options = runner::ParseArguments(argc, argv);
  } catch (const runner::UsageError &error) {
    std::fprintf(stderr, "dirpick-emu: %s\n%s", error.what(), runner::Usage);
    return 2;
  }
  runner::ScenarioResult result;
  try {
    result = runner::RunScenario(options);
  } catch (const emu::MachineHang &hang) {
    std::fprintf(stderr, "dirpick-emu: the program hangs: %s\n",
                 hang.What.c_str());
    return 4;
  } catch (const std::exception &error) {
    std::fprintf(stderr, "dirpick-emu: %s\n", error.what());
    return 2;
  }
  if (!result.Ended) {
    std::fprintf(stderr,
                 "dirpick-emu: no key left for the program's wait after "
                 "screen %zu; stopped\n",
                 result.Screens.size());
    return 3;
  }
  std::fputs(result.Final.Text().c_str(), stdout);
  return result.Final.Exit;
}
