// How the host drive shows host folder names to DOS: upper-case 8.3 names,
// and FIRST6~N.EXT aliases for names that DOS could not hold.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace emu {

// The name as DOS would show it, upper-cased, when it already is a valid
// 8.3 name; empty when it needs an alias (too long, a second dot, a
// character DOS does not allow, a leading dot, a device name like CON).
std::string ShortNameOf(std::string_view host);

// The Nth alias of a host name: up to six characters of its base, "~N"
// (fewer base characters when N has more digits), and up to three of its
// last extension, all upper case with disallowed characters replaced.
std::string AliasOf(std::string_view host, unsigned n);

// DOS names for the entries of one folder. hostNames must be sorted in
// byte order; the result is in the same order. Names that fit 8.3 keep
// their upper-case form unless an earlier one already took it; the rest
// get the lowest free alias, in host-name order, so the same folder always
// gives the same names.
std::vector<std::string>
AssignDosNames(const std::vector<std::string> &hostNames);

} // namespace emu
