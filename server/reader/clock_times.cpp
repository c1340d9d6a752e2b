#include "server/reader/clock_times.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

namespace quorvel::server::reader {
namespace {

bool isDigit(std::string_view text, std::size_t at) {
  return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]));
}

bool isDash(std::string_view text, std::size_t at) {
  std::string_view next = text.substr(std::min(at, text.size()), 3);
  return next == "\u2013" || next == "\u2014" || next == "\u2212";
}

// Letters of any script; the dashes are the only other characters beyond ASCII that
// appear next to times.
bool isLetter(std::string_view text, std::size_t at) {
  return at < text.size() && (std::isalpha(static_cast<unsigned char>(text[at])) ||
                              (static_cast<unsigned char>(text[at]) >= 0x80 && !isDash(text, at)));
}

std::size_t skipSpaces(std::string_view text, std::size_t at) {
  while (at < text.size() && text[at] == ' ') ++at;
  return at;
}

struct Scanned {
  int minutes;
  std::size_t end;
  bool marked;               // had a colon, a dot, an "h" or am/pm, so it is surely a time
  bool squeezed = false;     // three to five digits, "1000": a time whose colon or "h" a photo lost
  bool threeDigits = false;  // of three, "900": its other end must be marked
  bool hAsDigit = false;     // "13800", "8800": the "h" of "13h00" read as a digit; so too
};

// "am"/"pm" with optional dots; the offset after it, or none. A photo's blur reads
// the "M" of a small "PM" as "u", "w", "n", "i" or "h"; "au" and "an" stay words.
std::optional<std::pair<bool, std::size_t>> meridiem(std::string_view text, std::size_t at) {
  if (at >= text.size()) return std::nullopt;
  // Its "P" as a photo blurs it reads as "F": "FM" is no other word beside a time.
  bool blurredP = text.substr(at, 2) == "fm";
  if (text[at] != 'a' && text[at] != 'p' && !blurredP) return std::nullopt;
  bool afternoon = text[at] != 'a';
  std::size_t next = at + 1;
  if (next < text.size() && text[next] == '.') ++next;
  bool blurredM = text[at] == 'p' && next == at + 1 && next < text.size() &&
                  std::string_view("uwnih").find(text[next]) != std::string_view::npos;
  if (next >= text.size() || (text[next] != 'm' && !blurredM)) return std::nullopt;
  ++next;
  if (next < text.size() && text[next] == '.') ++next;
  if (isLetter(text, next)) return std::nullopt;
  return std::pair{afternoon, next};
}

struct RangeWord {
  std::size_t end;       // the offset after it
  bool sign;             // a dash or tilde rather than a word
  bool doubled = false;  // "=", a dash the blur doubled: it joins only times both marked
};
std::optional<RangeWord> rangeWord(std::string_view text, std::size_t at);

