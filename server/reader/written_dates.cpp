/*
 * Finds written dates in free text in two stages: the text is cut into tokens that remember their
 * byte range, then a scanner walks the tokens and tries a numeric date, a day before a month name
 * and a month name before a day at each one. The first form that fits wins and the walk goes on
 * behind it; when none fits, it moves on by one token. The forms share the token list without
 * changing it and hand back the index behind their match through `next`, which they set only on
 * success. A date's first day is checked against the calendar before it is returned.
 */
#include "server/reader/written_dates.h"

#include "server/reader/text_folding.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <string>

namespace quorvel::server::reader {
namespace {

struct MonthWord {
  std::string_view word;  // folded
  int month;
};

// Compared whole with a folded word, so an entry has to be spelled as folding leaves it: "marz",
// not "März". A spelling that several languages share, such as "abril", stands here once.
constexpr auto monthWords = std::to_array<MonthWord>({
    MonthWord{"january", 1},
    {"jan", 1},
    {"februar", 2},
    {"february", 2},
    {"feb", 2},
    {"march", 3},
    {"mar", 3},
    {"april", 4},
    {"apr", 4},
    {"may", 5},
    {"june", 6},
    {"jun", 6},
    {"july", 7},
    {"jul", 7},
    {"august", 8},
    {"aug", 8},
    {"september", 9},
    {"sep", 9},
    {"sept", 9},
    {"october", 10},
    {"oct", 10},
    {"november", 11},
    {"nov", 11},
    {"december", 12},
    {"dec", 12},
    {"januar", 1},
    {"janner", 1},
    {"marz", 3},
    {"mai", 5},
    {"juni", 6},
    {"juli", 7},
    {"oktober", 10},
    {"okt", 10},
    {"dezember", 12},
    {"dez", 12},
    {"janvier", 1},
    {"janv", 1},
    {"fevrier", 2},
    {"fevr", 2},
    {"fev", 2},
    {"mars", 3},
    {"avril", 4},
    {"avr", 4},
    {"juin", 6},
    {"juillet", 7},
    {"juil", 7},
    {"aout", 8},
    {"septembre", 9},
    {"octobre", 10},
    {"novembre", 11},
    {"decembre", 12},
    {"enero", 1},
    {"ene", 1},
    {"febrero", 2},
    {"marzo", 3},
    {"abril", 4},
    {"abr", 4},
    {"mayo", 5},
    {"junio", 6},
    {"julio", 7},
    {"agosto", 8},
    {"ago", 8},
    {"septiembre", 9},
    {"setiembre", 9},
    {"octubre", 10},
    {"noviembre", 11},
    {"diciembre", 12},
    {"dic", 12},
    {"gennaio", 1},
    {"gen", 1},
    {"febbraio", 2},
    {"aprile", 4},
    {"maggio", 5},
    {"mag", 5},
    {"giugno", 6},
    {"giu", 6},
    {"luglio", 7},
    {"lug", 7},
    {"settembre", 9},
    {"set", 9},
    {"ottobre", 10},
    {"ott", 10},
    {"dicembre", 12},
    {"janeiro", 1},
    {"fevereiro", 2},
    {"marco", 3},
    {"maio", 5},
    {"junho", 6},
    {"julho", 7},
    {"setembro", 9},
    {"outubro", 10},
    {"out", 10},
    {"novembro", 11},
    {"dezembro", 12},
    {"gener", 1},
    {"febrer", 2},
    {"marc", 3},
    {"maig", 5},
    {"juny", 6},
    {"juliol", 7},
    {"agost", 8},
    {"setembre", 9},
    {"desembre", 12},
});

enum class Kind { Number, Word, Sign };

struct Token {
  Kind kind;
  std::string text;  // folded words; signs with every dash as "-"
  int value = 0;     // numbers
  // Byte range in the text, `end` exclusive. Spaces leave no token, so a gap between one token's
  // `end` and the next one's `begin` is the only trace of them.
  std::size_t begin = 0;
  std::size_t end = 0;
  // The count as written, leading zeros included: "05" has two although `value` is 5.
  std::size_t digits = 0;
};

// Bytes from 0x80 up belong to multi-byte UTF-8 characters; counting them as letters keeps "März"
// one word without decoding it.
bool isWordByte(unsigned char c) { return std::isalpha(c) || c >= 0x80; }

std::vector<Token> tokenize(std::string_view text) {
  std::vector<Token> tokens;
  std::size_t at = 0;
  while (at < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[at]);
    std::size_t begin = at;
    if (std::isspace(c)) {
      ++at;
    } else if (std::isdigit(c)) {
      int value = 0;
      while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
        // Only the first six digits go into the value, which keeps a long number from overflowing.
        // `digits` still gets the full length, so "20270212" has 8 and fails the limits of two or
        // four digits that the date forms set.
        if (at - begin < 6) value = value * 10 + (text[at] - '0');
        ++at;
      }
      tokens.push_back({Kind::Number, std::string(text.substr(begin, at - begin)), value, begin, at, at - begin});
    } else if (text.substr(at, 3) == "\u2013" || text.substr(at, 3) == "\u2014") {
      // Both dashes take three bytes in UTF-8. They have to be caught before the word branch,
      // which would take those bytes for letters.
      at += 3;
      tokens.push_back({Kind::Sign, "-", 0, begin, at});
    } else if (isWordByte(c)) {
      while (at < text.size() && isWordByte(static_cast<unsigned char>(text[at]))) ++at;
      tokens.push_back({Kind::Word, foldForMatching(text.substr(begin, at - begin)), 0, begin, at});
    } else {
      ++at;
      tokens.push_back({Kind::Sign, std::string(1, static_cast<char>(c)), 0, begin, at});
    }
  }
  return tokens;
}

