/*
 * Sorts the text lines of a poster, in the order `groupLines` gives them, into the fields of one
 * event. A line outside the title is tried as a date, then as times, a link and a place, and each
 * field keeps its first match, so the order of the lines and of these tests decides the result. A
 * line that gave the date or a time is not searched for a place, and what no test claims is joined
 * into the description. Relative days are counted from the `today` passed in, not from a clock.
 * Guessed or unsure fields are gathered into one sentence that asks for a check.
 */
#include "server/reader/poster_layout.h"

#include "server/reader/class_words.h"
#include "server/reader/clock_times.h"
#include "server/reader/text_folding.h"
#include "server/reader/weekday_names.h"
#include "server/reader/written_dates.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace quorvel::server::reader {
namespace {

using std::chrono::year_month_day;

std::string dayText(year_month_day day) {
  return formatDay(int(day.year()), int(unsigned(day.month())), int(unsigned(day.day())));
}

year_month_day plusDays(year_month_day day, int days) {
  return year_month_day{std::chrono::sys_days{day} + std::chrono::days{days}};
}

// Monday is 0 and Sunday 6: the ISO numbers run from 1 to 7, so Sunday gives (7 + 6) % 7 = 6.
// `findDay` subtracts this from the number of a weekday word, so both must count from the same
// day.
int weekdayOf(year_month_day day) {
  return int((std::chrono::weekday{std::chrono::sys_days{day}}.iso_encoding() + 6) % 7);
}

// The next date with this day and month from `today` on.
year_month_day nextOccurrence(int month, int day, year_month_day today) {
  // Four years ahead are tried for the sake of 29 February: from 1 March 2025 on, the years 2025
  // to 2027 fail and 2028 is taken.
  for (int year = int(today.year()); year <= int(today.year()) + 4; ++year) {
    year_month_day candidate{std::chrono::year{year}, std::chrono::month(unsigned(month)),
                             std::chrono::day(unsigned(day))};
    if (candidate.ok() && std::chrono::sys_days{candidate} >= std::chrono::sys_days{today}) return candidate;
  }
  // A day that no tried year has, such as 31 April, falls back to today; `findDay` marks every
  // date without a year as guessed, so it is still put up for checking.
  return today;
}

// Both lists are compared with single folded words, so an entry must be one word, in small letters
// and without accents.
constexpr std::string_view todayWords[] = {"today", "heute", "aujourd'hui", "hoy", "oggi", "hoje", "avui", "tonight"};
constexpr std::string_view tomorrowWords[] = {"tomorrow", "morgen", "demain", "manana", "domani", "amanha", "dema"};

constexpr std::string_view placeLabels[] = {"where", "place", "location", "venue",   "ort",     "lieu",     "lugar",
                                            "luogo", "local", "lloc",     "at",      "wo",      "ou",       "donde",
                                            "dove",  "onde",  "on",       "adresse", "address", "direccion"};

struct FoundDay {
  year_month_day day;
  std::optional<year_month_day> lastDay;
  bool guessed;  // relative, a weekday, or without a year
};

// A printed date anywhere in the line wins over "tomorrow" or a weekday name; among such words the
// leftmost decides.
std::optional<FoundDay> findDay(const std::string& text, year_month_day today) {
  std::vector<FoundDate> dates = findDates(text);
  if (!dates.empty()) {
    const FoundDate& date = dates.front();
    year_month_day day = date.year
                             ? year_month_day{std::chrono::year{*date.year}, std::chrono::month(unsigned(date.month)),
                                              std::chrono::day(unsigned(date.day))}
                             : nextOccurrence(date.month, date.day, today);
    FoundDay found{day, std::nullopt, !date.year};
    // The end day takes the year of the first day. For 30 December to 2 January it would lie
    // before the start, so it moves on a year. `endMonth` must be set whenever `endDay` is.
    if (date.endDay) {
      year_month_day last{day.year(), std::chrono::month(unsigned(*date.endMonth)),
                          std::chrono::day(unsigned(*date.endDay))};
      if (last.ok() && std::chrono::sys_days{last} < std::chrono::sys_days{day}) last += std::chrono::years{1};
      if (last.ok()) found.lastDay = last;
    }
    return found;
  }
  std::string folded = foldForMatching(text);
  std::size_t at = 0;
  while (at < folded.size()) {
    std::size_t end = folded.find(' ', at);
    if (end == std::string::npos) end = folded.size();
    std::string word = foldWord(folded.substr(at, end - at));
    for (std::string_view todayWord : todayWords) {
      if (word == todayWord) return FoundDay{today, std::nullopt, true};
    }
    for (std::string_view tomorrowWord : tomorrowWords) {
      if (word == tomorrowWord) return FoundDay{plusDays(today, 1), std::nullopt, true};
    }
    if (isFullWeekdayName(word)) {
      // Adding 7 keeps the difference from going negative: on a Wednesday (2), "Monday" (0) gives
      // (0 - 2 + 7) % 7 = 5 days ahead. Today's own weekday gives 0, which is today and not a week
      // later.
      int ahead = (*weekdayFromWord(word) - weekdayOf(today) + 7) % 7;
      return FoundDay{plusDays(today, ahead), std::nullopt, true};
    }
    at = end + 1;
  }
  return std::nullopt;
}

// The place named after a label ("Where: Main Hall"), or a line that is a room.
std::optional<std::string> placeOf(const std::string& text) {
  std::string folded = foldForMatching(text);
  for (std::string_view label : placeLabels) {
    if (folded.compare(0, label.size(), label) != 0) continue;
    std::size_t after = label.size();
    // The label must be a whole word, so "on" does not match "onde" and "wo" does not match
    // "workshop".
    if (after < folded.size() && std::isalpha(static_cast<unsigned char>(folded[after]))) continue;
    // French sets a space before the colon: "Lieu : Salle B12".
    std::size_t mark = folded.find_first_not_of(' ', after);
    bool colon = mark != std::string::npos && folded[mark] == ':';
    // Without a colon only "at" counts ("at Main Hall"); the other labels are too likely to be the
    // start of an ordinary sentence.
    if (!colon && label != "at") continue;
    // Folding keeps the length of ASCII labels, so the offset holds in the original.
    std::string place = text.substr(colon ? mark + 1 : after);
    std::size_t first = place.find_first_not_of(" :");
    // A label with nothing after it names no place, and the line is left to the description.
    if (first == std::string::npos) return std::nullopt;
    return place.substr(first);
  }
  if (looksLikeRoom(text)) return text;
  return std::nullopt;
}

// Bytes of accented letters are not link bytes in the default locale and end a token. The
// parameter is unsigned because `isalnum` is undefined for negative values.
bool isLinkByte(unsigned char c) {
  return std::isalnum(c) || std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(c) != std::string_view::npos;
}

}  // namespace

