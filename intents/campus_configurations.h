/*
 * Describes each widget's settings as a plain struct whose IntentParameter fields carry a name, a
 * title and, where there is one, a default. The struct's parameters() ties those fields together
 * in a fixed order with appearance last, and metadata() wraps the widget's title through
 * configurationMetadata. The AppEnum specializations give the choice fields their raw strings and
 * display texts, and minutes() turns the choice that stands for a length into a number.
 */
#pragma once
// The settings of the campus and social widgets (Exams, Meetups, Friends, Free together,
// Cafeteria, Notifications, Student ID) and the choices only they offer. A subject or
// friend setting left empty stands for every subject or all friends.
//
//   FreeTogetherConfig config;
//   minutes(config.minimum.value)   // 45

#include <array>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

#include "intents/configuration_intent.h"
#include "intents/planning_configurations.h"
#include "intents/w_appearance.h"
#include "intents/widget_entities.h"

namespace quorvel {

enum class WExamRange { month, all };
enum class WMeetupShow { automatic, upcoming, waiting };
enum class WFriendsMode { now, together };
// The declaration order is the index into the table in minutes(): m60 has the value 2, and entry 2
// is 60. A case inserted or moved here needs the same change there, and a case added without an
// entry would read past the end of the table.
enum class WMinimum { m30, m45, m60, m90 };
enum class WMenuDay { automatic, today };
enum class WDishes { all, vegetarian, noSoup };

template <>
struct AppEnum<WExamRange> {
  static constexpr std::string_view typeTitle = "Exams";
  // The array size has to equal the number of entries: too many initialisers don't compile, while
  // too few leave a default entry at the end without its own raw value or title.
  static constexpr std::array<EnumCase<WExamRange>, 2> cases = {{
      {.value = WExamRange::month, .rawValue = "month", .title = "Next 30 days"},
      {.value = WExamRange::all, .rawValue = "all", .title = "All coming up"},
  }};
};

template <>
struct AppEnum<WMeetupShow> {
  static constexpr std::string_view typeTitle = "Show";
  static constexpr std::array<EnumCase<WMeetupShow>, 3> cases = {{
      {.value = WMeetupShow::automatic,
       .rawValue = "automatic",
       .title = "Automatic",
       .subtitle = "Invitations to answer first"},
      {.value = WMeetupShow::upcoming, .rawValue = "upcoming", .title = "Plans you're going to"},
      {.value = WMeetupShow::waiting, .rawValue = "waiting", .title = "Invitations to answer"},
  }};
};

template <>
struct AppEnum<WFriendsMode> {
  static constexpr std::string_view typeTitle = "Show";
  static constexpr std::array<EnumCase<WFriendsMode>, 2> cases = {{
      {.value = WFriendsMode::now, .rawValue = "now", .title = "Who's free now"},
      {.value = WFriendsMode::together, .rawValue = "together", .title = "Next time you're all free"},
  }};
};

// The raw value keeps its letter: "m90" reads as a choice and "90" does not. The number comes from
// minutes(), not from parsing either text.
template <>
struct AppEnum<WMinimum> {
  static constexpr std::string_view typeTitle = "At least";
  static constexpr std::array<EnumCase<WMinimum>, 4> cases = {{
      {.value = WMinimum::m30, .rawValue = "m30", .title = "30 min"},
      {.value = WMinimum::m45, .rawValue = "m45", .title = "45 min"},
      {.value = WMinimum::m60, .rawValue = "m60", .title = "1 hour"},
      {.value = WMinimum::m90, .rawValue = "m90", .title = "1 h 30 min"},
  }};
};

template <>
struct AppEnum<WMenuDay> {
  static constexpr std::string_view typeTitle = "Day";
  static constexpr std::array<EnumCase<WMenuDay>, 2> cases = {{
      {.value = WMenuDay::automatic,
       .rawValue = "automatic",
       .title = "Automatic",
       .subtitle = "Tomorrow's menu after lunch"},
      {.value = WMenuDay::today, .rawValue = "today", .title = "Today"},
  }};
};

template <>
struct AppEnum<WDishes> {
  static constexpr std::string_view typeTitle = "Dishes";
  static constexpr std::array<EnumCase<WDishes>, 3> cases = {{
      {.value = WDishes::all, .rawValue = "all", .title = "All"},
      {.value = WDishes::vegetarian, .rawValue = "vegetarian", .title = "Vegetarian first"},
      {.value = WDishes::noSoup, .rawValue = "noSoup", .title = "Without the soup"},
  }};
};

// The minutes of "At least", by the case's place in declaration order.
int minutes(WMinimum minimum);

struct ExamsConfig {
  static constexpr std::string_view intentName = "ExamsConfig";
  static IntentMetadata metadata() { return configurationMetadata("Exams"); }

