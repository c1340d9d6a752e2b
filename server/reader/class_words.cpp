#include "server/reader/class_words.h"

#include "platform/text/case_mapping.h"
#include "platform/text/folding.h"
#include "platform/text/graphemes.h"
#include "server/reader/spelling_dictionaries.h"
#include "server/reader/text_folding.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace quorvel::server::reader {
namespace {

// As printed, with their accents: a language's own spelling of a kind that reads the
// same folded ("Teoría" in Spanish, "Teoria" in Catalan) is told by its dictionary.
constexpr std::string_view classTypes[] = {
    "Lecture",           "Lab",          "Laboratory", "Seminar",    "Tutorial", "Practical",
    "Workshop",          "Exercise",     "Exercises",  "Vorlesung",  "Übung",    "Praktikum",
    "Tutorium",          "Cours",        "CM",         "TD",         "TP",       "Travaux dirigés",
    "Travaux pratiques", "Clase",        "Teoría",     "Teoria",     "Práctica", "Prácticas",
    "Laboratorio",       "Laboratório",  "Seminario",  "Seminário",  "Tutoría",  "Lezione",
    "Esercitazione",     "Aula teórica", "Teórica",    "Teorica",    "Prática",  "Pratica",
    "Teórico-prática",   "Pràctiques",   "Classe",     "Laboratori", "Seminari", "Clase práctica",
    "Clase teórica"};

// The words folded, in their order.
std::vector<std::string> foldedWords(std::span<const std::string_view> words) {
  std::vector<std::string> folded;
  for (std::string_view word : words) folded.push_back(foldWord(word));
  return folded;
}

const std::vector<std::string>& foldedClassTypes() {
  static const auto& folded = *new std::vector<std::string>(foldedWords(classTypes));
  return folded;
}

// The words of a kind of exam, as printed, with their accents.
constexpr std::string_view examWords[] = {
    "Exam",   "Examination", "Final",    "Midterm",     "Quiz",        "Test",     "Klausur", "Prüfung",
    "Examen", "Partiel",     "Contrôle", "Parcial",     "Esame",       "Scritto",  "Orale",   "Prova",
    "Exame",  "Frequência",  "Written",  "Oral",        "Schriftlich", "Mündlich", "Écrit",   "Escrito",
    "Escrit", "Retake",      "Resit",    "Nachklausur", "Rattrapage"};

const std::vector<std::string>& foldedExamWords() {
  static const auto& folded = *new std::vector<std::string>(foldedWords(examWords));
  return folded;
}

constexpr std::string_view roomWords[] = {"room",         "rm",         "raum",     "salle",    "sala",
                                          "aula",         "hall",       "hs",       "horsaal",  "amphi",
                                          "amphitheatre", "anfiteatro", "labor",    "building", "gebaude",
                                          "bldg",         "auditorium", "edificio", "lab",      "online"};

constexpr std::string_view personTitles[] = {"dr",   "dr.",  "prof", "prof.", "dott",   "dott.", "dott.ssa", "mme",
                                             "mme.", "mlle", "m.",   "sr",    "sr.",    "sra",   "sra.",     "srta",
                                             "dra",  "dra.", "herr", "frau",  "ing",    "ing.",  "mr",       "mr.",
                                             "mrs",  "mrs.", "ms",   "ms.",   "prof.a", "prof.ª"};

// How a photo's blur reads the titles: "Prof." as "Prot", "Dr." as "Or".
constexpr std::string_view blurredTitles[] = {"prot", "pro1", "pr0f", "or", "de"};

std::vector<std::string> wordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream stream(text);
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

// The words from `from` up to `to`, with `between` between each two.
std::string joinedWords(const std::vector<std::string>& words, std::size_t from, std::size_t to,
                        std::string_view between = " ") {
  std::string text;
  for (std::size_t at = from; at < to; ++at) text += (at == from ? "" : std::string(between)) + words[at];
  return text;
}

bool hasDigit(const std::string& text) { return text.find_first_of("0123456789") != std::string::npos; }

// Punctuation and the bars of rulings, never a room's last letter.
bool isTrailingScrap(char c) { return std::string_view(":;|\\/-~_,.'\"!").find(c) != std::string_view::npos; }

// One character beyond ASCII alone, as a speck after a room's code reads: "à", "ÿ", "—".
// No room's code is one.
bool isOneCharacterBeyondAscii(const std::string& word) {
  return !word.empty() && static_cast<unsigned char>(word[0]) >= 0x80 && text::graphemeCount(word) == 1;
}

// A short code after a room word whose digits a photo read as letters: "BS" is "B5",
// "BI" and "Bi" are "B1", "BO" is "B0", "BT" is "B7". A letter first, and only such letters after it.
std::optional<std::string> mendedCode(const std::string& word) {
  if (word.size() < 2 || word.size() > 3 || !std::isupper(static_cast<unsigned char>(word[0]))) return std::nullopt;
  std::string code = word.substr(0, 1);
  bool changed = false;
  for (std::size_t at = 1; at < word.size(); ++at) {
    char c = word[at];
    char digit = c == 'S'                           ? '5'
                 : c == 'I' || c == 'i' || c == 'l' ? '1'
                 : c == 'O' || c == 'o'             ? '0'
                 : c == 'T'                         ? '7'
                                                    : c;
    if (!std::isdigit(static_cast<unsigned char>(digit))) return std::nullopt;
    changed = changed || digit != c;
    code += digit;
  }
  if (!changed) return std::nullopt;
  return code;
}

// The digit a photo read as `letter` within a room's number.
char digitOfNumber(char letter) {
  switch (letter) {
    case 'O':
    case 'o':
    case 'D': return '0';
    case 'I':
    case 'l':
    case 'i': return '1';
    case 'Z': return '2';
    case 'S':
    case 's': return '5';
    case 'B': return '8';
    default: return 0;
  }
}

bool isDigitAt(const std::string& word, std::size_t at) {
  return at < word.size() && std::isdigit(static_cast<unsigned char>(word[at]));
}

// A room's code with the letters a photo made of its number's digits read as those
// digits, where the code says it is a digit: between two digits or a digit and its dot,
// "1O5", "2.l4", "2S4"; an I or l beside a digit, "Al2", "l01"; a 0 before the dot that
// begins the number, "O.12"; and the number's last one, after a letter and two digits
// ("A10S"). A letter that ends a code of digits alone stays, "12B", as does a letter
// beside one digit, "B5", "C4", "D2".
std::string withDigitsOfItsNumber(std::string word) {
  if (!hasDigit(word)) return word;
  auto numberAt = [&](std::size_t at) { return isDigitAt(word, at) || (at < word.size() && word[at] == '.'); };
  for (std::size_t at = 0; at < word.size(); ++at) {
    char digit = digitOfNumber(word[at]);
    if (!digit) continue;
    bool before = at > 0 && numberAt(at - 1), after = numberAt(at + 1);
    bool between = before && after && (isDigitAt(word, at - 1) || isDigitAt(word, at + 1));
    bool oneBesideADigit =
        (word[at] == 'I' || word[at] == 'l') && ((at > 0 && isDigitAt(word, at - 1)) || isDigitAt(word, at + 1));
    bool zeroBeforeTheDot = at == 0 && (word[at] == 'O' || word[at] == 'o') && at + 2 < word.size() &&
                            word[at + 1] == '.' && isDigitAt(word, at + 2);
    bool lastAfterALetter = at + 1 == word.size() && at >= 3 && isDigitAt(word, at - 1) && isDigitAt(word, at - 2) &&
                            std::isupper(static_cast<unsigned char>(word[0]));
    if (between || oneBesideADigit || zeroBeforeTheDot || lastAfterALetter) word[at] = digit;
  }
  return word;
}

// A room's code of one capital a photo gave an accent, "Amphi À": the capital. A small
// letter alone there is a speck as often.
std::optional<std::string> capitalWithoutAccent(const std::string& word) {
  if (!isOneCharacterBeyondAscii(word)) return std::nullopt;
  std::string letter = text::fold(word, {.diacriticInsensitive = true});
  if (letter.size() != 1 || !std::isupper(static_cast<unsigned char>(letter[0]))) return std::nullopt;
  return letter;
}

// The room word `word` is as a photo leaves it before the room's code `next`: the
// word itself, one letter off, or two letters off a word of four letters or more with
// its first letter right ("Sato 204", "Solo 3.1"), or three off a word of eight letters
// or more ("Antreatro 2"), the code holding a digit or the
// letters a photo makes of one ("Auda BS"). None before anything else: "Sola" alone
// stays as read.
std::optional<std::string> roomWordBefore(const std::string& read, const std::string& next) {
  if (!hasDigit(next) && !mendedCode(next)) return std::nullopt;
  // The mark a type's dot before it reads as goes: "Tutorium «HS 1".
  std::string word = withoutScraps(read);
  if (word.empty()) return std::nullopt;
  if (isRoomWord(word)) return word;
  if (std::optional<std::string> near = nearRoomWord(word)) return near;
  std::string folded = foldWord(word);
  if (folded.size() < 4 || folded.size() != text::graphemeCount(word)) return std::nullopt;
  for (std::string_view roomWord : roomWords) {
    // A word of eight letters or more may lose three, or gain or lose one: "Antreatro 2".
    bool longWord = roomWord.size() >= 8 && folded.size() + 1 >= roomWord.size() &&
                    folded.size() <= roomWord.size() + 1 && folded.compare(0, 2, roomWord, 0, 2) == 0 &&
                    lettersApart(folded, roomWord) <= 3;
    bool twoOff = roomWord.size() == folded.size() && roomWord[0] == folded[0] && lettersApart(folded, roomWord) <= 2;
    if (!twoOff && !longWord) continue;
    std::string near(roomWord);
    if (std::isupper(static_cast<unsigned char>(word[0])))
      near[0] = char(std::toupper(static_cast<unsigned char>(near[0])));
    return near;
  }
  return std::nullopt;
}

// A word a dictionary may spell: four letters or more, and not all capitals, as a
// code is ("INF", "QUIE").
bool isSpellableWord(const std::string& word) {
  bool lowerCase = false;
  for (unsigned char c : word) {
    if (c < 0x80 && !std::isalpha(c)) return false;
    lowerCase = lowerCase || std::islower(c) || c >= 0x80;
  }
  return lowerCase && text::graphemeCount(word) >= 4;
}

// A mark a speck, a ruling or a card's bar reads as beside a subject: one letter
// alone, "a", "i", or dashes, "—".
bool isStrayMark(const std::string& word) {
  if (word.size() == 1) return !std::isdigit(static_cast<unsigned char>(word[0]));
  for (std::size_t at = 0; at < word.size();) {
    std::string_view rest = std::string_view(word).substr(at);
    std::size_t length = rest.starts_with("\u2014") || rest.starts_with("\u2013") ? 3 : rest.starts_with("-") ? 1 : 0;
    if (length == 0) return false;
    at += length;
  }
  return true;
}

bool startsWithWord(const std::string& text, std::string_view word) {
  if (text.compare(0, word.size(), word) != 0) return false;
  return text.size() == word.size() || !std::isalpha(static_cast<unsigned char>(text[word.size()]));
}

// Whether a photo reads `printed`, a letter of a room's code, as the digit `read`.
bool digitReadFor(char printed, char read) {
  switch (printed) {
    case 'B': return read == '8' || read == '6';
    case 'O':
    case 'D': return read == '0';
    case 'I': return read == '1';
    case 'S': return read == '5';
    case 'Z': return read == '2';
    case 'G': return read == '6';
    default: return false;
  }
}

// Whether `read` is what a photo makes of the room code `printed`: its dot lost, "214"
// for "2.14", or its letters read as digits, "87" for "B7". A number of two digits is
// too common a room's own to be one with a dot lost: "Aula 12" beside "Aula 1.2".
bool codeReadAs(std::string_view printed, std::string_view read) {
  if (printed == read) return false;
  std::string withoutDot(printed);
  std::erase(withoutDot, '.');
  if (withoutDot.size() < printed.size() && withoutDot == read) return read.size() > 2;
  // A capital read twice, as itself and as its digit: "B87" for "B7".
  if (read.size() == printed.size() + 1 && printed.size() >= 2 && read.substr(0, 1) == printed.substr(0, 1) &&
      digitReadFor(printed[0], read[1]) && read.substr(2) == printed.substr(1))
    return std::isdigit(static_cast<unsigned char>(printed[1])) != 0;
  if (printed.size() != read.size()) return false;
  for (std::size_t at = 0; at < printed.size(); ++at) {
    if (printed[at] != read[at] && !digitReadFor(printed[at], read[at])) return false;
  }
  return true;
}

// Where a room's number has its dot: the digits before it and after it, "2.14" {1, 2}.
struct DotShape {
  std::size_t before = 0;
  std::size_t after = 0;
  auto operator<=>(const DotShape&) const = default;
};

std::optional<DotShape> dotShapeOf(std::string_view code) {
  std::size_t dot = code.find('.');
  if (dot == 0 || dot == std::string_view::npos || dot + 1 == code.size()) return std::nullopt;
  for (std::size_t at = 0; at < code.size(); ++at) {
    if (at != dot && !std::isdigit(static_cast<unsigned char>(code[at]))) return std::nullopt;
  }
  return DotShape{dot, code.size() - dot - 1};
}

bool allDigits(std::string_view code) {
  return !code.empty() &&
         std::all_of(code.begin(), code.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// The rooms a photo read with their dot lost, "Raum 305", with it, where the page writes
// its rooms of that word with a dot in one place: more rooms so, two at least, "Raum
// 2.14" and "Raum 0.12", and more classes in them, than rooms read without. A page that
// writes as many rooms of that word with no dot, or with no dot and a number of another
// length, writes them both ways: "Room 305" beside "Room 2.14", "Room 1.07" and "Room 101".
// So with a capital before the number that a photo read as an 8, "Salle 812" beside
// "Salle A105" and "Salle C4": "Salle B12".
std::map<std::string, std::string> codesOfThePagesForm(const std::map<std::string, int>& seen) {
  struct Rooms {
    int rooms = 0;
    int classes = 0;
    bool outnumber(const Rooms& other) const { return rooms >= 2 && rooms > other.rooms && classes > other.classes; }
  };
  struct Form {
    std::map<DotShape, Rooms> dotted;
    std::map<std::size_t, Rooms> undotted;  // by the number's length
    // Codes of digits alone that begin with a capital's look-alike, "812" and "02" for
    // "B12" and "D2".
    Rooms digitsOnly, eightFirst, letterFirst, capitalFirst;
  };
  std::map<std::string, Form> forms;  // by the room's word
  auto wordAndCode = [](const std::string& room) -> std::optional<std::pair<std::string, std::string>> {
    std::size_t space = room.find(' ');
    if (space == std::string::npos || room.find(' ', space + 1) != std::string::npos) return std::nullopt;
    return std::pair(room.substr(0, space), room.substr(space + 1));
  };
  auto add = [](Rooms& rooms, int count) { ++rooms.rooms, rooms.classes += count; };
  for (const auto& [room, count] : seen) {
    auto parts = wordAndCode(room);
    if (!parts) continue;
    Form& form = forms[parts->first];
    const std::string& code = parts->second;
    if (std::optional<DotShape> shape = dotShapeOf(code)) add(form.dotted[*shape], count);
    if (allDigits(code)) add(form.undotted[code.size()], count), add(form.digitsOnly, count);
    if (allDigits(code) && code.size() >= 2 && code[0] == '8') add(form.eightFirst, count);
    if (allDigits(code) && code.size() >= 2 && (code[0] == '8' || code[0] == '0')) add(form.letterFirst, count);
    if (code.size() >= 2 && std::isupper(static_cast<unsigned char>(code[0])) && allDigits(code.substr(1)))
      add(form.capitalFirst, count);
  }
  std::map<std::string, std::string> written;
  for (const auto& [room, count] : seen) {
    auto parts = wordAndCode(room);
    if (!parts || !allDigits(parts->second)) continue;
    const Form& form = forms.at(parts->first);
    const std::string& code = parts->second;
    if (form.dotted.size() == 1 && form.undotted.size() == 1) {
      auto [shape, dotted] = *form.dotted.begin();
      if (shape.before + shape.after == code.size() && dotted.outnumber(form.undotted.begin()->second))
        written[room] = parts->first + " " + code.substr(0, shape.before) + "." + code.substr(shape.before);
    }
    if (form.dotted.empty() && code[0] == '8' && form.letterFirst.rooms == form.digitsOnly.rooms &&
        form.capitalFirst.outnumber(form.eightFirst))
      written[room] = parts->first + " B" + code.substr(1);
  }
  return written;
}

// The room word a photo's reading of `roomWord` (folded) with a doubled letter read once
// is mended into, where that is another room word: "Salle" read as "Sale" is "Sala".
std::optional<std::string> wordOfADoubledLetterLost(const std::string& roomWord) {
  for (std::size_t at = 0; at + 1 < roomWord.size(); ++at) {
    if (roomWord[at] != roomWord[at + 1]) continue;
    std::optional<std::string> near = nearRoomWord(roomWord.substr(0, at) + roomWord.substr(at + 1));
    if (near && *near != roomWord) return near;
  }
  return std::nullopt;
}

// The rooms whose word is the one a photo's reading of the page's own room word mends
// into, "Sala O2" beside "Salle B12" and "Salle C4", with the page's word, where the
// page reads more classes in rooms of its own word. No page writes both.
std::map<std::string, std::string> wordsOfThePage(const std::map<std::string, int>& seen) {
  std::map<std::string, int> classes;     // by the room's word, folded
  std::map<std::string, std::string> as;  // a folded word as the page writes it
  for (const auto& [room, count] : seen) {
    std::string word = room.substr(0, room.find(' '));
    if (!isRoomWord(word)) continue;
    classes[foldWord(word)] += count;
    as.try_emplace(foldWord(word), word);
  }
  std::map<std::string, std::string> instead;  // a folded word read, the page's own
  for (const auto& [word, count] : classes) {
    std::optional<std::string> misread = wordOfADoubledLetterLost(word);
    if (!misread || count < 2 || !classes.contains(*misread) || classes.at(*misread) >= count) continue;
    instead[*misread] = as.at(word);
  }
  std::map<std::string, std::string> written;
  for (const auto& [room, count] : seen) {
    std::size_t space = room.find(' ');
    if (space == std::string::npos) continue;
    auto found = instead.find(foldWord(room.substr(0, space)));
    if (found != instead.end()) written[room] = found->second + room.substr(space);
  }
  return written;
}

// Whether `folded` is the kind `printed` (folded as `kind`) with its first letter, marked
// in print, misread: the mark lost, the letter under it reads as another of its shape,
// "Obung" for "Übung". The rest of a kind of five letters or more read right: a word of
// a letter off an unmarked kind as short, "Tours" of "Cours", is as likely a word.
bool markedFirstLetterMisread(const std::string& folded, const std::string& kind, std::string_view printed) {
  return kind.size() >= 5 && folded.size() == kind.size() && !printed.empty() &&
         static_cast<unsigned char>(printed[0]) >= 0x80 && std::isalpha(static_cast<unsigned char>(folded[0])) &&
         folded[0] != kind[0] && folded.compare(1, std::string::npos, kind, 1) == 0;
}

// How many letters a photo misread in a kind of class of seven letters or more to read
// it as `folded`, its first letter right: an "m" read as "rn" or "rr" is one, as is an
// "ri" read as "n", a long kind's first letter lost to a ruling or a speck,
// "{sercitazione", and a shorter one's marked first letter misread, "Obung". Far more
// where it is none of those.
std::size_t lettersOffTheKind(const std::string& folded, const std::string& kind, std::string_view printed) {
  constexpr std::size_t far = 100;
  if (markedFirstLetterMisread(folded, kind, printed)) return 1;
  if (kind.size() < 7 || folded.size() < 7) return far;
  std::string joined = folded;
  for (std::string_view strokes : {"rn", "rr"}) {
    for (std::size_t at = joined.find(strokes); at != std::string::npos; at = joined.find(strokes, at))
      joined.replace(at, 2, "m");
  }
  std::size_t apart = far;
  if (folded[0] == kind[0]) apart = std::min(lettersApart(folded, kind), lettersApart(joined, kind));
  // An "ri" read as one "n", "Laboratono": a letter, as "Laboratori" and "Laboratory"
  // are two off that read.
  for (std::size_t at = folded.find('n', 1); folded[0] == kind[0] && at != std::string::npos;
       at = folded.find('n', at + 1)) {
    std::string parted = folded;
    parted.replace(at, 1, "ri");
    apart = std::min(apart, 1 + lettersApart(parted, kind));
  }
  if (kind.size() >= 10 && folded[0] == kind[1])
    apart = std::min(apart, 1 + std::min(lettersApart(folded, kind.substr(1)), lettersApart(joined, kind.substr(1))));
  return apart;
}

// The shortest read `lettersOffTheKind` may take for a kind.
constexpr std::size_t shortestBlurredKind = 5;

// Of `printed`, folded as `kinds`, the kind a photo read `text` a letter or two off, as
// printed: none where two kinds are as near or the kind is read right.
std::optional<std::string> nearestKind(std::string_view text, std::span<const std::string_view> printed,
                                       const std::vector<std::string>& kinds) {
  std::string folded = foldWord(text);
  if (folded.size() < shortestBlurredKind || folded.find(' ') != std::string::npos ||
      std::find(kinds.begin(), kinds.end(), folded) != kinds.end())
    return std::nullopt;
  std::size_t nearest = 3;
  std::optional<std::string> kind;
  bool several = false;
  for (std::size_t at = 0; at < kinds.size(); ++at) {
    const std::string& word = kinds[at];
    std::size_t apart = lettersOffTheKind(folded, word, printed[at]);
    if (apart > 2 || apart > nearest || word == kind) continue;
    if (apart == nearest) several = true;
    else nearest = apart, kind = word, several = false;
  }
  if (!kind || several) return std::nullopt;
  // Of the spellings of that kind, the one the read's accents are nearest: "Seminátio"
  // is "Seminário" rather than "Seminario".
  std::string lowered = text::lowercased(text);
  std::optional<std::string> spelt;
  std::size_t closest = 0;
  for (std::size_t at = 0; at < kinds.size(); ++at) {
    if (kinds[at] != *kind) continue;
    std::size_t apart = lettersApart(lowered, text::lowercased(printed[at]));
    if (!spelt || apart < closest) spelt = std::string(printed[at]), closest = apart;
  }
  return spelt;
}

}  // namespace

bool isClassType(std::string_view text) {
  const std::vector<std::string>& kinds = foldedClassTypes();
  return std::find(kinds.begin(), kinds.end(), foldWord(text)) != kinds.end();
}

bool isBlurredClassType(std::string_view text) {
  std::string folded = foldWord(text);
  if (folded.size() < shortestBlurredKind || folded.find(' ') != std::string::npos) return false;
  for (std::size_t at = 0; at < foldedClassTypes().size(); ++at) {
    if (lettersOffTheKind(folded, foldedClassTypes()[at], classTypes[at]) <= 2) return true;
  }
  return false;
}

std::optional<std::string> nearestClassType(std::string_view text) {
  return nearestKind(text, classTypes, foldedClassTypes());
}

std::optional<std::string> shortClassTypeMisread(std::string_view text) {
  if (text.empty() || text.size() > 3 || !std::isupper(static_cast<unsigned char>(text[0])) ||
      !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c); }))
    return std::nullopt;
  std::string read = text::lowercased(text);
  std::optional<std::string> kind;
  for (std::string_view printed : classTypes) {
    if (printed.size() > 3 || isClassType(text)) continue;
    std::string folded = text::lowercased(printed);
    bool firstLost = read.size() == 1 && folded.size() == 2 && read[0] == folded[1];
    bool middleOff = read.size() == folded.size() && read.front() == folded.front() && read.back() == folded.back() &&
                     lettersApart(read, folded) == 1;
    if (!firstLost && !middleOff) continue;
    if (kind) return std::nullopt;
    kind = std::string(printed);
  }
  return kind;
}