bool validDay(int day, int month, std::optional<int> year) {
  using namespace std::chrono;
  if (month < 1 || month > 12 || day < 1) return false;
  // A leap year stands in for a missing year, so "29.2." passes while "29.2.2027" does not.
  return year_month_day{std::chrono::year{year.value_or(2024)}, std::chrono::month(unsigned(month)),
                        std::chrono::day(unsigned(day))}
      .ok();
}

int fullYear(const Token& token) { return token.digits == 2 ? 2000 + token.value : token.value; }

// Two digits pass whatever their value, four only from 1900 to 2199.
bool isYear(const Token& token) {
  return token.kind == Kind::Number && (token.digits == 4 || token.digits == 2) &&
         (token.digits == 2 || (token.value >= 1900 && token.value <= 2199));
}

class DateScanner {
public:
  explicit DateScanner(std::string_view text) : tokens(tokenize(text)) {}

  std::vector<FoundDate> scan() {
    std::vector<FoundDate> found;
    std::size_t at = 0;
    while (at < tokens.size()) {
      std::size_t next = at;
      if (auto date = numeric(at, next)) {
        found.push_back(*date);
      } else if (auto written = dayFirst(at, next)) {
        found.push_back(*written);
      } else if (auto monthFirstDate = monthFirst(at, next)) {
        found.push_back(*monthFirstDate);
      } else {
        next = at + 1;
      }
      // Going on behind the whole match keeps the end of a range from being found again as a date
      // of its own.
      at = next;
    }
    return found;
  }

private:
  std::vector<Token> tokens;

  const Token* token(std::size_t at) const { return at < tokens.size() ? &tokens[at] : nullptr; }
  // Also makes sure that the next token exists, so callers may index it after a true answer.
  bool adjacent(std::size_t left) const {
    return left + 1 < tokens.size() && tokens[left].end == tokens[left + 1].begin;
  }
  bool isSign(std::size_t at, std::string_view sign) const {
    const Token* t = token(at);
    return t && t->kind == Kind::Sign && t->text == sign;
  }
  bool isWord(std::size_t at, std::string_view word) const {
    const Token* t = token(at);
    return t && t->kind == Kind::Word && t->text == word;
  }
  bool isNumber(std::size_t at, std::size_t maxDigits) const {
    const Token* t = token(at);
    return t && t->kind == Kind::Number && t->digits <= maxDigits;
  }
  // Callers have to check that a day follows, since "a" and "to" are plain words in free text too.
  bool isRangeJoin(std::size_t at) const {
    return isSign(at, "-") || isWord(at, "to") || isWord(at, "bis") || isWord(at, "au") || isWord(at, "al") ||
           isWord(at, "a") || isWord(at, "until") || isWord(at, "till");
  }
  std::optional<int> month(std::size_t at) const {
    const Token* t = token(at);
    if (!t || t->kind != Kind::Word) return std::nullopt;
    return monthFromWord(t->text);
  }
  FoundDate span(FoundDate date, std::size_t first, std::size_t last) const {
    date.position = tokens[first].begin;
    date.length = tokens[last].end - tokens[first].begin;
    return date;
  }

