#include "host/drives/host_drive_names.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <thread>
#include <unordered_set>

#include "host/drives/host_drive.hpp"
#include "host/drives/host_name_letters.hpp"
#include "machine/emulated/pc/cp437.hpp"
#include "temp_tree.hpp"

namespace {

using host::AliasOf;
using host::AssignDosNames;
using host::DosLettersOf;
using host::ShortNameOf;

// A DOS name (code page 437 bytes) as it shows on the screen, in UTF-8, so
// the tables read as the user sees them.
std::string Shown(const std::string &dos) {
  std::string out;
  for (char c : dos)
    out += emu::Cp437ToUtf8(static_cast<uint8_t>(c));
  return out;
}

std::vector<std::string> Shown(const std::vector<std::string> &dos) {
  std::vector<std::string> out;
  for (const std::string &d : dos)
    out.push_back(Shown(d));
  return out;
}

TEST(DosLettersOf, KeepsCp437CapitalsAndTransliteratesTheRest) {
  const struct {
    const char *host, *letters;
  } cases[] = {
      {"plain ascii.txt", "plain ascii.txt"},
      // Latin letters with a code page 437 capital become it...
      {"Résumé", "RÉsumÉ"},
      {"Re\xcc\x81sume\xcc\x81", "RÉsumÉ"}, // the same, decomposed (NFD)
      {"mañana", "maÑana"},
      {"Ångström", "ÅngstrÖm"},
      {"über çà", "Über Ça"},
      {"Ærø", "Æro"},
      // ...other accents lose them, as DOS's own upper case does ("â" is A).
      {"naïve château", "naive chateau"},
      {"Łódź", "Lodz"},
      {"Straße", "Strasse"},
      // Other scripts in ASCII; the blanks ICU puts between syllables and
      // the dots it writes for symbols add no words or extensions.
      {"Документы", "Dokumenty"},
      {"Мои документы", "Moi dokumenty"},
      {"Ελληνικά", "Ellenika"},
      {"Σοφία", "Sophia"},
      {"下载", "xiazai"},
      {"東京.文書", "dongjing.wenshu"},
      {"カタカナ", "katakana"},
      {"한국어", "hangug-eo"},
      {"ＣＯＮ", "CON"},
      {"a…b", "a???b"},
      {"file\xc2\xa0name", "file name"}, // a no-break space is a blank
      // What no DOS name can hold.
      {"📁 Projects", "? Projects"},
      {"caf\xe9", "caf?"},      // Latin-1, not UTF-8
      {"ab\xe4\xb8", "ab??"},   // cut short
      {"\xc0\xaf", "??"},       // overlong "/"
      {"\xed\xa0\x80", "???"},  // a UTF-16 surrogate
      {"\xe9t\xc3\xa9", "?tÉ"}, // one bad byte, then UTF-8 again
      {"\xff\xfe", "??"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(Shown(DosLettersOf(c.host)), c.letters) << c.host;
}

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
      {"tab\there", ""},
      {"con", ""},
      {"Lpt1", ""},
      {"com10", "COM10"},
      // Names that fit once their letters are DOS letters keep no ~N.
      {"Résumé", "RÉSUMÉ"},
      {"résumé", "RÉSUMÉ"},
      {"café", "CAFÉ"},
      {"Ñu.año", "ÑU.AÑO"},
      {"Ångström", "ÅNGSTRÖM"},
      {"下载", "XIAZAI"},
      {"Σοφία", "SOPHIA"},
      {"Кон", "KON"},
      {"Документ", "DOKUMENT"},
      {"Документы", ""}, // nine letters
      {"Straße.txt", "STRASSE.TXT"},
      // Device names are devices in any script; bad bytes need an alias.
      {"ＣＯＮ", ""},
      {"ＣＯＮ.txt", ""},
      {"Ｌｐｔ１", ""},
      {"caf\xe9", ""},
      {"📁", ""},
      {"a…b", ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(Shown(ShortNameOf(c.host)), c.dos) << c.host;
}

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
      {"+", 1, "_~1"},
      {"name", 123, "NAME~123"},
      {"longername", 123, "LONG~123"},
      {"Документы", 1, "DOKUME~1"},
      {"Мои документы", 2, "MOIDOK~2"},
      {"Résumé final.docx", 1, "RÉSUMÉ~1.DOC"},
      {"东京タワー.jpeg", 1, "DONGJI~1.JPE"},
      {"caf\xc3\xa9", 3, "CAFÉ~3"},
      {"caf\xe9 au lait", 2, "CAF_AU~2"},
      {"📁 Projects", 1, "_PROJE~1"},
      {"📁", 1, "_~1"},
      {"ＣＯＮ", 1, "CON~1"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(Shown(AliasOf(c.host, c.n)), c.alias) << c.host << " " << c.n;
}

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
      // Collisions after the mapping, in host byte order: a real 8.3 name
      // wins over one made by transliteration, which wins over an alias.
      {{"Resume", "Re\xcc\x81sume\xcc\x81", "Résumé", "résumé"},
       {"RESUME", "RÉSUMÉ", "RÉSUMÉ~1", "RÉSUMÉ~2"}},
      {{"Aβ", "ab"}, {"AB~1", "AB"}},
      {{"xiazai", "下载"}, {"XIAZAI", "XIAZAI~1"}},
      {{"Документ", "Документы", "Документы 2"},
       {"DOKUMENT", "DOKUME~1", "DOKUME~2"}},
      {{"DOKUME~1", "Документы"}, {"DOKUME~1", "DOKUME~2"}},
      {{"Con", "ＣＯＮ"}, {"CON~1", "CON~2"}},
      {{"caf\xe8", "caf\xe9", "café"}, {"CAF_~1", "CAF_~2", "CAFÉ"}},
      {{"📁", "📂"}, {"_~1", "_~2"}},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(Shown(AssignDosNames(c.host)), c.dos);
    EXPECT_EQ(AssignDosNames(c.host), AssignDosNames(c.host));
  }
}

// Every name gets the lowest alias that is still free when its turn
// comes, the rule the fast assignment must keep: checked against that rule
// followed literally, on folders where many names share prefixes of
// every length and real names look like the aliases.
std::vector<std::string>
LowestFreeAliases(const std::vector<std::string> &host) {
  std::vector<std::string> dos(host.size());
  std::set<std::string> taken;
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t i = 0; i < host.size(); ++i) {
      bool ascii = DosLettersOf(host[i]) == host[i];
      std::string s = ShortNameOf(host[i]);
      if (ascii == (pass == 0) && !s.empty() && taken.insert(s).second)
        dos[i] = s;
    }
  for (std::size_t i = 0; i < host.size(); ++i)
    for (unsigned n = 1; dos[i].empty(); ++n)
      if (taken.insert(AliasOf(host[i], n)).second)
        dos[i] = AliasOf(host[i], n);
  return dos;
}

