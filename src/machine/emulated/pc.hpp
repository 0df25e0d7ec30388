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

#include "machine/emulated/drive.hpp"

namespace emu {

enum class Adapter { Mda, Cga, Ega, Vga };

// How one write into colour video memory happened, so the retrace
// discipline of the screen writer can be checked.
struct VideoWrite {
  uint16_t Offset = 0;        // byte offset in video memory
  bool InterruptsOff = false; // the interrupt flag was clear
  bool InRetrace = false;     // the last status read before it showed bit 0 or 3
  bool FreshInterval = false; // a status read showed bit 0 clear since the
                              // previous write (one cell per interval)
  bool Block = false;         // part of a block move (VideoBlockWrite)
};

// Thrown by DosExit on the emulated machine; caught by whoever runs the
// program (dirpick-emu, the host front end, tests).
struct ProgramEnded {
  uint8_t Code;
};

// Thrown by an idle hook that wants the program stopped (no more keys).
struct ProgramStopped {};

class Pc {
public:
  struct Config {
    Adapter Kind = Adapter::Vga;
    uint8_t Mode = 3;       // BIOS mode at power-on of the caller's session
    bool Font8x8 = false;   // start in the 43/50-row mode
    std::size_t NodeLimit = 1u << 20; // records node memory can hold
  };

  explicit Pc(const Config &config);
  ~Pc();

  // Makes this the machine that machine.hpp's functions act on.
  void Install();
  static Pc &Current();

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
  uint16_t Cell(int column, int row) const; // 0-based, page 0
  void SetCell(int column, int row, uint16_t cell);
  const std::vector<uint8_t> &VideoMemory() const;
  const std::vector<VideoWrite> &VideoWrites() const;
  void ClearVideoWrites();
  bool InterruptsEnabled() const;
  // Called after every change of video memory or cursor (front ends redraw).
  uint64_t VideoGeneration() const;

  // ---- Keyboard ----
  void PushKey(uint16_t word); // scan code * 256 + character; 0 = Ctrl-Break
  std::vector<uint16_t> WaitingKeys() const;
  // Called when the program waits for a key (BiosReadKey or BiosKeyWaiting
  // with the queue empty). It must push a key or throw (ProgramStopped).
  void SetIdleHook(std::function<void(Pc &)> hook);

  // ---- DOS ----
  void AddDrive(char letter, std::unique_ptr<Drive> drive);
  Drive *DriveAt(char letter);          // null when absent
  char CurrentDrive() const;            // 'A'..'Z'
  void SetCurrentDrive(char letter);
  std::string CurrentDir(char letter) const; // "X:\PATH" as DOS gives it
  bool SetCurrentDir(char letter, const std::string &path); // "X:\..." form
  void SetCommandTail(const std::string &tail);

  // ---- Process ----
  bool Ended() const;
  uint8_t ExitCode() const;

  struct Impl;
  Impl &State();

private:
  std::unique_ptr<Impl> impl_;
};

} // namespace emu
