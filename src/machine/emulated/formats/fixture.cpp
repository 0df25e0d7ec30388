/*
 * Turns fixture text into drives in two stages, so that a bad line leaves the PC untouched.
 * LoadFixtureFile reads the text and hands it to LoadFixture, which feeds a Parser line by line
 * and then calls Apply. Line builds the drives in 26 pending slots, one per letter, and throws
 * FixtureError at the first mistake. Since a line is checked against what earlier lines built,
 * their order matters. Apply then moves the finished drives into the PC.
 */
#include "machine/emulated/formats/fixture.hpp"

#include <array>
#include <memory>
#include <sstream>
#include <vector>

#include "machine/emulated/drives/memory_drive.hpp"
#include "machine/emulated/formats/input_file.hpp"
#include "machine/emulated/pc/dos_names.hpp"

namespace emu {

namespace {

constexpr std::size_t MaxCurrentDirText = 66; // "X:\..." as DOS keeps it

// A null Drive means that no line has named this letter yet.
struct PendingDrive {
  std::unique_ptr<MemoryDrive> Drive;
  std::string CurrentDir; // "X:\..."
};

class Parser {
public:
  explicit Parser(const std::string &name) : name_(name) {}

  void Line(const std::string &raw, int number);
  void Apply(Pc &pc);

private:
  [[noreturn]] void Fail(const std::string &what) const {
    throw FixtureError(name_ + ":" + std::to_string(number_) + ": " + what);
  }
  char DriveToken(const std::string &token) const;
  void Path(const std::string &token, char &letter, DosPath &path) const;
  uint8_t Attr(const std::string &token) const;
  PendingDrive &Create(char letter, bool ready);
  void Entry(const std::vector<std::string> &words, bool directory);

  std::string name_;
  int number_ = 0;
  std::array<PendingDrive, 26> drives_;
  // The first drive created, used by Apply when current_ is still 0; if this is 0 too, the fixture
  // named no drive.
  char first_ = 0;
  char current_ = 0;
};

char Parser::DriveToken(const std::string &token) const {
  std::string upper = UpperAscii(token);
  if ((upper.size() == 2 || (upper.size() == 3 && upper[2] == '\\')) &&
      upper[0] >= 'A' && upper[0] <= 'Z' && upper[1] == ':')
    return upper[0];
  Fail("'" + token + "' is not a drive (a letter and a colon, like C:)");
}

void Parser::Path(const std::string &token, char &letter, DosPath &path) const {
  std::string upper = UpperAscii(token);
  if (upper.size() < 3 || upper[0] < 'A' || upper[0] > 'Z' || upper[1] != ':' ||
      upper[2] != '\\')
    Fail("'" + token + "' is not a full path like C:\\TOOLS");
  letter = upper[0];
  path.clear();
  std::size_t at = 3;
  while (at < upper.size()) {
    std::size_t end = upper.find('\\', at);
    if (end == std::string::npos) end = upper.size();
    std::string part = upper.substr(at, end - at);
    if (!IsDosName(part))
      Fail("'" + part + "' in " + token + " is not a DOS 8.3 name");
    path.push_back(part);
    at = end + 1;
    if (end + 1 == upper.size()) Fail("'" + token + "' ends in a backslash");
  }
}

uint8_t Parser::Attr(const std::string &token) const {
  std::string digits = token;
  // 12, 0x12 and 12h all give 12h; the OR with 20h makes the letter's case irrelevant. A bare 0x
  // keeps its x and fails the digit check below.
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] | 0x20) == 'x')
    digits.erase(0, 2);
  if (!digits.empty() && (digits.back() | 0x20) == 'h') digits.pop_back();
  if (digits.empty() || digits.size() > 2 ||
      digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
    Fail("'" + token + "' is not an attribute byte in hex (like 10 or 12)");
  // One or two hex digits are left by now, so stoul cannot throw and the value fits a byte.
  return static_cast<uint8_t>(std::stoul(digits, nullptr, 16));
}

PendingDrive &Parser::Create(char letter, bool ready) {
  PendingDrive &drive = drives_[letter - 'A'];
  // The ready argument counts just for a new drive. A file line on a drive declared notready
  // therefore adds its entry and leaves the drive not ready.
  if (!drive.Drive) {
    drive.Drive = std::make_unique<MemoryDrive>(ready);
    drive.CurrentDir = std::string{letter, ':', '\\'};
    if (!first_) first_ = letter;
  }
  return drive;
}

