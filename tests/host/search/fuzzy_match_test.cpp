// The search line's matcher: what matches, and which of two matches ranks
// first, as tables of cases over folded paths.
#include "host/search/fuzzy_match.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace host {
namespace {

int32_t Score(const std::string &path, const std::string &query) {
  return ScorePath(path, SplitQuery(query));
}

TEST(SearchQueryTest, WordsAreSplitAtBlanks) {
  EXPECT_EQ(SplitQuery("share doc").Words,
            (std::vector<std::string>{"share", "doc"}));
  EXPECT_EQ(SplitQuery("  a   b ").Words, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(SplitQuery("   ").Empty());
  EXPECT_TRUE(SplitQuery("").Empty());
}

TEST(SearchQueryTest, ALongerQueryNarrowsAShorterOne) {
  struct Case {
    const char *After, *Before;
    bool Narrows;
  } cases[] = {
      {"ab", "a", true},      {"a", "a", true},       {"a b", "a", true},
      {"a b", "a ", true},    {"ab c", "a", true},    {"a", "ab", false},
      {"b a", "a", false},    {"xa b", "a b", false}, {"a bc", "a b", true},
      {"anything", "", true},
  };
  for (const Case &c : cases)
    EXPECT_EQ(Narrows(SplitQuery(c.After), SplitQuery(c.Before)), c.Narrows)
        << c.After << " after " << c.Before;
}

TEST(FuzzyMatchTest, TheCharactersInOrderAnywhereInThePathMatch) {
  struct Case {
    const char *Path, *Query;
    bool Matches;
  } cases[] = {
      {"work/clients/acme-portal", "acme", true},
      {"work/clients/acme-portal", "wcap", true},         // scattered, in order
      {"work/clients/acme-portal", "paw", false},         // out of order
      {"work/clients/acme-portal", "acme x", false},      // every word counts
      {"work/clients/acme-portal", "portal acme", true},  // in any order
      {"work/clients/acme-portal", "clients/acme", true}, // across names
      {"usr/share/doc", "share doc", true},
      {"документы/отчеты", "отч", true},
      {"документы/отчеты", "дт", true},
      // A character matches whole: д is D0 B4, т is D1 82; neither the
      // D0 of one nor the B4 of another makes a д.
      {"\xd0\xb0\xd1\xb4", "\xd0\xb4", false},
      {"下载/照片", "照", true},
      {"下载/照片", "片下", false},
      {"a", "", true}, // nothing typed matches everything
  };
  for (const Case &c : cases)
    EXPECT_EQ(Score(c.Path, c.Query) != NoMatch, c.Matches)
        << c.Path << " for " << c.Query;
}

// Each case: for the query, the first path ranks above the second.
TEST(FuzzyMatchTest, MatchesRankAsAUserExpects) {
  struct Case {
    const char *Query, *Better, *Worse, *Why;
  } cases[] = {
      {"doc", "usr/share/doc", "usr/share/doc/python3", "in the last name"},
      {"share doc", "usr/share/doc", "usr/share/doc/python3/examples",
       "all of a word in the last name"},
      {"share doc", "usr/share/doc", "usr/share/gtk-doc", "the whole name"},
      {"acme", "work/clients/acme-portal", "work/acmeish/src",
       "the last name over a name above"},
      {"acme", "work/clients/acme-portal", "work/clients/old-xacmex",
       "at a word start"},
      {"nvim", "config/nvim", "config/nvim-old/backup", "in the last name"},
      {"nvim", "config/nvim", "src/neovim", "in a row"},
      {"nvim", "config/nvim", "src/n-v-i-m", "fewer gaps"},
      {"impl", "a/b/service/impl", "a/b/simple/pipeline", "in a row"},
      {"util", "java/com/example/util", "java/com/example/utilities",
       "the whole name"},
      {"ac", "acme", "abc", "in a row"},
      {"docs", "docs", "a/b/c/docs", "shallower"},
      {"отч", "документы/отчеты", "отчеты-старые/архив",
       "in the last name, any script"},
      {"pb", "proj/build", "proj/probe", "at word starts"},
      {"2", "album 2", "album 12", "a digit at a word's start"},
      {"portal", "work/clients/acme-portal", "src/customer-portal-monorepo",
       "the word that ends the name"},
  };
  for (const Case &c : cases)
    EXPECT_GT(Score(c.Better, c.Query), Score(c.Worse, c.Query))
        << c.Query << ": " << c.Better << " over " << c.Worse << " (" << c.Why
        << ")";
}

TEST(FuzzyMatchTest, AWordScoresTheBestPlaceItMatches) {
  // "doc" matches in "doc" and again in "docs-old"; the better place
  // counts, whichever comes first in the path.
  EXPECT_EQ(ScoreWord("doc/docs-old", 4, "doc"),
            ScoreWord("x/docs-old", 2, "doc"));
  EXPECT_GT(ScoreWord("doc-a/doc", 6, "doc"),
            ScoreWord("doc-a/xdocx", 6, "doc"));
  EXPECT_EQ(ScoreWord("abc", 0, "abd"), NoMatch);
}

} // namespace
} // namespace host