std::string classTypeAsSpelt(const std::string& type, std::string_view languages) {
  if (type.find(' ') != std::string::npos || !isClassType(type)) return type;
  auto listed = [&](std::string_view word) { return isHeadwordInOneOf(word, languages); };
  if (listed(type)) return type;
  std::string folded = foldWord(type);
  std::optional<std::string> spelt;
  for (std::size_t at = 0; at < foldedClassTypes().size(); ++at) {
    if (foldedClassTypes()[at] != folded || classTypes[at] == type || !listed(classTypes[at])) continue;
    if (spelt) return type;
    spelt = std::string(classTypes[at]);
  }
  return spelt.value_or(type);
}

bool isExamType(std::string_view text) {
  std::string folded = foldWord(text);
  if (folded.empty() || folded.size() > 40) return false;
  // Every word is an exam word, "final written exam" as well as "Klausur".
  std::size_t at = 0;
  bool any = false;
  while (at < folded.size()) {
    std::size_t end = folded.find(' ', at);
    if (end == std::string::npos) end = folded.size();
    std::string word = foldWord(folded.substr(at, end - at));
    const std::vector<std::string>& words = foldedExamWords();
    bool known = word.empty() || std::find(words.begin(), words.end(), word) != words.end();
    if (!known) return false;
    any = any || !word.empty();
    at = end + 1;
  }
  return any;
}

