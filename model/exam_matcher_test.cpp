/*
 * Checks the matcher from its smallest steps to whole assignments: word splitting, duplicate
 * removal, the two token predicates, scoring, and then `match` itself. The expected values depend
 * on the matcher's thresholds and word lists, so changing one of those can move cases in several
 * tests. Accented, full-width and ill-formed texts and very long names exercise the text handling
 * along the way.
 */
#include "model/exam_matcher.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

using ExamMatcher::Level;
using ExamMatcher::Match;
using Tokens = std::vector<std::string>;

TEST(ExamMatcherTokens, FoldsCaseAccentsAndWidthAndNormalisesWords) {
  const struct {
    const char* text;
    Tokens expected;
  } cases[] = {
      {"Análise Matemática II", {"analise", "matematica", "2"}},
      {"Introdução à Programação", {"introducao", "programacao"}},
      {"Organização de Computadores", {"organisacao", "computadores"}},
      {"The Zoology of Vision", {"soology", "vision"}},
      {"Cálculo I e II", {"calculo", "1", "2"}},
      {"Física Física", {"fisica"}},
      {"", {}},
      {"De la", {}},
      {"ＦＩＳＩＣＡ　ＩＩ", {"fisica", "2"}},  // full-width letters and ideographic space
      {"ﾌｨｼﾞｶ", {"フィシカ"}},                  // half-width katakana: ordinary width, voicing mark dropped
      {"AM2 — Análise/Álgebra (41234)", {"am2", "analise", "algebra", "41234"}},
      {"XI X", {"xi", "10"}},  // only the ten numerals are converted
      {"ÉCOLE école", {"ecole"}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ExamMatcher::tokens(text), expected) << text;
}

TEST(ExamMatcherTokens, OddTextGivesTokensOrNothingWithoutFailing) {
  EXPECT_EQ(ExamMatcher::tokens("\xFF\xFE bad \xC3"), Tokens{"bad"});  // ill-formed UTF-8
  EXPECT_EQ(ExamMatcher::tokens("📚 ✓ — …"), Tokens{});
  EXPECT_EQ(ExamMatcher::tokens("e\u0301cole"), Tokens{"ecole"});  // combining accent
  std::string longName;
  // The 20000 words repeat 50 distinct ones, so the size shows that repeats are dropped in a long
  // text.
  for (int index = 0; index < 20000; ++index) longName += "word" + std::to_string(index % 50) + " ";
  EXPECT_EQ(ExamMatcher::tokens(longName).size(), 50u);
}

// "Analise Matematica 2 " has the same key as the first name, "analise matematica 2". "Of the"
// goes because it has no tokens, just like "De la" before it. The kept names are the trimmed
// originals, accents included.
TEST(ExamMatcherDistinctSubjects, KeepsTheFirstNameOfEachTokenKey) {
  EXPECT_EQ(ExamMatcher::distinctSubjects(
                {"Análise Matemática II", "Analise Matematica 2 ", " ", "\n", "De la", "Of the", " Física "}),
            (Tokens{"Análise Matemática II", "De la", "Física"}));
}

TEST(ExamMatcherIsCodeLike, MixedOrShortWithoutDigits) {
  for (const char* token : {"a1", "mat1", "tp", "x", "ü"}) EXPECT_TRUE(ExamMatcher::isCodeLike(token)) << token;
  // The expected value is true for the empty string alone. "1" is short but has a digit and no
  // letter, so it is not code-like.
  for (const char* token : {"1", "2024", "abc", "fisica", ""})
    EXPECT_EQ(ExamMatcher::isCodeLike(token), std::string(token).empty()) << token;
}

// The insertion falls in the middle, at the end and into an empty list. The failures are equal
// lengths, a right length whose remainder differs after the skip, and two insertions.
TEST(ExamMatcherIsOneTokenLonger, FindsExactlyOneInsertion) {
  EXPECT_TRUE(ExamMatcher::isOneTokenLonger({"a", "x", "b"}, {"a", "b"}));
  EXPECT_TRUE(ExamMatcher::isOneTokenLonger({"a", "b", "x"}, {"a", "b"}));
  EXPECT_TRUE(ExamMatcher::isOneTokenLonger({"x"}, {}));
  EXPECT_FALSE(ExamMatcher::isOneTokenLonger({"a", "b"}, {"a", "b"}));
  EXPECT_FALSE(ExamMatcher::isOneTokenLonger({"x", "a", "c"}, {"a", "b"}));
  EXPECT_FALSE(ExamMatcher::isOneTokenLonger({"a", "x", "y", "b"}, {"a", "b"}));
}

// In "Bases de Dados" only "dados" is shared; "bases" and "base" are both left over, giving 1 / (1
// + 2). "Matemática A1" and "Física 2024" reach 1.0 because "a1" is a free leftover and "2024"
// never enters the score.
TEST(ExamMatcherScore, ComparesTheWordsOfTwoNames) {
  const struct {
    const char* a;
    const char* b;
    double expected;
  } cases[] = {
      {"Analise Matematica 2", "Análise Matemática II", 1.0},
      {"Álgebra Linear", "Álgebra Linear e Geometria Analítica", 0.5},
      {"Física", "Física I", 0.5},
      {"Fisica 1", "Física II", 1.0 / 3},
      {"Programming Fundamentals", "Programing Fundamentals", 1.0},
      {"Bases de Dados", "Base de Dados", 1.0 / 3},
      {"Matemática A1", "Matemática", 1.0},
      {"Física 2024", "Física", 1.0},
      {"Algoritmos", "Algorithms (41234)", 0},
      {"De la", "De la", 0},
      {"", "Física", 0},
      {"Programación", "Programacion", 1.0},
      {"Estatistica", "Estadistica", 0},  // a substitution is no match
  };
  for (const auto& [a, b, expected] : cases) EXPECT_DOUBLE_EQ(ExamMatcher::score(a, b), expected) << a << " / " << b;
}

TEST(ExamMatcherMatch, PairsTheWorkedExample) {
  const std::vector<std::string> subjects = {"Análise Matemática II", "Álgebra Linear e Geometria Analítica",
                                             "Programação", "Física I", "Física II"};
  // "Fisica 1" scores 1.0 with "Física I" and takes it first. "Física" scores 0.5 with both
  // courses, finds "Física I" in use and ends with "Física II". "Programação I" is only a maybe
  // because its "1" is left over: 1 / (1 + 1).
  const std::vector<ExamMatcher::SubjectRef> refs = {
      {"am2|analise matematica 2", "Analise Matematica 2", "AM2"},
      {"|álgebra linear", "Álgebra Linear", ""},
      {"|física", "Física", ""},
      {"|fisica 1", "Fisica 1", ""},
      {"|programação i", "Programação I", ""},
  };
  const std::map<std::string, Match> expected = {
      {"am2|analise matematica 2", {"Análise Matemática II", Level::sure, 1.0}},
      {"|fisica 1", {"Física I", Level::sure, 1.0}},
      {"|física", {"Física II", Level::maybe, 0.5}},
      {"|programação i", {"Programação", Level::maybe, 0.5}},
      {"|álgebra linear", {"Álgebra Linear e Geometria Analítica", Level::maybe, 0.5}},
  };
  EXPECT_EQ(ExamMatcher::match(refs, subjects), expected);
}

// "algoritmos" and "algorithms" are equally long and differ, so the words score 0 and the match
// rests on the number alone.
TEST(ExamMatcherMatch, ASharedCourseNumberIsSure) {
  const auto result = ExamMatcher::match({{"41234|algoritmos", "Algoritmos", "41234"}}, {"Algorithms (41234)"});
  EXPECT_EQ(result.at("41234|algoritmos"), (Match{"Algorithms (41234)", Level::sure, 1.0}));
}

// "b" stands first in the input yet "a" wins the contested subject, which shows that the key
// settles the tie.
TEST(ExamMatcherMatch, SureMatchesShareSubjectsButMaybeMatchesDoNot) {
  EXPECT_EQ(ExamMatcher::match({{"b", "Physics", ""}, {"a", "physics", ""}}, {"Physics"}),
            (std::map<std::string, Match>{{"a", {"Physics", Level::sure, 1.0}}, {"b", {"Physics", Level::sure, 1.0}}}));
  // Both score 0.6 (3 of 5 words): the first key takes the subject, the other goes without.
  EXPECT_EQ(ExamMatcher::match({{"b", "Data Structures Algorithms Theory Basics", ""},
                                {"a", "Data Structures Algorithms Practice Basics", ""}},
                               {"Data Structures Algorithms"}),
            (std::map<std::string, Match>{{"a", {"Data Structures Algorithms", Level::maybe, 0.6}}}));
}

TEST(ExamMatcherMatch, DemotesASureMatchWithACloseRunnerUp) {
  // 6 of 7 words against the first subject, 5 of 6 against the second: within 0.05.
  const std::string scanned = "Alpha Bravo Charlie Delta Echo Foxtrot";
  const auto close = ExamMatcher::match(
      {{"k", scanned, ""}}, {"Alpha Bravo Charlie Delta Echo Foxtrot Golf", "Alpha Bravo Charlie Delta Echo"});
  EXPECT_EQ(close.at("k").level, Level::maybe);
  EXPECT_NEAR(close.at("k").score, 6.0 / 7, 1e-12);
  // Here the runner-up shares 3 of 6 words, 0.5, well below 6/7 - 0.05, so the match stays sure.
  const auto clear =
      ExamMatcher::match({{"k", scanned, ""}}, {"Alpha Bravo Charlie Delta Echo Foxtrot Golf", "Alpha Bravo Charlie"});
  EXPECT_EQ(clear.at("k").level, Level::sure);
}

TEST(ExamMatcherMatch, MatchesNothingWithoutSubjectsOrUsableNames) {
  EXPECT_TRUE(ExamMatcher::match({{"k", "Physics", ""}}, {}).empty());
  std::string huge(20000, 'x');
  // "De la" does not match "De la" although the texts are equal: without tokens the score is 0.
  // The huge name is one long token with no counterpart among the subjects.
  const auto result = ExamMatcher::match(
      {{"empty", "", ""}, {"stop", "De la", ""}, {"huge", huge, huge}, {"odd", "\xF0\x9F", "\xC0\xAF"}},
      {"Physics", "De la"});
  EXPECT_TRUE(result.empty());
}

}  // namespace
}  // namespace quorvel
