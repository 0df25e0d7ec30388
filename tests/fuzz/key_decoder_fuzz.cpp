// Fuzz target: the terminal's key decoder and the key sequences built from
// what it decodes. Any input gives keys without a crash or a hang; a known
// key sequence put anywhere decodes to its key, with what comes before and
// after it decoded as they are alone, in input order; and the keys the
// front end makes of the decoded ones, given to the program in a small
// tree, are the program's own keys or the key itself.
#include <curses.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "host/run/key_sequences.hpp"
#include "host/terminal/key_decoder.hpp"
#include "machine/emulated/formats/fixture.hpp"
#include "machine/emulated/pc/keys.hpp"
#include "machine/emulated/pc/pc.hpp"
#include "machine/machine.hpp"

namespace {

// What ncurses can hand over: a character, a key code, or a pause.
struct Unit {
  enum Kind { Character, Code, Pause } What;
  uint32_t Value;
};

const int Codes[] = {KEY_UP,     KEY_DOWN,  KEY_HOME,  KEY_NPAGE, KEY_F(10),
                     KEY_RESIZE, KEY_MOUSE, KEY_F(13), KEY_ENTER, 0x300};

// 0xFF then a byte: a key code; 0xFE: a pause; 0xFD and two bytes: a
// character past Latin-1; any other byte: that character.
std::vector<Unit> UnitsOf(const uint8_t *data, std::size_t size) {
  std::vector<Unit> units;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0xFF && i + 1 < size) {
      units.push_back({Unit::Code, static_cast<uint32_t>(
                                       Codes[data[++i] % std::size(Codes)])});
    } else if (data[i] == 0xFE) {
      units.push_back({Unit::Pause, 0});
    } else if (data[i] == 0xFD && i + 2 < size) {
      units.push_back({Unit::Character,
                       static_cast<uint32_t>(data[i + 1] << 8 | data[i + 2])});
      i += 2;
    } else {
      units.push_back({Unit::Character, data[i]});
    }
  }
  return units;
}

std::vector<host::Decoded> Decode(const std::vector<Unit> &units) {
  host::KeyDecoder decoder;
  std::vector<host::Decoded> out;
  for (const Unit &u : units) {
    if (u.What == Unit::Character)
      decoder.Character(u.Value, out);
    else if (u.What == Unit::Code)
      decoder.Code(static_cast<int>(u.Value), out);
    else
      decoder.End(out);
  }
  decoder.End(out);
  if (decoder.Holding()) std::abort(); // a pause leaves nothing held
  return out;
}

bool Same(const host::Decoded &a, const host::Decoded &b) {
  return a.What == b.What && a.Word == b.Word;
}

void CheckKnownSequenceAnywhere(const std::vector<Unit> &units, uint8_t pick,
                                std::size_t at) {
  auto known = host::KnownSequences();
  const host::KnownSequence &s = known[pick % known.size()];
  at = units.empty() ? 0 : at % (units.size() + 1);
  std::vector<Unit> before(units.begin(), units.begin() + at);
  std::vector<Unit> after(units.begin() + at, units.end());
  std::vector<Unit> whole = before;
  whole.push_back({Unit::Character, 0x1B});
  for (const char *c = s.Text; *c; ++c)
    whole.push_back({Unit::Character, static_cast<unsigned char>(*c)});
  whole.insert(whole.end(), after.begin(), after.end());

  std::vector<host::Decoded> expected = Decode(before);
  expected.push_back({host::Decoded::Key, s.Word});
  for (const host::Decoded &d : Decode(after))
    expected.push_back(d);
  std::vector<host::Decoded> got = Decode(whole);
  if (got.size() != expected.size()) std::abort();
  for (std::size_t i = 0; i < got.size(); ++i)
    if (!Same(got[i], expected[i])) std::abort();
}

bool ProgramKey(uint16_t word) {
  namespace key = emu::key;
  return word == key::Up || word == key::Down || word == key::Home ||
         word == key::Enter || word == key::Esc;
}

// The decoded keys, and a mouse action for each mouse report (its kind and
// row from the byte that follows), through the front end's sequences to
// the program in a small tree.
void CheckSequences(const std::vector<host::Decoded> &decoded,
                    const uint8_t *data, std::size_t size) {
  emu::Pc::Config config;
  config.RecordVideo = false;
  emu::Pc pc(config);
  emu::LoadFixture(pc,
                   "dir C:\\ALPHA\ndir C:\\ALPHA\\IN\ndir C:\\BETA\n"
                   "dir C:\\BRAVO\ndir C:\\D1\ndir C:\\D2\ndir C:\\D3\n",
                   "keys.fix");
  pc.Install();
  host::KeySequences sequences;
  host::ProgramKeys queued;
  std::size_t next = 0, given = 0;
  pc.SetIdleHook([&](emu::Pc &p) {
    while (queued.empty()) {
      if (next == decoded.size() || given > 256) throw emu::ProgramStopped{};
      const host::Decoded &d = decoded[next++];
      if (d.What == host::Decoded::Resized) continue;
      host::Gesture gesture = d.What == host::Decoded::Text
                                  ? host::Gesture::Typed(d.Char)
                                  : host::Gesture::Pressed(d.Word, d.Char);
      if (d.What == host::Decoded::Mouse) {
        uint8_t b = data[(next * 7) % size];
        gesture = host::Gesture::Mouse(
            static_cast<host::Gesture::Kind>(1 + b % 4), b / 4 % 30);
      }
      queued = sequences.For(gesture, host::Clock::time_point{} +
                                          std::chrono::milliseconds(next));
      for (const host::ProgramKey &k : queued)
        if (k.Word != MoveKeyWord && !ProgramKey(k.Word) &&
            !(d.What == host::Decoded::Key && k.Word == d.Word))
          std::abort();
    }
    if (queued.front().Word == MoveKeyWord)
      p.PushMove(queued.front().Move);
    else
      p.PushKey(queued.front().Word);
    queued.erase(queued.begin());
    ++given;
  });
  try {
    RunProgram();
  } catch (const emu::ProgramStopped &) {
  } catch (const emu::ProgramEnded &) {
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
  if (size < 2) return 0;
  std::vector<Unit> units = UnitsOf(data + 2, size - 2);
  std::vector<host::Decoded> decoded = Decode(units);
  if (decoded.size() > units.size() + 1) std::abort(); // one key a unit
  CheckKnownSequenceAnywhere(units, data[0], data[1]);
  CheckSequences(decoded, data, size);
  return 0;
}
