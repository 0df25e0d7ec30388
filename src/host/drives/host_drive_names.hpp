// How the host drive shows host folder names to DOS: upper-case 8.3 names
// in code page 437 (host_name_letters.hpp turns UTF-8 into its letters),
// and FIRST6~N.EXT aliases for names DOS could not hold.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host {

// The name as DOS would show it, upper-cased, when its letters already
// make a valid 8.3 name ("Résumé" -> "RÉSUMÉ", "下载" -> "XIAZAI"); empty
// when it needs an alias (too long, a second dot, a character DOS does
// not allow, a byte that is not UTF-8, a leading dot, a device name like
// CON).
std::string ShortNameOf(std::string_view host);

// The Nth alias of a host name: up to six characters of its base, "~N"
// (fewer base characters when N has more digits), and up to three of its
// last extension, all upper case with disallowed characters as "_".
std::string AliasOf(std::string_view host, unsigned n);

// DOS names for the entries of one folder, in the order given; the host
// drive gives them sorted in byte order. Names that are 8.3 names already
// keep their upper-case form first, then names whose letters make one,
// each unless an earlier one took it; the rest get the lowest free alias,
// in the order given, so the same folder always gives the same names.
// Takes time in proportion to the number of names, however many share a
// prefix. Past a million clashes of one first letter the aliases are
// "~NNNNNNN"; empty for a name only when even those are gone (ten million
// names in one folder).
std::vector<std::string>
AssignDosNames(const std::vector<std::string> &hostNames);

} // namespace host
