#pragma once
// One school a user can choose, as the backend lists it, the seed file ships it and the
// device caches it ("quorvel.schools.v1"), all with the backend's snake_case keys. On
// reading, "kind" defaults to "university" and the three lists to empty lists.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/runtime/awaitable.h"

namespace quorvel {

struct SchoolInfo {
  std::string slug;
  std::string name;
  std::optional<std::string> fullName;
  std::optional<std::string> groupName;
  std::string kind = "university";
  std::optional<std::string> city;
  std::vector<std::string> aliases;
  std::vector<std::string> emailDomains;  // lower case
  std::vector<std::string> features;      // "menu", "locker"

  // The secondary line under the name: "North Group · Lakeside"; may be empty.
  std::string detailLine() const;
  bool matchesEmail(std::string_view address) const { return emailMatchScore(address).has_value(); }
  // The length of the longest domain the address belongs to; none when none matches.
  std::optional<int> emailMatchScore(std::string_view address) const;
  // The first of the shortest domains; none without domains. The onboarding and school
  // screens call it `shortestEmailDomain`.
  std::optional<std::string> shortestDomain() const;

  friend bool operator==(const SchoolInfo&, const SchoolInfo&) = default;
};

// The domain of an address trimmed of spaces and tabs and lower-cased: the text after
// its last "@", when that holds a "."; none otherwise.
std::optional<std::string> emailDomain(std::string_view address);

void to_json(nlohmann::ordered_json& value, const SchoolInfo& school);
void from_json(const nlohmann::ordered_json& value, SchoolInfo& school);

// The backend read the directory refreshes from: the listed schools, by name.
class SchoolsLoader {
public:
  virtual ~SchoolsLoader() = default;
  virtual Awaitable<std::vector<SchoolInfo>> fetchSchools() = 0;
};

}  // namespace quorvel
