/*
 * Each configuration struct here is a set of parameters with default values, and its parameters()
 * hands them out as one tuple of references. The choice types are plain enums, and each has an
 * AppEnum specialization that gives every value its raw text and picker title. A parameter's name
 * string ties the pieces together: DayConfig, AgendaConfig and MonthConfig return those names from
 * parameterSummary(), so a renamed parameter must be renamed there too. A new parameter needs its
 * field, a place in parameters() and, in those three, a place in the summary.
 */
#pragma once
// The settings of the day and planning widgets (Now, Day, Agenda, Week, Month, Day dial)
// and the choices they offer. The Day, Agenda and Month settings show their per-category
// toggles only when the content is "Choose…".
//
//   DayConfig config;                       // a newly placed Day widget
//   config.parameterSummary().listed;       // free, off, style, appearance

#include <array>
#include <string_view>
#include <tuple>

#include "intents/configuration_intent.h"
#include "intents/w_appearance.h"

namespace quorvel {

// `custom` is the value the Day, Agenda and Month summaries test before listing the category
// toggles; the Agenda summary also tests `calendar`.
enum class WContent { everything, classes, calendar, custom };
enum class WDayChoice { automatic, today, tomorrow };
enum class WOffStyle { dim, hide };
// Shares three enumerator roles with other choices here, but scoped enums do not convert: a
// WFocus::classes cannot stand in for a WContent::classes.
enum class WFocus { automatic, classes, calendar };
enum class WDayStyle { list, timeline };
// The underlying values are 0, 1 and 2, not day counts; the titles give the lengths as 3, 7 and 14
// days.
enum class WRange { three, week, twoWeeks };
// `this` is a keyword here; its raw value stays "this".
enum class WWeekChoice { automatic, thisWeek, next };
enum class WWeekend { automatic, always, never };
enum class WTileLabel { names, colors };
enum class WMonthChoice { current, next };
enum class WDialShape { dial, frame };

// The array's size is part of its type: a fifth case needs the 4 raised to 5, or the initializer
// does not compile, while a size too large leaves entries built from defaults at the end. The
// outer braces initialize the std::array, the inner ones the array it holds.
template <>
struct AppEnum<WContent> {
  static constexpr std::string_view typeTitle = "Show";
  // Designated initializers must follow the member order of EnumCase, so value, rawValue, title
  // and subtitle keep this order; an entry without a subtitle takes the member's default.
  static constexpr std::array<EnumCase<WContent>, 4> cases = {{
      {.value = WContent::everything,
       .rawValue = "everything",
       .title = "Everything",
       .subtitle = "Classes, events, exams and meetups"},
      {.value = WContent::classes, .rawValue = "classes", .title = "Classes only"},
      {.value = WContent::calendar,
       .rawValue = "calendar",
       .title = "Calendar only",
       .subtitle = "Events, exams and meetups, no classes"},
      {.value = WContent::custom, .rawValue = "custom", .title = "Choose\u2026"},
  }};
};

template <>
struct AppEnum<WDayChoice> {
  static constexpr std::string_view typeTitle = "Day";
  static constexpr std::array<EnumCase<WDayChoice>, 3> cases = {{
      {.value = WDayChoice::automatic,
       .rawValue = "automatic",
       .title = "Automatic",
       .subtitle = "Today, then tomorrow once your day is done"},
      {.value = WDayChoice::today, .rawValue = "today", .title = "Today"},
      {.value = WDayChoice::tomorrow, .rawValue = "tomorrow", .title = "Tomorrow"},
  }};
};

template <>
struct AppEnum<WOffStyle> {
  static constexpr std::string_view typeTitle = "Skipped and cancelled";
  static constexpr std::array<EnumCase<WOffStyle>, 2> cases = {{
      {.value = WOffStyle::dim, .rawValue = "dim", .title = "Show crossed out"},
      {.value = WOffStyle::hide, .rawValue = "hide", .title = "Hide"},
  }};
};

// The automatic subtitle states an order of precedence and is repeated word for word in
// AppEnum<WCountdownKind>, so a change to one wording calls for a look at the other.
template <>
struct AppEnum<WFocus> {
  static constexpr std::string_view typeTitle = "Focus on";
  static constexpr std::array<EnumCase<WFocus>, 3> cases = {{
      {.value = WFocus::automatic,
       .rawValue = "automatic",
       .title = "What matters most",
       .subtitle = "An exam or a meetup comes before a class"},
      {.value = WFocus::classes, .rawValue = "classes", .title = "Classes"},
      {.value = WFocus::calendar, .rawValue = "calendar", .title = "Calendar", .subtitle = "Events, exams and meetups"},
  }};
};

template <>
struct AppEnum<WDayStyle> {
  static constexpr std::string_view typeTitle = "Style";
  static constexpr std::array<EnumCase<WDayStyle>, 2> cases = {{
      {.value = WDayStyle::list, .rawValue = "list", .title = "List"},
      {.value = WDayStyle::timeline, .rawValue = "timeline", .title = "Timeline", .subtitle = "Hours to scale"},
  }};
};

template <>
struct AppEnum<WRange> {
  static constexpr std::string_view typeTitle = "Look ahead";
  static constexpr std::array<EnumCase<WRange>, 3> cases = {{
      {.value = WRange::three, .rawValue = "three", .title = "3 days"},
      {.value = WRange::week, .rawValue = "week", .title = "7 days"},
      {.value = WRange::twoWeeks, .rawValue = "twoWeeks", .title = "14 days"},
  }};
};

// The one choice in these settings whose raw text differs from its enumerator is thisWeek, stored
// as "this"; raw values therefore cannot be derived from enumerator names.
template <>
struct AppEnum<WWeekChoice> {
  static constexpr std::string_view typeTitle = "Week";
  static constexpr std::array<EnumCase<WWeekChoice>, 3> cases = {{
      {.value = WWeekChoice::automatic,
       .rawValue = "automatic",
       .title = "Automatic",
       .subtitle = "Next week from Friday evening"},
      {.value = WWeekChoice::thisWeek, .rawValue = "this", .title = "This week"},
      {.value = WWeekChoice::next, .rawValue = "next", .title = "Next week"},
  }};
};

template <>
struct AppEnum<WWeekend> {
  static constexpr std::string_view typeTitle = "Weekend";
  static constexpr std::array<EnumCase<WWeekend>, 3> cases = {{
      {.value = WWeekend::automatic, .rawValue = "automatic", .title = "When there are classes"},
      {.value = WWeekend::always, .rawValue = "always", .title = "Always"},
      {.value = WWeekend::never, .rawValue = "never", .title = "Never"},
  }};
};

// Both this title and that of the `labels` parameter in WeekConfig read "Classes", although the
// choice is how classes are labelled, not which ones appear.
template <>
struct AppEnum<WTileLabel> {
  static constexpr std::string_view typeTitle = "Classes";
  static constexpr std::array<EnumCase<WTileLabel>, 2> cases = {{
      {.value = WTileLabel::names, .rawValue = "names", .title = "With names"},
      {.value = WTileLabel::colors, .rawValue = "colors", .title = "Colors only"},
  }};
};

template <>
struct AppEnum<WMonthChoice> {
  static constexpr std::string_view typeTitle = "Month";
  static constexpr std::array<EnumCase<WMonthChoice>, 2> cases = {{
      {.value = WMonthChoice::current, .rawValue = "current", .title = "This month"},
      {.value = WMonthChoice::next, .rawValue = "next", .title = "Next month"},
  }};
};

template <>
struct AppEnum<WDialShape> {
  static constexpr std::string_view typeTitle = "Shape";
  static constexpr std::array<EnumCase<WDialShape>, 2> cases = {{
      {.value = WDialShape::dial, .rawValue = "dial", .title = "Round dial"},
      {.value = WDialShape::frame, .rawValue = "frame", .title = "Around the edge"},
  }};
};

// The five category toggles, each on by default.
struct CategoryToggles {
  // These five names are repeated as plain strings in categoryNames in
  // planning_configurations.cpp. The compiler does not compare the two, so they have to change
  // together.
  IntentParameter<bool> classes{.name = "classes", .title = "Classes", .value = true};
  IntentParameter<bool> events{.name = "events", .title = "Events", .value = true};
  IntentParameter<bool> exams{.name = "exams", .title = "Exams", .value = true};
  IntentParameter<bool> meetups{.name = "meetups", .title = "Meetups", .value = true};
  IntentParameter<bool> apple{.name = "apple", .title = "Apple Calendar", .value = true};
};

// The four parameters do not depend on each other: there is no content choice, and so no
// parameterSummary().
struct NowConfig {
  static constexpr std::string_view intentName = "NowConfig";
  static IntentMetadata metadata() { return configurationMetadata("Now"); }

