/*
 * Reduces names to comparable words, scores two names by the words they share, and hands out
 * subjects to scanned references from the best score down. `match` scores each reference against
 * each subject, lets a shared course number override the result, and sorts the pairs that reach
 * the threshold. A greedy pass then assigns them, and a last pass lowers sure matches that have a
 * close rival. Scoring, number matching and duplicate removal all start from `tokens`, so a change
 * there shifts all three.
 */
#include "model/exam_matcher.h"

#include <algorithm>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "platform/text/case_mapping.h"
#include "platform/text/comparison.h"
#include "platform/text/folding.h"
#include "platform/text/graphemes.h"
#include "platform/text/splitting.h"

namespace quorvel::ExamMatcher {

namespace {

// Words of at least this many characters may differ by one inserted character.
constexpr std::size_t fuzzyWordLength = 5;
// Shorter numbers stay ordinary words: the "2" of a second course counts in the score, while
// "41234" is left out of it and serves only as a shared number.
constexpr std::size_t numberTokenLength = 4;

// Looked up after folding and after z became s, so an entry must be lower case, without accents
// and without a z to be found.
const std::unordered_set<std::string_view>& stopWords() {
  static const std::unordered_set<std::string_view> words = {
      "the", "of",  "and", "in",  "to", "for", "a",    "an",  "with", "on", "at",  "de",
      "da",  "do",  "das", "dos", "e",  "em",  "para", "o",   "as",   "os", "com", "na",
      "no",  "nas", "nos", "del", "la", "el",  "y",    "los", "las",  "en", "con", "por"};
  return words;
}

const std::unordered_map<std::string_view, std::string_view>& romanNumerals() {
  static const std::unordered_map<std::string_view, std::string_view> numerals = {
      {"i", "1"},  {"ii", "2"},  {"iii", "3"},  {"iv", "4"}, {"v", "5"},
      {"vi", "6"}, {"vii", "7"}, {"viii", "8"}, {"ix", "9"}, {"x", "10"}};
  return numerals;
}

bool isNumberToken(std::string_view token) {
  const std::vector<std::string> characters = text::graphemes(token);
  return characters.size() >= numberTokenLength &&
         std::all_of(characters.begin(), characters.end(), [](const std::string& c) { return text::isNumber(c); });
}

std::vector<std::string> withoutNumberTokens(std::vector<std::string> list) {
  std::erase_if(list, [](const std::string& token) { return isNumberToken(token); });
  return list;
}

std::vector<std::string> numberTokens(std::vector<std::string> list) {
  std::erase_if(list, [](const std::string& token) { return !isNumberToken(token); });
  return list;
}

// Brings "organização" and "organisação" together. Replacing bytes works in UTF-8, where the byte
// of an ASCII letter never occurs inside a longer character.
std::string replacingZWithS(std::string piece) {
  std::replace(piece.begin(), piece.end(), 'z', 's');
  return piece;
}

// A token with its characters, split once for the fuzzy comparisons.
struct Word {
  std::string text;
  std::vector<std::string> characters;
};

std::vector<Word> words(const std::vector<std::string>& list) {
  std::vector<Word> result;
  result.reserve(list.size());
  for (const std::string& token : list) result.push_back({token, text::graphemes(token)});
  return result;
}

// "programming" and "programing" match; "bases" and "base" do not, because "base" has only four
// characters. A replaced character is not tolerated at any length.
bool wordsMatch(const Word& x, const Word& y) {
  if (x.text == y.text) return true;
  if (x.characters.size() < fuzzyWordLength || y.characters.size() < fuzzyWordLength) return false;
  return isOneTokenLonger(x.characters, y.characters) || isOneTokenLonger(y.characters, x.characters);
}

// Counts the unmatched words that lower the score. A leftover "a1" costs nothing, but a leftover
// "2" does, since digits alone are not code-like; this keeps "Física" below 1.0 against "Física
// II".
int chargeableLeftovers(const std::vector<Word>& list, const std::vector<bool>& used) {
  int count = 0;
  for (std::size_t index = 0; index < list.size(); ++index)
    if (!used[index] && !isCodeLike(list[index].text)) ++count;
  return count;
}

struct Candidate {
  std::string subject;
  double value = 0;
};

struct Pair {
  std::string key;
  std::string subject;
  double value = 0;
};

bool sharesNumber(const std::vector<std::string>& numbers, std::string_view subject) {
  const std::vector<std::string> subjectNumbers = numberTokens(tokens(subject));
  return std::any_of(subjectNumbers.begin(), subjectNumbers.end(), [&](const std::string& number) {
    return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
  });
}

}  // namespace

std::vector<std::string> tokens(std::string_view text) {
  const std::string folded = text::lowercased(
      text::fold(text, {.caseInsensitive = true, .diacriticInsensitive = true, .widthInsensitive = true}));
  std::vector<std::string> result;
  std::unordered_set<std::string> seen;
  for (const std::string& piece : text::componentsSeparatedByNonAlphanumerics(folded)) {
    if (piece.empty()) continue;
    // Numerals are converted before the check for repeats, so "II 2" gives a single "2".
    const auto numeral = romanNumerals().find(piece);
    std::string token = numeral != romanNumerals().end() ? std::string(numeral->second) : replacingZWithS(piece);
    if (stopWords().contains(token)) continue;
    if (seen.insert(token).second) result.push_back(std::move(token));
  }
  return result;
}

std::vector<std::string> distinctSubjects(const std::vector<std::string>& names) {
  std::vector<std::string> kept;
  std::set<std::string> seenKeys;
  for (const std::string& name : names) {
    std::string trimmed = text::trimmed(name, text::TrimSet::whitespaceAndNewlines);
    if (trimmed.empty()) continue;
    // Names made only of stop words share the empty key, so just the first of them is kept.
    std::string key;
    for (const std::string& token : tokens(trimmed)) key += (key.empty() ? "" : " ") + token;
    if (seenKeys.insert(std::move(key)).second) kept.push_back(std::move(trimmed));
  }
  return kept;
}

bool isCodeLike(std::string_view token) {
  const std::vector<std::string> characters = text::graphemes(token);
  const bool hasDigit =
      std::any_of(characters.begin(), characters.end(), [](const std::string& c) { return text::isNumber(c); });
  const bool hasLetter =
      std::any_of(characters.begin(), characters.end(), [](const std::string& c) { return text::isLetter(c); });
  // An empty token has no digit and fewer than three characters, so it counts as code-like too.
  return (hasDigit && hasLetter) || (!hasDigit && characters.size() < 3);
}

bool isOneTokenLonger(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  // Also makes the two ranges compared below equally long, which this form of std::equal relies
  // on.
  if (a.size() != b.size() + 1) return false;
  std::size_t first = 0;
  while (first < b.size() && a[first] == b[first]) ++first;
  // Skips the first differing element of `a` and needs the rest to agree: for {a, x, b} and {a, b}
  // the scan stops at 1 and compares {b} with {b}. When `b` is a prefix of `a`, two empty ranges
  // compare equal.
  return std::equal(a.begin() + static_cast<std::ptrdiff_t>(first) + 1, a.end(),
                    b.begin() + static_cast<std::ptrdiff_t>(first));
}

double score(std::string_view a, std::string_view b) {
  const std::vector<Word> ta = words(withoutNumberTokens(tokens(a)));
  const std::vector<Word> tb = words(withoutNumberTokens(tokens(b)));
  if (ta.empty() || tb.empty()) return 0;

  int matched = 0;
  std::vector<bool> usedA(ta.size(), false);
  std::vector<bool> usedB(tb.size(), false);
  for (std::size_t i = 0; i < ta.size(); ++i) {
    for (std::size_t j = 0; j < tb.size(); ++j) {
      if (usedB[j] || !wordsMatch(ta[i], tb[j])) continue;
      usedA[i] = usedB[j] = true;
      ++matched;
      break;
    }
  }
  if (matched == 0) return 0;
  // A matched pair counts once in the total: "Álgebra Linear" against "Álgebra Linear e Geometria
  // Analítica" gives 2 / (2 + 2) = 0.5.
  const int extra = chargeableLeftovers(ta, usedA) + chargeableLeftovers(tb, usedB);
  return static_cast<double>(matched) / static_cast<double>(matched + extra);
}

std::map<std::string, Match> match(const std::vector<SubjectRef>& refs, const std::vector<std::string>& subjects) {
  std::map<std::string, Match> result;
  if (subjects.empty()) return result;

  std::map<std::string, std::vector<Candidate>> candidatesByKey;
  std::vector<Pair> pairs;
  for (const SubjectRef& ref : refs) {
    std::vector<std::string> numbers = numberTokens(tokens(ref.code));
    for (std::string& number : numberTokens(tokens(ref.subject))) numbers.push_back(std::move(number));

    std::vector<Candidate> candidates;
    candidates.reserve(subjects.size());
    for (const std::string& subject : subjects) {
      double value = score(ref.subject, subject);
      // A course number in common outweighs the words, even where they score 0.
      if (!numbers.empty() && sharesNumber(numbers, subject)) value = 1.0;
      candidates.push_back({subject, value});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& x, const Candidate& y) { return x.value > y.value; });
    for (const Candidate& candidate : candidates)
      if (candidate.value >= candidateScore) pairs.push_back({ref.key, candidate.subject, candidate.value});
    // Moved only after the pairs have copied what they need; the rival check below reads the
    // runner-up at index 1 of this sorted list.
    candidatesByKey[ref.key] = std::move(candidates);
  }

