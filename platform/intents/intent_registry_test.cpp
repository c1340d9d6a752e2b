#include "platform/intents/intent_registry.h"

#include <gtest/gtest.h>

#include "platform/runtime/testing/run_task.h"

namespace quorvel {

namespace {

enum class Shade { pale, deep };

struct Colour {
  std::string id;
  std::string name;
};

struct ColourQuery {
  static std::vector<Colour> known() { return {{"r", "Red"}, {"g", "Green"}, {"b", "Blue"}}; }
  Awaitable<std::vector<Colour>> entities(const std::vector<std::string>& ids) const {
    std::vector<Colour> found;
    for (const Colour& colour : known())
      if (std::find(ids.begin(), ids.end(), colour.id) != ids.end()) found.push_back(colour);
    co_return found;
  }
  Awaitable<std::vector<Colour>> suggestedEntities() const { co_return known(); }
};

}  // namespace

template <>
struct AppEnum<Shade> {
  static constexpr std::string_view typeTitle = "Shade";
  static constexpr std::array<EnumCase<Shade>, 2> cases = {{
      {.value = Shade::pale, .rawValue = "pale", .title = "Pale", .subtitle = "Washed out"},
      {.value = Shade::deep, .rawValue = "deep", .title = "Deep"},
  }};
};

template <>
struct AppEntity<Colour> {
  static constexpr std::string_view typeTitle = "Colour";
  static std::string id(const Colour& colour) { return colour.id; }
  static DisplayRepresentation display(const Colour& colour) { return {.title = colour.name}; }
  using Query = ColourQuery;
};

namespace {

std::vector<std::string> performed;

struct PaintIntent {
  static constexpr std::string_view intentName = "PaintIntent";
  static IntentMetadata metadata() {
    return {.title = "Paint", .discoverability = Discoverability::hidden, .runsIn = RunsIn::appWhenRunning};
  }
  IntentParameter<std::optional<std::string>> wall{.name = "wall", .title = "Wall"};
  IntentParameter<bool> glossy{.name = "glossy", .title = "Glossy", .value = true};
  IntentParameter<Shade> shade{.name = "shade", .title = "Shade", .value = Shade::deep};
  IntentParameter<std::optional<std::vector<Colour>>> colours{
      .name = "colours", .title = "Colours", .description = "Leave empty for every colour"};
  auto parameters() { return std::tie(wall, glossy, shade, colours); }

