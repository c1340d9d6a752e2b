/*
 * Groups the timetable's classes by a folded form of their subject and reduces each group to one
 * template. `suggestions` builds the groups and hands each to `fromGroup`, which picks the colour
 * by majority and the texts by agreement. `subjectKey` decides equality throughout, while the
 * texts that end up in a template keep a class's own spelling.
 */
#include "model/subject_template.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "platform/text/case_mapping.h"
#include "platform/text/comparison.h"
#include "platform/text/folding.h"
#include "platform/text/splitting.h"

namespace quorvel {

namespace {

// Made from a calendar event by the occurrence engine, not a class of the timetable.
constexpr std::string_view eventItemPrefix = "event-";

std::string trimmedText(std::string_view text) { return text::trimmed(text, text::TrimSet::whitespaceAndNewlines); }

// The key under which colours are counted. Coral with "#ff6b4a" gives "coral|#FF6B4A"; coral with
// no custom colour and coral with an empty one both give "coral|".
std::string colorChoice(const ClassItem& item) {
  return std::string(rawValue(item.color)) + "|" + text::uppercased(item.customHex.value_or(""));
}

}  // namespace

std::string subjectKey(std::string_view text) {
  const std::string folded = text::fold(text, {.caseInsensitive = true, .diacriticInsensitive = true});
  std::string key;
  // Joining the pieces with one space drops outer white space and shortens inner runs: " FISICA
  // II\n" splits into "fisica" and "ii" and becomes "fisica ii".
  for (const std::string& piece : text::splitAtWhitespace(folded)) key += (key.empty() ? "" : " ") + piece;
  return key;
}

std::vector<SubjectTemplate> SubjectTemplate::suggestions(const std::vector<ClassItem>& classes) {
  // The keys in order of first appearance, because the unordered map has no order of its own to
  // build the templates from.
  std::vector<std::string> keys;
  std::unordered_map<std::string, std::vector<ClassItem>> groups;
  for (const ClassItem& item : classes) {
    const std::string subject = trimmedText(item.subject);
    if (subject.empty() || item.id.starts_with(eventItemPrefix)) continue;
    const std::string key = subjectKey(subject);
    auto [group, isNew] = groups.try_emplace(key);
    if (isNew) keys.push_back(key);
    group->second.push_back(item);
  }

  std::vector<SubjectTemplate> templates;
  templates.reserve(keys.size());
  for (const std::string& key : keys) templates.push_back(fromGroup(groups.at(key)));
  // Stable, so subjects that compare equal stay in order of first appearance.
  std::stable_sort(templates.begin(), templates.end(), [](const SubjectTemplate& a, const SubjectTemplate& b) {
    return text::localizedCaseInsensitiveCompare(a.subject, b.subject) < 0;
  });
  return templates;
}

SubjectTemplate SubjectTemplate::fromGroup(const std::vector<ClassItem>& group) {
  std::vector<std::string> rooms, types, teachers;
  for (const ClassItem& item : group) {
    rooms.push_back(item.room);
    types.push_back(item.type);
    teachers.push_back(item.teacher);
  }
  SubjectTemplate made;
  // The first class of the group sets the spelling that is shown.
  made.subject = trimmedText(group.front().subject);
  std::tie(made.color, made.customHex) = dominantColor(group);
  made.room = agreedText(rooms);
  made.type = agreedText(types);
  made.teacher = agreedText(teachers);
  made.skipByDefault =
      std::all_of(group.begin(), group.end(), [](const ClassItem& item) { return item.skipByDefault; });
  return made;
}

std::pair<SubjectColor, std::optional<std::string>> SubjectTemplate::dominantColor(
    const std::vector<ClassItem>& group) {
  std::map<std::string, int> counts;
  int highest = 0;
  // `highest` follows the largest count while counting. For sky, coral "#ff6b4a", coral "#FF6B4A"
  // the counts end at 1 and 2, and the search below stops at the second class, so "#ff6b4a" is
  // returned in that spelling.
  for (const ClassItem& item : group) highest = std::max(highest, ++counts[colorChoice(item)]);
  // Searches the group and not the map, so a tie goes to the class that comes first. In a group
  // that is not empty some class has the highest count, so `first` can be dereferenced.
  const auto first = std::find_if(group.begin(), group.end(),
                                  [&](const ClassItem& item) { return counts[colorChoice(item)] == highest; });
  return {first->color, first->customHex};
}

std::string SubjectTemplate::agreedText(const std::vector<std::string>& values) {
  std::vector<std::string> present;
  for (const std::string& value : values)
    if (std::string trimmed = trimmedText(value); !trimmed.empty()) present.push_back(std::move(trimmed));
  if (present.empty()) return "";
  // Comparing with the first value is enough, as equal keys are equal among themselves too: {"
  // room á ", "ROOM A"} share "room a", and the result is "room á".
  const std::string key = subjectKey(present.front());
  const bool agreed =
      std::all_of(present.begin(), present.end(), [&](const std::string& value) { return subjectKey(value) == key; });
  return agreed ? present.front() : "";
}

}  // namespace quorvel
