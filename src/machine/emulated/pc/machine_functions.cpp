// machine.hpp on the emulated PC: every call acts on the installed Pc.
#include "machine/machine.hpp"

#include <algorithm>
#include <cstring>
#include <new>

#include "machine/emulated/pc/node_pool.hpp"
#include "machine/emulated/pc/pc_state.hpp"

using emu::Pc;

namespace {

// Pc::Current() aborts the process when no Pc is installed, so none of the functions below has to
// test for that.
Pc::Impl &M() {
  return Pc::Current().State();
}
emu::VideoCard &Video() {
  return M().Video;
}

// The host's memory ran out inside a DOS call: DOS's own "insufficient
// memory", and node memory full from then on, so the program's scan ends
// in its notice that memory ran out.
constexpr uint16_t DosErrNoMemory = 8;
// Hands through whatever the call returns. Only std::bad_alloc is turned into an error code; any
// other exception passes on to whoever runs the program. It suits calls whose result is a DOS
// error code, as 8 could not be told from a real answer otherwise.
template <typename Call> uint16_t OrNoMemory(Call call) {
  try {
    return call();
  } catch (const std::bad_alloc &) {
    emu::NoteMemoryRanOut();
    return DosErrNoMemory;
  }
}

} // namespace

// ---- BIOS video ----

uint8_t BiosGetMode() {
  return Video().Mode();
}
uint8_t BiosGetColumns() {
  return Video().Columns();
}
void BiosSetMode(uint8_t mode) {
  Video().SetMode(mode);
}
void BiosLoadFont8x8() {
  Video().LoadFont8x8();
}
uint8_t BiosGetRows() {
  return Video().BiosRows();
}
uint8_t BiosGetCharHeight() {
  return Video().CharHeight();
}
void BiosSetCursorShape(uint8_t start, uint8_t end) {
  Video().SetShape(start, end);
}
void BiosSetCursorPos(uint8_t column, uint8_t row) {
  Video().SetCursor(column, row);
}
uint8_t BiosGetCursorColumn() {
  return Video().CursorColumn();
}
uint8_t BiosGetCursorRow() {
  return Video().CursorRow();
}
uint16_t BiosGetCursorShape() {
  // The start line goes in the high byte, the end line in the low one: start 6 and end 7 give
  // 0607h.
  return static_cast<uint16_t>(Video().ShapeStart() << 8 | Video().ShapeEnd());
}
void BiosScrollUp(uint8_t lines, uint8_t attr, uint8_t left, uint8_t top,
                  uint8_t right, uint8_t bottom) {
  Video().ScrollUp(lines, attr, left, top, right, bottom);
}
uint16_t BiosReadCell() {
  return Video().CellUnderCursor();
}
void BiosTeletype(uint8_t ch) {
  Video().Teletype(ch);
}

// ---- BIOS keyboard ----

uint16_t BiosReadKey() {
  Pc &pc = Pc::Current();
  // The idle hook may return without having pushed a key, so this loops. It ends with a key in the
  // queue or by an exception, such as the ProgramStopped that Idle throws when no hook is set.
  while (M().Keys.Empty())
    M().Idle(pc);
  return M().Keys.Take();
}

// Gives the idle hook one chance at most to push a key, and none when a key is already waiting.
// The key stays in the queue for BiosReadKey to take.
bool BiosKeyWaiting() {
  if (M().Keys.Empty()) {
    // Pc::WaitIsPoll reports this flag to the hook. It has to be lowered on the exception path
    // too, or a hook that throws would leave later BiosReadKey waits looking like polls.
    M().Polling = true;
    try {
      M().Idle(Pc::Current());
    } catch (...) {
      M().Polling = false;
      throw;
    }
    M().Polling = false;
  }
  return !M().Keys.Empty();
}

// Drops the queued moves as well, and the move already taken but not yet fetched by TakenMove.
void BiosFlushKeys() {
  M().Keys.Clear();
}