TEST(AssignDosNames, EachNameGetsTheLowestFreeAlias) {
  std::vector<std::vector<std::string>> folders(3);
  for (int p = 0; p < 30; ++p)
    for (int i = 0; i < 40; ++i) // 30 prefixes that differ from the 4th on
      folders[0].push_back("pre" + std::to_string(100 + p) + " item " +
                           std::to_string(i));
  for (int i = 0; i < 150; ++i) { // real names among the aliases
    folders[1].push_back("longname " + std::to_string(i));
    if (i % 7 == 0) folders[1].push_back("LONGN~" + std::to_string(10 + i));
    if (i % 11 == 0) folders[1].push_back("LONG~" + std::to_string(100 + i));
    folders[1].push_back("Документы " + std::to_string(i));
  }
  for (int i = 0; i < 300; ++i) // short bases and extensions
    folders[2].push_back(std::string(1, char('a' + i % 3)) + " " +
                         std::to_string(i) + (i % 2 ? ".tar.gz" : ".txt"));
  for (auto &host : folders) {
    std::sort(host.begin(), host.end());
    EXPECT_EQ(AssignDosNames(host), LowestFreeAliases(host));
  }
}

TEST(AssignDosNames, ManyClashesStayUnique) {
  std::vector<std::string> host;
  for (int i = 0; i < 2000; ++i)
    host.push_back("same prefix " + std::to_string(10000 + i));
  std::vector<std::string> dos = AssignDosNames(host);
  std::set<std::string> unique(dos.begin(), dos.end());
  EXPECT_EQ(unique.size(), host.size());
  for (const std::string &d : dos)
    EXPECT_LE(d.size(), 8u) << d;
  EXPECT_EQ(dos.back(), "SAM~2000");
}