  IntentParameter<WFocus> focus{.name = "focus", .title = "Focus on", .value = WFocus::automatic};
  IntentParameter<bool> friends{.name = "friends", .title = "Friends free with you", .value = true};
  IntentParameter<bool> notes{.name = "notes", .title = "Your notes", .value = true};
  // Each call returns a separate parameter, starting at automatic with the raw text "auto". Its
  // name, "appearance", is the one the summaries list last.
  IntentParameter<WAppearance> appearance = appearanceParameter();
  // std::tie makes a tuple of lvalue references: writing to an element changes this object, and
  // the tuple must not outlive it. As the references are to non-const fields, the method cannot be
  // const.
  auto parameters() { return std::tie(focus, friends, notes, appearance); }
};

struct DayConfig {
  static constexpr std::string_view intentName = "DayConfig";
  static IntentMetadata metadata() { return configurationMetadata("Day"); }

  IntentParameter<WDayChoice> day{.name = "day", .title = "Day", .value = WDayChoice::automatic};
  // Content and the toggles are separate values: the summary looks at content to decide whether
  // the toggles are listed, and does not look at the toggles themselves.
  IntentParameter<WContent> content{.name = "content", .title = "Show", .value = WContent::everything};
  CategoryToggles categories;
  IntentParameter<bool> free{.name = "free", .title = "Free time between", .value = true};
  IntentParameter<WOffStyle> off{.name = "off", .title = "Skipped and cancelled", .value = WOffStyle::dim};
  IntentParameter<WDayStyle> style{.name = "style", .title = "Style", .value = WDayStyle::list};
  IntentParameter<WAppearance> appearance = appearanceParameter();
  auto parameters() {
    // CategoryToggles is not a parameter itself, so its five members are tied one by one. That
    // makes 11 elements, and with custom content the summary names all 11: 2 in the sentence and 9
    // listed.
    return std::tie(day, content, categories.classes, categories.events, categories.exams, categories.meetups,
                    categories.apple, free, off, style, appearance);
  }
  ParameterSummary parameterSummary() const;
};

struct AgendaConfig {
  static constexpr std::string_view intentName = "AgendaConfig";
  static IntentMetadata metadata() { return configurationMetadata("Agenda"); }