// To be called after BiosReadKey has returned MoveKeyWord and before another one is taken, which
// would replace the move. A second call gives an empty move.
MoveTarget TakenMove() {
  return M().Keys.TakenMove();
}

// ---- Ports, interrupts, video memory ----

uint8_t PortIn(uint16_t port) {
  if (port == 0x3DA) return Video().ReadStatus();
  return 0xFF; // nothing answers on the other ports
}

void DisableInterrupts() {
  M().InterruptsOn = false;
}
void EnableInterrupts() {
  M().InterruptsOn = true;
}

// The card is told whether interrupts are off, the inverse of the flag kept here. The same holds
// for the three accesses below.
void VideoPoke(uint16_t seg, uint16_t offset, uint16_t cell) {
  Video().Poke(seg, offset, cell, !M().InterruptsOn);
}
uint16_t VideoPeek(uint16_t seg, uint16_t offset) {
  return Video().Peek(seg, offset, !M().InterruptsOn);
}
void VideoBlockWrite(uint16_t seg, uint16_t offset, const uint16_t *cells,
                     uint16_t count) {
  Video().BlockWrite(seg, offset, cells, count, !M().InterruptsOn);
}
void VideoBlockRead(uint16_t seg, uint16_t offset, uint16_t *cells,
                    uint16_t count) {
  Video().BlockRead(seg, offset, cells, count, !M().InterruptsOn);
}

// ---- DOS ----

uint8_t DosCurrentDrive() {
  return M().Dos.CurrentDrive();
}
void DosSelectDrive(uint8_t drive) {
  M().Dos.SelectDrive(drive);
}
uint16_t DosFreeSpace(uint8_t drive) {
  return M().Dos.FreeSpace(drive);
}
uint16_t DosGetCurrentDir(uint8_t drive, char *path) {
  // Allocation inside the kernel can throw, and the program knows only error codes, hence the
  // wrapper here and on the other calls that return one.
  return OrNoMemory([&] { return M().Dos.GetCurrentDir(drive, path); });
}
uint16_t DosChangeDir(const char *path) {
  return OrNoMemory([&] { return M().Dos.ChangeDir(path); });
}
void DosSetDta(DosFindRecord *dta) {
  M().Dos.SetDta(dta);
}
uint16_t DosFindFirst(const char *mask, uint16_t attributes) {
  return OrNoMemory([&] { return M().Dos.FindFirst(mask, attributes); });
}
uint16_t DosFindNext() {
  return OrNoMemory([&] { return M().Dos.FindNext(); });
}

uint8_t DosCommandTail(char *tail) {
  const std::string &text = M().CommandTail;
  // No terminator is written, so the caller must go by the returned length and offer room for 127
  // bytes. A text of 200 characters would give its first 127.
  std::size_t length = std::min<std::size_t>(text.size(), 127);
  std::memcpy(tail, text.data(), length);
  return static_cast<uint8_t>(length);
}

// The end is recorded before the throw, so Pc::Ended and Pc::ExitCode still answer after the stack
// has unwound to the code that runs the program.
[[noreturn]] void DosExit(uint8_t code) {
  M().Ended = true;
  M().ExitCode = code;
  throw emu::ProgramEnded{code};
}

// ---- Node memory ----

NodeRef NodeAlloc(uint16_t size) {
  return M().Nodes.Take(size);
}
// All handles given out so far become invalid, and the next NodeAlloc that succeeds returns 1
// again, so an old handle may then name a new record.
void NodeFreeAll() {
  M().Nodes.Clear();
}
void NodeRead(NodeRef node, uint16_t offset, void *into, uint16_t count) {
  M().Nodes.Read(node, offset, into, count);
}
void NodeWrite(NodeRef node, uint16_t offset, const void *from,
               uint16_t count) {
  M().Nodes.Write(node, offset, from, count);
}