// The exam word of four letters or more, as printed, that `read` is a letter off with
// its first letter right, "Orel" for "Oral", "Escriu" for "Escrit"; none where two are
// as near, as "Ezame" is to "Esame" and "Exame". In a column of exam types a short word
// so near one is that word.
std::optional<std::string> examWordALetterOff(const std::string& read) {
  std::string folded = foldWord(read);
  if (folded.size() < 4) return std::nullopt;
  std::optional<std::string> near;
  for (std::size_t at = 0; at < foldedExamWords().size(); ++at) {
    const std::string& word = foldedExamWords()[at];
    if (word.size() < 4 || word[0] != folded[0] || lettersApart(folded, word) != 1) continue;
    if (near) return std::nullopt;
    near = std::string(examWords[at]);
  }
  return near;
}

std::string examTypeAsPrinted(const std::string& text) {
  const std::vector<std::string>& folded = foldedExamWords();
  std::vector<std::string> words = wordsOf(withoutScraps(text));
  if (words.empty()) return text;
  for (std::string& word : words) {
    std::string read = withoutScraps(word);
    auto known = std::find(folded.begin(), folded.end(), foldWord(read));
    std::optional<std::string> printed;
    if (known != folded.end()) printed = std::string(examWords[std::size_t(known - folded.begin())]);
    else printed = nearestKind(read, examWords, folded);
    if (!printed) printed = examWordALetterOff(read);
    if (!printed) return text;
    // A word read with its accents stays as read, in its own case.
    if (text::lowercased(read) == text::lowercased(*printed)) word = read;
    else if (read == text::lowercased(read)) word = text::lowercased(*printed);
    else if (read == text::uppercased(read)) word = text::uppercased(*printed);
    else word = *printed;
  }
  return joinedWords(words, 0, words.size());
}