// The host drive's readers name folders on several threads at once; each
// thread must get the same names as one thread alone.
TEST(AssignDosNames, SeveralThreadsAtOnceGiveTheSameNames) {
  std::vector<std::string> host;
  for (int i = 0; i < 50; ++i)
    for (const char *stem : {"Документы ", "下载 ", "Ελληνικά ", "Résumé ",
                             "東京タワー ", "naïve "})
      host.push_back(stem + std::to_string(i));
  std::sort(host.begin(), host.end());
  const std::vector<std::string> alone = AssignDosNames(host);
  std::vector<std::vector<std::string>> got(6);
  std::vector<std::thread> threads;
  for (auto &names : got)
    threads.emplace_back([&host, &names] {
      for (int round = 0; round < 5; ++round)
        names = AssignDosNames(host);
    });
  for (std::thread &t : threads)
    t.join();
  for (const auto &names : got)
    EXPECT_EQ(names, alone);
}

// A thousand prefixes of a hundred names each: one DOS name each, all
// different, every one of them a DOS name (the shape of folder that once
// took seconds to name).
TEST(AssignDosNames, AThousandPrefixesOfAHundred) {
  std::vector<std::string> host;
  for (int p = 0; p < 1000; ++p)
    for (int i = 0; i < 100; ++i)
      host.push_back("prefix" + std::to_string(1000 + p) + "_" +
                     std::to_string(i));
  std::sort(host.begin(), host.end());
  std::vector<std::string> dos = AssignDosNames(host);
  std::unordered_set<std::string> unique(dos.begin(), dos.end());
  EXPECT_EQ(unique.size(), host.size());
  for (const std::string &d : dos)
    ASSERT_TRUE(d.size() <= 8 && d.find('~') != std::string::npos) << d;
}

// The names as the user meets them: folders made on the disk, listed by a
// host drive, each DOS name leading back to its own folder.
TEST(HostDriveNames, FoldersOnDiskShowAndLeadBack) {
  hosttest::TempTree tree;
  const struct {
    const char *host, *dos;
  } cases[] = {
      {"Re\xcc\x81sume\xcc\x81", "RÉSUMÉ"}, // decomposed sorts first
      {"Résumé", "RÉSUMÉ~1"},
      {"Документы", "DOKUME~1"},
      {"Документы 2", "DOKUME~2"},
      {"Ελληνικά", "ELLENIKA"},
      {"xiazai", "XIAZAI"},
      {"下载", "XIAZAI~1"},
      {"📁 Projects", "_PROJE~1"},
      {"caf\xe9", "CAF_~1"},
      {"ＣＯＮ", "CON~1"},
      {"über.txt", "ÜBER.TXT"},
  };
  for (const auto &c : cases)
    tree.Dir(std::string("top/") + c.host);
  host::HostDrive drive(tree.Root());
  std::vector<emu::DosEntry> entries;
  ASSERT_EQ(drive.List({"TOP"}, entries), 0);
  std::map<std::string, std::string> hostOf; // shown DOS name -> host name
  for (const emu::DosEntry &e : entries)
    hostOf[Shown(e.Name)] =
        std::filesystem::path(drive.HostPath({"TOP", e.Name})).filename();
  EXPECT_EQ(hostOf.size(), std::size(cases));
  for (const auto &c : cases)
    EXPECT_EQ(hostOf[c.dos], c.host) << c.dos;
}

} // namespace
