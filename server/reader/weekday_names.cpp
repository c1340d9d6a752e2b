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
  int day;
  bool fullName;
};

constexpr auto weekdayWords = std::to_array<WeekdayWord>({
    // English
    WeekdayWord{"monday", 0, true},
    {"tuesday", 1, true},
    {"wednesday", 2, true},
    {"thursday", 3, true},
    {"friday", 4, true},
    {"saturday", 5, true},
    {"sunday", 6, true},
    {"mon", 0, false},
    {"tue", 1, false},
    {"tues", 1, false},
    {"wed", 2, false},
    {"thu", 3, false},
    {"thur", 3, false},
    {"thurs", 3, false},
    {"fri", 4, false},
    {"sat", 5, false},
    {"sun", 6, false},
    {"mo", 0, false},
    {"tu", 1, false},
    {"we", 2, false},
    {"th", 3, false},
    {"fr", 4, false},
    {"sa", 5, false},
    {"su", 6, false},
    // German
    {"montag", 0, true},
    {"dienstag", 1, true},
    {"mittwoch", 2, true},
    {"donnerstag", 3, true},
    {"freitag", 4, true},
    {"samstag", 5, true},
    {"sonnabend", 5, true},
    {"sonntag", 6, true},
    {"di", 1, false},
    {"mi", 2, false},
    {"do", 3, false},
    {"so", 6, false},
    // French
    {"lundi", 0, true},
    {"mardi", 1, true},
    {"mercredi", 2, true},
    {"jeudi", 3, true},
    {"vendredi", 4, true},
    {"samedi", 5, true},
    {"dimanche", 6, true},
    {"lun", 0, false},
    {"mar", 1, false},
    {"mer", 2, false},
    {"jeu", 3, false},
    {"ven", 4, false},
    {"sam", 5, false},
    {"dim", 6, false},
    // Spanish
    {"lunes", 0, true},
    {"martes", 1, true},
    {"miercoles", 2, true},
    {"jueves", 3, true},
    {"viernes", 4, true},
    {"sabado", 5, true},
    {"domingo", 6, true},
    {"mie", 2, false},
    {"jue", 3, false},
    {"vie", 4, false},
    {"sab", 5, false},
    {"dom", 6, false},
    // Italian
    {"lunedi", 0, true},
    {"martedi", 1, true},
    {"mercoledi", 2, true},
    {"giovedi", 3, true},
    {"venerdi", 4, true},
    {"domenica", 6, true},
    {"gio", 3, false},
    // Portuguese ("sabado" and "domingo" as in Spanish)
    {"segunda", 0, true},
    {"segunda-feira", 0, true},
    {"terca", 1, true},
    {"terca-feira", 1, true},
    {"quarta", 2, true},
    {"quarta-feira", 2, true},
    {"quinta", 3, true},
    {"quinta-feira", 3, true},
    {"sexta", 4, true},
    {"sexta-feira", 4, true},
    {"seg", 0, false},
    {"ter", 1, false},
    {"qua", 2, false},
    {"qui", 3, false},
    {"sex", 4, false},
    // Catalan
    {"dilluns", 0, true},
    {"dimarts", 1, true},
    {"dimecres", 2, true},
    {"dijous", 3, true},
    {"divendres", 4, true},
    {"dissabte", 5, true},
    {"diumenge", 6, true},
    {"dl", 0, false},
    {"dt", 1, false},
    {"dc", 2, false},
    {"dj", 3, false},
    {"dv", 4, false},
    {"ds", 5, false},
    {"dg", 6, false},
});

const WeekdayWord* lookUp(std::string_view word) {
  std::string folded = foldWord(word);
  for (const WeekdayWord& entry : weekdayWords) {
    if (entry.word == folded) return &entry;
  }
  return nullptr;
}

}  // namespace

std::optional<int> weekdayFromBlurredName(std::string_view word) {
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

std::optional<int> weekdayFromWord(std::string_view word) {
  if (const WeekdayWord* entry = lookUp(word)) return entry->day;
  return std::nullopt;
}

bool isFullWeekdayName(std::string_view word) {
  const WeekdayWord* entry = lookUp(word);
  return entry && entry->fullName;
}

}  // namespace quorvel::server::reader
