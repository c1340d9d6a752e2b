/*
 * Each struct holds one widget's parameters with their defaults and exposes them through
 * parameters() as references into itself. ShortcutsConfig and LockShortcutConfig draw their
 * choices from WAction, whose route, symbol and label come from the lookup functions in
 * w_action.cpp. The countdown and the glance use enums of their own, given raw texts and titles by
 * the AppEnum specializations. None of the four has a parameterSummary(), as no setting here
 * depends on another.
 */
#pragma once
// The settings of the Shortcuts widget (eight shortcut slots under an optional section),
// the lock-screen shortcut, the lock-screen countdown and the lock-screen glance, with
// the choices they offer.
//
//   ShortcutsConfig config;   // a widget placed without editing
//   route(config.a4.value);   // "do/present-card"

#include <array>
#include <string_view>
#include <tuple>

#include "intents/configuration_intent.h"
#include "intents/w_action.h"
#include "intents/w_appearance.h"

namespace quorvel {

enum class WShortcutTop { now, day, none };
// The raw texts here are plural, "exams" and "meetups", while WGlanceKind has "exam" and "meetup".
// A raw value taken from one choice therefore does not fit the other.
enum class WCountdownKind { automatic, classes, exams, meetups, friends };
enum class WGlanceKind { automatic, now, exam, meetup, agenda, menu, friends };

// `none` is an ordinary case with its own raw text, "none", so leaving out the top section is a
// stored choice and not an absent value.
template <>
struct AppEnum<WShortcutTop> {
  static constexpr std::string_view typeTitle = "On top";
  static constexpr std::array<EnumCase<WShortcutTop>, 3> cases = {{
      {.value = WShortcutTop::now, .rawValue = "now", .title = "What's on now"},
      {.value = WShortcutTop::day, .rawValue = "day", .title = "Your day"},
      {.value = WShortcutTop::none, .rawValue = "none", .title = "Only shortcuts"},
  }};
};

template <>
struct AppEnum<WCountdownKind> {
  static constexpr std::string_view typeTitle = "Count down to";
  static constexpr std::array<EnumCase<WCountdownKind>, 5> cases = {{
      {.value = WCountdownKind::automatic,
       .rawValue = "automatic",
       .title = "What's next",
       .subtitle = "An exam or a meetup comes before a class"},
      {.value = WCountdownKind::classes, .rawValue = "classes", .title = "Next class"},
      {.value = WCountdownKind::exams, .rawValue = "exams", .title = "Next exam"},
      {.value = WCountdownKind::meetups, .rawValue = "meetups", .title = "Next meetup"},
      {.value = WCountdownKind::friends, .rawValue = "friends", .title = "Friends free now"},
  }};
};

template <>
struct AppEnum<WGlanceKind> {
  static constexpr std::string_view typeTitle = "Show";
  // The size must equal the number of entries: adding a kind means extending the enum, this list
  // and the 7 together.
  static constexpr std::array<EnumCase<WGlanceKind>, 7> cases = {{
      {.value = WGlanceKind::automatic,
       .rawValue = "automatic",
       .title = "What matters now",
       .subtitle = "Changes during the day"},
      {.value = WGlanceKind::now, .rawValue = "now", .title = "Class now or next"},
      {.value = WGlanceKind::exam, .rawValue = "exam", .title = "Next exam"},
      {.value = WGlanceKind::meetup, .rawValue = "meetup", .title = "Next meetup"},
      {.value = WGlanceKind::agenda, .rawValue = "agenda", .title = "Rest of the day"},
      {.value = WGlanceKind::menu, .rawValue = "menu", .title = "Cafeteria menu"},
      {.value = WGlanceKind::friends, .rawValue = "friends", .title = "Friends free now"},
  }};
};

struct ShortcutsConfig {
  static constexpr std::string_view intentName = "ShortcutsConfig";
  static IntentMetadata metadata() { return configurationMetadata("Shortcuts"); }

  IntentParameter<WShortcutTop> top{.name = "top", .title = "On top", .value = WShortcutTop::now};
  // The eight slots start with eight different actions out of the 18 in WAction. Each is an
  // independent parameter, so nothing in this struct keeps two slots from holding the same action.
  IntentParameter<WAction> a1{.name = "a1", .title = "1", .value = WAction::scanEvent};
  IntentParameter<WAction> a2{.name = "a2", .title = "2", .value = WAction::meet};
  IntentParameter<WAction> a3{.name = "a3", .title = "3", .value = WAction::myCode};
  IntentParameter<WAction> a4{.name = "a4", .title = "4", .value = WAction::presentCard};
  IntentParameter<WAction> a5{.name = "a5", .title = "5", .value = WAction::freeTogether};
  IntentParameter<WAction> a6{.name = "a6", .title = "6", .value = WAction::newEvent};
  IntentParameter<WAction> a7{.name = "a7", .title = "7", .value = WAction::scanExams};
  IntentParameter<WAction> a8{.name = "a8", .title = "8", .value = WAction::menu};
  IntentParameter<WAppearance> appearance = appearanceParameter();
  // The slots are tied in numeric order between top and appearance, ten elements in all. A slot
  // left out of the tuple would still have its default but would not be reachable through
  // parameters().
  auto parameters() { return std::tie(top, a1, a2, a3, a4, a5, a6, a7, a8, appearance); }
};

struct LockShortcutConfig {
  static constexpr std::string_view intentName = "LockShortcutConfig";
  static IntentMetadata metadata() { return configurationMetadata("Shortcut"); }

  // Starts at the same action as the target of a fresh OpenShortcutIntent, scanEvent.
  IntentParameter<WAction> action{.name = "action", .title = "Shortcut", .value = WAction::scanEvent};
  auto parameters() { return std::tie(action); }
};

struct CountdownConfig {
  static constexpr std::string_view intentName = "CountdownConfig";
  static IntentMetadata metadata() { return configurationMetadata("Countdown"); }

  // The single parameter still goes through std::tie, giving a tuple of one reference, so
  // parameters() has the same form in every configuration.
  IntentParameter<WCountdownKind> kind{.name = "kind", .title = "Count down to", .value = WCountdownKind::automatic};
  auto parameters() { return std::tie(kind); }
};

struct GlanceConfig {
  static constexpr std::string_view intentName = "GlanceConfig";
  static IntentMetadata metadata() { return configurationMetadata("At a glance"); }

  // Shares the name "kind" with CountdownConfig but has another enum type, so the two values are
  // not interchangeable.
  IntentParameter<WGlanceKind> kind{.name = "kind", .title = "Show", .value = WGlanceKind::automatic};
  auto parameters() { return std::tie(kind); }
};

}  // namespace quorvel
