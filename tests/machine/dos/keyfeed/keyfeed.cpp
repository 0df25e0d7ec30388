// KEYFEED.COM: the keyboard and the eyes of the DOSBox tests.
//
//   KEYFEED I PLAN.BIN      paint the caller's screen, put the typeahead
//                           keys into the BIOS buffer and stay resident
//   KEYFEED M               note the largest free block of conventional
//                           memory, as a program started now finds it
//   KEYFEED D OUT.BIN CDE   write what the resident copy saw, and the
//                           final state (drives C, D, E) with the whole
//                           screen, then unload
//
// A plan it cannot take (its snapshots do not fit, or it is not a plan)
// ends the install with exit code 1 and the reason in KFAIL.TXT beside the
// plan, so the session goes on at once without the program. The resident
// copy keeps no environment block.
//
// While resident it hooks int 16h. When the program under test asks to
// read or test a key (00h, 01h, 10h, 11h) and the BIOS buffer is empty, it
// copies the screen and the cursor (a snapshot) and puts the next key of
// the script into the buffer. That is the moment the emulated PC takes its
// screens too: the program waits for a key and none is there. When the
// script is used up it gives the break key (0000h), so the program ends.
// The script word FFFFh stands for Ctrl-Break as the BIOS delivers it
// (0000h in the buffer and int 1Bh).
//
// Only calls from programs loaded above KEYFEED count: DOSBox's shell and
// its DOS kernel read the keyboard from ROM segments.
//
// It also hooks int 0Dh: a general-protection fault in real mode (an
// access across offset FFFFh of a segment, on DOSBox-X) would return to
// the faulting instruction for ever. The hook notes where it happened and
// ends the program, and the dump reports it. And it notes the free
// extended memory (XMS) and the A20 line at install and at the dump, so
// that a program that keeps a block or leaves A20 changed shows; and the
// largest free block of conventional memory that KEYFEED M noted and that
// the dump, a program started the same way, finds.
//
// Files (little-endian) are read and written by
// tests/machine/dos/dosbox_run.py.
#include <cstddef>
#include <cstdint>

#include "machine/dos/dos_memory.hpp"
#include "machine/dos/interrupts.hpp"
#include "machine/dos/vectors.hpp"
#include "machine/dos/xms.hpp"
#include "machine/machine.hpp"

using dos::FarPeekByte;
using dos::FarPeekWord;
using dos::FarPokeWord;
using dos::Interrupt;
using dos::NearOffset;
using dos::Regs;

extern "C" {
uint8_t HookBusy;
uint16_t RequestAx;
uint16_t CallerCs;
uint32_t PreviousKeyHandler;
void KeyHook();
// Set by FaultHook: where the fault happened.
uint8_t FaultSeen;
uint16_t FaultCs, FaultIp;
uint32_t PreviousFaultHandler;
void FaultHook();
extern char __program_paragraphs[];
}