  Awaitable<void> perform() {
    std::string names;
    for (const Colour& colour : colours.value.value_or(std::vector<Colour>{})) names += colour.name;
    performed.push_back(*wall.value + "/" + (glossy.value ? "glossy" : "matt") + "/" +
                        std::string(rawValue(shade.value)) + "/" + names);
    co_return;
  }
  ParameterSummary parameterSummary() const {
    if (shade.value == Shade::pale) return {.sentence = {"wall", "shade"}, .listed = {"glossy"}};
    return {.sentence = {"wall", "shade"}, .listed = {}};
  }
};

struct SettingsOnly {
  static constexpr std::string_view intentName = "SettingsOnly";
  static IntentMetadata metadata() { return {.title = "Settings"}; }
  IntentParameter<Shade> shade{.name = "shade", .title = "Shade", .value = Shade::pale};
  auto parameters() { return std::tie(shade); }
};

class IntentRegistryTest : public ::testing::Test {
protected:
  void SetUp() override {
    performed.clear();
    registry.add<PaintIntent>();
    registry.add<SettingsOnly>();
  }
  IntentRegistry registry;
};

TEST_F(IntentRegistryTest, DescribesMetadataAndParametersInDeclarationOrder) {
  const IntentDefinition* paint = registry.find("PaintIntent");
  ASSERT_NE(paint, nullptr);
  EXPECT_EQ(paint->metadata.title, "Paint");
  EXPECT_EQ(paint->metadata.discoverability, Discoverability::hidden);
  EXPECT_EQ(paint->metadata.runsIn, RunsIn::appWhenRunning);
  ASSERT_EQ(paint->parameters.size(), 4u);
  const ParameterDefinition& wall = paint->parameters[0];
  EXPECT_EQ(wall.kind, ParameterKind::text);
  EXPECT_EQ(wall.requirement, ParameterRequirement::needsValue);
  EXPECT_EQ(wall.defaultText, std::nullopt);
  EXPECT_EQ(paint->parameters[1].kind, ParameterKind::boolean);
  EXPECT_EQ(paint->parameters[1].defaultText, "true");
  const ParameterDefinition& shade = paint->parameters[2];
  EXPECT_EQ(shade.defaultText, "deep");
  ASSERT_TRUE(shade.enumeration);
  EXPECT_EQ(shade.enumeration->typeTitle, "Shade");
  ASSERT_EQ(shade.enumeration->cases.size(), 2u);
  EXPECT_EQ(shade.enumeration->cases[0].display, (DisplayRepresentation{.title = "Pale", .subtitle = "Washed out"}));
  EXPECT_EQ(shade.enumeration->cases[1].display, (DisplayRepresentation{.title = "Deep"}));
  const ParameterDefinition& colours = paint->parameters[3];
  EXPECT_EQ(colours.kind, ParameterKind::entities);
  EXPECT_EQ(colours.requirement, ParameterRequirement::hasValue);
  EXPECT_EQ(colours.description, "Leave empty for every colour");
  EXPECT_EQ(colours.entityTypeTitle, "Colour");
  const std::vector<EntityChoice> choices = runTask(colours.suggestedEntities());
  ASSERT_EQ(choices.size(), 3u);
  EXPECT_EQ(choices[1], (EntityChoice{.id = "g", .display = {.title = "Green"}}));
}

TEST_F(IntentRegistryTest, PerformsWithDefaultsAndGivenValuesResolvingEntitiesInQueryOrder) {
  runTask(registry.perform("PaintIntent", {{"wall", "north"}}));
  runTask(registry.perform("PaintIntent",
                           {{"wall", "east"}, {"glossy", "false"}, {"shade", "pale"}, {"colours", "b,x,,r"}}));
  EXPECT_EQ(performed, (std::vector<std::string>{"north/glossy/deep/", "east/matt/pale/RedBlue"}));
}

TEST_F(IntentRegistryTest, RefusesWhatTheIntentCannotTake) {
  const std::vector<std::pair<IntentArguments, std::string>> cases = {
      {{}, "PaintIntent needs a value for \"wall\""},
      {{{"wall", "w"}, {"glossy", "yes"}}, "\"glossy\" takes true or false, not \"yes\""},
      {{{"wall", "w"}, {"shade", "Deep"}}, "\"shade\" takes one of pale, deep, not \"Deep\""},
      {{{"wall", "w"}, {"colour", "r"}}, "PaintIntent has no parameter \"colour\""},
  };
  for (const auto& [arguments, message] : cases) {
    try {
      runTask(registry.perform("PaintIntent", arguments));
      ADD_FAILURE() << message;
    } catch (const IntentError& error) {
      EXPECT_EQ(error.what(), message);
    }
  }
  EXPECT_THROW(runTask(registry.perform("Nothing", {})), IntentError);
  EXPECT_TRUE(performed.empty());
}

TEST_F(IntentRegistryTest, ASettingsIntentPerformsNothingAndHasNoSummaryOfItsOwn) {
  runTask(registry.perform("SettingsOnly", {{"shade", "deep"}}));
  EXPECT_TRUE(performed.empty());
  EXPECT_EQ(runTask(registry.find("SettingsOnly")->summary({})), std::nullopt);
}

TEST_F(IntentRegistryTest, TheSummaryFollowsTheValues) {
  const IntentDefinition* paint = registry.find("PaintIntent");
  EXPECT_EQ(runTask(paint->summary({{"wall", "w"}, {"shade", "pale"}})),
            (ParameterSummary{.sentence = {"wall", "shade"}, .listed = {"glossy"}}));
  EXPECT_EQ(runTask(paint->summary({{"wall", "w"}})), (ParameterSummary{.sentence = {"wall", "shade"}, .listed = {}}));
  EXPECT_EQ(ParameterSummary::sentenceSeparator, " \u00B7 ");
}

TEST_F(IntentRegistryTest, ListsInRegistrationOrderAndReplacesBySameName) {
  registry.add(IntentDefinition{.name = "PaintIntent", .metadata = {.title = "Repaint"}});
  const std::vector<const IntentDefinition*> all = registry.all();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->metadata.title, "Repaint");
  EXPECT_EQ(all[1]->name, "SettingsOnly");
}

TEST(IntentArgumentsTest, ReadsKeyValueWordsAndRefusesOthers) {
  EXPECT_EQ(parseIntentArguments({"target=presentCard", "note=a=b", "empty="}),
            (IntentArguments{{"target", "presentCard"}, {"note", "a=b"}, {"empty", ""}}));
  EXPECT_THROW(parseIntentArguments({"target"}), IntentError);
  EXPECT_THROW(parseIntentArguments({"=x"}), IntentError);
}

TEST(AppEnumTest, RawValuesMatchExactly) {
  EXPECT_EQ(enumFromRaw<Shade>("pale"), Shade::pale);
  EXPECT_EQ(enumFromRaw<Shade>("Pale"), std::nullopt);
  EXPECT_EQ(enumFromRaw<Shade>(""), std::nullopt);
  EXPECT_EQ(allCases<Shade>(), (std::vector<Shade>{Shade::pale, Shade::deep}));
  EXPECT_EQ(rawValue(Shade::deep), "deep");
}

}  // namespace

}  // namespace quorvel
