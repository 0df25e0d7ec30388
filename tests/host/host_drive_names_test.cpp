/*
 * Pins down how host names turn into DOS 8.3 names, first one name at a time and then for a whole
 * list. A name that already fits is only put in capitals. Any other gets an alias with a tilde and
 * a number, and the list tests check that those numbers keep the results apart. Names come back in
 * the order of the input, so each table can compare the two lists position by position.
 */
#include "machine/emulated/host_drive_names.hpp"

#include <gtest/gtest.h>

namespace {

using emu::AliasOf;
using emu::AssignDosNames;
using emu::ShortNameOf;

// An empty result means that the name cannot stand as it is and needs an alias. Device names are
// refused in either case, but compared whole: "Lpt1" fails while "com10" passes.
TEST(ShortNameOf, KeepsOnlyNamesDosCanHold) {
  const struct {
    const char *host, *dos;
  } cases[] = {
      {"docs", "DOCS"},
      {"Ok.Txt", "OK.TXT"},
      {"12345678.abc", "12345678.ABC"},
      {"a_b-c~d", "A_B-C~D"},
      {"toolong12", ""},
      {"name.long", ""},
      {"a.b.c", ""},
      {"My Documents", ""},
      {"x+y", ""},
      {"semi;colon", ""},
      {"eq=", ""},
      {"br[k]", ""},
      {"comma,", ""},
      {".config", ""},
      {"name.", ""},
      {"caf\xc3\xa9", ""},
      {"tab\there", ""},
      {"con", ""},
      {"Lpt1", ""},
      {"com10", "COM10"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(ShortNameOf(c.host), c.dos) << c.host;
}

// Number and tilde take their room from the prefix, so that the part before the dot stays within
// eight: 12 leaves five characters (VERYL~12), 123 leaves four (LONG~123). Spaces and the dots
// before the last one vanish, a plus sign becomes an underscore, and so does each of the two UTF-8
// bytes of an accented letter, giving CAF__~3.
TEST(AliasOf, SixCharactersTildeNumberAndExtension) {
  const struct {
    const char *host;
    unsigned n;
    const char *alias;
  } cases[] = {
      {"My Documents", 1, "MYDOCU~1"},
      {".config", 1, "CONFIG~1"},
      {".local.bak", 2, "LOCAL~2.BAK"},
      {"a.b.c", 1, "AB~1.C"},
      {"verylongname.tar.gz", 12, "VERYL~12.GZ"},
      {"archive.backup", 1, "ARCHIV~1.BAC"},
      {"x+y", 1, "X_Y~1"},
      {"caf\xc3\xa9", 3, "CAF__~3"},
      {"+", 1, "_~1"},
      {"name", 123, "NAME~123"},
      {"longername", 123, "LONG~123"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(AliasOf(c.host, c.n), c.alias) << c.host << " " << c.n;
}

// Numbers count per alias, not per list: "a b" and "a+b" both get 1, as AB~1 and A_B~1 differ. A
// name that fits keeps its plain form even when it comes last, as "ab" does.
TEST(AssignDosNames, UniqueAndDeterministicInHostOrder) {
  const struct {
    std::vector<std::string> host, dos;
  } cases[] = {
      {{"FOO", "foo"}, {"FOO", "FOO~1"}},
      {{"Program Files", "Program Files (x86)", "ProgramData"},
       {"PROGRA~1", "PROGRA~2", "PROGRA~3"}},
      // A real folder named like an alias keeps its name.
      {{"PROGRA~1", "Program Files"}, {"PROGRA~1", "PROGRA~2"}},
      // Fewer prefix characters once N has two digits, still unique.
      {{"longname01", "longname02", "longname03", "longname04", "longname05",
        "longname06", "longname07", "longname08", "longname09", "longname10",
        "longname11"},
       {"LONGNA~1", "LONGNA~2", "LONGNA~3", "LONGNA~4", "LONGNA~5", "LONGNA~6",
        "LONGNA~7", "LONGNA~8", "LONGNA~9", "LONGN~10", "LONGN~11"}},
      {{"a b", "a+b", "ab"}, {"AB~1", "A_B~1", "AB"}},
      {{"a b", "a.b.", "ab"}, {"AB~1", "AB~2", "AB"}},
  };
  for (const auto &c : cases)
    EXPECT_EQ(AssignDosNames(c.host), c.dos);
}

TEST(AssignDosNames, ManyClashesStayUnique) {
  std::vector<std::string> host;
  for (int i = 0; i < 2000; ++i)
    host.push_back("same prefix " + std::to_string(10000 + i));
  std::vector<std::string> dos = AssignDosNames(host);
  std::set<std::string> unique(dos.begin(), dos.end());
  // The set drops duplicates, so equal sizes mean that no name was given twice.
  EXPECT_EQ(unique.size(), host.size());
  for (const std::string &d : dos)
    EXPECT_LE(d.size(), 8u) << d;
  // The last of 2000 names gets number 2000, so none is skipped; its four digits and the tilde
  // leave three letters.
  EXPECT_EQ(dos.back(), "SAM~2000");
}

} // namespace
