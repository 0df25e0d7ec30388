// What the compiler may call on its own in freestanding code, since the
// DOS build links no C library and no libgcc (its code is 32-bit).
#include <cstddef>
#include <cstdint>

extern "C" {

void *memcpy(void *dest, const void *src, size_t n) {
  uint32_t di = reinterpret_cast<uintptr_t>(dest);
  uint32_t si = reinterpret_cast<uintptr_t>(src), cx = n;
  asm volatile("rep movsb" : "+D"(di), "+S"(si), "+c"(cx) : : "memory");
  return dest;
}

void *memset(void *dest, int value, size_t n) {
  uint32_t di = reinterpret_cast<uintptr_t>(dest), cx = n;
  asm volatile("rep stosb"
               : "+D"(di), "+c"(cx)
               : "a"(static_cast<uint8_t>(value))
               : "memory");
  return dest;
}

void *memmove(void *dest, const void *src, size_t n) {
  auto *d = static_cast<unsigned char *>(dest);
  auto *s = static_cast<const unsigned char *>(src);
  if (d <= s || d >= s + n) return memcpy(dest, src, n);
  while (n--) // overlapping, destination above: copy from the end
    d[n] = s[n];
  return dest;
}

int memcmp(const void *a, const void *b, size_t n) {
  auto *p = static_cast<const unsigned char *>(a);
  auto *q = static_cast<const unsigned char *>(b);
  for (; n; --n, ++p, ++q)
    if (*p != *q) return *p < *q ? -1 : 1;
  return 0;
}

// Static objects with destructors register them here; the program ends
// through DosExit and never runs them.
void *__dso_handle = nullptr;
int __cxa_atexit(void (*)(void *), void *, void *) {
  return 0;
}

// A pure virtual call would be a bug; stop rather than run on.
[[noreturn]] void __cxa_pure_virtual() {
  for (;;)
    asm volatile("hlt");
}
}
