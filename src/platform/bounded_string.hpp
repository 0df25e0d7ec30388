// A length-prefixed text of fixed capacity (1 to 255 characters), the one
// text type of the program. Assigning or appending beyond the capacity
// keeps the first characters; comparisons are exact (case counts).
#pragma once

#include <cstdint>

template <uint8_t Capacity> struct BoundedString {
  static_assert(Capacity >= 1, "a text holds at least one character");

  uint8_t Len = 0;
  char Text[Capacity] = {};

  uint8_t Length() const { return Len; }
  bool Empty() const { return Len == 0; }
  // 0-based; the caller stays below Length().
  char operator[](uint8_t i) const { return Text[i]; }
  char Last() const { return Len ? Text[Len - 1] : '\0'; }

  void Clear() { Len = 0; }

  void Append(char c) {
    if (Len < Capacity) Text[Len++] = c;
  }
  void Append(const char *s) {
    while (*s && Len < Capacity)
      Text[Len++] = *s++;
  }
  void Append(const char *s, uint16_t count) {
    for (uint16_t i = 0; i < count && Len < Capacity; ++i)
      Text[Len++] = s[i];
  }
  template <uint8_t Other> void Append(const BoundedString<Other> &s) {
    Append(s.Text, s.Len);
  }

  void Assign(const char *s) {
    Len = 0;
    Append(s);
  }
  template <uint8_t Other> void Assign(const BoundedString<Other> &s) {
    Len = 0;
    Append(s);
  }

  // Keeps the first count characters.
  void Truncate(uint8_t count) {
    if (count < Len) Len = count;
  }

  // Copies the text as a NUL-terminated string of at most max characters.
  void CopyAsciz(char *out, uint8_t max) const {
    uint8_t n = Len < max ? Len : max;
    for (uint8_t i = 0; i < n; ++i)
      out[i] = Text[i];
    out[n] = '\0';
  }

  template <uint8_t Other>
  bool operator==(const BoundedString<Other> &o) const {
    if (Len != o.Len) return false;
    for (uint8_t i = 0; i < Len; ++i)
      if (Text[i] != o.Text[i]) return false;
    return true;
  }
  bool operator==(const char *s) const {
    uint8_t i = 0;
    for (; i < Len; ++i)
      if (s[i] != Text[i] || s[i] == '\0') return false;
    return s[i] == '\0';
  }
};

using Text255 = BoundedString<255>;

// A text made of one literal.
inline Text255 TextOf(const char *s) {
  Text255 t;
  t.Assign(s);
  return t;
}

// a followed by b, at most 255 characters.
template <uint8_t A, uint8_t B>
Text255 Concat(const BoundedString<A> &a, const BoundedString<B> &b) {
  Text255 t;
  t.Append(a);
  t.Append(b);
  return t;
}
