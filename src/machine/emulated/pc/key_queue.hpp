// The BIOS keyboard buffer: 16 words of which 15 can hold keys, as the
// buffer's head and tail pointers never meet on a full buffer. A move of
// the browser's highlight (MoveKeyWord) takes one of them, its node kept
// beside it.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "machine/machine.hpp"

namespace emu {

class KeyQueue {
public:
  static constexpr std::size_t Capacity = 15;

  // False when the buffer is full and the key is lost. Ctrl-Break (0000h)
  // empties the buffer before it is stored, as the BIOS's break handling
  // does, so it always arrives.
  bool Push(uint16_t word) {
    if (word == 0) Clear();
    if (word == MoveKeyWord) return PushMove({}); // a move to nowhere
    if (words_.size() >= Capacity) return false;
    words_.push_back(word);
    return true;
  }
  // A move to target, in the buffer as MoveKeyWord; false when full.
  bool PushMove(MoveTarget target) {
    if (words_.size() >= Capacity) return false;
    words_.push_back(MoveKeyWord);
    moves_.push_back(target);
    return true;
  }
  bool Empty() const { return words_.empty(); }
  uint16_t Front() const { return words_.front(); }
  uint16_t Take() {
    uint16_t word = words_.front();
    words_.pop_front();
    if (word == MoveKeyWord) {
      taken_ = moves_.front();
      moves_.pop_front();
    }
    return word;
  }
  // The move of the MoveKeyWord taken last, once.
  MoveTarget TakenMove() {
    MoveTarget move = taken_;
    taken_ = {};
    return move;
  }
  void Clear() {
    words_.clear();
    moves_.clear();
    taken_ = {};
  }
  std::vector<uint16_t> Words() const { return {words_.begin(), words_.end()}; }

private:
  std::deque<uint16_t> words_;
  std::deque<MoveTarget> moves_; // one for each MoveKeyWord in words_
  MoveTarget taken_{};
};

} // namespace emu
