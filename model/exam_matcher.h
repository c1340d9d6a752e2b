#pragma once
// Matching the subjects printed on an exam calendar to the subjects of the student's
// timetable, on the texts alone: names are reduced to tokens (case, accents and width
// folded, Roman numerals as digits, stop words dropped), two names are scored by their
// shared tokens, and each scanned subject gets at most one timetable subject with a
// confidence. Weak matches are one to one; a sure match may share its subject. Pure
// functions, callable from any thread; nothing is cached between calls.
//
//   const std::vector<std::string> subjects = ExamMatcher::distinctSubjects(classSubjects);
//   for (const auto& [key, match] : ExamMatcher::match(refs, subjects)) ...

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::ExamMatcher {

// One scanned subject; the result is returned under its key.
struct SubjectRef {
  std::string key;
  std::string subject;
  std::string code;

  friend bool operator==(const SubjectRef&, const SubjectRef&) = default;
};

enum class Level { none, maybe, sure };

struct Match {
  std::optional<std::string> subject;  // exactly as passed in
  Level level = Level::none;
  double score = 0;

  friend bool operator==(const Match&, const Match&) = default;
};

// Candidates score at least 0.5; from 0.85 a match is sure.
inline constexpr double candidateScore = 0.5;
inline constexpr double sureScore = 0.85;
// A sure match below 1.0 whose runner-up comes this close is only a maybe.
inline constexpr double rivalMargin = 0.05;

// The normalised words of a name, without repeats, in order of first appearance:
// "Análise Matemática II" -> {"analise", "matematica", "2"}.
std::vector<std::string> tokens(std::string_view text);
// The names trimmed, blank ones dropped, and each name dropped whose tokens repeat an earlier one's.
std::vector<std::string> distinctSubjects(const std::vector<std::string>& names);
// Mixed letters and digits ("a1"), or no digit and shorter than 3 characters ("ii", "tp").
bool isCodeLike(std::string_view token);
// `a` is `b` with exactly one element inserted somewhere.
bool isOneTokenLonger(const std::vector<std::string>& a, const std::vector<std::string>& b);
// Shared words over all words, number tokens left out and code-like leftovers free; 0 to 1.
double score(std::string_view a, std::string_view b);
// At most one timetable subject per scanned key; keys without a match have no entry.
std::map<std::string, Match> match(const std::vector<SubjectRef>& refs, const std::vector<std::string>& subjects);

}  // namespace quorvel::ExamMatcher
