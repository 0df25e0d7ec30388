// The order a file manager shows a folder's entries in: their real names
// collated for the user's locale by ICU's collator, with numbers in
// numeric order ("album 2" before "album 10"), names the collator finds
// equal by their bytes. Safe on any thread (each has a collator of its
// own).
#pragma once

#include <string>
#include <vector>

namespace host {

// The locale names are collated for: LC_ALL, else LC_COLLATE, else LANG,
// without its code set and modifier ("fr_FR.UTF-8" -> "fr_FR"); empty
// for C, POSIX or none, which collate by the root locale (every script in
// its place: Latin, Greek, Cyrillic, ..., Han).
std::string CollationLocale();

// Indexes into names in their order for locale (as CollationLocale gives
// it).
std::vector<std::size_t> CollatedOrder(const std::vector<std::string> &names,
                                       const std::string &locale);

} // namespace host