  // Ties fall back to key, then subject, so they do not hang on input order. Scores are compared
  // exactly, since a tolerance would break the strict ordering the sort needs.
  std::stable_sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) {
    if (x.value != y.value) return x.value > y.value;
    if (const auto order = text::plainCompare(x.key, y.key); order != 0) return order < 0;
    return text::plainCompare(x.subject, y.subject) < 0;
  });

  std::set<std::string> usedSubjects;
  // Pairs come best first, so all sure ones are settled before a weaker one can claim a subject. A
  // weak pair whose subject is taken is passed over, and its key may still get a later pair.
  for (const Pair& pair : pairs) {
    if (result.contains(pair.key)) continue;
    if (pair.value < sureScore && usedSubjects.contains(pair.subject)) continue;
    result[pair.key] = Match{pair.subject, pair.value >= sureScore ? Level::sure : Level::maybe, pair.value};
    usedSubjects.insert(pair.subject);
  }

  // A score of 1.0 is exempt, even with an equal rival. Otherwise 6/7 (0.857) with a runner-up at
  // 5/6 (0.833) drops to maybe, as 0.833 is above 0.807; subject and score stay.
  for (auto& [key, chosen] : result) {
    if (chosen.level != Level::sure || chosen.score >= 1.0) continue;
    const std::vector<Candidate>& candidates = candidatesByKey[key];
    if (candidates.size() >= 2 && candidates[1].value >= chosen.score - rivalMargin) chosen.level = Level::maybe;
  }
  return result;
}

}  // namespace quorvel::ExamMatcher
