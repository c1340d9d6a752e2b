/*
 * Runs the folding options alone and together on worked examples, and rebuilds two callers' key
 * functions on top of fold() to check the words and keys they end up with. The cases cover the
 * order of the steps (width, case, marks, composition) and the Turkish exception for "I".
 */
#include "platform/text/folding.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/text/case_mapping.h"
#include "platform/text/splitting.h"

namespace quorvel::text {
namespace {

using testing::ElementsAre;

// The two sets differ only in width folding, so full-width letters become ordinary ones under the
// first and stay full-width under the second.
constexpr FoldingOptions matcherFolding{
    .caseInsensitive = true, .diacriticInsensitive = true, .widthInsensitive = true};
constexpr FoldingOptions caseAndDiacritics{.caseInsensitive = true, .diacriticInsensitive = true};

// The first steps of `ExamMatcher.tokens`: fold, lower-case, split at the
// characters outside letters, marks and numbers, skip empty pieces.
std::vector<std::string> matcherWords(std::string_view name) {
  std::vector<std::string> words;
  for (std::string& piece : componentsSeparatedByNonAlphanumerics(lowercased(fold(name, matcherFolding)))) {
    // Neighbouring separators, such as the space and the parenthesis in "Algorithms (41234)",
    // leave empty pieces between them.
    if (!piece.empty()) words.push_back(std::move(piece));
  }
  return words;
}

// `subjectKey` of the subject templates: fold case and diacritics, split at white space, join with " ".
std::string subjectKey(std::string_view subject) {
  std::string key;
  for (const std::string& piece : splitAtWhitespace(fold(subject, caseAndDiacritics))) {
    // The separator goes before every piece but the first, so runs of white space shrink to one
    // space and none is left at either end.
    key += (key.empty() ? "" : " ") + piece;
  }
  return key;
}

TEST(FoldingTest, MatcherWorkedExamples) {
  EXPECT_EQ(fold("Análise Matemática II", matcherFolding), "analise matematica ii");
  EXPECT_EQ(fold("Introdução à Programação", matcherFolding), "introducao a programacao");
  EXPECT_EQ(fold("Organização de Computadores", matcherFolding), "organizacao de computadores");
  EXPECT_THAT(matcherWords("Análise Matemática II"), ElementsAre("analise", "matematica", "ii"));
  EXPECT_THAT(matcherWords("Introdução à Programação"), ElementsAre("introducao", "a", "programacao"));
  EXPECT_THAT(matcherWords("Organização de Computadores"), ElementsAre("organizacao", "de", "computadores"));
  EXPECT_THAT(matcherWords("Álgebra Linear e Geometria Analítica"),
              ElementsAre("algebra", "linear", "e", "geometria", "analitica"));
  EXPECT_THAT(matcherWords("Algorithms (41234)"), ElementsAre("algorithms", "41234"));
  EXPECT_THAT(matcherWords("Cálculo I e II"), ElementsAre("calculo", "i", "e", "ii"));
  EXPECT_THAT(matcherWords(""), ElementsAre());
}

TEST(FoldingTest, MatcherFoldsWidths) {
  // The ideographic space U+3000 also has a wide decomposition, so it becomes an ordinary space
  // along with the letters and the digit.
  EXPECT_EQ(fold("ＡＭ２　Ｆｉｓｉｃａ", matcherFolding), "am2 fisica");  // full-width letters, digit and space
  // The full-width hyphen first becomes "-", which then separates the words.
  EXPECT_THAT(matcherWords("Ｍａｔｅｍáｔｉｃａ－Ｉ"), ElementsAre("matematica", "i"));
  EXPECT_EQ(fold("ｶﾀｶﾅ", {.widthInsensitive = true}), "カタカナ");  // half-width katakana
  EXPECT_EQ(fold("ｶﾞｷﾞ", {.widthInsensitive = true}), "ガギ");      // the voiced mark composes
  // Each side is reduced to a plain "カ": the half-width mark becomes the combining U+3099, the
  // composed letter decomposes to the same pair, and the mark is dropped from both.
  EXPECT_EQ(fold("ｶﾞ", matcherFolding), fold("ガ", matcherFolding));
  EXPECT_EQ(fold("カタカナ", {.widthInsensitive = true}), "カタカナ");  // ordinary forms stay
  EXPECT_EQ(fold("ﾍﾟｰｼﾞ", {.widthInsensitive = true}), "ページ");
}

TEST(FoldingTest, SubjectKeyWorkedExamples) {
  EXPECT_EQ(subjectKey("Física II"), "fisica ii");
  EXPECT_EQ(subjectKey("fisica ii"), "fisica ii");
  EXPECT_EQ(subjectKey("FISICA  II"), "fisica ii");
  EXPECT_EQ(subjectKey("  Math \n"), "math");
  // The tab and the no-break space U+00A0 both count as white space when the key is split.
  EXPECT_EQ(subjectKey("Math\tA1\u00A0B"), "math a1 b");
  // Other characters stay: no width folding here.
  EXPECT_EQ(subjectKey("Ｍath (I)"), "ｍath (i)");
}

TEST(FoldingTest, SearchFoldWorkedExamples) {
  EXPECT_EQ(fold("São", caseAndDiacritics, "en"), "sao");
  EXPECT_EQ(fold("São", caseAndDiacritics, "en"), fold("sao", caseAndDiacritics, "en"));
  EXPECT_EQ(fold("São Paulo Échelle Ñandú Çava", caseAndDiacritics, "en"), "sao paulo echelle nandu cava");
}

TEST(FoldingTest, EachOptionAlone) {
  EXPECT_EQ(fold("Ação ÉCOLE", {.caseInsensitive = true}), "ação école");
  EXPECT_EQ(fold("Ação ÉCOLE", {.diacriticInsensitive = true}), "Acao ECOLE");
  EXPECT_EQ(fold("Ａção", {.widthInsensitive = true}), "Ação");
  // With no option set, non-ASCII text still passes through the final composition, which leaves
  // this already composed text unchanged.
  EXPECT_EQ(fold("Ação", {}), "Ação");
}

TEST(FoldingTest, ResultIsComposed) {
  EXPECT_EQ(fold("Ac\u0327a\u0303o", {.caseInsensitive = true}), "ação");
  EXPECT_EQ(fold("E\u0301", {.caseInsensitive = true}), "\u00E9");
  EXPECT_EQ(fold("한국어", caseAndDiacritics), "한국어");  // Hangul decomposes and composes again
}

TEST(FoldingTest, CaseFoldingIsUnicodes) {
  EXPECT_EQ(fold("Straße", {.caseInsensitive = true}), "strasse");
  // Case folding maps every sigma to "σ" wherever it stands in the word, which is what makes the
  // two spellings meet.
  EXPECT_EQ(fold("ΣΟΦΊΑ σοφία", caseAndDiacritics), "σοφια σοφια");
  // The default folding turns "İ" into "i" and a combining dot U+0307; the dot then goes with the
  // other marks. Removing marks before folding case would give a different path to the same
  // letter.
  EXPECT_EQ(fold("İstanbul", caseAndDiacritics), "istanbul");
  EXPECT_EQ(fold("DIŞ", caseAndDiacritics), "dis");
  // Under Turkish rules "I" folds to "ı", which has no decomposition and so survives the removal
  // of marks, while "ş" loses its cedilla.
  EXPECT_EQ(fold("DIŞ", caseAndDiacritics, "tr"), "dıs");
  // The text is pure ASCII, yet it must not take the ASCII short cut, which would give "kirmizi".
  // The language is read from the full identifier, so "tr_TR" counts as Turkish.
  EXPECT_EQ(fold("KIRMIZI", {.caseInsensitive = true}, "tr_TR"), "kırmızı");
  EXPECT_EQ(fold("KIRMIZI", {.caseInsensitive = true}, "en"), "kirmizi");
}

TEST(FoldingTest, LettersWithoutDecompositionKeepTheirShape) {
  // "Ł", "Ø" and "đ" have no canonical decomposition, so there is no mark to remove and only their
  // case is folded; "ó" and "ź" do decompose.
  EXPECT_EQ(fold("Łódź Øresund đ", caseAndDiacritics), "łodz øresund đ");
}

}  // namespace
}  // namespace quorvel::text