bool isRoomWord(std::string_view word) {
  std::string folded = foldWord(word);
  for (std::string_view roomWord : roomWords) {
    if (folded == roomWord && roomWord != "online") return true;
  }
  return false;
}

std::optional<std::string> nearRoomWord(std::string_view word) {
  std::string folded = foldWord(word);
  // A letter's accent is a photo's speck as often as not, "Satã"; punctuation is no letter.
  if (folded.size() < 3 || folded.size() != text::graphemeCount(word)) return std::nullopt;
  for (std::string_view roomWord : roomWords) {
    if (roomWord.size() != folded.size()) continue;
    // Three letters are too few to mend but for the middle one: "Lob" is "Lab".
    if (folded.size() == 3 && (folded[0] != roomWord[0] || folded[2] != roomWord[2])) continue;
    std::size_t differing = 0;
    for (std::size_t at = 0; at < folded.size(); ++at) differing += folded[at] != roomWord[at];
    if (differing != 1) continue;
    std::string near(roomWord);
    if (std::isupper(static_cast<unsigned char>(word[0])))
      near[0] = char(std::toupper(static_cast<unsigned char>(near[0])));
    return near;
  }
  return std::nullopt;
}

std::string mendedRoom(const std::string& room) {
  std::vector<std::string> words = wordsOf(room);
  // A speck, unless it is the code's one capital read with an accent: "Amphi À".
  auto speck = [&] {
    return words.size() > 1 && isOneCharacterBeyondAscii(words.back()) &&
           !(capitalWithoutAccent(words.back()) && isRoomWord(words[words.size() - 2]));
  };
  while (!words.empty() && (isTrailingScrap(words.back().back()) || speck())) {
    if (isOneCharacterBeyondAscii(words.back())) words.back().clear();
    else words.back().pop_back();
    if (words.back().empty()) words.pop_back();
  }
  // A room word run into its number: "Lab4", "Raum2.14", and "HSı", its 1 read dotless.
  if (!words.empty()) {
    constexpr std::string_view dotlessI = "\u0131";
    if (words.front().ends_with(dotlessI) && words.front().size() > dotlessI.size() &&
        isRoomWord(words.front().substr(0, words.front().size() - dotlessI.size())))
      words.front().replace(words.front().size() - dotlessI.size(), dotlessI.size(), "1");
    std::size_t digit = words.front().find_first_of("0123456789");
    if (digit != std::string::npos && digit > 1 && isRoomWord(words.front().substr(0, digit))) {
      std::string number = words.front().substr(digit);
      words.front().resize(digit);
      words.insert(words.begin() + 1, number);
    }
  }
  for (std::size_t at = 0; at < words.size(); ++at) {
    std::string& word = words[at];
    if (at + 1 < words.size()) {
      if (std::optional<std::string> near = roomWordBefore(word, words[at + 1])) word = *near;
    }
    if (at > 0 && isRoomWord(words[at - 1])) {
      if (std::optional<std::string> code = mendedCode(word)) word = *code;
      else if (std::optional<std::string> letter = capitalWithoutAccent(word)) word = *letter;
    }
    word = withDigitsOfItsNumber(word);
  }
  return joinedWords(words, 0, words.size());
}

