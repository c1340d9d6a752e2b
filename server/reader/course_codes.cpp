#include "server/reader/course_codes.h"

#include "server/reader/text_folding.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace quorvel::server::reader {
namespace {

bool upper(std::string_view text, std::size_t at) {
  return at < text.size() && std::isupper(static_cast<unsigned char>(text[at]));
}
bool digit(std::string_view text, std::size_t at) {
  return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]));
}
bool wordByte(std::string_view text, std::size_t at) {
  if (at >= text.size()) return false;
  unsigned char c = static_cast<unsigned char>(text[at]);
  return std::isalnum(c) || c >= 0x80;
}

// The digit a letter in a code's number was most likely printed as: the engine reads
// a blurred 5 as S, a 0 as O, a 1 as I, l or i.
char digitReadAs(char letter) {
  switch (letter) {
    case 'O':
    case 'o':
    case 'D': return '0';
    case 'I':
    case 'i':
    case 'l': return '1';
    case 'Z': return '2';
    case 'S':
    case 's': return '5';
    case 'B': return '8';
    default: return 0;
  }
}

// Capitals a photo's blur reads as one another: thin upright ones, "BLO" for "BIO", a
// bar lost, "GFO" for "GEO", and round ones.
constexpr std::string_view lookAlikeCapitals[] = {"ILTJ", "EF", "ODQCG"};

bool lookAlike(char read, char printed) {
  return std::any_of(std::begin(lookAlikeCapitals), std::end(lookAlikeCapitals), [&](std::string_view capitals) {
    return capitals.find(read) != std::string_view::npos && capitals.find(printed) != std::string_view::npos;
  });
}

// The letter a digit or sign in a code's letters was most likely printed as.
char letterReadAs(char read) {
  switch (read) {
    case '0': return 'O';
    case '1':
    case '/':
    case '|': return 'I';
    case '2': return 'Z';
    case '5':
    case '$': return 'S';
    case '6': return 'G';
    case '8': return 'B';
    default:
      return std::isalpha(static_cast<unsigned char>(read)) ? char(std::toupper(static_cast<unsigned char>(read))) : 0;
  }
}

struct CodeMatch {
  std::size_t end;
  std::string code;  // its number's misread letters put back as digits
};

// Codes have at least this many digits where their number ends in a letter; a letter
// after fewer is a misread digit, as "ANA22S".
constexpr std::size_t leastDigitsBeforeALetter = 3;

std::optional<CodeMatch> codeAt(std::string_view text, std::size_t at) {
  std::size_t next = at;
  while (upper(text, next)) ++next;
  std::size_t letters = next - at;
  if (letters < 2 || letters > 5) return std::nullopt;
  std::string code(text.substr(at, next - at));
  if (next < text.size() && (text[next] == ' ' || text[next] == '-') && digit(text, next + 1)) code += text[next++];
  std::size_t digits = 0;
  while (next < text.size()) {
    if (digit(text, next)) {
      code += text[next++], ++digits;
      continue;
    }
    char mended = digitReadAs(text[next]);
    // A misread digit stands before a digit, or ends a number too short without it.
    bool between = digit(text, next + 1);
    bool closing = digits > 0 && digits < leastDigitsBeforeALetter && !wordByte(text, next + 1);
    if (!mended || !(between || closing)) break;
    code += mended, ++next, ++digits;
  }
  if (digits < 2 || digits > 5) return std::nullopt;
  if (upper(text, next) && !wordByte(text, next + 1)) code += text[next++];
  if (wordByte(text, next)) return std::nullopt;
  return CodeMatch{next, code};
}

// Whether the byte is no part of a code: the quotes, stops and colons a blurred cell
// gains round it, and the spaces within it.
bool strayMark(unsigned char c) { return !std::isalnum(c) && c != '$' && c != '/' && c != '|'; }

// `code` read as `letters` of `first`, a subject's first word folded, then digits, and
// how many characters that puts back; none where a character is none a photo makes of
// the subject's letter or of a digit.
std::optional<std::pair<std::string, std::size_t>> codeOfLetters(std::string_view code, std::string_view first,
                                                                 std::size_t letters) {
  std::string mended(code);
  std::size_t changed = 0;
  for (std::size_t at = 0; at < code.size(); ++at) {
    char read = code[at];
    char printed = at < letters ? char(std::toupper(static_cast<unsigned char>(first[at]))) : 0;
    if (at < letters ? read == printed : digit(code, at)) continue;
    if (at < letters && std::isupper(static_cast<unsigned char>(printed)) &&
        (letterReadAs(read) == printed || lookAlike(read, printed)))
      mended[at] = printed;
    else if (at >= letters && digitReadAs(read)) mended[at] = digitReadAs(read);
    else return std::nullopt;
    ++changed;
  }
  return std::pair(mended, changed);
}

}  // namespace

