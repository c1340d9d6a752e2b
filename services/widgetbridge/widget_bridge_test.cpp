// The records the app and the widget extension share: the widget action queue with its
// replacement by family and target, the pending route's 30-second window, and the menu
// cache's JSON and day order.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "model/shared_storage.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/runtime/clock.h"
#include "services/widgetbridge/pending_route.h"
#include "services/widgetbridge/w_menu_cache.h"
#include "services/widgetbridge/widget_action.h"

namespace quorvel {
namespace {

using Kind = WidgetAction::Kind;

class WidgetBridgeTest : public testing::Test {
protected:
  static std::vector<std::pair<Kind, std::optional<std::string>>> queued() {
    std::vector<std::pair<Kind, std::optional<std::string>>> entries;
    const std::optional<std::vector<WidgetAction>> stored = loadStoredArray<WidgetAction>(WidgetAction::storageKey);
    for (const WidgetAction& action : stored.value_or(std::vector<WidgetAction>{}))
      entries.emplace_back(action.kind, action.target);
    return entries;
  }

  TemporaryContainer container;
  ScopedManualClock clock{Date::fromUnixSeconds(1741604400)};
};

TEST_F(WidgetBridgeTest, ANewerAnswerReplacesOnlyTheSameQuestion) {
  struct Case {
    const char* name;
    std::vector<std::pair<Kind, std::optional<std::string>>> before;
    std::pair<Kind, std::optional<std::string>> added;
    std::vector<std::pair<Kind, std::optional<std::string>>> after;
  };
  const std::vector<Case> cases = {
      {"accept replaces a decline of the same meetup and moves to the end",
       {{Kind::declineMeetup, "M"}, {Kind::pauseSharing, std::nullopt}},
       {Kind::acceptMeetup, "M"},
       {{Kind::pauseSharing, std::nullopt}, {Kind::acceptMeetup, "M"}}},
      {"another family with the same target stays", {{Kind::acceptFriend, "M"}}, {Kind::acceptMeetup, "M"},
       {{Kind::acceptFriend, "M"}, {Kind::acceptMeetup, "M"}}},
      {"sharing without targets", {{Kind::resumeSharing, std::nullopt}}, {Kind::pauseSharing, std::nullopt},
       {{Kind::pauseSharing, std::nullopt}}},
      {"an absent target replaces only an absent target of its family",
       {{Kind::acceptMeetup, std::nullopt}, {Kind::acceptMeetup, "M"}, {Kind::acceptFriend, std::nullopt}},
       {Kind::declineMeetup, std::nullopt},
       {{Kind::acceptMeetup, "M"}, {Kind::acceptFriend, std::nullopt}, {Kind::declineMeetup, std::nullopt}}},
  };
  for (const Case& test : cases) {
    sharedDefaults().remove(WidgetAction::storageKey);
    for (const auto& [kind, target] : test.before) WidgetAction::enqueue(WidgetAction::make(kind, target));
    WidgetAction::enqueue(WidgetAction::make(test.added.first, test.added.second));
    EXPECT_EQ(queued(), test.after) << test.name;
  }
}

TEST_F(WidgetBridgeTest, RemovingRewritesTheQueueAndAnUndecodableQueueIsReplaced) {
  WidgetAction::remove("nothing");
  EXPECT_EQ(sharedDefaults().data(WidgetAction::storageKey), "[]");
  const WidgetAction kept = WidgetAction::make(Kind::acceptMeetup, "M");
  const WidgetAction gone = WidgetAction::make(Kind::acceptFriend, "F");
  WidgetAction::enqueue(kept);
  WidgetAction::enqueue(gone);
  WidgetAction::remove(gone.id);
  EXPECT_EQ(loadStoredArray<WidgetAction>(WidgetAction::storageKey), std::vector<WidgetAction>{kept});

  sharedDefaults().setData(WidgetAction::storageKey, R"([{"id":"A","kind":"waveHello","at":0}])");
  EXPECT_EQ(loadStoredArray<WidgetAction>(WidgetAction::storageKey), std::nullopt);
  WidgetAction::enqueue(kept);
  EXPECT_EQ(loadStoredArray<WidgetAction>(WidgetAction::storageKey), std::vector<WidgetAction>{kept});
}

TEST_F(WidgetBridgeTest, AnActionIsWrittenWithItsReferenceDateSecondsAndWithoutAnAbsentTarget) {
  const WidgetAction action{.id = "A", .kind = Kind::pauseSharing, .target = std::nullopt, .at = Date{0}};
  EXPECT_EQ(nlohmann::ordered_json(action).dump(), R"({"id":"A","kind":"pauseSharing","at":0.0})");
  const WidgetAction read =
      nlohmann::ordered_json::parse(R"({"id":"A","kind":"acceptMeetup","target":null,"at":-5})").get<WidgetAction>();
  EXPECT_EQ(read.target, std::nullopt);
  EXPECT_EQ(read.at.secondsSinceReferenceDate, -5);
}

TEST_F(WidgetBridgeTest, APendingRouteIsTakenOnceAndOnlyWithinThirtySeconds) {
  writePendingRoute("do/new-event");
  clock->advance(29.9);
  EXPECT_EQ(takePendingRoute(), "do/new-event");
  EXPECT_EQ(takePendingRoute(), std::nullopt);

  writePendingRoute("card");
  writePendingRoute("today");
  clock->advance(30.0);
  EXPECT_EQ(takePendingRoute(), std::nullopt);
  EXPECT_FALSE(sharedDefaults().dictionary(pendingRouteKey));

  for (const nlohmann::ordered_json& malformed :
       {nlohmann::ordered_json{{"route", "card"}}, nlohmann::ordered_json{{"route", "card"}, {"at", "now"}}}) {
    sharedDefaults().setDictionary(pendingRouteKey, malformed);
    EXPECT_EQ(takePendingRoute(), std::nullopt) << malformed.dump();
    EXPECT_FALSE(sharedDefaults().dictionary(pendingRouteKey));
  }
}

TEST_F(WidgetBridgeTest, ADayOfTheMenuCacheComesSoupFirstThenByPosition) {
  WMenuCache cache{.access = WMenuCache::Access::available,
                   .schoolName = "Nova SBE",
                   .schoolSlug = "nova-sbe",
                   .dishes = {{.kind = "main", .position = 2, .title = "M2", .namePT = "M2", .date = "2025-03-14"},
                              {.kind = "soup", .position = 1, .title = "S1", .namePT = "S1", .date = "2025-03-14"},
                              {.kind = "dessert", .position = 0, .title = "D0", .namePT = "D0", .date = "2025-03-14"},
                              {.kind = "main", .position = 1, .title = "M1", .namePT = "M1", .date = "2025-03-14"},
                              {.kind = "soup", .position = 3, .title = "S3", .namePT = "S3", .date = "2025-03-15"}}};
  std::vector<std::string> titles;
  for (const WDish& dish : cache.dishesOn("2025-03-14")) titles.push_back(dish.title);
  EXPECT_EQ(titles, (std::vector<std::string>{"S1", "M1", "M2", "D0"}));
  EXPECT_TRUE(cache.dishesOn("2025-03-16").empty());
  EXPECT_EQ(cache.dishes.back().id(), "2025-03-15-soup-3");

  const nlohmann::ordered_json written = cache;
  EXPECT_EQ(written.at("access"), "available");
  EXPECT_EQ(written.get<WMenuCache>(), cache);
  nlohmann::ordered_json unknown = written;
  unknown["access"] = "maybe";
  EXPECT_THROW(unknown.get<WMenuCache>(), std::exception);
}

}  // namespace
}  // namespace quorvel