// A time starting at `at` in folded text.
std::optional<Scanned> scanTime(std::string_view text, std::size_t at) {
  if (!isDigit(text, at)) return std::nullopt;
  if (at > 0) {
    char before = text[at - 1];
    if (std::isalnum(static_cast<unsigned char>(before))) return std::nullopt;
    if ((before == '.' || before == '/') && isDigit(text, at - 2)) return std::nullopt;
  }
  std::size_t next = at;
  while (isDigit(text, next)) ++next;
  if (std::size_t digits = next - at; digits >= 3 && digits <= 5) {
    std::optional<int> minutes = timeOfDigits(text.substr(at, digits));
    if (!minutes) return std::nullopt;
    // "200 PM", "1100 am": a twelve-hour time whose colon a photo lost.
    if (auto mark = meridiem(text, skipSpaces(text, next))) {
      int hours = *minutes / 60;
      if (hours < 1 || hours > 12) return std::nullopt;
      return Scanned{(hours % 12 + (mark->first ? 12 : 0)) * 60 + *minutes % 60, mark->second, true};
    }
    // A dot or colon after them ends a sentence or a label, "13000.", "15800:", unless
    // digits follow it.
    bool pointed = next < text.size() && (text[next] == '.' || text[next] == ':');
    if (isLetter(text, next) || (next < text.size() && text[next] == '/') || (pointed && isDigit(text, next + 1)))
      return std::nullopt;
    // Of four, an hour under ten without its leading zero had its "h" read as a digit, "8800".
    bool hAsDigit = digits == 5 || (digits == 4 && *minutes < 10 * 60 && text[at] != '0');
    return Scanned{*minutes, next, false, true, digits == 3, hAsDigit};
  }
  if (next - at > 2) return std::nullopt;
  int hours = 0;
  for (std::size_t digit = at; digit < next; ++digit) hours = hours * 10 + (text[digit] - '0');
  int minutes = 0;
  bool marked = false;
  // A photo reads the colon of "1:00 PM" as a comma or a dash, which before am/pm part
  // no list and join no range; but "9-10 am" is a range, and a dash stands for a colon
  // only before the minutes of a quarter hour.
  std::string_view quarter = text.substr(std::min(next + 1, text.size()), 2);
  bool misreadColon =
      next < text.size() &&
      (text[next] == ',' ||
       (text[next] == '-' && (quarter == "00" || quarter == "15" || quarter == "30" || quarter == "45"))) &&
      meridiem(text, skipSpaces(text, next + 3));
  // So too a comma before the dash of a range, "14,00 - 15.00".
  if (next + 3 < text.size() && text[next] == ',') {
    std::optional<RangeWord> join = rangeWord(text, skipSpaces(text, next + 3));
    if (join && isDigit(text, skipSpaces(text, join->end))) misreadColon = true;
  }
  if ((text[next] == ':' || text[next] == '.' || misreadColon) && isDigit(text, next + 1) && isDigit(text, next + 2) &&
      !isDigit(text, next + 3)) {
    bool date = next + 3 < text.size() && (text[next + 3] == '.' || text[next + 3] == '/') && isDigit(text, next + 4);
    if (date) return std::nullopt;
    minutes = (text[next + 1] - '0') * 10 + (text[next + 2] - '0');
    next += 3;
    marked = true;
    if (next < text.size() && text[next] == 'h' && !isLetter(text, next + 1)) ++next;
  } else if (next < text.size() && text[next] == 'h') {
    std::size_t after = next + 1;
    if (isDigit(text, after) && isDigit(text, after + 1) && !isDigit(text, after + 2)) {
      minutes = (text[after] - '0') * 10 + (text[after + 1] - '0');
      after += 2;
    } else if (isLetter(text, after)) {
      return std::nullopt;
    }
    next = after;
    marked = true;
  } else if (std::size_t after = next + (text.substr(next, 2) == "nh" ? 2 : 1);
             next < text.size() && text[next] == 'n' && isDigit(text, after) && isDigit(text, after + 1) &&
             !isDigit(text, after + 2)) {
    // The "h" of "9h00" in bold print as a photo blurs it: "9n00", "9nh00".
    minutes = (text[after] - '0') * 10 + (text[after + 1] - '0');
    next = after + 2;
    marked = true;
  } else if (next < text.size() && (text[next] == '/' || text[next] == '.') && isDigit(text, next + 1)) {
    return std::nullopt;
  }
  if (auto mark = meridiem(text, skipSpaces(text, next))) {
    if (hours < 1 || hours > 12) return std::nullopt;
    hours = hours % 12 + (mark->first ? 12 : 0);
    next = mark->second;
    marked = true;
  } else if (isLetter(text, next)) {
    return std::nullopt;
  }
  if (hours > 24 || minutes > 59 || (hours == 24 && minutes > 0)) return std::nullopt;
  return Scanned{(hours % 24) * 60 + minutes, next, marked};
}

constexpr std::string_view rangeWords[] = {"-",  "\u2013", "\u2014", "\u2212",   "~",     "to",   "bis", "a", "\u00e0",
                                           "al", "fins",   "ate",    "at\u00e9", "until", "till", "au",  "="};

bool isSign(std::string_view word) { return !std::isalpha(static_cast<unsigned char>(word[0])) && word != "\u00e0"; }

// The range word at `at`, or none. A run of dashes is one: a photo's long dash can
// be read as two, "-—", or in two pieces with a bar of the ruling between, "- - |".
std::optional<RangeWord> rangeWord(std::string_view text, std::size_t at) {
  for (std::string_view word : rangeWords) {
    if (text.substr(at, word.size()) != word) continue;
    if (!isSign(word) && isLetter(text, at + word.size())) continue;
    if (!isSign(word)) return RangeWord{at + word.size(), false};
    std::size_t end = at + word.size();
    for (std::size_t next = skipSpaces(text, end);
         next < text.size() && (text[next] == '-' || text[next] == '|' || isDash(text, next));
         next = skipSpaces(text, end)) {
      end = next + (isDash(text, next) ? 3 : 1);
    }
    return RangeWord{end, true, word == "="};
  }
  return std::nullopt;
}