  IntentParameter<WRange> range{.name = "range", .title = "Look ahead", .value = WRange::week};
  // Starts at calendar, where Day and Month start at everything, so the summary of a fresh Agenda
  // lists "changes" and "appearance".
  IntentParameter<WContent> content{.name = "content", .title = "Show", .value = WContent::calendar};
  CategoryToggles categories;
  IntentParameter<bool> changes{.name = "changes", .title = "Cancelled and moved classes", .value = true};
  IntentParameter<WAppearance> appearance = appearanceParameter();
  auto parameters() {
    // Nine elements, in the order the custom summary uses: two for the sentence, five toggles,
    // then changes and appearance.
    return std::tie(range, content, categories.classes, categories.events, categories.exams, categories.meetups,
                    categories.apple, changes, appearance);
  }
  ParameterSummary parameterSummary() const;
};

struct WeekConfig {
  static constexpr std::string_view intentName = "WeekConfig";
  static IntentMetadata metadata() { return configurationMetadata("Week"); }

  IntentParameter<WWeekChoice> week{.name = "week", .title = "Week", .value = WWeekChoice::automatic};
  IntentParameter<WWeekend> weekend{.name = "weekend", .title = "Weekend", .value = WWeekend::automatic};
  // One switch covers exams, events and meetups together, where Day, Agenda and Month have a
  // toggle for each.
  IntentParameter<bool> marks{.name = "marks", .title = "Exams, events and meetups", .value = true};
  IntentParameter<WTileLabel> labels{.name = "labels", .title = "Classes", .value = WTileLabel::names};
  IntentParameter<WAppearance> appearance = appearanceParameter();
  auto parameters() { return std::tie(week, weekend, marks, labels, appearance); }
};

struct MonthConfig {
  static constexpr std::string_view intentName = "MonthConfig";
  static IntentMetadata metadata() { return configurationMetadata("Month"); }

  IntentParameter<WMonthChoice> month{.name = "month", .title = "Month", .value = WMonthChoice::current};
  IntentParameter<WContent> content{.name = "content", .title = "Show", .value = WContent::everything};
  CategoryToggles categories;
  IntentParameter<WAppearance> appearance = appearanceParameter();
  auto parameters() {
    // Eight elements; with custom content the summary names two in the sentence and the other six
    // in its list.
    return std::tie(month, content, categories.classes, categories.events, categories.exams, categories.meetups,
                    categories.apple, appearance);
  }
  ParameterSummary parameterSummary() const;
};

struct DialConfig {
  static constexpr std::string_view intentName = "DialConfig";
  static IntentMetadata metadata() { return configurationMetadata("Day dial"); }

  IntentParameter<WDialShape> shape{.name = "shape", .title = "Shape", .value = WDialShape::dial};
  // NowConfig has a "friends" parameter as well, with another title; the two are separate fields,
  // so the name identifies a setting only within its configuration.
  IntentParameter<bool> friends{.name = "friends", .title = "Time free with friends", .value = true};
  IntentParameter<WAppearance> appearance = appearanceParameter();
  auto parameters() { return std::tie(shape, friends, appearance); }
};

}  // namespace quorvel
