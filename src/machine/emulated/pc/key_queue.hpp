// The BIOS keyboard buffer: 16 words of which 15 can hold keys, as the
// buffer's head and tail pointers never meet on a full buffer.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

namespace emu {

class KeyQueue {
public:
  static constexpr std::size_t Capacity = 15;

  // False when the buffer is full and the key is lost. Ctrl-Break (0000h)
  // empties the buffer before it is stored, as the BIOS's break handling
  // does, so it always arrives.
  bool Push(uint16_t word) {
    if (word == 0) words_.clear();
    if (words_.size() >= Capacity) return false;
    words_.push_back(word);
    return true;
  }
  bool Empty() const { return words_.empty(); }
  uint16_t Front() const { return words_.front(); }
  uint16_t Take() {
    uint16_t word = words_.front();
    words_.pop_front();
    return word;
  }
  void Clear() { words_.clear(); }
  std::vector<uint16_t> Words() const { return {words_.begin(), words_.end()}; }

private:
  std::deque<uint16_t> words_;
};

} // namespace emu