  // ISO "2027-02-12" and day-first "12.02.2027", "12/2/27", "12.2.", with an
  // optional range "12.2.–3.3.2027".
  std::optional<FoundDate> numeric(std::size_t at, std::size_t& next) const {
    if (!isNumber(at, 4) || !adjacent(at)) return std::nullopt;
    // A number grown onto a word, as in "A12.02.2027", is part of a code; a sign before it, as in
    // "(12.02.2027", does no harm.
    if (at > 0 && tokens[at - 1].end == tokens[at].begin && tokens[at - 1].kind != Kind::Sign) return std::nullopt;
    const Token* sep = token(at + 1);
    if (!sep || sep->kind != Kind::Sign || !adjacent(at + 1) || !isNumber(at + 2, 2)) return std::nullopt;
    std::optional<std::string_view> misread = markAPhotoMisread(at);
    std::string_view mark = misread.value_or(sep->text);
    if (mark != "." && mark != "/" && mark != "-") return std::nullopt;
    const Token& first = tokens[at];
    const Token& second = tokens[at + 2];
    // Whether a third number follows behind the same mark. A misread mark already implies it,
    // because markAPhotoMisread has checked the token at `at + 4`.
    bool third = misread || (adjacent(at + 2) && isSign(at + 3, mark) && adjacent(at + 3) && isNumber(at + 4, 4));
    // A leading number of four digits is the year, so month and day follow in that order, with "-"
    // or "/" between them. This form returns before the range check below.
    if (first.digits == 4) {
      if (!third || mark == ".") return std::nullopt;
      const Token& dayToken = tokens[at + 4];
      if (dayToken.digits > 2 || !validDay(dayToken.value, second.value, first.value)) return std::nullopt;
      next = at + 5;
      FoundDate date;
      date.day = dayToken.value;
      date.month = second.value;
      date.year = first.value;
      return span(date, at, at + 4);
    }
    if (first.digits > 2) return std::nullopt;
    FoundDate date;
    std::size_t last = at + 2;
    // "12/2/27" ends at its year, 2027. "12/2" has no third number and passes both refusals below,
    // so it keeps no year and ends at its second number.
    if (third && isYear(tokens[at + 4])) {
      date.year = fullYear(tokens[at + 4]);
      last = at + 4;
    } else if (mark == "-") {
      return std::nullopt;  // "9-11" is a range of hours, not a date
    } else if (mark == "." && !(adjacent(at + 2) && isSign(at + 3, "."))) {
      return std::nullopt;  // "9.30" is a time; a year-less date ends with a dot: "12.2."
    } else if (mark == ".") {
      last = at + 3;
    }
    date.day = first.value;
    date.month = second.value;
    if (!validDay(date.day, date.month, date.year)) {
      // Only a pair that fails as day and month is tried the other way round: "12/31/2027" fails
      // with month 31 and becomes 31 December, while "5/4/2027" stays 5 April.
      if (!validDay(second.value, first.value, date.year)) return std::nullopt;
      std::swap(date.day, date.month);
    }
    next = last + 1;
    // A range "12.2.–3.3.2027" takes its year from the second date.
    if (isRangeJoin(next)) {
      // In "12.2.–3.3.2027" the first date ends at its second dot, the dash joins, and the call
      // below finds 3 March 2027. It takes its start by value and its result by reference, so
      // `after` can serve as both and then points behind the second date.
      std::size_t after = next + 1;
      if (auto second = numeric(after, after)) {
        if (!date.year) date.year = second->year;
        FoundDate ranged = span(date, at, after - 1);
        ranged.endDay = second->day;
        ranged.endMonth = second->month;
        if (!second->year && !ranged.year) ranged.year = std::nullopt;
        next = after;
        return ranged;
      }
    }
    // When no date follows the join, the first one stands alone and `next` still points at the
    // join.
    return span(date, at, last);
  }

