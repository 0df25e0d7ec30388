// dirpick_keys FOLDER: how long the keys a user presses in the tree take
// on the emulated PC, from the key to the program's next wait: Down, PgDn,
// End and a letter typed twice (the second within the pause, so it goes on
// to the next folder with that letter), each turned into the program's
// keys as the front end turns them. Prints one line per kind: the count,
// the median, the 90th percentile and the largest, in milliseconds. The
// terminal's own drawing of the screen comes on top.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/drives/host_drive.hpp"
#include "host/run/key_sequences.hpp"
#include "host/terminal/key_words.hpp"
#include "machine/emulated/pc/keys.hpp"
#include "machine/emulated/pc/pc.hpp"
#include "machine/machine.hpp"

namespace {

using Clock = std::chrono::steady_clock;

struct Step {
  const char *Kind;
  host::Gesture What;
};

std::vector<Step> Script() {
  using host::Gesture;
  std::vector<Step> steps;
  for (int i = 0; i < 200; ++i)
    steps.push_back({"Down", Gesture::Pressed(emu::key::Down)});
  for (int i = 0; i < 50; ++i)
    steps.push_back({"PgDn", Gesture::Pressed(emu::key::PgDn)});
  for (int i = 0; i < 5; ++i) {
    steps.push_back({"Home", Gesture::Pressed(emu::key::Home)});
    steps.push_back({"End", Gesture::Pressed(emu::key::End)});
  }
  uint16_t d = *host::CharacterWord(U'd');
  for (int i = 0; i < 20; ++i) {
    steps.push_back({"letter", Gesture::Pressed(d)});
    steps.push_back({"letter again", Gesture::Pressed(d)});
  }
  return steps;
}

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

} // namespace

int main(int argc, char **argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: dirpick_keys FOLDER\n");
    return 2;
  }
  emu::Pc::Config config;
  config.RecordVideo = false;
  auto pc = std::make_unique<emu::Pc>(config);
  pc->AddDrive('C', std::make_unique<host::HostDrive>(argv[1]));
  pc->SetCurrentDrive('C');
  pc->SetCommandTail("");
  pc->Install();

  std::vector<Step> steps = Script();
  std::vector<std::pair<std::string, double>> times;
  host::KeySequences sequences;
  std::deque<host::ProgramKey> pending;
  auto push = [](emu::Pc &p, const host::ProgramKey &key) {
    if (key.Word == MoveKeyWord)
      p.PushMove(key.Move);
    else
      p.PushKey(key.Word);
  };
  std::size_t next = 0;
  bool timing = false;
  Clock::time_point started{}, typed{};
  pc->SetIdleHook([&](emu::Pc &p) {
    if (!pending.empty()) {
      push(p, pending.front());
      pending.pop_front();
      return;
    }
    p.HurryVideo(false); // as the front end does: this screen is shown
    while (!sequences.Prepare(std::chrono::milliseconds(2))) {
    }
    if (timing)
      times.emplace_back(
          steps[next - 1].Kind,
          std::chrono::duration<double, std::milli>(Clock::now() - started)
              .count());
    if (next == steps.size()) throw emu::ProgramStopped{};
    const Step &step = steps[next++];
    // Letters typed 300 ms apart: the second goes on with the same letter.
    typed += std::chrono::milliseconds(300);
    started = Clock::now();
    timing = true;
    host::ProgramKeys keys = sequences.For(step.What, typed);
    if (keys.empty()) return; // nothing to do: timed as nothing
    pending.assign(keys.begin() + 1, keys.end());
    p.HurryVideo(!pending.empty());
    push(p, keys.front());
  });
  try {
    RunProgram();
  } catch (const emu::ProgramStopped &) {
  } catch (const emu::ProgramEnded &) {
    std::fprintf(stderr, "the program ended before the keys did\n");
    return 1;
  }
  for (const char *kind : {"Down", "PgDn", "End", "letter", "letter again"}) {
    std::vector<double> v;
    for (const auto &[k, ms] : times)
      if (k == kind) v.push_back(ms);
    if (v.empty()) continue;
    std::printf("%-12s n=%-4zu median %8.3f ms  p90 %8.3f ms  max %8.3f ms\n",
                kind, v.size(), Percentile(v, 0.5), Percentile(v, 0.9),
                *std::max_element(v.begin(), v.end()));
  }
  if (std::getenv("KEYS_ALL"))
    for (const auto &[k, ms] : times)
      std::printf("%s %.3f\n", k.c_str(), ms);
  return 0;
}
