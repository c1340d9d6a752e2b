/*
 * Recognises weekday names and their short forms in seven languages and turns them into day
 * numbers. All lookups fold the word first and then search one constant table, so no state passes
 * between calls. Exact lookups take the first entry that matches; the tolerant ones count the
 * letters by which the word differs from an entry and give no day when two days are equally near.
 * Scoring a word against a known day and language is kept apart, since there the short forms count
 * as well.
 */
#include "server/reader/weekday_names.h"

#include "server/reader/text_folding.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace quorvel::server::reader {
namespace {

struct WeekdayWord {
  std::string_view word;  // folded
  // Runs from 0 for Monday to 6 for Sunday; the search by order relies on this sequence.
  int day;
  // Short forms stay out of the tolerant searches because one letter can change the day: "di" is
  // Tuesday, "mi" Wednesday.
  bool fullName;
  std::string_view languages;  // the codes of those that write it so
};

// A spelling may stand twice, as "mo" does for English and German, provided both entries agree on
// day and fullName: an exact lookup sees just the first.
constexpr auto weekdayWords = std::to_array<WeekdayWord>({
    // English
    WeekdayWord{"monday", 0, true, "en"},
    {"tuesday", 1, true, "en"},
    {"wednesday", 2, true, "en"},
    {"thursday", 3, true, "en"},
    {"friday", 4, true, "en"},
    {"saturday", 5, true, "en"},
    {"sunday", 6, true, "en"},
    {"mon", 0, false, "en"},
    {"tue", 1, false, "en"},
    {"tues", 1, false, "en"},
    {"wed", 2, false, "en"},
    {"thu", 3, false, "en"},
    {"thur", 3, false, "en"},
    {"thurs", 3, false, "en"},
    {"fri", 4, false, "en"},
    {"sat", 5, false, "en"},
    {"sun", 6, false, "en"},
    {"mo", 0, false, "en"},
    {"tu", 1, false, "en"},
    {"we", 2, false, "en"},
    {"th", 3, false, "en"},
    {"fr", 4, false, "en"},
    {"sa", 5, false, "en"},
    {"su", 6, false, "en"},
    // German
    {"montag", 0, true, "de"},
    {"dienstag", 1, true, "de"},
    {"mittwoch", 2, true, "de"},
    {"donnerstag", 3, true, "de"},
    {"freitag", 4, true, "de"},
    {"samstag", 5, true, "de"},
    {"sonnabend", 5, true, "de"},
    {"sonntag", 6, true, "de"},
    {"mo", 0, false, "de"},
    {"di", 1, false, "de"},
    {"mi", 2, false, "de"},
    {"do", 3, false, "de"},
    {"fr", 4, false, "de"},
    {"sa", 5, false, "de"},
    {"so", 6, false, "de"},
    // French
    {"lundi", 0, true, "fr"},
    {"mardi", 1, true, "fr"},
    {"mercredi", 2, true, "fr"},
    {"jeudi", 3, true, "fr"},
    {"vendredi", 4, true, "fr"},
    {"samedi", 5, true, "fr"},
    {"dimanche", 6, true, "fr"},
    {"lun", 0, false, "fr es it"},
    {"mar", 1, false, "fr es it"},
    {"mer", 2, false, "fr it"},
    {"jeu", 3, false, "fr"},
    {"ven", 4, false, "fr it"},
    {"sam", 5, false, "fr"},
    {"dim", 6, false, "fr"},
    // Spanish
    {"lunes", 0, true, "es"},
    {"martes", 1, true, "es"},
    {"miercoles", 2, true, "es"},
    {"jueves", 3, true, "es"},
    {"viernes", 4, true, "es"},
    {"sabado", 5, true, "es pt"},
    {"domingo", 6, true, "es pt"},
    {"mie", 2, false, "es"},
    {"jue", 3, false, "es"},
    {"vie", 4, false, "es"},
    {"sab", 5, false, "es it"},
    {"dom", 6, false, "es it pt"},
    // Italian
    {"lunedi", 0, true, "it"},
    {"martedi", 1, true, "it"},
    {"mercoledi", 2, true, "it"},
    {"giovedi", 3, true, "it"},
    {"venerdi", 4, true, "it"},
    {"sabato", 5, true, "it"},
    {"domenica", 6, true, "it"},
    {"gio", 3, false, "it"},
    // Portuguese
    {"segunda", 0, true, "pt"},
    {"segunda-feira", 0, true, "pt"},
    {"terca", 1, true, "pt"},
    {"terca-feira", 1, true, "pt"},
    {"quarta", 2, true, "pt"},
    {"quarta-feira", 2, true, "pt"},
    {"quinta", 3, true, "pt"},
    {"quinta-feira", 3, true, "pt"},
    {"sexta", 4, true, "pt"},
    {"sexta-feira", 4, true, "pt"},
    {"seg", 0, false, "pt"},
    {"ter", 1, false, "pt"},
    {"qua", 2, false, "pt"},
    {"qui", 3, false, "pt"},
    {"sex", 4, false, "pt"},
    // Catalan
    {"dilluns", 0, true, "ca"},
    {"dimarts", 1, true, "ca"},
    {"dimecres", 2, true, "ca"},
    {"dijous", 3, true, "ca"},
    {"divendres", 4, true, "ca"},
    {"dissabte", 5, true, "ca"},
    {"diumenge", 6, true, "ca"},
    {"dl", 0, false, "ca"},
    {"dt", 1, false, "ca"},
    {"dc", 2, false, "ca"},
    {"dj", 3, false, "ca"},
    {"dv", 4, false, "ca"},
    {"ds", 5, false, "ca"},
    {"dg", 6, false, "ca"},
});

const WeekdayWord* lookUp(std::string_view word) {
  std::string folded = foldWord(word);
  for (const WeekdayWord& entry : weekdayWords) {
    if (entry.word == folded) return &entry;
  }
  return nullptr;
}

bool writtenIn(const WeekdayWord& entry, std::string_view language) {
  std::string_view codes = entry.languages;
  // Codes are two letters parted by one space, hence steps of three: "fr es it" is read at 0, 3
  // and 6.
  for (std::size_t at = 0; at < codes.size(); at += 3) {
    if (codes.substr(at, 2) == language) return true;
  }
  return false;
}

constexpr auto languageCodes = std::to_array<std::string_view>({"en", "de", "fr", "es", "it", "pt", "ca"});

}  // namespace

