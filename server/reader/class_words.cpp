#include "server/reader/class_words.h"

#include "server/reader/text_folding.h"

#include <cctype>
#include <string>

namespace quorvel::server::reader {
namespace {

constexpr std::string_view classTypes[] = {"lecture",
                                           "lab",
                                           "laboratory",
                                           "seminar",
                                           "tutorial",
                                           "practical",
                                           "workshop",
                                           "exercise",
                                           "exercises",
                                           "vorlesung",
                                           "ubung",
                                           "praktikum",
                                           "tutorium",
                                           "cours",
                                           "cm",
                                           "td",
                                           "tp",
                                           "travaux diriges",
                                           "travaux pratiques",
                                           "clase",
                                           "teoria",
                                           "practica",
                                           "practicas",
                                           "laboratorio",
                                           "seminario",
                                           "tutoria",
                                           "lezione",
                                           "esercitazione",
                                           "aula teorica",
                                           "teorica",
                                           "pratica",
                                           "teorico-pratica",
                                           "practiques",
                                           "classe",
                                           "laboratori",
                                           "seminari",
                                           "clase practica",
                                           "clase teorica"};

constexpr std::string_view examWords[] = {
    "exam",   "examination", "final",    "midterm", "quiz",        "test",      "klausur", "prufung",
    "examen", "partiel",     "controle", "parcial", "esame",       "scritto",   "orale",   "prova",
    "exame",  "frequencia",  "written",  "oral",    "schriftlich", "mundlich",  "ecrit",   "escrito",
    "escrit", "final exam",  "retake",   "resit",   "nachklausur", "rattrapage"};

constexpr std::string_view roomWords[] = {"room",         "rm",         "raum",     "salle",    "sala",
                                          "aula",         "hall",       "hs",       "horsaal",  "amphi",
                                          "amphitheatre", "anfiteatro", "labor",    "building", "gebaude",
                                          "bldg",         "auditorium", "edificio", "lab",      "online"};

constexpr std::string_view personTitles[] = {"dr",   "dr.",  "prof", "prof.", "dott",   "dott.", "dott.ssa", "mme",
                                             "mme.", "mlle", "m.",   "sr",    "sr.",    "sra",   "sra.",     "srta",
                                             "dra",  "dra.", "herr", "frau",  "ing",    "ing.",  "mr",       "mr.",
                                             "mrs",  "mrs.", "ms",   "ms.",   "prof.a", "prof.ª"};

bool startsWithWord(const std::string& text, std::string_view word) {
  if (text.compare(0, word.size(), word) != 0) return false;
  return text.size() == word.size() || !std::isalpha(static_cast<unsigned char>(text[word.size()]));
}

}  // namespace

bool isClassType(std::string_view text) {
  std::string folded = foldWord(text);
  for (std::string_view word : classTypes) {
    if (folded == word) return true;
  }
  return false;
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
    bool known = word.empty();
    for (std::string_view examWord : examWords) known = known || word == examWord;
    if (!known) return false;
    any = any || !word.empty();
    at = end + 1;
  }
  return any;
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
  if (folded.size() < 4 || folded.size() != word.size()) return std::nullopt;
  for (std::string_view roomWord : roomWords) {
    if (roomWord.size() != folded.size()) continue;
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

bool looksLikeTeacher(std::string_view text) {
  std::size_t space = text.find(' ');
  if (space == std::string_view::npos || space + 1 >= text.size()) return false;
  return isPersonTitle(text.substr(0, space)) && std::isalpha(static_cast<unsigned char>(text[space + 1]));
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
