/*
 * Keeps the sorted list of schools and, beside it, a map from slug to folded search text; setAll
 * replaces both together, so search can rely on them matching. The constructor fills them from the
 * cache or the seed, and refresh passes an accepted backend list through setAll before it caches
 * it. The lookups read the list through all(), which makes them observed reads.
 */
#include "stores/school_directory.h"

#include <algorithm>

#include "model/shared_storage.h"
#include "platform/container/container.h"
#include "platform/runtime/best_effort.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/main_queue.h"
#include "platform/text/case_mapping.h"
#include "platform/text/comparison.h"
#include "platform/text/folding.h"
#include "platform/text/graphemes.h"
#include "platform/text/splitting.h"

namespace quorvel {

namespace {

constexpr std::string_view schoolsKey = "quorvel.schools.v1";
constexpr double refreshInterval = 21600;  // six hours
// A shorter answer is treated like a failed fetch, so an empty list cannot wipe the directory.
constexpr std::size_t fewestAcceptedSchools = 2;

std::optional<std::vector<SchoolInfo>> readSeed(const std::filesystem::path& seedFile) {
  const std::optional<std::string> bytes = container::readFile(seedFile);
  if (!bytes) return std::nullopt;
  try {
    // Converts the list as a whole: one malformed entry throws and gives up the entire seed.
    return nlohmann::ordered_json::parse(*bytes).get<std::vector<SchoolInfo>>();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Folded texts that differ are ordered by the locale's standard comparison.
std::optional<bool> foldedOrder(const std::string& first, const std::string& second) {
  // nullopt means a tie and sends the caller on to its next criterion.
  if (first == second) return std::nullopt;
  return text::localizedStandardCompare(first, second) < 0;
}

// A school without a group counts as having an empty one, so "alpha" alone comes before "alpha" of
// group "North".
bool comesBefore(const SchoolInfo& first, const SchoolInfo& second) {
  if (const std::optional<bool> byName = foldedOrder(searchFold(first.name), searchFold(second.name))) return *byName;
  return foldedOrder(searchFold(first.groupName.value_or("")), searchFold(second.groupName.value_or("")))
      .value_or(false);
}

std::string searchText(const SchoolInfo& school) {
  // Missing parts leave their spaces behind, which is harmless because query words hold no
  // whitespace. The spaces also keep a word from matching across two fields. Slug and email
  // domains are left out.
  std::string haystack = school.name + " " + school.fullName.value_or("") + " " + school.groupName.value_or("") + " " +
                         school.city.value_or("");
  for (const std::string& alias : school.aliases) haystack += " " + alias;
  return searchFold(haystack);
}

std::string sectionLetter(const SchoolInfo& school) {
  // Folding comes first, so "Échelle" lands under "E". "2nd School" gives "2", which has no byte
  // from A to Z and ends up under "#", as does an empty name.
  const std::string letter = text::uppercased(text::graphemePrefix(searchFold(school.name), 1));
  const bool hasLatinLetter =
      std::any_of(letter.begin(), letter.end(), [](char byte) { return byte >= 'A' && byte <= 'Z'; });
  return hasLatinLetter ? letter : "#";
}

}  // namespace

std::string searchFold(std::string_view text) {
  return text::fold(text, {.caseInsensitive = true, .diacriticInsensitive = true}, "en");
}

SchoolDirectory::SchoolDirectory(const std::filesystem::path& seedFile) {
  const std::optional<std::vector<SchoolInfo>> cached = loadStoredArray<SchoolInfo>(schoolsKey);
  // An empty cached array counts as no cache, so the seed still gets its turn.
  if (cached && !cached->empty()) setAll(*cached);
  else setAll(readSeed(seedFile).value_or(std::vector<SchoolInfo>{}));
}

void SchoolDirectory::setAll(const std::vector<SchoolInfo>& list) {
  assertOnMainQueue();
  std::vector<SchoolInfo> sorted = list;
  // Stable, so schools equal in name and group keep the order they were given in.
  std::stable_sort(sorted.begin(), sorted.end(), comesBefore);
  storedAll.set(std::move(sorted));
  // Cleared first because try_emplace would otherwise keep the old text of a slug that is still
  // listed.
  searchTexts.clear();
  // With two schools of one slug, the first in directory order supplies the entry.
  for (const SchoolInfo& school : storedAll.get()) searchTexts.try_emplace(school.slug, searchText(school));
}

std::optional<SchoolInfo> SchoolDirectory::school(const std::optional<std::string>& slug) const {
  // Read before the null check, so an observing caller depends on the list even when no slug is
  // set.
  const std::vector<SchoolInfo>& list = all();
  if (!slug) return std::nullopt;
  const auto found =
      std::find_if(list.begin(), list.end(), [&](const SchoolInfo& school) { return school.slug == *slug; });
  if (found == list.end()) return std::nullopt;
  return *found;
}

std::vector<SchoolInfo> SchoolDirectory::search(std::string_view query) const {
  // The query is folded like the search texts; otherwise "São" would not find "sao".
  const std::vector<std::string> tokens = text::splitAtWhitespace(searchFold(query));
  const std::vector<SchoolInfo>& list = all();
  if (tokens.empty()) return list;
  std::vector<SchoolInfo> found;
  for (const SchoolInfo& school : list) {
    const auto haystack = searchTexts.find(school.slug);
    if (haystack == searchTexts.end()) continue;
    if (std::all_of(tokens.begin(), tokens.end(),
                    [&](const std::string& token) { return haystack->second.find(token) != std::string::npos; }))
      found.push_back(school);
  }
  return found;
}

std::vector<SchoolInfo> SchoolDirectory::schoolsForEmail(std::string_view address) const {
  // The pointers lead into the stored list, which does not change while this method runs.
  std::vector<std::pair<const SchoolInfo*, int>> scored;
  const std::vector<SchoolInfo>& list = all();
  for (const SchoolInfo& school : list)
    if (const std::optional<int> score = school.emailMatchScore(address)) scored.emplace_back(&school, *score);
  // max_element on an empty range returns its end, which must not be dereferenced.
  if (scored.empty()) return {};
  const int best = std::max_element(scored.begin(), scored.end(), [](const auto& a, const auto& b) {
                     return a.second < b.second;
                   })->second;
  std::vector<SchoolInfo> matches;
  for (const auto& [school, score] : scored)
    if (score == best) matches.push_back(*school);
  return matches;
}

std::vector<SchoolDirectory::Section> SchoolDirectory::sections(const std::vector<SchoolInfo>& schools) {
  std::vector<Section> sections;
  for (const SchoolInfo& school : schools) {
    const std::string letter = sectionLetter(school);
    auto section =
        std::find_if(sections.begin(), sections.end(), [&](const Section& each) { return each.first == letter; });
    // insert may move the vector's storage, so the iterator is taken anew from its result.
    if (section == sections.end()) section = sections.insert(sections.end(), Section{letter, {}});
    section->second.push_back(school);
  }
  return sections;
}

Awaitable<void> SchoolDirectory::refresh(SchoolsLoader& auth, Refresh force) {
  assertOnMainQueue();
  // After 21599 s this returns, at exactly 21600 s it loads. lastAccepted is not stored, so a new
  // directory always loads on its first refresh.
  if (force == Refresh::ifStale && lastAccepted && Clock::shared().now() - *lastAccepted < refreshInterval) co_return;
  // After a failure the next refresh tries again at once.
  const std::optional<std::vector<SchoolInfo>> fetched = co_await bestEffort(auth.fetchSchools());
  // bestEffort turns a failed fetch into nullopt, whereas a cancellation ends the coroutine before
  // this line.
  if (!fetched || fetched->size() < fewestAcceptedSchools) co_return;
  lastAccepted = Clock::shared().now();
  setAll(*fetched);
  // Caches the list in the backend's order; the constructor sorts it again when it loads it.
  saveStoredArray(*fetched, schoolsKey);
}

}  // namespace quorvel