namespace {

constexpr uint16_t MaxKeys = 256;
// The caller's screen in the plan and the final screen in the result: 50
// rows of 80 cells, of which the screen's own rows and columns count.
constexpr uint16_t ScreenCells = 50 * 80;

struct PlanHeader {
  char Magic[4]; // "KFP1"
  uint8_t CaptureRows;
  uint8_t HasScreen; // 8000 bytes of screen follow the keys
  uint8_t CursorColumn, CursorRow, ShapeStart, ShapeEnd;
  uint16_t TypeaheadCount;
  uint16_t ScriptCount;
  // Offsets in the program's segment of the window corners of its console
  // report (WindowMinX, WindowMinY, WindowMaxX, WindowMaxY of
  // platform/console_report.hpp; 0 = not known): the console window is
  // the program's own state, no BIOS call tells it.
  uint16_t WindowOffsets[4];
  uint8_t StartMode; // the caller's BIOS mode, FFh: leave the mode as it is
  uint8_t Font8x8;   // then load the 8x8 font
  // Callers the program does not set up itself: the VGA's scan lines
  // chosen before the mode (12h/30h's AL; FFh: none), a ROM font loaded
  // after it (11h 8x14, 12h 8x8, 14h 8x16; 0: none), a VESA mode set
  // instead of StartMode (4F02h; 0: none).
  uint8_t ScanLines;
  uint8_t RomFont;
  uint16_t VesaMode;
  // Conventional memory taken until the largest free block is this many
  // paragraphs (0: none taken), as a resident program leaving little would
  // take it; given back at the dump.
  uint16_t LeaveParagraphs;
  // Extended memory taken until the largest free XMS block is this many
  // KB (FFFFh: none taken; a nearly full XMS); given back at the dump.
  uint16_t LeaveXmsKb;
} __attribute__((packed));

struct SnapshotHeader {
  uint8_t Mode, Rows, CursorColumn, CursorRow, ShapeStart, ShapeEnd;
  uint8_t Window[4]; // 0-based corners; FFh when not known
  uint16_t ProgramSeg;
  uint32_t Ticks; // BIOS timer ticks (18.2 a second) when it was taken
  uint8_t Columns;
} __attribute__((packed));

struct ResultHeader {
  char Magic[4]; // "KFR1"
  uint16_t SnapshotCount;
  uint8_t CaptureRows;
  uint8_t RanOut;   // the program waited after the script was used up
  uint8_t Overflow; // more waits than snapshot room
  uint8_t ExitCode; // int 21h 4Dh of the program
  uint8_t CurrentDrive;
  uint8_t DriveCount;
  uint32_t InstallTicks;
  SnapshotHeader Final;
  uint8_t WaitingCount;
  uint16_t Waiting[16];
  // Free extended memory in KB at install and at the dump; FFFFh: no
  // XMS driver.
  uint16_t XmsBefore, XmsAfter;
  uint8_t Fault; // the program was ended by a fault, at FaultCs:FaultIp
  uint16_t FaultCs, FaultIp;
  // A20 as the XMS driver reports it (1 on, 0 off, FFh not known).
  uint8_t A20Before, A20After;
  // The largest free block of conventional memory in paragraphs, as
  // KEYFEED M found it and as the dump finds it; 0: not noted.
  uint16_t ConvBefore, ConvAfter;
  // The caller's screen as set up at install, before the program ran.
  SnapshotHeader Start;
} __attribute__((packed));

struct DriveRecord {
  char Letter;
  uint16_t Error;
  char Path[64];
} __attribute__((packed));

// Everything the resident copy keeps; the dump reads it from the resident
// segment at the same offset.
struct State {
  uint32_t Signature;
  uint16_t SnapshotSeg;
  uint16_t SnapshotParagraphs; // per snapshot
  uint16_t SnapshotCapacity;
  uint16_t SnapshotCount;
  uint8_t CaptureRows;
  uint8_t RanOut;
  uint8_t Overflow;
  uint16_t ScriptCount;
  uint16_t ScriptNext;
  uint32_t InstallTicks;
  uint16_t XmsBefore;
  uint8_t A20Before;
  uint16_t WindowOffsets[4];
  uint16_t ConvBefore;
  uint16_t TakenSeg; // what LeaveParagraphs took, 0 none
  uint16_t TakenXms; // the handle of what LeaveXmsKb took, 0 none
  SnapshotHeader Start;
  uint16_t Script[MaxKeys];
} KeyFeed;

constexpr uint32_t StateSignature = 0x4B464431; // "KFD1"

// Scratch for files: the plan's screen, or one snapshot on its way out.
uint8_t Buffer[sizeof(SnapshotHeader) + ScreenCells * 2];

// ---- BIOS data area ----
constexpr uint16_t Bda = dos::BiosDataSeg;
constexpr uint16_t KbHead = 0x1A, KbTail = 0x1C, KbStart = 0x80, KbEnd = 0x82;

bool KeyBufferEmpty() {
  return FarPeekWord(Bda, KbHead) == FarPeekWord(Bda, KbTail);
}

void PushKey(uint16_t word) {
  uint16_t tail = FarPeekWord(Bda, KbTail);
  uint16_t next = static_cast<uint16_t>(tail + 2);
  if (next >= FarPeekWord(Bda, KbEnd)) next = FarPeekWord(Bda, KbStart);
  if (next == FarPeekWord(Bda, KbHead)) return; // full
  FarPokeWord(Bda, tail, word);
  FarPokeWord(Bda, KbTail, next);
}

uint16_t FreeXms() {
  return dos::XmsFind() ? dos::XmsTotalFreeKb() : 0xFFFF;
}

uint8_t A20() {
  return dos::XmsFind() ? dos::XmsA20State() : 0xFF;
}

uint32_t Ticks() {
  return static_cast<uint32_t>(FarPeekWord(Bda, 0x6E)) << 16 |
         FarPeekWord(Bda, 0x6C);
}

// Ctrl-Break the way the BIOS keyboard handler gives it: the buffer
// emptied, the word 0000h put in, then int 1Bh.
constexpr uint16_t BiosBreakKey = 0xFFFF;

void BiosBreak() {
  FarPokeWord(Bda, KbHead, FarPeekWord(Bda, KbTail));
  PushKey(0x0000);
  asm volatile("int $0x1B" ::: "memory");
}

uint16_t VideoSegment(uint8_t mode) {
  return mode == 7 ? 0xB000 : 0xB800;
}

// The bytes of the screen as it stands: rows x columns cells, as far as
// the record holds them.
uint16_t ScreenBytes() {
  unsigned bytes = BiosGetRows() * FarPeekByte(Bda, 0x4A) * 2u;
  return static_cast<uint16_t>(bytes < ScreenCells * 2 ? bytes
                                                       : ScreenCells * 2);
}

SnapshotHeader ScreenState() {
  SnapshotHeader h{};
  for (uint8_t &corner : h.Window)
    corner = 0xFF;
  h.Mode = FarPeekByte(Bda, 0x49);
  h.Rows = BiosGetRows();
  h.CursorColumn = FarPeekByte(Bda, 0x50);
  h.CursorRow = FarPeekByte(Bda, 0x51);
  h.ShapeEnd = FarPeekByte(Bda, 0x60);
  h.ShapeStart = FarPeekByte(Bda, 0x61);
  h.Ticks = Ticks();
  h.Columns = FarPeekByte(Bda, 0x4A);
  return h;
}

void TakeSnapshot() {
  if (KeyFeed.SnapshotCount >= KeyFeed.SnapshotCapacity) {
    KeyFeed.Overflow = 1;
    return;
  }
  uint16_t seg = static_cast<uint16_t>(
      KeyFeed.SnapshotSeg + KeyFeed.SnapshotCount * KeyFeed.SnapshotParagraphs);
  SnapshotHeader h = ScreenState();
  h.ProgramSeg = CallerCs;
  for (int i = 0; i < 4; ++i)
    h.Window[i] = KeyFeed.WindowOffsets[i]
                      ? FarPeekByte(CallerCs, KeyFeed.WindowOffsets[i])
                      : 0xFF;
  dos::FarWrite(seg, 0, &h, sizeof h);
  uint16_t video = VideoSegment(h.Mode);
  uint16_t words = static_cast<uint16_t>(KeyFeed.CaptureRows * 80);
  for (uint16_t i = 0; i < words; ++i) // word by word: no near buffer here
    FarPokeWord(seg, static_cast<uint16_t>(sizeof h + i * 2),
                FarPeekWord(video, static_cast<uint16_t>(i * 2)));
  ++KeyFeed.SnapshotCount;
}

// ---- DOS files ----
uint16_t OpenFile(const char *name) {
  Regs r;
  r.ax = 0x3D00;
  r.dx = NearOffset(name);
  Interrupt<0x21>(r);
  return r.carry ? 0 : static_cast<uint16_t>(r.ax);
}

uint16_t CreateFile(const char *name) {
  Regs r;
  r.ax = 0x3C00;
  r.dx = NearOffset(name);
  Interrupt<0x21>(r);
  return r.carry ? 0 : static_cast<uint16_t>(r.ax);
}

uint16_t ReadFile(uint16_t handle, void *into, uint16_t count) {
  Regs r;
  r.ax = 0x3F00;
  r.bx = handle;
  r.cx = count;
  r.dx = NearOffset(into);
  Interrupt<0x21>(r);
  return r.carry ? 0 : static_cast<uint16_t>(r.ax);
}

void WriteFile(uint16_t handle, const void *from, uint16_t count) {
  Regs r;
  r.ax = 0x4000;
  r.bx = handle;
  r.cx = count;
  r.dx = NearOffset(from);
  Interrupt<0x21>(r);
}

void CloseFile(uint16_t handle) {
  Regs r;
  r.ax = 0x3E00;
  r.bx = handle;
  Interrupt<0x21>(r);
}

void Say(const char *text) {
  for (; *text; ++text)
    BiosTeletype(static_cast<uint8_t>(*text));
}

uint16_t Length(const char *text) {
  uint16_t n = 0;
  while (text[n])
    ++n;
  return n;
}

// Where an install that fails says why: KFAIL.TXT in the plan's folder.
char FailName[80];

void NoteFailureBeside(const char *plan) {
  uint16_t cut = 0;
  for (uint16_t i = 0; plan[i] && i < sizeof FailName - 10; ++i)
    if (plan[i] == '\\' || plan[i] == ':') cut = static_cast<uint16_t>(i + 1);
  for (uint16_t i = 0; i < cut; ++i)
    FailName[i] = plan[i];
  const char name[] = "KFAIL.TXT";
  for (uint16_t i = 0; i < sizeof name; ++i)
    FailName[cut + i] = name[i];
}

[[noreturn]] void Fail(const char *why, const char *more = "") {
  Say("KEYFEED: ");
  Say(why);
  Say(more);
  Say("\r\n");
  if (FailName[0]) {
    uint16_t file = CreateFile(FailName);
    if (file) {
      WriteFile(file, why, Length(why));
      WriteFile(file, more, Length(more));
      CloseFile(file);
    }
  }
  DosExit(1);
}

// "N" in decimal, into text (room for 6 characters).
const char *Decimal(uint32_t value, char *text) {
  char digits[10];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value);
  int i = 0;
  while (n)
    text[i++] = digits[--n];
  text[i] = '\0';
  return text;
}

