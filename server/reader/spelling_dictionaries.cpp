#include "server/reader/spelling_dictionaries.h"

#include "platform/text/case_mapping.h"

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

// The dictionary of each language the pages are read in; English has no accents to lose.
constexpr std::pair<std::string_view, const char*> dictionaryNames[] = {
    {"por", "pt_PT"}, {"spa", "es_ES"}, {"cat", "ca"}, {"fra", "fr"}, {"ita", "it_IT"}, {"deu", "de_DE"},
};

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

}  // namespace

std::optional<bool> spelledRight(std::string_view word, std::string_view language) {
  Dictionary* dictionary = dictionaryOf(language);
  if (!dictionary->words) return std::nullopt;
  std::lock_guard lock(dictionary->asking);
  return dictionary->words->spell(std::string(word));
}

std::optional<bool> isHeadword(std::string_view word, std::string_view language) {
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

}  // namespace quorvel::server::reader
