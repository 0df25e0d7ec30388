// The order of a folder's entries: real names as the user's locale
// collates them, numbers by their value.
#include "host/drives/name_order.hpp"

#include <stdlib.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Ordered(const std::vector<std::string> &names,
                                 const std::string &locale) {
  std::vector<std::string> out;
  for (std::size_t i : host::CollatedOrder(names, locale))
    out.push_back(names[i]);
  return out;
}

TEST(NameOrder, AFoldersNamesInTheCollatorsOrder) {
  const struct {
    const char *Locale;
    std::vector<std::string> Names;
    std::vector<std::string> Expected;
  } cases[] = {
      // Mixed scripts, by the root locale (C, POSIX): Latin, Greek,
      // Cyrillic, Han; case and accents only after the letters.
      {"",
       {"下载", "Отчёты", "zeta", "Éclair", "Документы", "album 10", "Ωmega",
        "apple", "eclair2", "album 2", "Zebra", "album 1", "éclair"},
       {"album 1", "album 2", "album 10", "apple", "éclair", "Éclair",
        "eclair2", "Zebra", "zeta", "Ωmega", "Документы", "Отчёты", "下载"}},
      // Numbers by value wherever they stand, leading zeros aside.
      {"en_US",
       {"v10.2", "v9.10", "v9.9", "track 007", "track 7b", "track 12",
        "2024-10", "2024-9"},
       {"2024-9", "2024-10", "track 007", "track 7b", "track 12", "v9.9",
        "v9.10", "v10.2"}},
      // The locale's own letters: å, ä and ö after z in Swedish, among the
      // a and o in German.
      {"sv_SE",
       {"öl", "zebra", "åka", "apa", "ära"},
       {"apa", "zebra", "åka", "ära", "öl"}},
      {"de_DE",
       {"öl", "zebra", "åka", "apa", "ära"},
       {"åka", "apa", "ära", "öl", "zebra"}},
      // Dot-names and other signs before letters; bytes that are not
      // UTF-8 keep a place of their own, and names the collator finds
      // equal keep their byte order.
      {"",
       {"b", ".config", "a\xff", "_build", "a"},
       {"_build", ".config", "a", "a\xff", "b"}},
  };
  for (const auto &c : cases)
    EXPECT_EQ(Ordered(c.Names, c.Locale), c.Expected) << "'" << c.Locale << "'";
}

TEST(NameOrder, TheLocaleIsTheUsersCollationLocale) {
  const struct {
    const char *All, *Collate, *Lang;
    const char *Expected;
  } cases[] = {
      {"", "", "fr_FR.UTF-8", "fr_FR"},
      {"", "sv_SE.UTF-8@euro", "fr_FR.UTF-8", "sv_SE"},
      {"de_DE.utf8", "sv_SE.UTF-8", "fr_FR.UTF-8", "de_DE"},
      {"C", "sv_SE.UTF-8", "", ""},
      {"", "POSIX", "", ""},
      {"", "", "C.UTF-8", ""},
      {"", "", "", ""},
  };
  for (const auto &c : cases) {
    setenv("LC_ALL", c.All, 1);
    setenv("LC_COLLATE", c.Collate, 1);
    setenv("LANG", c.Lang, 1);
    EXPECT_EQ(host::CollationLocale(), c.Expected)
        << c.All << "/" << c.Collate << "/" << c.Lang;
  }
  unsetenv("LC_ALL");
  unsetenv("LC_COLLATE");
  unsetenv("LANG");
}

} // namespace