  // The mark of "05,04.2027", "05.04,2027" or "02.12:2027", a day whose dot or slash a
  // photo read as a comma or a colon: the three numbers, the last a full year, make the
  // date plain. Such a mark between numbers alone, "12,5", "3,5,2027" or "9:30", stays what it is.
  std::optional<std::string_view> markAPhotoMisread(std::size_t at) const {
    // numeric has already checked the first mark's spacing and the second number; the other
    // spacing and the year are checked here. Four digits are asked for on top of isYear, which
    // would let the 27 of "05,04.27" through.
    if (!isNumber(at, 2) || !adjacent(at + 2) || !adjacent(at + 3) || !isNumber(at + 4, 4) ||
        tokens[at + 4].digits != 4 || !isYear(tokens[at + 4])) {
      return std::nullopt;
    }
    auto dated = [this](std::size_t mark) { return isSign(mark, ".") || isSign(mark, "/"); };
    auto misread = [this](std::size_t mark) { return isSign(mark, ",") || isSign(mark, ":"); };
    // The mark that was read correctly is returned, "." for "05,04.2027", and numeric judges the
    // date by it. The view points into `tokens`, which outlives the call.
    if (misread(at + 1) && dated(at + 3)) return tokens[at + 3].text;
    if (misread(at + 3) && dated(at + 1)) return tokens[at + 1].text;
    return std::nullopt;
  }

  // Skips "de", "d" + "'" and "," between the parts of a written date.
  std::size_t skipFillers(std::size_t at) const {
    // Passes a run of any length, and may return an index behind the last token; token() answers
    // null there.
    while (true) {
      if (isWord(at, "de") || isWord(at, "del") || isSign(at, ",") || isSign(at, ".") || isWord(at, "of")) {
        ++at;
      } else if (isWord(at, "d") && (isSign(at + 1, "'") || isSign(at + 1, "\u2019"))) {
        at += 2;
      } else if (isWord(at, "d") && token(at + 1) && tokens[at + 1].text == "\u2019") {
        at += 2;
      } else {
        return at;
      }
    }
  }

  std::optional<int> yearAt(std::size_t at, std::size_t& last) const {
    std::size_t candidate = skipFillers(at);
    // Two digits are not taken as a year here: in "12 March 14:00" the 14 is an hour. Without a
    // year `last` stays as it was, so a comma after the month is not counted into the match.
    if (const Token* t = token(candidate); t && t->kind == Kind::Number && t->digits == 4 && isYear(*t)) {
      last = candidate;
      return t->value;
    }
    return std::nullopt;
  }

  bool isDayNumber(std::size_t at) const {
    const Token* t = token(at);
    return t && t->kind == Kind::Number && t->digits <= 2 && t->value >= 1 && t->value <= 31;
  }

  // Skips an English ordinal ending: "12th", "1st".
  std::size_t afterOrdinal(std::size_t at) const {
    // The ending has to touch the number: "1o" is an ordinal, but the "o" in "1 o 2" is a word.
    if (adjacent(at) && (isWord(at + 1, "st") || isWord(at + 1, "nd") || isWord(at + 1, "rd") || isWord(at + 1, "th") ||
                         isWord(at + 1, "er") || isWord(at + 1, "o"))) {
      return at + 1;
    }
    return at;
  }

