// Typing to find compares names with case and accents folded away, in any
// script; what is typed is folded the same way, so a typed prefix of a
// name folds to a prefix of its folding.
#include "host/drives/name_folding.hpp"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(NameFoldingTest, CaseAndAccentsFoldAway) {
  const struct {
    const char *Name;
    const char *Folded;
  } cases[] = {
      {"Résumé", "resume"},
      {"Re\xCC\x81sume\xCC\x81", "resume"}, // accents as combining marks
      {"RÉSUMÉ", "resume"},
      {"Ärger", "arger"},
      {"Документы", "документы"},
      {"ЁЛКА", "елка"},
      {"Ελληνικά", "ελληνικα"},
      {"下载", "下载"},
      // ダ is タ with a mark that makes another letter: kept (decomposed)
      {"ダ", "\xE3\x82\xBF\xE3\x82\x99"},
      {"Straße", "strasse"},
      {"caf\xE9", "caf\xEF\xBF\xBD"}, // a byte that is not UTF-8: U+FFFD
      // The combining marks' block, first and last: dropped; past it a
      // letter (Greek heta), kept.
      {"x\xCC\x80y", "xy"},
      {"x\xCD\xAFy", "xy"},
      {"\xCD\xB0", "\xCD\xB1"},
      {"", ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(FoldForFind(c.Name), c.Folded) << c.Name;
}

TEST(NameFoldingTest, TypedPrefixesFindTheirNames) {
  const struct {
    const char *Typed;
    const char *Name;
  } cases[] = {
      {"re", "Résumé"},     {"ré", "Résumé"},    {"RÉS", "Résumé"},
      {"д", "Документы"},   {"ä", "Ärger"},      {"a", "Ärger"},
      {"下", "下载"},       {"stras", "Straße"}, {"フォルダ", "フォルダ"},
      {"xy", "x\xCD\xAFy"}, // the last combining mark does not stop it
  };
  for (const auto &c : cases) {
    std::string typed = FoldForFind(c.Typed), name = FoldForFind(c.Name);
    EXPECT_EQ(name.compare(0, typed.size(), typed), 0)
        << c.Typed << " in " << c.Name;
  }
}

} // namespace
} // namespace host
