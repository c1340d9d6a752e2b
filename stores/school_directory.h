#pragma once
// The schools a user can choose from, in directory order (by folded name, then folded
// group name, digits by value). It starts from the device's cache, else the seed file
// shipped with the app, and takes the backend's list at most every six hours; only an
// accepted backend list (two schools or more) rewrites the cache. Main queue only.
// setAll (also called replaceSchools) is the one way to replace the list.
//
//   co_await schools.refresh(auth);                  // no-op within six hours
//   std::vector<SchoolInfo> found = schools.search("sao paulo");

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/school_info.h"
#include "platform/foundation/date.h"
#include "platform/observation/observed.h"
#include "platform/runtime/awaitable.h"

namespace quorvel {

// Case- and diacritic-insensitive folding with the locale "en": "São" gives "sao".
std::string searchFold(std::string_view text);

class SchoolDirectory final {
public:
  using Section = std::pair<std::string, std::vector<SchoolInfo>>;

  // `seedFile` is the app's bundled "Schools.json".
  explicit SchoolDirectory(const std::filesystem::path& seedFile);
  SchoolDirectory(const SchoolDirectory&) = delete;
  SchoolDirectory& operator=(const SchoolDirectory&) = delete;

  // Observed read.
  const std::vector<SchoolInfo>& all() const { return storedAll.get(); }
  // The folded search text of each school, by slug.
  const std::map<std::string, std::string>& haystacks() const { return searchTexts; }
  const std::optional<Date>& lastRefresh() const { return lastAccepted; }

  // Sorts into directory order; observers are told only of a difference.
  void setAll(const std::vector<SchoolInfo>& list);

  std::optional<SchoolInfo> school(const std::optional<std::string>& slug) const;
  // The schools whose search text holds every folded word of the query; all without words.
  std::vector<SchoolInfo> search(std::string_view query) const;
  // The schools whose domains match the address most specifically (ties all kept).
  std::vector<SchoolInfo> schoolsForEmail(std::string_view address) const;
  // Letter sections "A" ... "Z" and "#", in the order their letters first appear.
  static std::vector<Section> sections(const std::vector<SchoolInfo>& schools);

  // Whether a refresh loads the list even within six hours of the last accepted one.
  enum class Refresh { ifStale, forced };

  // Never throws: a failed fetch or a list of fewer than two schools changes nothing.
  // Unless forced, does nothing within six hours of the last accepted list.
  Awaitable<void> refresh(SchoolsLoader& auth, Refresh force = Refresh::ifStale);

private:
  Observed<std::vector<SchoolInfo>> storedAll;
  std::map<std::string, std::string> searchTexts;
  std::optional<Date> lastAccepted;
};

}  // namespace quorvel