std::span<const std::string_view> weekdayLanguages() { return languageCodes; }

double weekdayNameLikeness(std::string_view word, int day, std::string_view language) {
  std::string folded = foldWord(word);
  if (folded.size() < 2) return 0;
  double likeness = 0;
  // A near match doesn't end the search, as a later entry may still fit exactly and score 1.
  for (const WeekdayWord& entry : weekdayWords) {
    if (entry.day != day || !writtenIn(entry, language)) continue;
    std::size_t apart = lettersApart(folded, entry.word);
    if (apart == 0) return 1;
    // Names of eight letters or more may be two letters off, shorter ones a single letter, short
    // forms included.
    if (apart <= (entry.word.size() >= 8 ? 2u : 1u)) likeness = 0.5;
  }
  return likeness;
}

std::optional<int> weekdayFromBlurredName(std::string_view word) {
  // Exact words go first, which also lets short forms through before the length limit below.
  if (const WeekdayWord* entry = lookUp(word)) return entry->day;
  std::string folded = foldWord(word);
  if (folded.size() < 6) return std::nullopt;
  std::optional<int> nearest;
  std::size_t least = folded.size() >= 8 ? 3 : 2;  // one past the letters it may be off
  bool tied = false;
  for (const WeekdayWord& entry : weekdayWords) {
    if (!entry.fullName || entry.word.size() < 6) continue;
    std::size_t apart = lettersApart(folded, entry.word);
    if (apart < least) least = apart, nearest = entry.day, tied = false;
    else if (apart == least && nearest && *nearest != entry.day) tied = true;
  }
  if (tied) return std::nullopt;
  return nearest;
}

std::optional<int> weekdayInOrder(std::string_view word, std::optional<int> after) {
  std::string folded = foldWord(word);
  if (folded.size() < 4) return std::nullopt;
  // Just the next day and the one after it are considered, so a single skipped column is allowed.
  // After Saturday (5) "munday" can only be Sunday, though without the order it is a tie. After
  // Sunday nothing is left and the result is empty.
  int first = after ? *after + 1 : 0;
  std::optional<int> nearest;
  std::size_t least = folded.size() >= 5 ? 3 : 2;  // one past the letters it may be off
  bool tied = false;
  for (const WeekdayWord& entry : weekdayWords) {
    if (!entry.fullName || entry.day < first || entry.day > first + 1) continue;
    std::size_t apart = lettersApart(folded, entry.word);
    if (apart < least) least = apart, nearest = entry.day, tied = false;
    else if (apart == least && nearest && *nearest != entry.day) tied = true;
  }
  if (tied) return std::nullopt;
  return nearest;
}

// Accepts exact spellings only, full or short, in any of the languages.
std::optional<int> weekdayFromWord(std::string_view word) {
  if (const WeekdayWord* entry = lookUp(word)) return entry->day;
  return std::nullopt;
}

bool isFullWeekdayName(std::string_view word) {
  const WeekdayWord* entry = lookUp(word);
  // An unknown word has no entry and counts as not full.
  return entry && entry->fullName;
}

}  // namespace quorvel::server::reader