std::vector<std::string> roomsAsThePageWritesThem(const std::vector<std::string>& rooms) {
  std::map<std::string, int> seen;
  for (const std::string& room : rooms) ++seen[room];
  std::map<std::string, std::string> written;  // a room as read, as the page writes it
  for (const auto& [read, count] : seen) {
    std::size_t space = read.rfind(' ');
    if (space == std::string::npos) continue;
    int best = count - 1;
    for (const auto& [printed, printedCount] : seen) {
      if (printedCount <= best || printed.size() <= space || printed.compare(0, space + 1, read, 0, space + 1) != 0 ||
          printed.find(' ', space + 1) != std::string::npos)
        continue;
      if (!codeReadAs(std::string_view(printed).substr(space + 1), std::string_view(read).substr(space + 1))) continue;
      written[read] = printed, best = printedCount;
    }
  }
  for (const auto& [read, printed] : codesOfThePagesForm(seen)) written.try_emplace(read, printed);
  for (const auto& [read, printed] : wordsOfThePage(seen)) written.try_emplace(read, printed);
  std::vector<std::string> mended;
  for (const std::string& room : rooms) {
    auto found = written.find(room);
    mended.push_back(found == written.end() ? room : found->second);
  }
  return mended;
}

RoomWithin roomWithin(const std::string& text) {
  std::vector<std::string> words = wordsOf(text);
  for (std::size_t at = 0; at + 1 < words.size(); ++at) {
    if (!roomWordBefore(words[at], words[at + 1])) continue;
    // The dot between a room and its type read as a dash: "HS 1-Ubung".
    std::size_t dash = words[at + 1].find('-');
    if (dash != std::string::npos && dash > 0 && hasDigit(words[at + 1].substr(0, dash)) &&
        isClassType(words[at + 1].substr(dash + 1))) {
      words.insert(words.begin() + std::ptrdiff_t(at) + 2, words[at + 1].substr(dash + 1));
      words[at + 1].resize(dash);
    }
    RoomWithin parts;
    for (std::size_t word = 0; word < words.size(); ++word) {
      std::string& part = word < at ? parts.before : word <= at + 1 ? parts.room : parts.after;
      part += (part.empty() ? "" : " ") + words[word];
    }
    return parts;
  }
  return {"", "", text};
}

