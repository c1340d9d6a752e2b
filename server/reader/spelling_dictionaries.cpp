#include "server/reader/spelling_dictionaries.h"

#include "platform/text/case_mapping.h"
#include "platform/text/graphemes.h"

#include <hunspell.hxx>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quorvel::server::reader {
namespace {

// The dictionary of each language the pages are read in.
constexpr std::pair<std::string_view, const char*> dictionaryNames[] = {
    {"eng", "en_US"}, {"por", "pt_PT"}, {"spa", "es_ES"}, {"cat", "ca"},
    {"fra", "fr"},    {"ita", "it_IT"}, {"deu", "de_DE"},
};

// Letters a photo's blur reads as one another: the round ones, with their accents
// ("Álgebro", "Estodística", "Progromocéo"), and the thin upright ones ("Anatysis",
// "Soctologie", "Marteting", "Mechanık", "Biología").
constexpr std::string_view lookAlikeLetters[][17] = {
    {"a", "o", "e", "\u00e1", "\u00e0", "\u00e2", "\u00e3", "\u00e4", "\u00e9", "\u00e8", "\u00ea", "\u00eb", "\u00f3",
     "\u00f2", "\u00f4", "\u00f5", "\u00f6"},
    {"l", "t", "i", "k", "f", "\u00ed", "\u00ec", "\u00ee", "\u00ef", "\u0131"},
    {"h", "r", "n"},
};
// The letters a word's end may have lost to a photo.
constexpr std::string_view lostLastLetters[] = {"a", "e", "o",      "s",      "n",      "r",     "l",
                                                "t", "i", "\u00e1", "\u00e9", "\u00ed", "\u00f3"};

// A dictionary answers one question at a time.
struct Dictionary {
  std::mutex asking;
  std::unique_ptr<Hunspell> words;  // none where it is not installed
};

Dictionary* dictionaryOf(std::string_view language) {
  static std::mutex opening;
  // Never destroyed: the reader threads may still ask as the program ends.
  static auto& opened = *new std::map<std::string, std::unique_ptr<Dictionary>, std::less<>>();
  std::lock_guard lock(opening);
  if (auto found = opened.find(language); found != opened.end()) return found->second.get();
  auto dictionary = std::make_unique<Dictionary>();
  for (const auto& [code, name] : dictionaryNames) {
    if (code != language) continue;
    std::string base = std::string(QUORVEL_SPELLING_DIR) + name;
    if (std::filesystem::exists(base + ".aff") && std::filesystem::exists(base + ".dic")) {
      dictionary->words = std::make_unique<Hunspell>((base + ".aff").c_str(), (base + ".dic").c_str());
    }
  }
  return opened.emplace(std::string(language), std::move(dictionary)).first->second.get();
}

// The word a dictionary's analysis of a word derives it from: "historiar" of
// " st:historiar [CAT=v,T=inf,TR=_] +P=3,N=s,T=p".
std::string_view stemOf(std::string_view analysis) {
  constexpr std::string_view mark = "st:";
  std::size_t at = analysis.find(mark);
  while (at != std::string_view::npos && at > 0 && analysis[at - 1] != ' ') at = analysis.find(mark, at + 1);
  if (at == std::string_view::npos) return {};
  std::size_t from = at + mark.size();
  return analysis.substr(from, analysis.find(' ', from) - from);
}

// Whether the dictionary of `language` spells `word`; none where it is not installed.
std::optional<bool> spelledIn(std::string_view word, std::string_view language) {
  Dictionary* dictionary = dictionaryOf(language);
  if (!dictionary->words) return std::nullopt;
  std::lock_guard lock(dictionary->asking);
  return dictionary->words->spell(std::string(word));
}

// Whether the dictionary of `language` lists `word` as a word of its own; none where
// it is not installed.
std::optional<bool> listedAsItsOwn(std::string_view word, std::string_view language) {
  Dictionary* dictionary = dictionaryOf(language);
  if (!dictionary->words) return std::nullopt;
  std::vector<std::string> analyses;
  {
    std::lock_guard lock(dictionary->asking);
    analyses = dictionary->words->analyze(std::string(word));
  }
  // German nouns are listed capitalised, and a word read at a line's start is.
  std::string lowered = text::lowercased(word);
  return std::any_of(analyses.begin(), analyses.end(),
                     [&](const std::string& analysis) { return text::lowercased(stemOf(analysis)) == lowered; });
}

// The languages of a Tesseract list: "spa" and "eng" of "spa+eng".
std::vector<std::string_view> languagesOf(std::string_view list) {
  std::vector<std::string_view> languages;
  for (std::size_t at = 0; at <= list.size();) {
    std::size_t end = std::min(list.find('+', at), list.size());
    languages.push_back(list.substr(at, end - at));
    at = end + 1;
  }
  return languages;
}

}  // namespace

std::optional<bool> spelledRight(std::string_view word, std::string_view language) {
  if (language == "eng") return std::nullopt;
  return spelledIn(word, language);
}

std::optional<bool> isHeadword(std::string_view word, std::string_view language) {
  if (language == "eng") return std::nullopt;
  return listedAsItsOwn(word, language);
}

bool spelledInOneOf(std::string_view word, std::string_view languages) {
  std::vector<std::string_view> listed = languagesOf(languages);
  return std::any_of(listed.begin(), listed.end(),
                     [&](std::string_view language) { return spelledIn(word, language).value_or(false); });
}

bool isHeadwordInOneOf(std::string_view word, std::string_view languages) {
  std::vector<std::string_view> listed = languagesOf(languages);
  return std::any_of(listed.begin(), listed.end(),
                     [&](std::string_view language) { return isHeadword(word, language).value_or(false); });
}

std::optional<std::string> lookAlikeSpelling(std::string_view word, std::string_view languages) {
  std::vector<std::string_view> listed = languagesOf(languages);
  bool anyDictionary = std::any_of(listed.begin(), listed.end(),
                                   [&](std::string_view language) { return spelledIn(word, language).has_value(); });
  auto spelt = [&](std::string_view text) { return spelledInOneOf(text, languages); };
  // A word another of the schools' languages lists as its own is as printed: a page's
  // words are not all of the language it is told in ("Biologia" among German words).
  // One only a form of a word there is a misreading still: "Biologi", Italian for
  // biologists, on a Catalan page.
  bool aWordOfTheSchools = std::any_of(std::begin(dictionaryNames), std::end(dictionaryNames), [&](const auto& entry) {
    return listedAsItsOwn(word, entry.first).value_or(false);
  });
  if (!anyDictionary || spelt(word) || aWordOfTheSchools) return std::nullopt;
  std::optional<std::string> found;
  bool several = false;
  auto consider = [&](std::string variant) {
    if (several || variant == found || !spelt(variant)) return;
    several = found.has_value();
    found = std::move(variant);
  };
  std::vector<std::string> characters = text::graphemes(word);
  for (std::size_t at = 0; at < characters.size(); ++at) {
    for (const auto& group : lookAlikeLetters) {
      if (std::find(std::begin(group), std::end(group), characters[at]) == std::end(group)) continue;
      for (std::string_view instead : group) {
        if (instead.empty() || instead == characters[at]) continue;
        std::string variant;
        for (std::size_t other = 0; other < characters.size(); ++other)
          variant += other == at ? instead : std::string_view(characters[other]);
        consider(std::move(variant));
      }
    }
  }
  for (std::string_view last : lostLastLetters) consider(std::string(word) + std::string(last));
  if (several) return std::nullopt;
  return found;
}

}  // namespace quorvel::server::reader