std::optional<std::string> findLink(std::string_view text) {
  static constexpr std::string_view domains[] = {".com", ".org", ".edu", ".net", ".io", ".de", ".fr",
                                                 ".es",  ".it",  ".pt",  ".cat", ".eu", ".ch", ".at"};
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = at;
    while (end < text.size() && isLinkByte(static_cast<unsigned char>(text[end]))) ++end;
    std::string token(text.substr(at, end - at));
    while (!token.empty() && std::string_view(".,;:!?)").find(token.back()) != std::string_view::npos) token.pop_back();
    std::string lower = foldForMatching(token);
    bool link = lower.starts_with("http://") || lower.starts_with("https://") || lower.starts_with("www.");
    // A bare name counts when the ending closes the token or a slash follows: "name.org/path"
    // does, "name.company" does not. An "@" rules out mail addresses, and something must stand
    // before the dot.
    for (std::string_view domain : domains) {
      std::size_t found = lower.find(domain);
      bool ends =
          found != std::string::npos && (found + domain.size() == lower.size() || lower[found + domain.size()] == '/');
      link = link || (ends && found > 0 && lower.find('@') == std::string::npos);
    }
    if (link) return token;
    at = end + 1;
  }
  return std::nullopt;
}

std::optional<ReadEvent> readPosterLayout(const std::vector<Word>& words, year_month_day today) {
  std::vector<TextLine> lines = groupLines(words);
  // Lines of dashes, dots or bars alone go before the tallest line is measured, so that a misread
  // rule cannot set the title's height.
  std::erase_if(lines,
                [](const TextLine& line) { return line.text().find_first_not_of(" -_.|") == std::string::npos; });
  if (lines.empty()) return std::nullopt;
  int tallest = 0;
  for (const TextLine& line : lines) tallest = std::max(tallest, line.wordHeight());
  ReadEvent event;
  std::vector<std::string> uncertain;
  std::vector<std::string> description;
  // The title is one run of large lines: small print above it does not end it, but the first
  // smaller line below does, and large text after that is read like the rest.
  bool titleDone = false;
  for (const TextLine& line : lines) {
    std::string text = line.text();
    // A title line without descenders ("Robotics" over "Workshop") stands a fifth
    // lower than one with them.
    bool titleLine = !titleDone && line.wordHeight() * 100 >= tallest * 70;
    // With a tallest line of 100, a height of 70 still joins the title and 69 does not. A title
    // line is not searched further, so a date inside it stays part of the title.
    if (titleLine) {
      event.title += (event.title.empty() ? "" : " ") + text;
      if (line.confidence() < unsureConfidence) uncertain.push_back("the title");
      continue;
    }
    if (!event.title.empty()) titleDone = true;
    bool used = false;
    if (!event.date) {
      if (auto day = findDay(text, today)) {
        event.date = dayText(day->day);
        if (day->lastDay) event.endDate = dayText(*day->lastDay);
        if (day->guessed) uncertain.push_back("the date");
        used = true;
      }
    }
    if (!event.start) {
      std::vector<FoundTime> times = findTimes(text);
      if (!times.empty()) {
        event.start = formatClockTime(times.front().start);
        if (times.front().end) event.end = formatClockTime(*times.front().end);
        used = true;
      }
    }
    if (event.url.empty()) {
      if (auto link = findLink(text)) {
        event.url = *link;
        if (text.size() <= link->size() + 12) continue;
      }
    }
    if (used) continue;
    if (event.location.empty()) {
      if (auto place = placeOf(text)) {
        event.location = *place;
        continue;
      }
    }
    description.push_back(text);
  }
  if (event.title.empty()) return std::nullopt;
  for (const std::string& line : description) event.description += (event.description.empty() ? "" : "\n") + line;
  if (!event.date) uncertain.push_back("the date");
  event.uncertain = !uncertain.empty();
  for (std::size_t index = 0; index < uncertain.size(); ++index) {
    // Joins as "a, b and c", or "a and b" for two.
    event.uncertainReason += index == 0 ? "" : (index + 1 == uncertain.size() ? " and " : ", ");
    event.uncertainReason += uncertain[index];
  }
  if (event.uncertain) event.uncertainReason = "Check " + event.uncertainReason + ".";
  return event;
}

}  // namespace quorvel::server::reader