  // No default is given, so a new widget holds no list here and the defaults test sees
  // "subjects=none". Readers have to test the optional before looking into it; having no list
  // means every subject, not none.
  IntentParameter<std::optional<std::vector<ExamSubjectEntity>>> subjects{
      .name = "subjects", .title = "Subjects", .description = "Leave empty for every subject"};
  // month is the zero enumerator, so the wider choice has to be named as the default.
  IntentParameter<WExamRange> range{.name = "range", .title = "Exams", .value = WExamRange::all};
  IntentParameter<bool> grades{.name = "grades", .title = "Grades of past exams", .value = true};
  IntentParameter<WAppearance> appearance = appearanceParameter();
  // The tuple holds references to this object's fields, so writing through it changes the
  // settings, and it must not outlive the struct. A new field has to be added to the tie as well,
  // before appearance, which the tests expect last.
  auto parameters() { return std::tie(subjects, range, grades, appearance); }
};

struct MeetupsConfig {
  static constexpr std::string_view intentName = "MeetupsConfig";
  static IntentMetadata metadata() { return configurationMetadata("Meetups"); }

  IntentParameter<WMeetupShow> show{.name = "show", .title = "Show", .value = WMeetupShow::automatic};
  IntentParameter<bool> chat{.name = "chat", .title = "Latest chat message", .value = true};
  IntentParameter<WAppearance> appearance = appearanceParameter();
  auto parameters() { return std::tie(show, chat, appearance); }
};

// Friends and Free together both build their field from this, so its name and wording agree. The
// value starts out unset, like the subjects of ExamsConfig.
inline IntentParameter<std::optional<std::vector<FriendEntity>>> peopleParameter() {
  return {.name = "people", .title = "Friends", .description = "Leave empty for all your friends"};
}

struct FriendsConfig {
  static constexpr std::string_view intentName = "FriendsConfig";
  static IntentMetadata metadata() { return configurationMetadata("Friends"); }

  IntentParameter<std::optional<std::vector<FriendEntity>>> people = peopleParameter();
  IntentParameter<WFriendsMode> mode{.name = "mode", .title = "Show", .value = WFriendsMode::now};
  IntentParameter<bool> requests{.name = "requests", .title = "Friend requests", .value = true};
  IntentParameter<WAppearance> appearance = appearanceParameter();
  auto parameters() { return std::tie(people, mode, requests, appearance); }
};

struct FreeTogetherConfig {
  static constexpr std::string_view intentName = "FreeTogetherConfig";
  static IntentMetadata metadata() { return configurationMetadata("Free together"); }

  IntentParameter<std::optional<std::vector<FriendEntity>>> people = peopleParameter();
  IntentParameter<WDayChoice> day{.name = "day", .title = "Day", .value = WDayChoice::automatic};
  // m45 is the second case, so minutes() returns table[1], which is 45.
  IntentParameter<WMinimum> minimum{.name = "minimum", .title = "At least", .value = WMinimum::m45};
  IntentParameter<WAppearance> appearance = appearanceParameter();
  auto parameters() { return std::tie(people, day, minimum, appearance); }
};

// The intent is looked up as MenuConfig while its title reads Cafeteria, so rewording the title
// leaves the lookup name alone.
struct MenuConfig {
  static constexpr std::string_view intentName = "MenuConfig";
  static IntentMetadata metadata() { return configurationMetadata("Cafeteria"); }

  IntentParameter<WMenuDay> day{.name = "day", .title = "Day", .value = WMenuDay::automatic};
  IntentParameter<WDishes> dishes{.name = "dishes", .title = "Dishes", .value = WDishes::all};
  IntentParameter<WAppearance> appearance = appearanceParameter();
  auto parameters() { return std::tie(day, dishes, appearance); }
};

struct AlertsConfig {
  static constexpr std::string_view intentName = "AlertsConfig";
  static IntentMetadata metadata() { return configurationMetadata("Notifications"); }

  IntentParameter<bool> unreadOnly{.name = "unreadOnly", .title = "Unread only", .value = true};
  IntentParameter<WAppearance> appearance = appearanceParameter();
  auto parameters() { return std::tie(unreadOnly, appearance); }
};

struct StudentIDConfig {
  static constexpr std::string_view intentName = "StudentIDConfig";
  static IntentMetadata metadata() { return configurationMetadata("Student ID"); }

  IntentParameter<WAppearance> appearance = appearanceParameter();
  // A single field is still tied, which gives a one-element tuple, so this struct has the same
  // shape as the others.
  auto parameters() { return std::tie(appearance); }
};

}  // namespace quorvel