// The digit a letter of a photographed time stands for, where the engine is known to
// confuse the two: "Bh00", "1Sh00", "9ho0", "t2h00"; 0 for any other character.
char digitOfLetter(char letter) {
  switch (letter) {
    case 'b': return '8';
    case 's': return '5';
    case 'l':
    case 'i':
    case 't': return '1';
    case 'o': return '0';
    default: return 0;
  }
}

bool isDigitOrLetter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// `text` with the letters of its misread times as the digits they stand for, and which
// characters were changed. A word is such a time only in the shape of one beyond doubt:
// one or two hour characters, an "h" (or the "n" it blurs to), two minute characters,
// at least two of them digits already; so "Bh00" and "9hoo" are times, "Shoo" no.
std::pair<std::string, std::vector<bool>> withMisreadDigits(std::string_view text) {
  std::string mended(text);
  std::vector<bool> changed(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    if (!isDigitOrLetter(text[at]) || (at > 0 && isDigitOrLetter(text[at - 1]))) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && isDigitOrLetter(text[end])) ++end;
    std::string_view word = text.substr(at, end - at);
    std::size_t mark = word.find_first_of("hn", 1);
    auto digitLike = [&](std::size_t from, std::size_t to) {
      for (std::size_t index = from; index < to; ++index) {
        if (!std::isdigit(static_cast<unsigned char>(word[index])) && !digitOfLetter(word[index])) return false;
      }
      return true;
    };
    auto digits =
        std::count_if(word.begin(), word.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    bool timeShaped = mark != std::string_view::npos && mark <= 2 && word.size() == mark + 3 && digits >= 2 &&
                      digitLike(0, mark) && digitLike(mark + 1, word.size());
    if (timeShaped) {
      for (std::size_t index = 0; index < word.size(); ++index) {
        if (index == mark || std::isdigit(static_cast<unsigned char>(word[index]))) continue;
        mended[at + index] = digitOfLetter(word[index]);
        changed[at + index] = true;
      }
    }
    at = end;
  }
  return {std::move(mended), std::move(changed)};
}

}  // namespace