std::optional<RoomInSubject> roomInSubject(const std::string& subject, const std::vector<std::string>& pageRooms) {
  std::vector<std::string> words = wordsOf(subject);
  std::string type;
  if (words.size() > 2 && isClassType(words.back())) type = words.back(), words.pop_back();
  // The subject before the room at `start`, without a kind the photo misread between them.
  auto subjectBefore = [&](std::size_t start) {
    if (start > 1 && isBlurredClassType(words[start - 1])) --start;
    return joinedWords(words, 0, start);
  };
  for (std::size_t start = words.size(); start-- > 1;) {
    std::string tail = foldWord(joinedWords(words, start, words.size(), ""));
    for (const std::string& room : pageRooms) {
      std::string printed = foldWord(room);
      std::erase(printed, ' ');
      if (room.find(' ') == std::string::npos || tail.empty() || tail.back() != printed.back() ||
          lettersApart(tail, printed) > 1)
        continue;
      if (std::string before = subjectBefore(start); canBeSubject(before)) return RoomInSubject{before, room, type};
    }
  }
  // A room of a long word and a capital, "Hall B", "Amphi A", though the page writes it
  // nowhere else: its word read right or a letter off.
  if (words.size() < 3) return std::nullopt;
  const std::string& code = words.back();
  const std::string& word = words[words.size() - 2];
  if (code.size() != 1 || !std::isupper(static_cast<unsigned char>(code[0])) || text::graphemeCount(word) < 4)
    return std::nullopt;
  std::optional<std::string> roomWord = isRoomWord(word) ? std::optional(word) : nearRoomWord(word);
  std::string before = subjectBefore(words.size() - 2);
  if (!roomWord || !canBeSubject(before)) return std::nullopt;
  return RoomInSubject{before, *roomWord + " " + code, type};
}