uint32_t GetVector(uint8_t vector) {
  uint16_t es;
  uint32_t bx;
  asm volatile("pushw %%es\n\t"
               "int $0x21\n\t"
               "mov %%es, %w0\n\t"
               "popw %%es"
               : "=&r"(es), "=b"(bx)
               : "a"(0x3500u | vector)
               : "memory");
  return static_cast<uint32_t>(es) << 16 | (bx & 0xFFFF);
}

void SetVector(uint8_t vector, uint32_t address) {
  asm volatile("pushw %%ds\n\t"
               "mov %w0, %%ds\n\t"
               "int $0x21\n\t"
               "popw %%ds"
               :
               : "r"(static_cast<uint16_t>(address >> 16)),
                 "d"(address & 0xFFFF), "a"(0x2500u | vector)
               : "memory");
}

// The command tail split in place into words.
char Tail[128];
char *Words[4];
int WordCount;

void SplitTail() {
  uint8_t length = DosCommandTail(Tail);
  Tail[length] = '\0';
  char *p = Tail;
  while (*p && WordCount < 4) {
    while (*p == ' ')
      *p++ = '\0';
    if (!*p) break;
    Words[WordCount++] = p;
    while (*p && *p != ' ')
      ++p;
  }
}

} // namespace

extern "C" {
// Called by KeyHook with our own DS and stack.
void OnKeyRequest() {
  if (RequestAx >> 8 & 0xEE) // not 00h, 01h, 10h or 11h
    return;
  if (CallerCs <= dos::CodeSegment() || CallerCs >= 0xA000) return;
  if (!KeyBufferEmpty()) return;
  if (KeyFeed.ScriptNext < KeyFeed.ScriptCount) {
    TakeSnapshot();
    uint16_t key = KeyFeed.Script[KeyFeed.ScriptNext++];
    if (key == BiosBreakKey)
      BiosBreak();
    else
      PushKey(key);
    return;
  }
  if (!KeyFeed.RanOut) TakeSnapshot();
  KeyFeed.RanOut = 1;
  PushKey(0x0000);
}
}

