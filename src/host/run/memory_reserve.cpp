#include "host/run/memory_reserve.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

#include "machine/emulated/pc/node_pool.hpp"

namespace host {
namespace {

// Taken by whichever thread runs short first (readers too).
std::atomic<void *> Reserve{nullptr};
std::atomic<bool> Short{false};

void GiveReserveBack() {
  void *reserve = Reserve.exchange(nullptr);
  if (!reserve) throw std::bad_alloc(); // given back already
  std::free(reserve);
  Short.store(true);
  emu::NoteMemoryRanOut();
}

} // namespace

bool ReserveMemory(std::size_t bytes) {
  // malloc, not new: so short of memory, even the exception that a
  // nothrow new throws inside it could not be made.
  void *reserve = std::malloc(bytes);
  if (!reserve) return false;
  std::free(Reserve.exchange(reserve));
  Short.store(false);
  std::set_new_handler(GiveReserveBack);
  return true;
}

bool MemoryRanShort() {
  return Short.load();
}

} // namespace host
