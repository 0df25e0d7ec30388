// DOS 8.3 names: what is a valid name, the 11-character FCB form that DOS
// matches wildcards in, and the "X:\A\B" text of a path.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "machine/emulated/pc/drive.hpp"

namespace emu {

std::string UpperAscii(std::string text);

// A file or directory name DOS accepts: 1-8 characters, optionally a dot
// and 1-3 more, none of them blanks, control characters, wildcards or
// "\"/:*?<>|+,;=[]. Expects upper case; "." and ".." are not names.
bool IsDosName(std::string_view name);

// The FCB form: name in 8 characters and extension in 3, blank padded. In a
// mask "*" fills the rest of its field with "?". "." and ".." keep their
// dots in the name field. Characters beyond a field's width are dropped,
// as DOS drops them.
using FcbName = std::array<char, 11>;
FcbName ToFcb(std::string_view nameOrMask);

// DOS wildcard matching on the FCB forms: "?" matches any character,
// padding blanks included; anything else must be equal.
bool FcbMatches(const FcbName &mask, const FcbName &name);

// "C:\" for the root, "C:\A\B" below it.
std::string DosPathText(char letter, const DosPath &path);
// Its inverse without the letter: "X:\A\B" is {A, B}, "X:\" none (empty
// parts are skipped).
DosPath ParseDosPath(std::string_view text);

} // namespace emu
