// Inside the emulated PC: the parts the machine.hpp functions work on.
#pragma once

#include <functional>

#include "machine/emulated/pc/dos_kernel.hpp"
#include "machine/emulated/pc/key_queue.hpp"
#include "machine/emulated/pc/node_pool.hpp"
#include "machine/emulated/pc/pc.hpp"
#include "machine/emulated/pc/video_card.hpp"

namespace emu {

struct Pc::Impl {
  explicit Impl(const Config &config)
      : Video(config.Kind, config.RecordVideo, config.Text),
        Nodes(config.NodeLimit) {}

  // Waits for a key: the idle hook must push one or throw.
  void Idle(Pc &pc);

  VideoCard Video;
  bool InterruptsOn = true;
  KeyQueue Keys;
  std::function<void(Pc &)> IdleHook;
  bool Polling = false; // the idle hook runs for BiosKeyWaiting
  DosKernel Dos;
  std::string CommandTail;
  NodePool Nodes;
  bool Ended = false;
  uint8_t ExitCode = 0;
};

} // namespace emu
