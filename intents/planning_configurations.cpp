/*
 * Builds, from the current content choice, the two name lists of a summary: a fixed sentence pair
 * and the settings listed below it. Names are plain strings that must match the parameters' own
 * names.
 */
#include "intents/planning_configurations.h"

namespace quorvel {

namespace {

const std::vector<std::string> categoryNames = {"classes", "events", "exams", "meetups", "apple"};

// Takes a copy of the shared names, so they stay unchanged. {"appearance"} gives classes, events,
// exams, meetups, apple, appearance.
std::vector<std::string> withCategoriesFirst(std::vector<std::string> rest) {
  std::vector<std::string> listed = categoryNames;
  listed.insert(listed.end(), rest.begin(), rest.end());
  return listed;
}

}  // namespace

ParameterSummary DayConfig::parameterSummary() const {
  std::vector<std::string> rest = {"free", "off", "style", "appearance"};
  return {.sentence = {"day", "content"},
          .listed = content.value == WContent::custom ? withCategoriesFirst(std::move(rest)) : std::move(rest)};
}

ParameterSummary AgendaConfig::parameterSummary() const {
  // "changes" is listed for custom and calendar; everything and classes fall through to
  // "appearance" alone.
  if (content.value == WContent::custom)
    return {.sentence = {"range", "content"}, .listed = withCategoriesFirst({"changes", "appearance"})};
  if (content.value == WContent::calendar)
    return {.sentence = {"range", "content"}, .listed = {"changes", "appearance"}};
  return {.sentence = {"range", "content"}, .listed = {"appearance"}};
}

ParameterSummary MonthConfig::parameterSummary() const {
  // The vector type is spelled out because a bare braced list cannot be an operand of ?:.
  return {.sentence = {"month", "content"},
          .listed = content.value == WContent::custom ? withCategoriesFirst({"appearance"})
                                                      : std::vector<std::string>{"appearance"}};
}

}  // namespace quorvel