bool completesRoom(const std::string& line, const std::string& next) {
  if (next.empty() || next.find(' ') != std::string::npos) return false;
  // A code of one capital, "Amphi" over "A", only after a room word read right of four
  // letters or more: a capital alone is a speck's reading as often.
  if (next.size() == 1 && std::isupper(static_cast<unsigned char>(next[0]))) {
    std::vector<std::string> words = wordsOf(line);
    if (words.empty()) return false;
    std::string word = withoutScraps(words.back());
    return isRoomWord(word) && text::graphemeCount(word) >= 4;
  }
  RoomWithin joined = roomWithin(line + " " + next);
  return !joined.room.empty() && joined.after.empty();
}

std::string withoutStrayMarks(const std::string& text) {
  std::vector<std::string> words = wordsOf(text);
  std::size_t first = 0, last = words.size();
  auto capital = [](const std::string& word) {
    unsigned char c = static_cast<unsigned char>(word[0]);
    return std::isupper(c) || c >= 0x80;
  };
  while (first < last && isStrayMark(words[first]) && (first + 1 == last || capital(words[first + 1]))) ++first;
  if (last - first >= 2 && words[last - 1].size() == 1 && std::islower(static_cast<unsigned char>(words[last - 1][0])))
    --last;
  return joinedWords(words, first, last);
}