void Parser::Entry(const std::vector<std::string> &words, bool directory) {
  if (words.size() < 2 || words.size() > 3)
    Fail(words[0] + " takes a path and an optional attribute");
  char letter = 0;
  DosPath path;
  Path(words[1], letter, path);
  if (path.empty())
    Fail("the root of a drive is not an entry; use 'drive " +
         std::string{letter, ':'} + "'");
  uint8_t attr = words.size() == 3 ? Attr(words[2]) : directory ? 0x10 : 0x20;
  // MemoryDrive::Add makes a subdirectory when this bit is set, so the bit has to agree with the
  // kind of line.
  if (directory && !(attr & 0x10))
    Fail("a dir's attribute must have the directory bit 10h; use 'file'");
  if (!directory && (attr & 0x10))
    Fail("a file's attribute must not have the directory bit 10h; use 'dir'");
  // The name is copied before pop_back cuts the path down to the parent: C:\TOOLS\A.TXT becomes
  // the entry A.TXT in TOOLS.
  DosEntry entry{path.back(), attr, 0};
  path.pop_back();
  std::string problem = Create(letter, true).Drive->Add(path, entry);
  if (!problem.empty())
    Fail("cannot add " + words[1] + ": " + problem +
         (path.empty() ? "" : " (is its parent named before it?)"));
}

void Parser::Line(const std::string &raw, int number) {
  number_ = number;
  // Without a # find returns npos, and substr then keeps the whole line.
  std::istringstream in(raw.substr(0, raw.find('#')));
  std::vector<std::string> words;
  for (std::string word; in >> word;)
    words.push_back(word);
  if (words.empty()) return;
  const std::string &kind = words[0];
  if (kind == "dir" || kind == "file") return Entry(words, kind == "dir");
  if (kind != "drive" && kind != "notready" && kind != "cd" &&
      kind != "current")
    Fail("unknown line kind '" + kind +
         "' (dir, file, drive, notready, cd, current)");
  if (words.size() != 2)
    Fail(kind + " takes one " + (kind == "cd" ? "path" : "drive"));
  if (kind == "cd") {
    char letter = 0;
    DosPath path;
    Path(words[1], letter, path);
    PendingDrive &drive = drives_[letter - 'A'];
    if (!drive.Drive)
      Fail(std::string{"drive "} + letter + ": is not named before this line");
    // Asked before CanEnter, which refuses a drive that is not ready too, but would lead to the
    // misleading message that the directory was not named.
    if (!drive.Drive->Ready())
      Fail(std::string{"drive "} + letter +
           ": is not ready; it has no "
           "current directory to set");
    if (drive.Drive->CanEnter(path) != 0)
      Fail(words[1] + " is not a directory named before this line");
    std::string text = DosPathText(letter, path);
    if (text.size() > MaxCurrentDirText)
      Fail(words[1] + " is longer than DOS lets a current directory be (66)");
    drive.CurrentDir = text;
    return;
  }
  char letter = DriveToken(words[1]);
  if (kind == "current") {
    if (!drives_[letter - 'A'].Drive)
      Fail(std::string{"drive "} + letter + ": is not named before this line");
    current_ = letter;
    return;
  }
  // A dir or file line creates its drive as well, so a drive or notready line has to come before
  // the entries of its letter.
  if (drives_[letter - 'A'].Drive)
    Fail(std::string{"drive "} + letter + ": is named twice");
  Create(letter, kind == "drive");
}

void Parser::Apply(Pc &pc) {
  if (!first_) throw FixtureError(name_ + ": names no drive");
  for (int i = 0; i < 26; ++i) {
    PendingDrive &drive = drives_[i];
    if (!drive.Drive) continue;
    char letter = static_cast<char>('A' + i);
    // Asked before the move below, which leaves drive.Drive null.
    bool ready = drive.Drive->Ready();
    pc.AddDrive(letter, std::move(drive.Drive));
    if (ready) pc.SetCurrentDir(letter, drive.CurrentDir);
  }
  pc.SetCurrentDrive(current_ ? current_ : first_);
}

} // namespace

void LoadFixture(Pc &pc, const std::string &text, const std::string &name) {
  Parser parser(name);
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    parser.Line(line, ++number);
  }
  parser.Apply(pc);
}

void LoadFixtureFile(Pc &pc, const std::string &path) {
  std::string text, error;
  if (!ReadInputFile(path, FixtureFileLimit, text, error))
    throw FixtureError(path + ": cannot be read as a fixture: " + error);
  LoadFixture(pc, text, path);
}

} // namespace emu