  // "12 February 2027", "12. Februar", "12 de febrero de 2027", "12–14 March".
  std::optional<FoundDate> dayFirst(std::size_t at, std::size_t& next) const {
    if (!isDayNumber(at)) return std::nullopt;
    std::size_t cursor = afterOrdinal(at) + 1;
    std::optional<int> rangeEnd;
    if (isRangeJoin(cursor) && isDayNumber(cursor + 1)) {
      std::size_t endToken = afterOrdinal(cursor + 1);
      // The second number ends a range only when a month follows it: in "12–14 March" 14 becomes
      // `rangeEnd` and the cursor moves to "March". Otherwise the cursor stays on the join, where
      // no month is found, and the match fails.
      if (month(skipFillers(endToken + 1))) {
        rangeEnd = tokens[cursor + 1].value;
        cursor = endToken + 1;
      }
    }
    cursor = skipFillers(cursor);
    std::optional<int> monthNumber = month(cursor);
    if (!monthNumber) return std::nullopt;
    std::size_t last = cursor;
    FoundDate date;
    date.day = tokens[at].value;
    date.month = *monthNumber;
    date.year = yearAt(cursor + 1, last);
    if (!validDay(date.day, date.month, date.year)) return std::nullopt;
    // An end that is not later than the first day, or that the month does not have, is dropped.
    // The date is then a single day, though its match still covers both numbers.
    if (rangeEnd && validDay(*rangeEnd, date.month, date.year) && *rangeEnd > date.day) {
      date.endDay = rangeEnd;
      date.endMonth = date.month;
    }
    next = last + 1;
    return span(date, at, last);
  }

  // "February 12, 2027", "Feb 12th".
  std::optional<FoundDate> monthFirst(std::size_t at, std::size_t& next) const {
    std::optional<int> monthNumber = month(at);
    // The day has to come right after the month, without a filler. "March 2027" gives nothing, as
    // 2027 is no day number.
    if (!monthNumber || !isDayNumber(at + 1)) return std::nullopt;
    std::size_t last = afterOrdinal(at + 1);
    FoundDate date;
    date.day = tokens[at + 1].value;
    date.month = *monthNumber;
    // The end has to be the larger day for the range to be consumed at all: "March 12-10" matches
    // only "March 12".
    if (isRangeJoin(last + 1) && isDayNumber(last + 2) && tokens[last + 2].value > date.day) {
      date.endDay = tokens[last + 2].value;
      date.endMonth = date.month;
      last = afterOrdinal(last + 2);
    }
    // Looked up behind the range, so "March 12-14, 2027" gets its year and the match grows to
    // include it.
    date.year = yearAt(last + 1, last);
    if (!validDay(date.day, date.month, date.year)) return std::nullopt;
    next = last + 1;
    return span(date, at, last);
  }
};

}  // namespace

// Folds the word itself, so a caller can pass it as written.
std::optional<int> monthFromWord(std::string_view word) {
  std::string folded = foldWord(word);
  for (const MonthWord& entry : monthWords) {
    if (entry.word == folded) return entry.month;
  }
  return std::nullopt;
}

std::vector<FoundDate> findDates(std::string_view text) { return DateScanner(text).scan(); }

std::optional<FoundDate> dateWithoutItsMark(std::string_view text) {
  std::size_t begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) return std::nullopt;
  // find gives npos when no space follows, and min turns that into the end of the text.
  std::size_t end = std::min(text.size(), text.find(' ', begin));
  std::string_view word = text.substr(begin, end - begin);
  bool digits =
      std::all_of(word.begin(), word.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
  // The length has to be settled before the fixed positions below are read. In a word of five
  // digits the middle one is skipped: the day comes from the front and the month from the back, so
  // "12007" gives 12 and 07.
  if (!digits || (word.size() != 4 && !(word.size() == 5 && word[2] == '0'))) return std::nullopt;
  int day = (word[0] - '0') * 10 + (word[1] - '0');
  int month = (word[word.size() - 2] - '0') * 10 + (word.back() - '0');
  if (!validDay(day, month, std::nullopt)) return std::nullopt;
  return FoundDate{.day = day, .month = month, .position = begin, .length = word.size()};
}

std::string formatDay(int year, int month, int day) {
  char text[24];
  // Padding with zeros makes the strings sort in the order of their days for years 0 to 9999.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return text;
}

}  // namespace quorvel::server::reader