std::string withoutScraps(const std::string& part) {
  auto scrap = [](unsigned char c) {
    return !std::isalnum(c) && c < 0x80 && c != '(' && c != ')' && c != '+' && c != '#';
  };
  std::size_t first = 0, last = part.size();
  // The curly quotes, guillemets and dots a speck reads as, before or after the letters.
  for (std::string_view quote :
       {"\u2018", "\u2019", "\u201a", "\u201c", "\u201d", "\u201e", "\u00ab", "\u00bb", "\u00b7", "\u2022"}) {
    if (part.compare(first, quote.size(), quote) == 0) first += quote.size();
    if (last >= first + quote.size() && part.compare(last - quote.size(), quote.size(), quote) == 0)
      last -= quote.size();
  }
  while (first < last && scrap(static_cast<unsigned char>(part[first]))) ++first;
  while (last > first && scrap(static_cast<unsigned char>(part[last - 1]))) --last;
  return part.substr(first, last - first);
}

bool looksLikeRoom(std::string_view text) {
  std::string folded = foldWord(text);
  if (folded.empty()) return false;
  for (std::string_view word : roomWords) {
    if (startsWithWord(folded, word)) return true;
  }
  // A short code of letters and digits: "A-204", "B12", "H 1.05".
  if (folded.size() > 8) return false;
  bool digit = false;
  for (char c : folded) {
    if (std::isdigit(static_cast<unsigned char>(c))) digit = true;
    else if (!std::isalpha(static_cast<unsigned char>(c)) && c != '-' && c != '.' && c != ' ') return false;
  }
  return digit;
}

bool isPersonTitle(std::string_view word) {
  std::string folded = foldWord(word);
  for (std::string_view title : personTitles) {
    if (folded == title) return true;
  }
  return false;
}

bool isBlurredTitle(std::string_view word) {
  for (std::string_view mark : {"\u00ab", "\u2018", "\u201c"}) {
    if (word.starts_with(mark)) word.remove_prefix(mark.size());
  }
  if (word.empty() || !std::isupper(static_cast<unsigned char>(word[0]))) return false;
  std::string folded = foldWord(word);
  for (std::string_view title : blurredTitles) {
    if (folded == title) return true;
  }
  return false;
}

bool looksLikeTeacher(std::string_view text) {
  std::size_t space = text.find(' ');
  if (space == std::string_view::npos || space + 1 >= text.size()) return false;
  unsigned char first = static_cast<unsigned char>(text[space + 1]);
  if (isPersonTitle(text.substr(0, space)) && std::isalpha(first)) return true;
  // A blurred title only before a capital and one name: "Or Weber", "Prot Puig".
  return isBlurredTitle(text.substr(0, space)) && std::isupper(first) &&
         text.find(' ', space + 1) == std::string_view::npos;
}

std::string withoutTeacher(const std::string& text) {
  std::vector<std::string> words = wordsOf(text);
  if (words.size() < 3) return text;
  const std::string& name = words.back();
  const std::string& before = words[words.size() - 2];
  // "Historia De España" keeps its "De": a title that is also a word is a teacher's
  // only on a line of its own.
  bool title = isPersonTitle(before) || (isBlurredTitle(before) && foldWord(before) != "de");
  if (!std::isupper(static_cast<unsigned char>(name[0])) || !title) {
    return text;
  }
  return joinedWords(words, 0, words.size() - 2);
}

std::string spelledSubject(const std::string& subject, std::string_view languages) {
  std::vector<std::string> words = wordsOf(subject);
  bool mended = false;
  for (std::string& word : words) {
    if (!isSpellableWord(word)) continue;
    if (std::optional<std::string> spelt = lookAlikeSpelling(word, languages)) word = *spelt, mended = true;
  }
  return mended ? joinedWords(words, 0, words.size()) : subject;
}

bool canBeSubject(std::string_view text) {
  int run = 0;
  for (unsigned char c : text) {
    // The bytes that go on a letter of another script add nothing to the run.
    if ((c & 0xC0) == 0x80) continue;
    run = std::isalpha(c) || c >= 0x80 ? run + 1 : 0;
    if (run == 3) return true;
  }
  return false;
}

}  // namespace quorvel::server::reader
