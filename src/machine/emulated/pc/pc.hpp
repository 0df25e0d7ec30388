// The emulated PC: the state behind every function of machine/machine.hpp
// when dirpick runs on the host (tests, dirpick-emu, the Linux program).
//
// One Pc is "installed" at a time; the free functions of machine.hpp act on
// it. Test code and front ends reach the same state through this class:
// video memory, BIOS state, the keyboard queue, the DOS kernel's drives and
// current directories, and what the program did (exit code, video writes).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "machine/emulated/pc/drive.hpp"
#include "machine/machine.hpp"

namespace emu {

enum class Adapter { Mda, Cga, Ega, Vga };

// The size of the 80-column colour text modes (BIOS modes 2 and 3) of an
// EGA or a VGA: 80x25 as IBM built them, or as wide and tall as the
// adapter's video memory holds, as the text modes of SVGA cards were
// (132x43, 132x60 and their kin). The 8x8 font still gives 43 or 50 rows.
struct TextSize {
  uint8_t Columns = 80;
  uint8_t Rows = 25;
  bool operator==(const TextSize &) const = default;
};
constexpr TextSize PcText{80, 25};

// The bytes of video memory each adapter has: 4 KiB on an MDA, 16 KiB on
// a CGA, 32 KiB at B800h on an EGA or a VGA. A text screen of columns x
// rows takes twice as many bytes.
std::size_t VideoMemoryBytes(Adapter kind);
// Whether the adapter has text modes 2 and 3 in that size.
bool HasTextSize(Adapter kind, TextSize size);

// How one access to video memory happened, so the retrace discipline of the
// screen writer can be checked. The program's own accesses (VideoPoke,
// VideoPeek and the block moves) are recorded, writes and reads alike, on
// every adapter; what the BIOS services write (mode set, scroll, teletype)
// is not.
struct VideoWrite {
  uint16_t Offset = 0;        // byte offset in video memory
  bool InterruptsOff = false; // the interrupt flag was clear
  bool InRetrace = false; // the last status read before it showed bit 0 or 3
  bool FreshInterval = false; // a status read showed bit 0 clear since the
                              // previous access of the same kind (one cell
                              // per interval)
  bool Block = false;         // a block move (VideoBlockWrite/VideoBlockRead)
  uint16_t Cells = 1;         // cells moved: 1, or the count of a block move
  uint8_t LastStatus = 0;     // the last value read from port 3DAh before it
};

// Thrown by DosExit on the emulated machine; caught by whoever runs the
// program (dirpick-emu, the host front end, tests).
struct ProgramEnded {
  uint8_t Code;
};

// Thrown by an idle hook that wants the program stopped (no more keys).
struct ProgramStopped {};

// Thrown when the program can never get on: it polls the status port of a
// monochrome adapter (which never changes) a million times in a row.
struct MachineHang {
  std::string What;
};

class Pc {
public:
  struct Config {
    Adapter Kind = Adapter::Vga;
    uint8_t Mode = 3;       // BIOS mode at power-on of the caller's session
    bool Font8x8 = false;   // start in the 43/50-row mode
    TextSize Text = PcText; // modes 2 and 3 of an EGA or a VGA
    std::size_t NodeLimit = 1u << 20; // records node memory can hold
    bool RecordVideo = true; // keep VideoWrites/VideoReads (tests); a long
                             // interactive session turns it off
  };

  // Throws std::invalid_argument for a mode or a text size the adapter
  // does not have.
  explicit Pc(const Config &config);
  ~Pc();

  // Makes this the machine that machine.hpp's functions act on.
  void Install();
  // Inline: every call of the program goes through it.
  static Pc &Current() {
    if (!installed_) NoneInstalled();
    return *installed_;
  }

  // ---- Video ----
  Adapter Kind() const;
  uint16_t VideoSegment() const; // B000h or B800h
  uint8_t Mode() const;
  uint8_t Rows() const;
  uint8_t Columns() const;
  bool Font8x8() const;
  uint8_t CursorColumn() const; // 0-based
  uint8_t CursorRow() const;
  uint8_t CursorStart() const;
  uint8_t CursorEnd() const;
  void SetCursor(uint8_t column, uint8_t row);
  void SetCursorShape(uint8_t start, uint8_t end);
  uint16_t Cell(int column, int row) const; // 0-based, page 0
  void SetCell(int column, int row, uint16_t cell);
  const std::vector<uint8_t> &VideoMemory() const;
  const std::vector<VideoWrite> &VideoWrites() const;
  void ClearVideoWrites();
  const std::vector<VideoWrite> &VideoReads() const;
  void ClearVideoReads();
  bool InterruptsEnabled() const;
  // While on, the screens drawn are not shown (a long move of many keys):
  // the status port lets the program write each cell at once.
  void HurryVideo(bool hurry);
  // Raised after every change of video memory or cursor (front ends redraw).
  uint64_t VideoGeneration() const;

  // ---- Keyboard ----
  // scan code * 256 + character; 0 = Ctrl-Break. The BIOS buffer holds 15
  // words: a key beyond that is dropped (false), as the BIOS beeps and drops
  // it. Ctrl-Break empties the buffer first, as the BIOS does, so it is never
  // dropped.
  bool PushKey(uint16_t word);
  // A move of the tree browser's highlight to a node in one step (see
  // MoveKeyWord): one word of the buffer, false when it is full.
  bool PushMove(MoveTarget target);
  std::vector<uint16_t> WaitingKeys() const;
  // Called when the program waits for a key (BiosReadKey or BiosKeyWaiting
  // with the queue empty). It pushes a key, or returns without one (the
  // wait goes on: BiosReadKey calls it again, BiosKeyWaiting answers no),
  // or throws (ProgramStopped) to end the run.
  void SetIdleHook(std::function<void(Pc &)> hook);
  // True while the idle hook runs for a BiosKeyWaiting poll: the program
  // only looks for a key and will leave it in the buffer.
  bool WaitIsPoll() const;

  // ---- DOS ----
  // The drive that had the letter before, if any.
  std::unique_ptr<Drive> AddDrive(char letter, std::unique_ptr<Drive> drive);
  Drive *DriveAt(char letter); // null when absent
  char CurrentDrive() const;   // 'A'..'Z'
  void SetCurrentDrive(char letter);
  std::string CurrentDir(char letter) const; // "X:\PATH" as DOS gives it
  bool SetCurrentDir(char letter, const std::string &path); // "X:\..." form
  void SetCommandTail(const std::string &tail);
  std::string CommandTail() const;

  // ---- Node memory ----
  std::size_t NodesTaken() const;
  // How many times node memory was given back whole (NodeFreeAll: each
  // new read of a drive); node handles taken before are not valid after.
  std::size_t NodeLists() const;

  // ---- Process ----
  bool Ended() const;
  uint8_t ExitCode() const;

  struct Impl;
  Impl &State() { return *impl_; }

private:
  [[noreturn]] static void NoneInstalled();

  static inline Pc *installed_ = nullptr;
  std::unique_ptr<Impl> impl_;
};

} // namespace emu