namespace {

void Video(uint16_t ax, uint16_t bx) {
  Regs r;
  r.ax = ax;
  r.bx = bx;
  Interrupt<0x10>(r);
}

void SetCallerMode(const PlanHeader &plan) {
  if (plan.ScanLines != 0xFF) Video(0x1200 | plan.ScanLines, 0x30);
  if (plan.VesaMode)
    Video(0x4F02, plan.VesaMode);
  else if (plan.StartMode != 0xFF)
    BiosSetMode(plan.StartMode);
  if (plan.Font8x8) BiosLoadFont8x8();
  if (plan.RomFont) Video(0x1100 | plan.RomFont, 0);
}

// The snapshots of a script do not fit: how much they need, how much is
// free (paragraphs).
[[noreturn]] void RefuseScript(uint16_t keys, uint32_t freeParagraphs) {
  char a[8], b[8], c[8];
  uint32_t need = static_cast<uint32_t>(KeyFeed.SnapshotParagraphs) *
                  KeyFeed.SnapshotCapacity;
  char why[96];
  uint16_t n = 0;
  const char *parts[] = {"a script of ",
                         Decimal(keys, a),
                         " keys needs ",
                         Decimal((need * 16 + 1023) / 1024, b),
                         " KB for its snapshots, and ",
                         Decimal(freeParagraphs * 16 / 1024, c),
                         " KB are free"};
  for (const char *part : parts)
    for (; *part && n < sizeof why - 1; ++part)
      why[n++] = *part;
  why[n] = '\0';
  Fail(why);
}

// Takes the largest free block but the last paragraphs (and the one of
// the memory control block that keeps them apart). Where the block is
// that small already, nothing is taken.
void LeaveOnly(uint16_t paragraphs) {
  uint16_t largest = dos::DosLargestFree();
  if (largest <= paragraphs + 1u) return;
  Regs r;
  r.ax = 0x4800;
  r.bx = static_cast<uint16_t>(largest - paragraphs - 1);
  Interrupt<0x21>(r);
  if (r.carry) Fail("cannot take the memory the plan asks for");
  KeyFeed.TakenSeg = static_cast<uint16_t>(r.ax);
}

void LeaveOnlyXms(uint16_t kb) {
  if (!dos::XmsFind()) return;
  uint16_t largest = dos::XmsLargestFreeKb();
  if (largest <= kb) return;
  KeyFeed.TakenXms = dos::XmsAllocate(static_cast<uint16_t>(largest - kb));
  if (!KeyFeed.TakenXms)
    Fail("cannot take the extended memory the plan asks for");
}

// The environment block DOS gave this copy: not needed once resident.
void FreeEnvironment() {
  uint16_t psp = dos::CodeSegment();
  uint16_t env = FarPeekWord(psp, 0x2C);
  if (env == 0) return;
  dos::DosFree(env);
  FarPokeWord(psp, 0x2C, 0);
}

[[noreturn]] void Install(const char *planName) {
  NoteFailureBeside(planName);
  uint16_t file = OpenFile(planName);
  if (!file) Fail("cannot open the plan");
  PlanHeader plan;
  if (ReadFile(file, &plan, sizeof plan) != sizeof plan ||
      plan.Magic[0] != 'K' || plan.Magic[3] != '1')
    Fail("bad plan");
  if (plan.ScriptCount > MaxKeys) Fail("a script of more than 256 keys");
  if (plan.TypeaheadCount > 15 || plan.CaptureRows < 25 ||
      plan.CaptureRows > 50)
    Fail("bad plan");
  uint16_t typeahead[16];
  ReadFile(file, typeahead, static_cast<uint16_t>(plan.TypeaheadCount * 2));
  ReadFile(file, KeyFeed.Script, static_cast<uint16_t>(plan.ScriptCount * 2));
  KeyFeed.ScriptCount = plan.ScriptCount;
  KeyFeed.CaptureRows = plan.CaptureRows;
  for (int i = 0; i < 4; ++i)
    KeyFeed.WindowOffsets[i] = plan.WindowOffsets[i];
  SetCallerMode(plan);
  if (plan.HasScreen) {
    // Row by row in the mode's own width (40 or 80 cells), every row.
    if (ReadFile(file, Buffer, ScreenCells * 2) != ScreenCells * 2)
      Fail("short screen in the plan");
    dos::FarWrite(VideoSegment(FarPeekByte(Bda, 0x49)), 0, Buffer,
                  ScreenBytes());
    BiosSetCursorPos(plan.CursorColumn, plan.CursorRow);
    BiosSetCursorShape(plan.ShapeStart, plan.ShapeEnd);
  }
  CloseFile(file);
  KeyFeed.Start = ScreenState();

  // Room for one snapshot per scripted key, and the one where it ran out.
  KeyFeed.SnapshotParagraphs = static_cast<uint16_t>(
      (sizeof(SnapshotHeader) + plan.CaptureRows * 160 + 15) / 16);
  KeyFeed.SnapshotCapacity = static_cast<uint16_t>(plan.ScriptCount + 1);
  uint32_t need = static_cast<uint32_t>(KeyFeed.SnapshotParagraphs) *
                  KeyFeed.SnapshotCapacity;
  if (need > 0xFFFF) RefuseScript(plan.ScriptCount, dos::DosLargestFree());
  Regs r;
  r.ax = 0x4800;
  r.bx = need;
  Interrupt<0x21>(r);
  if (r.carry) RefuseScript(plan.ScriptCount, static_cast<uint32_t>(r.bx));
  KeyFeed.SnapshotSeg = static_cast<uint16_t>(r.ax);

  if (plan.LeaveParagraphs) LeaveOnly(plan.LeaveParagraphs);
  if (plan.LeaveXmsKb != 0xFFFF) LeaveOnlyXms(plan.LeaveXmsKb);
  BiosFlushKeys();
  for (uint16_t i = 0; i < plan.TypeaheadCount; ++i)
    PushKey(typeahead[i]);
  KeyFeed.Signature = StateSignature;
  KeyFeed.InstallTicks = Ticks();
  KeyFeed.XmsBefore = FreeXms();
  KeyFeed.A20Before = A20();
  PreviousKeyHandler = GetVector(0x16);
  SetVector(0x16, static_cast<uint32_t>(dos::CodeSegment()) << 16 |
                      NearOffset(reinterpret_cast<const void *>(KeyHook)));
  PreviousFaultHandler = GetVector(0x0D);
  SetVector(0x0D, static_cast<uint32_t>(dos::CodeSegment()) << 16 |
                      NearOffset(reinterpret_cast<const void *>(FaultHook)));

  dos::RestoreVectors();
  FreeEnvironment();
  r = Regs();
  r.ax = 0x3100;
  r.dx = NearOffset(__program_paragraphs);
  Interrupt<0x21>(r);
  __builtin_unreachable();
}

// The resident copy's segment (the one int 16h leads to), after checking
// that it is ours.
uint16_t ResidentSegment() {
  uint32_t hook = GetVector(0x16);
  uint16_t resident = static_cast<uint16_t>(hook >> 16);
  uint32_t signature = 0;
  dos::FarRead(resident, static_cast<uint16_t>(NearOffset(&KeyFeed.Signature)),
               &signature, sizeof signature);
  if ((hook & 0xFFFF) != NearOffset(reinterpret_cast<const void *>(KeyHook)) ||
      signature != StateSignature)
    Fail("not resident");
  return resident;
}

// KEYFEED M: loaded as the program will be, it finds what the program
// finds, less its own blocks, which the dump has too.
[[noreturn]] void Measure() {
  uint16_t free = dos::DosLargestFree();
  dos::FarWrite(ResidentSegment(),
                static_cast<uint16_t>(NearOffset(&KeyFeed.ConvBefore)), &free,
                sizeof free);
  DosExit(0);
}

[[noreturn]] void Dump(const char *outName, const char *drives) {
  ResultHeader result{};
  Regs r;
  r.ax = 0x4D00; // the program's exit code, before anything else ends
  Interrupt<0x21>(r);
  result.ExitCode = static_cast<uint8_t>(r.ax);

  uint16_t resident = ResidentSegment();
  State seen;
  dos::FarRead(resident, static_cast<uint16_t>(NearOffset(&KeyFeed)), &seen,
               sizeof seen);

  // The keys still waiting, as the shell would get them.
  uint16_t head = FarPeekWord(Bda, KbHead);
  while (head != FarPeekWord(Bda, KbTail) && result.WaitingCount < 16) {
    result.Waiting[result.WaitingCount++] = FarPeekWord(Bda, head);
    head = static_cast<uint16_t>(head + 2);
    if (head >= FarPeekWord(Bda, KbEnd)) head = FarPeekWord(Bda, KbStart);
  }
  result.Final = ScreenState();
  result.Magic[0] = 'K';
  result.Magic[1] = 'F';
  result.Magic[2] = 'R';
  result.Magic[3] = '1';
  result.SnapshotCount = seen.SnapshotCount;
  result.CaptureRows = seen.CaptureRows;
  result.RanOut = seen.RanOut;
  result.Overflow = seen.Overflow;
  result.CurrentDrive = DosCurrentDrive();
  result.InstallTicks = seen.InstallTicks;
  result.XmsBefore = seen.XmsBefore;
  result.XmsAfter = FreeXms();
  result.A20Before = seen.A20Before;
  result.A20After = A20();
  result.ConvBefore = seen.ConvBefore;
  result.Start = seen.Start;
  result.ConvAfter = dos::DosLargestFree();
  dos::FarRead(resident, static_cast<uint16_t>(NearOffset(&FaultSeen)),
               &result.Fault, 1);
  dos::FarRead(resident, static_cast<uint16_t>(NearOffset(&FaultCs)),
               &result.FaultCs, 2);
  dos::FarRead(resident, static_cast<uint16_t>(NearOffset(&FaultIp)),
               &result.FaultIp, 2);
  for (const char *d = drives; *d; ++d)
    ++result.DriveCount;

  uint16_t file = CreateFile(outName);
  if (!file) Fail("cannot create the output");
  WriteFile(file, &result, sizeof result);
  for (const char *d = drives; *d; ++d) {
    DriveRecord drive{};
    drive.Letter = static_cast<char>(*d & ~0x20);
    drive.Error = DosGetCurrentDir(static_cast<uint8_t>(drive.Letter - 'A' + 1),
                                   drive.Path);
    WriteFile(file, &drive, sizeof drive);
  }
  // The whole screen as the program left it (the rest of the record
  // blank).
  uint16_t left = ScreenBytes();
  for (uint16_t i = 0; i < ScreenCells; ++i)
    reinterpret_cast<uint16_t *>(Buffer)[i] = 0x0720;
  dos::FarRead(VideoSegment(result.Final.Mode), 0, Buffer, left);
  WriteFile(file, Buffer, ScreenCells * 2);
  uint16_t bytes =
      static_cast<uint16_t>(sizeof(SnapshotHeader) + seen.CaptureRows * 160);
  for (uint16_t i = 0; i < seen.SnapshotCount; ++i) {
    dos::FarRead(
        static_cast<uint16_t>(seen.SnapshotSeg + i * seen.SnapshotParagraphs),
        0, Buffer, bytes);
    WriteFile(file, Buffer, bytes);
  }
  CloseFile(file);

  uint32_t previous;
  dos::FarRead(resident, static_cast<uint16_t>(NearOffset(&PreviousKeyHandler)),
               &previous, sizeof previous);
  SetVector(0x16, previous);
  dos::FarRead(resident,
               static_cast<uint16_t>(NearOffset(&PreviousFaultHandler)),
               &previous, sizeof previous);
  SetVector(0x0D, previous);
  if (seen.TakenSeg) dos::DosFree(seen.TakenSeg);
  if (seen.TakenXms) dos::XmsFree(seen.TakenXms);
  dos::DosFree(seen.SnapshotSeg);
  dos::DosFree(resident);
  DosExit(result.ExitCode);
}

} // namespace

void RunProgram() {
  SplitTail();
  if (WordCount >= 2 && (Words[0][0] | 0x20) == 'i') Install(Words[1]);
  if (WordCount >= 1 && (Words[0][0] | 0x20) == 'm') Measure();
  if (WordCount >= 2 && (Words[0][0] | 0x20) == 'd')
    Dump(Words[1], WordCount >= 3 ? Words[2] : "");
  Fail("usage: KEYFEED I PLAN.BIN | KEYFEED M | KEYFEED D OUT.BIN [DRIVES]");
}