std::optional<int> timeOfDigits(std::string_view digits) {
  if (digits.size() < 3 || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  auto number = [&](std::size_t from, std::size_t count) {
    int value = 0;
    for (char digit : digits.substr(from, count)) value = value * 10 + (digit - '0');
    return value;
  };
  auto clock = [](int hours, int minutes) -> std::optional<int> {
    if (hours > 23 || minutes > 59 || minutes % 5 != 0) return std::nullopt;
    return hours * 60 + minutes;
  };
  int minutes = number(digits.size() - 2, 2);
  if (digits.size() == 3) return clock(number(0, 1), minutes);
  if (digits.size() == 4 && number(0, 2) < 24) return clock(number(0, 2), minutes);
  // The "h" between the hours and the minutes as a photo blurs it: 8, 0, 4, 6 or 9, and
  // after two hour digits a 5, "13500", which after one is a year's "2530".
  char h = digits[digits.size() - 3];
  if (std::string_view(digits.size() == 5 ? "045689" : "04689").find(h) == std::string_view::npos) return std::nullopt;
  return clock(number(0, digits.size() - 3), minutes);
}

namespace {

bool onlySpaceBefore(std::string_view text, std::size_t at) {
  return text.substr(0, at).find_first_not_of(' ') == std::string_view::npos;
}

// Only spaces and the dots, commas and colons a photo's specks leave after a line.
bool onlyPunctuationAfter(std::string_view text, std::size_t at) {
  return text.substr(std::min(at, text.size())).find_first_not_of(" .,:") == std::string_view::npos;
}

struct ScannedAt {
  std::optional<FoundTime> time;  // none where no time starts
  std::size_t next;               // where to look for the next one
};

// The time or range starting at `at` in lower-cased text.
ScannedAt timeAt(std::string_view text, std::size_t at, TimeText kind) {
  std::optional<Scanned> start = scanTime(text, at);
  if (!start) return {std::nullopt, at + 1};
  FoundTime time{.start = start->minutes, .end = std::nullopt, .position = at, .length = start->end - at};
  std::size_t next = start->end;
  std::size_t joinAt = skipSpaces(text, next);
  // A tilde joins only when set close: between spaced times it is what is left of a
  // wiped ruling, except in a text of times alone, where it is a dash a photo blurred
  // between two times in order.
  bool spacedTilde = joinAt < text.size() && text[joinAt] == '~' && (joinAt > next || text[joinAt + 1] == ' ');
  bool lessSure = kind == TimeText::Running;
  if (auto joined = spacedTilde && lessSure ? std::nullopt : rangeWord(text, joinAt)) {
    std::optional<Scanned> end = scanTime(text, skipSpaces(text, joined->end));
    // Four digits are a time only in a range joined by a dash with a time at its
    // other end: "1000 - 1100", "09:00 - 1000", never "Room 1010".
    // Three digits, "900 - 10h00", and five, "10h00 - 13800", only beside a time surely
    // one, unless the text holds nothing but times: "10830 - 12830".
    bool squeezedRange =
        end && (start->squeezed || end->squeezed) && joined->sign && (start->marked || start->squeezed) &&
        (end->marked || end->squeezed) && (!lessSure || !(start->threeDigits || start->hAsDigit) || end->marked) &&
        (!lessSure || !(end->threeDigits || end->hAsDigit) || start->marked) && end->minutes > start->minutes;
    // Both "h"s read as digits, "12400 — 14600", are a range too where the text holds
    // nothing else: a card's or a list's line of times.
    bool bothHAsDigits = end && start->hAsDigit && end->hAsDigit && joined->sign && end->minutes > start->minutes &&
                         onlySpaceBefore(text, at) && onlyPunctuationAfter(text, end->end);
    squeezedRange = squeezedRange || bothHAsDigits;
    bool plainRange = end && !start->squeezed && !end->squeezed && (end->marked || start->marked) &&
                      (!spacedTilde || end->minutes > start->minutes);
    if (joined->doubled) {
      squeezedRange = false;
      plainRange = plainRange && start->marked && end->marked && end->minutes > start->minutes;
    }
    if (squeezedRange || plainRange) {
      time.end = end->minutes;
      next = end->end;
      time.length = next - at;
    }
  }
  if (start->squeezed && !time.end) return {std::nullopt, start->end};
  if (!start->marked && !time.end) return {std::nullopt, next};
  return {time, next};
}

}  // namespace

std::vector<FoundTime> findTimes(std::string_view original, TimeText kind) {
  // Lower case for ASCII only, so that offsets stay those of the original text.
  std::string text(original);
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto [mended, changed] = withMisreadDigits(text);
  std::vector<FoundTime> found;
  std::size_t at = 0;
  while (at < text.size()) {
    ScannedAt scanned = timeAt(mended, at, kind);
    // A time read from letters is one only in a range that runs forward, or in a text
    // of times alone; elsewhere the letters are read as they are.
    if (scanned.time) {
      const FoundTime& time = *scanned.time;
      auto first = changed.begin() + std::ptrdiff_t(time.position);
      bool fromLetters =
          std::find(first, first + std::ptrdiff_t(time.length), true) != first + std::ptrdiff_t(time.length);
      bool forward = time.end && *time.end > time.start;
      if (fromLetters && !forward && kind == TimeText::Running) scanned = timeAt(text, at, kind);
    }
    if (scanned.time) found.push_back(*scanned.time);
    at = scanned.next;
  }
  return found;
}

std::optional<int> parseClockTime(std::string_view text) {
  std::vector<FoundTime> found = findTimes(text, TimeText::TimesOnly);
  std::size_t first = text.find_first_not_of(' ');
  std::size_t last = text.find_last_not_of(' ');
  if (found.size() != 1 || found[0].end || first == std::string::npos) return std::nullopt;
  if (found[0].position != first || found[0].position + found[0].length != last + 1) return std::nullopt;
  return found[0].start;
}

std::string formatClockTime(int minutes) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d", (minutes / 60) % 24, minutes % 60);
  return buffer;
}

}  // namespace quorvel::server::reader
