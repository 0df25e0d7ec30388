// dirpick with a budget for what operator new may hand out at once: past
// DIRPICK_TEST_NEW_BUDGET bytes live, new throws std::bad_alloc (and the
// nothrow forms give null), as under a low address-space limit, but
// reachable under AddressSanitizer, which no `ulimit -v` leaves room for.
// The reserve dirpick sets aside (with malloc, outside the budget) counts
// as given back to the budget when its new handler returns. Linked with
// dirpick's own main.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "host/run/memory_reserve.hpp"

namespace {

// Each block keeps its size in front of it, aligned as new must align.
constexpr std::size_t Header = alignof(std::max_align_t);

std::atomic<std::size_t> Live{0};
std::atomic<std::size_t> GivenBack{0}; // by the new handler

std::size_t Budget() {
  static const std::size_t budget = [] {
    const char *text = std::getenv("DIRPICK_TEST_NEW_BUDGET");
    return text ? static_cast<std::size_t>(std::strtoull(text, nullptr, 10))
                : SIZE_MAX;
  }();
  return budget;
}

void *TakeOrNull(std::size_t n) noexcept {
  std::size_t before = Live.fetch_add(n);
  if (before + n > Budget() + GivenBack.load() || n > SIZE_MAX - Header) {
    Live.fetch_sub(n);
    return nullptr;
  }
  auto *block = static_cast<unsigned char *>(std::malloc(Header + n));
  if (!block) {
    Live.fetch_sub(n);
    return nullptr;
  }
  *reinterpret_cast<std::size_t *>(block) = n;
  return block + Header;
}

void *Take(std::size_t n) {
  for (;;) {
    if (void *p = TakeOrNull(n)) return p;
    // As the standard new does: the handler may free some, else throw.
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler(); // throws when nothing was left to give back
    GivenBack.fetch_add(host::ReservedBytes);
  }
}

void Give(void *p) noexcept {
  if (!p) return;
  auto *block = static_cast<unsigned char *>(p) - Header;
  Live.fetch_sub(*reinterpret_cast<std::size_t *>(block));
  std::free(block);
}

} // namespace

void *operator new(std::size_t n) {
  return Take(n);
}
void *operator new[](std::size_t n) {
  return Take(n);
}
void *operator new(std::size_t n, const std::nothrow_t &) noexcept {
  try {
    return Take(n);
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
}
void *operator new[](std::size_t n, const std::nothrow_t &t) noexcept {
  return operator new(n, t);
}
void operator delete(void *p) noexcept {
  Give(p);
}
void operator delete[](void *p) noexcept {
  Give(p);
}
void operator delete(void *p, std::size_t) noexcept {
  Give(p);
}
void operator delete[](void *p, std::size_t) noexcept {
  Give(p);
}
void operator delete(void *p, const std::nothrow_t &) noexcept {
  Give(p);
}
void operator delete[](void *p, const std::nothrow_t &) noexcept {
  Give(p);
}
