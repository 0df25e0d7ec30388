/*
 * Builds the emulated PC from a Config and gives tests and front ends access to its state, mostly
 * by passing calls on to the video card, key queue, DOS kernel and node pool held in Impl. The
 * machine functions reach the same Impl through the installed Pc, so both sides see each other's
 * changes at once. When the program waits for a key, Idle runs the front end's hook and then marks
 * the drives as possibly changed.
 */
#include "machine/emulated/pc/pc.hpp"

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "machine/emulated/pc/dos_names.hpp"
#include "machine/emulated/pc/pc_state.hpp"

namespace emu {

namespace {

const char *AdapterName(Adapter kind) {
  switch (kind) {
  case Adapter::Mda:
    return "MDA";
  case Adapter::Cga:
    return "CGA";
  case Adapter::Ega:
    return "EGA";
  case Adapter::Vga:
    return "VGA";
  }
  return "?";
}

} // namespace

// The hook runs first, so the drives are marked after whatever it did to their folders. If it
// throws, they are not marked.
void Pc::Impl::Idle(Pc &pc) {
  // With nobody at the keyboard the program can never get on.
  if (!IdleHook) throw ProgramStopped{};
  IdleHook(pc);
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    if (Drive *drive = Dos.DriveAt(letter)) drive->MayHaveChanged();
}

std::size_t VideoMemoryBytes(Adapter kind) {
  switch (kind) {
  case Adapter::Mda:
    return 4 * 1024;
  case Adapter::Cga:
    return 16 * 1024;
  default:
    return 32 * 1024;
  }
}

// PcText is accepted for every adapter, as its 4000 bytes fit even an MDA's 4096. Larger sizes
// need an EGA or a VGA and are bounded by its 32768 bytes: 132x60 takes 15840 and passes, 255x65
// takes 33150 and does not.
bool HasTextSize(Adapter kind, TextSize size) {
  if (size == PcText) return true;
  if (kind != Adapter::Ega && kind != Adapter::Vga) return false;
  return size.Columns >= PcText.Columns && size.Rows >= PcText.Rows &&
         2u * size.Columns * size.Rows <= VideoMemoryBytes(kind);
}

// Both checks come before the first mode set, so an impossible configuration throws without a Pc
// ever existing. The card must be built by then, as it is the one asked about the mode.
Pc::Pc(const Config &config) : impl_(std::make_unique<Impl>(config)) {
  if (!HasTextSize(config.Kind, config.Text)) {
    char message[96];
    std::snprintf(message, sizeof message, "the %s has no %ux%u text mode",
                  AdapterName(config.Kind), config.Text.Columns,
                  config.Text.Rows);
    throw std::invalid_argument(message);
  }
  if (!impl_->Video.HasMode(config.Mode)) {
    char message[64];
    std::snprintf(message, sizeof message, "the %s has no video mode %02Xh",
                  AdapterName(config.Kind), config.Mode);
    throw std::invalid_argument(message);
  }
  impl_->Video.SetMode(config.Mode);
  // The font follows the mode, as a BIOS mode set loads the mode's own font.
  if (config.Font8x8) impl_->Video.LoadFont8x8();
}

// Destroying a Pc that is not the installed one leaves the installed one in place.
Pc::~Pc() {
  if (installed_ == this) installed_ = nullptr;
}

// Takes no ownership: the caller keeps the Pc alive while the program runs. A Pc installed before
// is merely replaced and can be installed again.
void Pc::Install() {
  installed_ = this;
}

void Pc::NoneInstalled() {
  std::fputs("emulated PC: a machine function was called with no Pc "
             "installed\n",
             stderr);
  std::abort();
}

Adapter Pc::Kind() const {
  return impl_->Video.Kind();
}
uint16_t Pc::VideoSegment() const {
  return impl_->Video.Segment();
}
uint8_t Pc::Mode() const {
  return impl_->Video.Mode();
}
uint8_t Pc::Rows() const {
  return impl_->Video.Rows();
}
uint8_t Pc::Columns() const {
  return impl_->Video.Columns();
}
bool Pc::Font8x8() const {
  return impl_->Video.Font8x8();
}
uint8_t Pc::CursorColumn() const {
  return impl_->Video.CursorColumn();
}
uint8_t Pc::CursorRow() const {
  return impl_->Video.CursorRow();
}
uint8_t Pc::CursorStart() const {
  return impl_->Video.ShapeStart();
}
uint8_t Pc::CursorEnd() const {
  return impl_->Video.ShapeEnd();
}
void Pc::SetCursor(uint8_t column, uint8_t row) {
  impl_->Video.SetCursor(column, row);
}
void Pc::SetCursorShape(uint8_t start, uint8_t end) {
  impl_->Video.SetShape(start, end);
}
uint16_t Pc::Cell(int column, int row) const {
  return impl_->Video.Cell(column, row);
}
void Pc::SetCell(int column, int row, uint16_t cell) {
  impl_->Video.SetCell(column, row, cell);
}
// A reference to the card's own memory, not a snapshot: it shows later writes and must not outlive
// the Pc.
const std::vector<uint8_t> &Pc::VideoMemory() const {
  return impl_->Video.Memory();
}
const std::vector<VideoWrite> &Pc::VideoWrites() const {
  return impl_->Video.Writes;
}
void Pc::ClearVideoWrites() {
  impl_->Video.Writes.clear();
}
const std::vector<VideoWrite> &Pc::VideoReads() const {
  return impl_->Video.Reads;
}
void Pc::ClearVideoReads() {
  impl_->Video.Reads.clear();
}
bool Pc::InterruptsEnabled() const {
  return impl_->InterruptsOn;
}
uint64_t Pc::VideoGeneration() const {
  return impl_->Video.Generation();
}

bool Pc::PushKey(uint16_t word) {
  return impl_->Keys.Push(word);
}
bool Pc::PushMove(MoveTarget target) {
  return impl_->Keys.PushMove(target);
}
void Pc::HurryVideo(bool hurry) {
  impl_->Video.SetHurry(hurry);
}

// Raised only by BiosKeyWaiting around its idle call, so it is false during a BiosReadKey wait.
bool Pc::WaitIsPoll() const {
  return impl_->Polling;
}

std::vector<uint16_t> Pc::WaitingKeys() const {
  return impl_->Keys.Words();
}
void Pc::SetIdleHook(std::function<void(Pc &)> hook) {
  impl_->IdleHook = std::move(hook);
}

// The letter must be upper case, and the caller receives the replaced drive and decides its fate.
std::unique_ptr<Drive> Pc::AddDrive(char letter, std::unique_ptr<Drive> drive) {
  assert(letter >= 'A' && letter <= 'Z');
  return impl_->Dos.AddDrive(letter, std::move(drive));
}
Drive *Pc::DriveAt(char letter) {
  return impl_->Dos.DriveAt(letter);
}
char Pc::CurrentDrive() const {
  return impl_->Dos.CurrentLetter();
}
void Pc::SetCurrentDrive(char letter) {
  impl_->Dos.SetCurrentLetter(letter);
}

// An absent drive gives an empty string, which no existing drive does, as its text begins with the
// letter.
std::string Pc::CurrentDir(char letter) const {
  if (!impl_->Dos.DriveAt(letter)) return {};
  return DosPathText(letter, impl_->Dos.CurrentPath(letter));
}

// The length is tested first, as the other tests index the first three characters. The path's own
// letter may be lower case, but the letter argument must be upper case: 'C' accepts "c:\DOS",
// while "C:DOS" is refused. Beyond the form, the kernel decides whether the directory can be
// entered.
bool Pc::SetCurrentDir(char letter, const std::string &path) {
  if (path.size() < 3 || UpperAscii(path.substr(0, 1))[0] != letter ||
      path[1] != ':' || path[2] != '\\')
    return false;
  return impl_->Dos.ChangeDir(path) == 0;
}

// Cut to the same 127 characters that DosCommandTail can hand over, so CommandTail shows what the
// program will get.
void Pc::SetCommandTail(const std::string &tail) {
  impl_->CommandTail = tail.substr(0, 127);
}
std::string Pc::CommandTail() const {
  return impl_->CommandTail;
}

// A caller holding node handles can compare this count with an earlier one to learn whether they
// are still valid.
std::size_t Pc::NodeLists() const {
  return impl_->Nodes.Clears();
}

// Counts since the last Clear, so it is also the highest valid handle.
std::size_t Pc::NodesTaken() const {
  return impl_->Nodes.Taken();
}

bool Pc::Ended() const {
  return impl_->Ended;
}
uint8_t Pc::ExitCode() const {
  return impl_->ExitCode;
}

} // namespace emu
