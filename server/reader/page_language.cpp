#include "server/reader/page_language.h"

#include "server/reader/text_folding.h"

#include "platform/text/folding.h"

#include <algorithm>
#include <map>
#include <span>

namespace quorvel::server::reader {
namespace {

struct LanguageWord {
  std::string_view word;  // folded
  std::string_view language;
  int weight;
};

// Names of days and months that belong to one language, and common words of one
// language only. Words several languages share ("aula", "de", "la") are left out, but
// for a month name two languages share ("octubre"), which counts a little for each.
constexpr LanguageWord languageWords[] = {
    {"monday", "eng", 3},
    {"tuesday", "eng", 3},
    {"wednesday", "eng", 3},
    {"thursday", "eng", 3},
    {"friday", "eng", 3},
    {"saturday", "eng", 3},
    {"sunday", "eng", 3},
    {"room", "eng", 1},
    {"lecture", "eng", 1},
    {"the", "eng", 1},
    {"and", "eng", 1},
    {"january", "eng", 2},
    {"february", "eng", 2},
    {"march", "eng", 2},
    {"june", "eng", 2},
    {"july", "eng", 2},
    {"october", "eng", 2},
    {"december", "eng", 2},
    {"course", "eng", 1},
    {"time", "eng", 1},
    {"montag", "deu", 3},
    {"dienstag", "deu", 3},
    {"mittwoch", "deu", 3},
    {"donnerstag", "deu", 3},
    {"freitag", "deu", 3},
    {"samstag", "deu", 3},
    {"sonntag", "deu", 3},
    {"mo", "deu", 1},
    {"di", "deu", 1},
    {"mi", "deu", 1},
    {"do", "deu", 1},
    {"marz", "deu", 3},
    {"juni", "deu", 2},
    {"juli", "deu", 2},
    {"oktober", "deu", 2},
    {"dezember", "deu", 2},
    {"januar", "deu", 2},
    {"raum", "deu", 1},
    {"uhr", "deu", 1},
    {"und", "deu", 1},
    {"der", "deu", 1},
    {"die", "deu", 1},
    {"das", "deu", 1},
    {"vorlesung", "deu", 1},
    {"ubung", "deu", 1},
    {"klausur", "deu", 1},
    {"prufung", "deu", 1},
    {"datum", "deu", 1},
    {"zeit", "deu", 1},
    {"fur", "deu", 1},
    {"ort", "deu", 1},
    {"februar", "deu", 2},
    {"fach", "deu", 1},
    {"lundi", "fra", 3},
    {"mardi", "fra", 3},
    {"mercredi", "fra", 3},
    {"jeudi", "fra", 3},
    {"vendredi", "fra", 3},
    {"samedi", "fra", 3},
    {"dimanche", "fra", 3},
    {"janvier", "fra", 2},
    {"fevrier", "fra", 2},
    {"avril", "fra", 2},
    {"juin", "fra", 2},
    {"juillet", "fra", 2},
    {"aout", "fra", 2},
    {"salle", "fra", 1},
    {"cours", "fra", 1},
    {"et", "fra", 1},
    {"les", "fra", 1},
    {"du", "fra", 1},
    {"des", "fra", 1},
    {"heure", "fra", 1},
    {"lieu", "fra", 1},
    {"septembre", "fra", 2},
    {"octobre", "fra", 2},
    {"decembre", "fra", 2},
    {"mars", "fra", 2},
    {"matiere", "fra", 1},
    {"epreuve", "fra", 1},
    {"lunes", "spa", 3},
    {"martes", "spa", 3},
    {"miercoles", "spa", 3},
    {"jueves", "spa", 3},
    {"viernes", "spa", 3},
    {"enero", "spa", 2},
    {"febrero", "spa", 2},
    {"marzo", "spa", 1},
    {"mayo", "spa", 2},
    {"junio", "spa", 2},
    {"julio", "spa", 2},
    {"clase", "spa", 1},
    {"los", "spa", 1},
    {"las", "spa", 1},
    {"y", "spa", 1},
    {"fecha", "spa", 1},
    {"asignatura", "spa", 1},
    {"examenes", "spa", 1},
    {"lugar", "spa", 1},
    {"practica", "spa", 1},
    {"septiembre", "spa", 2},
    {"noviembre", "spa", 2},
    {"diciembre", "spa", 2},
    {"octubre", "spa", 1},
    {"lunedi", "ita", 3},
    {"martedi", "ita", 3},
    {"mercoledi", "ita", 3},
    {"giovedi", "ita", 3},
    {"venerdi", "ita", 3},
    {"sabato", "ita", 3},
    {"domenica", "ita", 3},
    {"gennaio", "ita", 2},
    {"febbraio", "ita", 2},
    {"aprile", "ita", 2},
    {"maggio", "ita", 2},
    {"giugno", "ita", 2},
    {"luglio", "ita", 2},
    {"lezione", "ita", 1},
    {"il", "ita", 1},
    {"della", "ita", 1},
    {"esame", "ita", 1},
    {"esami", "ita", 1},
    {"codice", "ita", 1},
    {"ora", "ita", 1},
    {"ore", "ita", 1},
    {"settembre", "ita", 2},
    {"ottobre", "ita", 2},
    {"dicembre", "ita", 2},
    {"insegnamento", "ita", 1},
    {"segunda-feira", "por", 3},
    {"terca-feira", "por", 3},
    {"quarta-feira", "por", 3},
    {"quinta-feira", "por", 3},
    {"sexta-feira", "por", 3},
    {"segunda", "por", 2},
    {"terca", "por", 2},
    {"quarta", "por", 2},
    {"quinta", "por", 2},
    {"sexta", "por", 2},
    {"janeiro", "por", 2},
    {"fevereiro", "por", 2},
    {"marco", "por", 2},
    {"maio", "por", 2},
    {"junho", "por", 2},
    {"julho", "por", 2},
    {"exame", "por", 1},
    {"exames", "por", 1},
    {"seg", "por", 1},
    {"ter", "por", 1},
    {"qua", "por", 1},
    {"qui", "por", 1},
    {"sex", "por", 1},
    {"os", "por", 1},
    {"ate", "por", 1},
    {"setembro", "por", 2},
    {"outubro", "por", 2},
    {"novembro", "por", 2},
    {"dezembro", "por", 2},
    {"unidade", "por", 1},
    {"epoca", "por", 1},
    {"dilluns", "cat", 3},
    {"dimarts", "cat", 3},
    {"dimecres", "cat", 3},
    {"dijous", "cat", 3},
    {"divendres", "cat", 3},
    {"dissabte", "cat", 3},
    {"diumenge", "cat", 3},
    {"lloc", "cat", 1},
    {"els", "cat", 1},
    {"gener", "cat", 2},
    {"febrer", "cat", 2},
    {"marc", "cat", 2},
    {"maig", "cat", 2},
    {"juny", "cat", 2},
    {"juliol", "cat", 2},
    {"horari", "cat", 1},
    {"dels", "cat", 1},
    {"setembre", "cat", 2},
    {"desembre", "cat", 2},
    {"agost", "cat", 2},
    {"octubre", "cat", 1},
    {"assignatura", "cat", 1},
    {"tipus", "cat", 1},
    {"codi", "cat", 1},
    {"nit", "cat", 2},
    {"fira", "cat", 2},
    {"curs", "cat", 1},
    {"setmana", "cat", 1},
    {"ocupacio", "cat", 1},
    {"lliure", "cat", 1},
    {"activitat", "cat", 1},
    {"activitats", "cat", 1},
    {"obertes", "cat", 1},
    {"inscripcio", "cat", 1},
};

// A grid's day headings may be abbreviated alone: "Mié", "Jeu", "Dl" are one
// language's ("Lun" and "Mar" several's, "Seg" and "Mo" in the list above).
constexpr LanguageWord abbreviatedDays[] = {
    {"mie", "spa", 1}, {"jue", "spa", 1}, {"vie", "spa", 1}, {"jeu", "fra", 1}, {"gio", "ita", 1},
    {"dl", "cat", 1},  {"dt", "cat", 1},  {"dc", "cat", 1},  {"dj", "cat", 1},  {"dv", "cat", 1},
};

// Letters that only some of the languages write, each counted once a word: "ñ",
// "l·l", "ã" or "ß" tell a language on their own, "è" or "ç" narrow it down. A short
// page, a poster's title and date, may hold no word of the lists above.
struct LanguageLetter {
  std::string_view letter;  // as UTF-8, lower case
  std::string_view languages[4];
  int weight;
};

constexpr LanguageLetter languageLetters[] = {
    {"ñ", {"spa"}, 2},
    {"ã", {"por"}, 2},
    {"õ", {"por"}, 2},
    {"ß", {"deu"}, 2},
    {"ä", {"deu"}, 2},
    {"ö", {"deu"}, 2},
    {"ü", {"deu"}, 1},
    {"·", {"cat"}, 2},
    {"œ", {"fra"}, 2},
    {"ì", {"ita"}, 2},
    {"ê", {"fra", "por"}, 1},
    {"â", {"fra", "por"}, 1},
    {"ô", {"fra", "por"}, 1},
    {"î", {"fra"}, 1},
    {"û", {"fra"}, 1},
    {"ë", {"fra"}, 1},
    {"ç", {"fra", "cat", "por"}, 1},
    {"è", {"fra", "cat", "ita"}, 1},
    {"ò", {"cat", "ita"}, 1},
    {"ù", {"fra", "ita"}, 1},
    {"à", {"cat", "fra", "ita", "por"}, 1},
    {"ï", {"cat", "fra"}, 1},
    {"á", {"spa", "por"}, 1},
    {"í", {"spa", "por", "cat"}, 1},
    {"ó", {"spa", "por", "cat"}, 1},
    {"ú", {"spa", "por", "cat"}, 1},
};

// Words elided before a vowel, "d'octubre", "l'aula": the elision is written in
// Catalan, French and Italian, and the word after it counts on its own.
constexpr std::string_view elisions[] = {"d'", "l'", "d\u2019", "l\u2019"};
constexpr std::string_view elidingLanguages[] = {"cat", "fra", "ita"};

void scoreWord(std::string_view folded, std::map<std::string_view, int>& scores) {
  for (const auto& words :
       {std::span<const LanguageWord>(languageWords), std::span<const LanguageWord>(abbreviatedDays)}) {
    for (const LanguageWord& entry : words) {
      if (entry.word == folded) scores[entry.language] += entry.weight;
    }
  }
}

// A name of a day or a month a photo's blur misread, "Quinto" for "Quinta", "Venerdl":
// the name of one language nearer than any other's, by as many letters as this at
// most, counts a little less than the name read right.
constexpr std::size_t shortestMisreadName = 5;
std::size_t lettersMisreadIn(std::string_view word) { return word.size() >= 7 ? 2 : 1; }

void scoreMisreadName(std::string_view folded, std::map<std::string_view, int>& scores) {
  const bool plain = folded.size() >= shortestMisreadName &&
                     std::all_of(folded.begin(), folded.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  if (!plain) return;
  std::size_t nearest = lettersMisreadIn(folded) + 1;
  const LanguageWord* found = nullptr;
  bool several = false;
  for (const LanguageWord& entry : languageWords) {
    // Names weigh more than a language's other words.
    if (entry.weight < 2 || entry.word.size() < shortestMisreadName) continue;
    const std::size_t apart = lettersApart(folded, entry.word);
    if (apart == 0) return;
    if (apart < nearest) {
      nearest = apart;
      found = &entry;
      several = false;
    } else if (apart == nearest && found && found->language != entry.language) {
      several = true;
    }
  }
  if (found && !several) scores[found->language] += found->weight - 1;
}

void scoreLetters(const std::string& lowered, std::map<std::string_view, int>& scores) {
  for (const LanguageLetter& entry : languageLetters) {
    if (lowered.find(entry.letter) == std::string::npos) continue;
    for (std::string_view language : entry.languages) {
      if (!language.empty()) scores[language] += entry.weight;
    }
  }
}

}  // namespace

std::optional<std::string> readingLanguages(const std::vector<Word>& words) {
  std::map<std::string_view, int> scores;
  for (const Word& word : words) {
    std::string folded = foldWord(word.text);
    // A letter standing alone is as often a speck or a rule's scrap read as "ì" or "È",
    // and a word read unsure as often has its letters from the language it was read in
    // ("Auña" for "Aula", read in Spanish).
    if (folded.size() > 1 && word.confidence >= unsureConfidence)
      scoreLetters(text::fold(word.text, {.caseInsensitive = true}), scores);
    for (std::string_view elision : elisions) {
      if (!folded.starts_with(elision) || folded.size() == elision.size()) continue;
      for (std::string_view language : elidingLanguages) ++scores[language];
      folded = foldWord(folded.substr(elision.size()));
      break;
    }
    scoreWord(folded, scores);
    scoreMisreadName(folded, scores);
  }
  // A tie tells nothing: "Química" is written in three of the languages.
  std::string_view best = "eng";
  int bestScore = scores["eng"], runnerUp = 0;
  for (auto [language, score] : scores) {
    if (language == best) continue;
    if (score > bestScore) runnerUp = bestScore, best = language, bestScore = score;
    else runnerUp = std::max(runnerUp, score);
  }
  if (bestScore < 3 || bestScore == runnerUp) return std::nullopt;
  return best == "eng" ? "eng" : std::string(best) + "+eng";
}

}  // namespace quorvel::server::reader
