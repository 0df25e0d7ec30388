// dirpick_keys FOLDER: how long the keys a user presses in the tree take
// on the emulated PC, from the key to the program's next wait, each turned
// into the program's keys as the front end turns them: the first key after
// the first screen (a Down, while the index letters search is still being
// made: it waits for the slice under way), Down, PgDn, End, a letter typed
// twice (the second within the pause, so it goes on to the next folder with
// that letter), a click on the page's last row, the last folder's name
// typed from the top (each character), and the search line's jump to the
// last folder. Prints one line per kind: the count, the median, the 90th
// percentile and the largest, in milliseconds, and the index's memory. The
// terminal's own drawing of the screen comes on top.
//
// dirpick_keys --last FOLDER: the host path of the tree's last folder.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/drives/drive_setup.hpp"
#include "host/drives/host_drive.hpp"
#include "host/run/key_sequences.hpp"
#include "host/terminal/key_words.hpp"
#include "machine/emulated/pc/keys.hpp"
#include "machine/emulated/pc/pc.hpp"
#include "machine/machine.hpp"
#include "view/program_view.hpp"

namespace {

using Clock = std::chrono::steady_clock;

struct Step {
  const char *Kind;
  host::Gesture What;
  std::string JumpTo; // the search line's jump: to this DOS path
};

NodeRef LastNode() {
  NodeRef last = ListHead();
  while (Next(last) != NoNode)
    last = Next(last);
  return last;
}

// The keys after the first, once the tree is open.
std::vector<Step> Script() {
  using host::Gesture;
  std::vector<Step> steps;
  for (int i = 0; i < 200; ++i)
    steps.push_back({"Down", Gesture::Pressed(emu::key::Down), {}});
  for (int i = 0; i < 50; ++i)
    steps.push_back({"PgDn", Gesture::Pressed(emu::key::PgDn), {}});
  for (int i = 0; i < 5; ++i) {
    steps.push_back({"Home", Gesture::Pressed(emu::key::Home), {}});
    steps.push_back({"End", Gesture::Pressed(emu::key::End), {}});
  }
  uint16_t d = *host::CharacterWord(U'd');
  for (int i = 0; i < 20; ++i) {
    steps.push_back({"letter", Gesture::Pressed(d), {}});
    steps.push_back({"letter again", Gesture::Pressed(d), {}});
  }
  const uint8_t lastRow = static_cast<uint8_t>(PageTop() + PageRows() - 1);
  for (int i = 0; i < 20; ++i) {
    steps.push_back({"Home", Gesture::Pressed(emu::key::Home), {}});
    steps.push_back({"click", Gesture::Mouse(Gesture::Click, lastRow), {}});
  }
  NodeRef last = LastNode();
  BoundedString<12> name = Name(last);
  for (int i = 0; i < 5; ++i) {
    steps.push_back({"Home", Gesture::Pressed(emu::key::Home), {}});
    for (uint8_t c = 0; c < name.Length(); ++c)
      steps.push_back(
          {"far name",
           Gesture::Pressed(*host::CharacterWord(
               static_cast<char32_t>(static_cast<uint8_t>(name[c])))),
           {}});
  }
  Text255 path = FullPath(last);
  for (int i = 0; i < 5; ++i) {
    steps.push_back({"Home", Gesture::Pressed(emu::key::Home), {}});
    steps.push_back({"search jump", Gesture::Pressed(0),
                     std::string(path.Text, path.Length())});
  }
  return steps;
}

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

void Push(emu::Pc &p, const host::ProgramKey &key) {
  if (key.Word == MoveKeyWord)
    p.PushMove(key.Move);
  else
    p.PushKey(key.Word);
}

void Report(const std::vector<std::pair<std::string, double>> &times) {
  for (const char *kind :
       {"first key", "Down", "PgDn", "End", "letter", "letter again", "click",
        "far name", "search jump"}) {
    std::vector<double> v;
    for (const auto &[k, ms] : times)
      if (k == kind) v.push_back(ms);
    if (v.empty()) continue;
    std::printf("%-12s n=%-4zu median %8.3f ms  p90 %8.3f ms  max %8.3f ms\n",
                kind, v.size(), Percentile(v, 0.5), Percentile(v, 0.9),
                *std::max_element(v.begin(), v.end()));
  }
}

} // namespace

int main(int argc, char **argv) {
  bool last = argc == 3 && std::strcmp(argv[1], "--last") == 0;
  if (argc != 2 && !last) {
    std::fprintf(stderr, "usage: dirpick_keys [--last] FOLDER\n");
    return 2;
  }
  emu::Pc::Config config;
  config.RecordVideo = false;
  auto pc = std::make_unique<emu::Pc>(config);
  pc->AddDrive('C', std::make_unique<host::HostDrive>(argv[argc - 1]));
  pc->SetCurrentDrive('C');
  pc->SetCommandTail("");
  pc->Install();

  std::vector<Step> steps;
  std::vector<std::pair<std::string, double>> times;
  host::KeySequences sequences;
  std::deque<host::ProgramKey> pending;
  std::size_t next = 0;
  bool first = true;
  const char *timed = nullptr;
  std::size_t indexBytes = 0;
  Clock::time_point started{}, typed{};
  pc->SetIdleHook([&](emu::Pc &p) {
    if (!pending.empty()) {
      Push(p, pending.front());
      pending.pop_front();
      return;
    }
    p.HurryVideo(false); // as the front end does: this screen is shown
    if (timed)
      times.emplace_back(timed, std::chrono::duration<double, std::milli>(
                                    Clock::now() - started)
                                    .count());
    if (first) {
      if (last) {
        Text255 path = FullPath(LastNode());
        std::printf("%s\n",
                    host::HostFolderOf(p, std::string(path.Text, path.Length()))
                        .c_str());
        throw emu::ProgramStopped{};
      }
      // The first key comes as a slice of the index begins.
      first = false;
      steps = Script();
      timed = "first key";
      started = Clock::now();
      sequences.Prepare(std::chrono::milliseconds(2));
      p.PushKey(emu::key::Down);
      return;
    }
    while (!sequences.Prepare(std::chrono::milliseconds(2))) {
    }
    indexBytes = sequences.IndexBytes();
    if (next == steps.size()) throw emu::ProgramStopped{};
    const Step &step = steps[next++];
    // Letters typed 300 ms apart: the second goes on with the same letter.
    typed += std::chrono::milliseconds(300);
    started = Clock::now();
    timed = step.Kind;
    host::ProgramKeys keys = step.JumpTo.empty()
                                 ? sequences.For(step.What, typed)
                                 : sequences.OpenAt(step.JumpTo);
    if (keys.empty()) return; // nothing to do: timed as nothing
    pending.assign(keys.begin() + 1, keys.end());
    p.HurryVideo(!pending.empty());
    Push(p, keys.front());
  });
  try {
    RunProgram();
  } catch (const emu::ProgramStopped &) {
  } catch (const emu::ProgramEnded &) {
    std::fprintf(stderr, "the program ended before the keys did\n");
    return 1;
  }
  if (last) return 0;
  Report(times);
  std::printf("index of names: %zu bytes\n", indexBytes);
  if (std::getenv("KEYS_ALL"))
    for (const auto &[k, ms] : times)
      std::printf("%s %.3f\n", k.c_str(), ms);
  return 0;
}