std::optional<CodeShape> codeShapeOf(std::string_view code) {
  std::size_t letters = 0;
  while (upper(code, letters)) ++letters;
  std::size_t digits = 0;
  while (digit(code, letters + digits)) ++digits;
  if (letters < 2 || digits < 2 || letters + digits != code.size()) return std::nullopt;
  return CodeShape{letters, digits};
}

std::optional<std::string> codeOfSubject(std::string_view code, std::string_view subject) {
  std::string first = foldWord(subject.substr(0, subject.find(' ')));
  // Where the letters end is the subject's: a photo may have read the number's first
  // digit as a letter, "FILI75", or a letter as its look-alike, "BLO445", "HiS433".
  std::optional<std::string> found;
  for (std::size_t letters = 2; letters <= 5 && letters + 2 <= code.size() && letters <= first.size(); ++letters) {
    auto read = codeOfLetters(code, first, letters);
    if (!read) continue;
    // The subject's first letters as read, then digits: the code was read right.
    if (read->second == 0) return std::nullopt;
    if (read->second > 1) continue;
    if (found) return std::nullopt;
    found = read->first;
  }
  return found;
}

std::optional<CodeShape> commonCodeShape(const std::vector<std::string>& codes) {
  std::map<CodeShape, int> shapes;
  std::map<CodeShape, bool> endInADigitsLetter;  // every code of the shape
  for (const std::string& code : codes) {
    std::optional<CodeShape> shape = codeShapeOf(code);
    if (!shape) continue;
    ++shapes[*shape];
    bool misread = shape->letters > 2 && digitReadAs(code[shape->letters - 1]);
    auto entry = endInADigitsLetter.try_emplace(*shape, misread).first;
    entry->second = entry->second && misread;
  }
  for (auto shape = shapes.begin(); shape != shapes.end();) {
    auto printed = shapes.find({shape->first.letters - 1, shape->first.digits + 1});
    if (endInADigitsLetter[shape->first] && printed != shapes.end() && printed->second >= shape->second) {
      printed->second += shape->second;
      shape = shapes.erase(shape);
    } else {
      ++shape;
    }
  }
  auto most =
      std::max_element(shapes.begin(), shapes.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  if (most == shapes.end() || most->second < 2) return std::nullopt;
  for (const auto& [shape, count] : shapes) {
    if (shape != most->first && count * 2 > most->second) return std::nullopt;
  }
  return most->first;
}

std::optional<std::string> codeOfShape(std::string_view text, CodeShape shape) {
  std::string marks;
  for (std::size_t at = 0; at < text.size(); ++at) {
    auto byte = static_cast<unsigned char>(text[at]);
    // Quotes and dashes (the punctuation block, first byte E2) are stray marks; a
    // letter beyond ASCII is no misread digit, and the text a word.
    if (byte == 0xE2) at += 2;
    else if (byte >= 0x80) return std::nullopt;
    else if (!strayMark(byte)) marks += char(byte);
  }
  // The letters' last one read twice, as itself and as its digit: "GEO0463".
  if (marks.size() == shape.letters + shape.digits + 1 &&
      std::isupper(static_cast<unsigned char>(marks[shape.letters - 1])) && digit(marks, shape.letters) &&
      letterReadAs(marks[shape.letters]) == marks[shape.letters - 1])
    marks.erase(shape.letters, 1);
  if (marks.size() != shape.letters + shape.digits) return std::nullopt;
  std::string code;
  for (std::size_t at = 0; at < marks.size(); ++at) {
    char read = marks[at];
    char mended = 0;
    if (at < shape.letters) mended = letterReadAs(read);
    else mended = std::isdigit(static_cast<unsigned char>(read)) ? read : digitReadAs(read);
    if (!mended) return std::nullopt;
    code += mended;
  }
  return code;
}

std::optional<FoundCode> findCourseCode(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (at > 0 && wordByte(text, at - 1)) continue;
    if (std::optional<CodeMatch> match = codeAt(text, at)) return FoundCode{match->code, at, match->end - at};
  }
  return std::nullopt;
}

std::string mendedCourseCode(const std::string& text) {
  std::optional<CodeMatch> match = codeAt(text, 0);
  if (!match || match->end != text.size()) return text;
  return match->code;
}

}  // namespace quorvel::server::reader
