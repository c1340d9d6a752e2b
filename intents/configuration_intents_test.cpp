// The widget-configuration intents: what a newly placed widget starts with, the texts of
// their choices, the appearance setting last in the fourteen that have it, and the
// conditional summaries of the Day, Agenda and Month settings.
#include <gtest/gtest.h>

#include "intents/campus_configurations.h"
#include "intents/planning_configurations.h"
#include "intents/quorvel_intents.h"
#include "intents/shortcut_configurations.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/runtime/testing/run_task.h"

namespace quorvel {
namespace {

// Looks intents up by name in the shared registry and reduces their definitions to lists of
// strings, so that a test can compare a whole intent at once and a failure prints readable text.
class ConfigurationIntentsTest : public testing::Test {
protected:
  // Runs before each test, so tests sharing a process register the same intents in the same
  // registry again; the registration has to withstand being repeated.
  void SetUp() override { registerQuorvelIntents(); }

  static const IntentDefinition& intent(std::string_view name) {
    const IntentDefinition* found = IntentRegistry::shared().find(name);
    // Throwing makes a misspelt or unregistered name fail the test with that name in the message,
    // and lets the helpers use the result without a null check.
    if (!found) throw std::logic_error("no intent " + std::string(name));
    return *found;
  }
  static std::vector<std::string> defaults(std::string_view name) {
    std::vector<std::string> texts;
    // Keeps the definition's parameter order, so a reordering shows up in the comparison. A
    // parameter without a default is written as "none", as in "people=none"; a real default with
    // the raw value "none" would look the same.
    for (const ParameterDefinition& parameter : intent(name).parameters)
      texts.push_back(parameter.name + "=" + parameter.defaultText.value_or("none"));
    return texts;
  }
  // Runs the intent's summary for the given arguments and returns the names in the sentence
  // followed by the listed ones. The result doesn't show where the sentence ends, and an intent
  // without a summary gives the same empty list as a summary that names nothing.
  static std::vector<std::string> presented(std::string_view name, IntentArguments arguments) {
    const std::optional<ParameterSummary> summary = runTask(intent(name).summary(std::move(arguments)));
    if (!summary) return {};
    std::vector<std::string> names = summary->sentence;
    names.insert(names.end(), summary->listed.begin(), summary->listed.end());
    return names;
  }

