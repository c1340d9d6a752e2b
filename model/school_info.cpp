/*
 * Decides whether an email address fits a school, builds the line shown under its name, and
 * converts a school to and from JSON. An address is first cut down to its lower-case domain, which
 * is then compared with each listed domain; the longest match gives the score. Comparison is by
 * exact characters, so the listed domains have to be in lower case already.
 */
#include "model/school_info.h"

#include "model/json_fields.h"
#include "platform/text/case_mapping.h"
#include "platform/text/comparison.h"
#include "platform/text/graphemes.h"
#include "platform/text/splitting.h"

namespace quorvel {

namespace {

// The domain matches itself or a parent at a dot: with "uni.edu" listed, "cs.uni.edu" has a dot at
// index 10 - 7 - 1 = 2 and belongs, while "myuni.edu" has "y" at index 1 and doesn't.
bool domainBelongsTo(const std::string& domain, const std::string& entry) {
  return domain == entry ||
         (domain.size() > entry.size() && domain.ends_with(entry) && domain[domain.size() - entry.size() - 1] == '.');
}

int characterCount(std::string_view text) { return static_cast<int>(text::graphemeCount(text)); }

}  // namespace

std::optional<std::string> emailDomain(std::string_view address) {
  const std::string cleaned = text::lowercased(text::trimmed(address, text::TrimSet::spacesAndTabs));
  const std::size_t at = cleaned.rfind('@');
  if (at == std::string::npos) return std::nullopt;
  std::string domain = cleaned.substr(at + 1);
  if (domain.find('.') == std::string::npos) return std::nullopt;
  return domain;
}

std::optional<int> SchoolInfo::emailMatchScore(std::string_view address) const {
  const std::optional<std::string> domain = emailDomain(address);
  if (!domain) return std::nullopt;
  std::optional<int> score;
  // The maximum makes the result independent of list order: "cs.uni.edu" scores 10 when both it
  // and "uni.edu" are listed.
  for (const std::string& entry : emailDomains)
    if (domainBelongsTo(*domain, entry)) score = std::max(score.value_or(0), characterCount(entry));
  return score;
}

std::optional<std::string> SchoolInfo::shortestDomain() const {
  std::optional<std::string> shortest;
  // The strict comparison keeps the earlier entry on a tie.
  for (const std::string& entry : emailDomains)
    if (!shortest || characterCount(entry) < characterCount(*shortest)) shortest = entry;
  return shortest;
}

std::string SchoolInfo::detailLine() const {
  std::optional<std::string> first;
  // A full name equal to the name would only repeat it, so the group name gets its turn under the
  // same test.
  if (fullName && *fullName != name) first = fullName;
  else if (groupName && *groupName != name) first = groupName;
  std::string line = first.value_or("");
  // A city already in the text is left out, so "University of Lakeside" isn't followed by
  // "Lakeside".
  if (city && !city->empty() && !(first && text::localizedCaseInsensitiveContains(*first, *city)))
    line += (line.empty() ? "" : " \u00B7 ") + *city;
  return line;
}

void to_json(nlohmann::ordered_json& value, const SchoolInfo& school) {
  value = nlohmann::ordered_json{{"slug", school.slug}, {"name", school.name}};
  json::putIfPresent(value, "full_name", school.fullName);
  json::putIfPresent(value, "group_name", school.groupName);
  value["kind"] = school.kind;
  json::putIfPresent(value, "city", school.city);
  value["aliases"] = school.aliases;
  value["email_domains"] = school.emailDomains;
  value["features"] = school.features;
}

void from_json(const nlohmann::ordered_json& value, SchoolInfo& school) {
  json::requireObject(value, "a school");
  // Filled separately and moved at the end, so an exception midway leaves the caller's school
  // unchanged.
  SchoolInfo read;
  read.slug = json::requireText(value, "slug");
  read.name = json::requireText(value, "name");
  read.fullName = json::optionalText(value, "full_name");
  read.groupName = json::optionalText(value, "group_name");
  read.kind = json::optionalText(value, "kind").value_or("university");
  read.city = json::optionalText(value, "city");
  read.aliases = json::optionalTexts(value, "aliases").value_or(std::vector<std::string>{});
  read.emailDomains = json::optionalTexts(value, "email_domains").value_or(std::vector<std::string>{});
  read.features = json::optionalTexts(value, "features").value_or(std::vector<std::string>{});
  school = std::move(read);
}

}  // namespace quorvel