  // Built with the fixture, so it is in place before SetUp registers the intents and stays until
  // the test is over.
  TemporaryContainer container;
};

TEST_F(ConfigurationIntentsTest, NewlyPlacedWidgetsStartWithTheirDefaults) {
  // Defaults are compared as text: switches as true or false, choices as their raw value. Because
  // the whole list is compared, adding, removing, renaming or reordering a parameter fails here
  // until its row is updated.
  const std::vector<std::pair<std::string_view, std::vector<std::string>>> cases = {
      {"ShortcutsConfig",
       {"top=now", "a1=scanEvent", "a2=meet", "a3=myCode", "a4=presentCard", "a5=freeTogether", "a6=newEvent",
        "a7=scanExams", "a8=menu", "appearance=auto"}},
      {"LockShortcutConfig", {"action=scanEvent"}},
      {"CountdownConfig", {"kind=automatic"}},
      {"GlanceConfig", {"kind=automatic"}},
      {"NowConfig", {"focus=automatic", "friends=true", "notes=true", "appearance=auto"}},
      {"DayConfig",
       {"day=automatic", "content=everything", "classes=true", "events=true", "exams=true", "meetups=true",
        "apple=true", "free=true", "off=dim", "style=list", "appearance=auto"}},
      {"AgendaConfig",
       {"range=week", "content=calendar", "classes=true", "events=true", "exams=true", "meetups=true", "apple=true",
        "changes=true", "appearance=auto"}},
      {"WeekConfig", {"week=automatic", "weekend=automatic", "marks=true", "labels=names", "appearance=auto"}},
      {"MonthConfig",
       {"month=current", "content=everything", "classes=true", "events=true", "exams=true", "meetups=true",
        "apple=true", "appearance=auto"}},
      {"DialConfig", {"shape=dial", "friends=true", "appearance=auto"}},
      {"ExamsConfig", {"subjects=none", "range=all", "grades=true", "appearance=auto"}},
      {"MeetupsConfig", {"show=automatic", "chat=true", "appearance=auto"}},
      {"FriendsConfig", {"people=none", "mode=now", "requests=true", "appearance=auto"}},
      {"FreeTogetherConfig", {"people=none", "day=automatic", "minimum=m45", "appearance=auto"}},
      {"MenuConfig", {"day=automatic", "dishes=all", "appearance=auto"}},
      {"AlertsConfig", {"unreadOnly=true", "appearance=auto"}},
      {"StudentIDConfig", {"appearance=auto"}},
  };
  for (const auto& [name, expected] : cases) {
    EXPECT_EQ(defaults(name), expected) << name;
    EXPECT_EQ(intent(name).metadata.discoverability, Discoverability::hidden) << name;
    EXPECT_EQ(intent(name).metadata.opensApp, OpensApp::staysInBackground) << name;
  }
  // Reads the struct's own default rather than the registered text "m45", which ties the default
  // to its number of minutes.
  EXPECT_EQ(minutes(FreeTogetherConfig().minimum.value), 45);
  EXPECT_EQ(intent("MenuConfig").metadata.title, "Cafeteria");
  EXPECT_EQ(intent("GlanceConfig").metadata.title, "At a glance");
}

TEST_F(ConfigurationIntentsTest, AppearanceIsTheLastSettingOfFourteenAndOfNoOther) {
  const std::vector<std::string_view> with = {"ShortcutsConfig", "NowConfig",      "DayConfig",          "AgendaConfig",
                                              "WeekConfig",      "MonthConfig",    "DialConfig",         "ExamsConfig",
                                              "MeetupsConfig",   "FriendsConfig",  "FreeTogetherConfig", "MenuConfig",
                                              "AlertsConfig",    "StudentIDConfig"};
  for (std::string_view name : with) {
    // back() needs at least one parameter; the defaults test lists one or more for each of these
    // intents.
    const ParameterDefinition& last = intent(name).parameters.back();
    EXPECT_EQ(last.name, "appearance") << name;
    EXPECT_EQ(last.title, "Appearance") << name;
    // The check below dereferences the enumeration, so a missing one has to stop the test here;
    // the remaining names are then not looked at.
    ASSERT_TRUE(last.enumeration) << name;
    // The order and the subtitles count too: Light and Dark must have no subtitle for the lists to
    // be equal.
    const std::vector<EnumDisplayTable::Case> expected = {
        {.rawValue = "auto",
         .display = {.title = "Automatic", .subtitle = "App colours, light or dark like your iPhone"}},
        {.rawValue = "light", .display = {.title = "Light"}},
        {.rawValue = "dark", .display = {.title = "Dark"}},
        {.rawValue = "native", .display = {.title = "Native", .subtitle = "The system's own look"}},
    };
    EXPECT_EQ(last.enumeration->cases, expected) << name;
  }
  // Together with the fourteen names above, these three make up the seventeen intents of the
  // defaults test.
  for (std::string_view name : {"GlanceConfig", "LockShortcutConfig", "CountdownConfig"})
    for (const ParameterDefinition& parameter : intent(name).parameters)
      EXPECT_NE(parameter.name, "appearance") << name;
  for (const char* raw : {"auto", "light", "dark", "native"}) EXPECT_TRUE(enumFromRaw<WAppearance>(raw)) << raw;
  // Near misses must not match: "Auto" differs in case, and "automatic" is a raw value of other
  // choices, such as WMenuDay, but not of this one.
  for (const char* raw : {"Auto", "Dark", "", "automatic"}) EXPECT_FALSE(enumFromRaw<WAppearance>(raw)) << raw;
}

TEST_F(ConfigurationIntentsTest, TheCategoryTogglesShowOnlyWhenTheContentIsChosen) {
  // An empty argument list leaves the defaults in force: DayConfig then has content "everything",
  // so its five category switches are hidden, and "custom" puts them between content and free. In
  // AgendaConfig, changes appears for the default "calendar" and for "custom", but not for
  // "everything" or "classes". The last three rows expect nothing to be presented.
  const std::vector<std::tuple<std::string_view, IntentArguments, std::vector<std::string>>> cases = {
      {"DayConfig", {}, {"day", "content", "free", "off", "style", "appearance"}},
      {"DayConfig",
       {{"content", "custom"}},
       {"day", "content", "classes", "events", "exams", "meetups", "apple", "free", "off", "style", "appearance"}},
      {"AgendaConfig", {}, {"range", "content", "changes", "appearance"}},
      {"AgendaConfig", {{"content", "everything"}}, {"range", "content", "appearance"}},
      {"AgendaConfig", {{"content", "classes"}}, {"range", "content", "appearance"}},
      {"AgendaConfig",
       {{"content", "custom"}},
       {"range", "content", "classes", "events", "exams", "meetups", "apple", "changes", "appearance"}},
      {"MonthConfig", {}, {"month", "content", "appearance"}},
      {"MonthConfig",
       {{"content", "custom"}},
       {"month", "content", "classes", "events", "exams", "meetups", "apple", "appearance"}},
      {"NowConfig", {}, {}},
      {"WeekConfig", {}, {}},
      {"DialConfig", {}, {}},
  };
  for (const auto& [name, arguments, expected] : cases) EXPECT_EQ(presented(name, arguments), expected) << name;
}

TEST_F(ConfigurationIntentsTest, ChoicesReadOnlyTheirExactRawValues) {
  EXPECT_EQ(enumFromRaw<WRange>("twoWeeks"), WRange::twoWeeks);
  for (const char* raw : {"TwoWeeks", "two Weeks", "14 days"}) EXPECT_EQ(enumFromRaw<WRange>(raw), std::nullopt) << raw;
  EXPECT_EQ(enumFromRaw<WMinimum>("m90"), WMinimum::m90);
  EXPECT_EQ(minutes(WMinimum::m90), 90);
  for (const char* raw : {"M90", "90"}) EXPECT_EQ(enumFromRaw<WMinimum>(raw), std::nullopt) << raw;
  EXPECT_EQ(enumFromRaw<WDishes>("noSoup"), WDishes::noSoup);
  EXPECT_EQ(enumFromRaw<WDishes>("nosoup"), std::nullopt);
  EXPECT_EQ(enumFromRaw<WShortcutTop>("none"), WShortcutTop::none);
  EXPECT_EQ(caseDisplay(WShortcutTop::none).title, "Only shortcuts");
  // The raw value is "this", which is a C++ keyword and can't name an enumerator, so here the two
  // differ.
  EXPECT_EQ(enumFromRaw<WWeekChoice>("this"), WWeekChoice::thisWeek);
  const std::string choose = caseDisplay(WContent::custom).title;
  EXPECT_EQ(choose, "Choose\u2026");
  // Pins the ellipsis to its three UTF-8 bytes. The comparison above could pass under another
  // execution character set, since both literals would be encoded alike; this one would not.
  EXPECT_EQ(choose.substr(choose.size() - 3), "\xE2\x80\xA6");
  // Compares the whole representation, so an added subtitle would fail as well as a changed title.
  EXPECT_EQ(caseDisplay(WWeekend::automatic), (DisplayRepresentation{.title = "When there are classes"}));
  EXPECT_EQ(caseDisplay(WCountdownKind::automatic).subtitle, "An exam or a meetup comes before a class");
  const ParameterDefinition& subjects = intent("ExamsConfig").parameters.front();
  EXPECT_EQ(subjects.kind, ParameterKind::entities);
  EXPECT_EQ(subjects.description, "Leave empty for every subject");
  // The singular comes from the entity type; the parameter's own title is "Subjects".
  EXPECT_EQ(subjects.entityTypeTitle, "Subject");
  EXPECT_EQ(intent("FriendsConfig").parameters.front().description, "Leave empty for all your friends");
}

}  // namespace
}  // namespace quorvel
