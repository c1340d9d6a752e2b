// The records the app and the widget extension share: the pending route's 30-second
// window, and the menu cache's JSON and day order.
#include <gtest/gtest.h>

#include "model/shared_storage.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/foundation/json.h"
#include "platform/runtime/clock.h"
#include "services/widgetbridge/pending_route.h"
#include "services/widgetbridge/w_menu_cache.h"

namespace quorvel {
namespace {

// The clock starts at a fixed instant, so a test steps across the 30-second window with advance
// instead of waiting.
class WidgetBridgeTest : public ::testing::Test {
protected:
  TemporaryContainer container;
  ScopedManualClock clock{Date::fromUnixSeconds(1741604400)};
};

TEST_F(WidgetBridgeTest, APendingRouteIsTakenOnceAndOnlyWithinThirtySeconds) {
  writePendingRoute("do/new-event");
  // 29.9 seconds is under the limit, so the first take yields the route; the second finds the slot
  // already emptied by the first.
  clock->advance(29.9);
  EXPECT_EQ(takePendingRoute(), "do/new-event");
  EXPECT_EQ(takePendingRoute(), std::nullopt);

  // The second write replaces the first, leaving one record. At an age of exactly 30.0 the >=
  // comparison already counts it as stale, and the refused record is removed all the same.
  writePendingRoute("card");
  writePendingRoute("today");
  clock->advance(30.0);
  EXPECT_EQ(takePendingRoute(), std::nullopt);
  EXPECT_FALSE(sharedDefaults().dictionary(pendingRouteKey));

  // The first record has no stamp, the second a stamp that is text; a usable route alone is not
  // enough.
  for (const nlohmann::ordered_json& malformed :
       {nlohmann::ordered_json{{"route", "card"}}, nlohmann::ordered_json{{"route", "card"}, {"at", "now"}}}) {
    sharedDefaults().setDictionary(pendingRouteKey, malformed);
    EXPECT_EQ(takePendingRoute(), std::nullopt) << malformed.dump();
    EXPECT_FALSE(sharedDefaults().dictionary(pendingRouteKey));
  }
}

TEST_F(WidgetBridgeTest, ADayOfTheMenuCacheComesSoupFirstThenByPosition) {
  // The dessert has the lowest position, 0, but its kind is not in the order, so rank 9 puts it
  // last. The soup of the 15th is filtered out.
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
  // This text matches none of the three access values, so accessFrom throws std::invalid_argument,
  // caught here through its base std::exception.
  unknown["access"] = "maybe";
  EXPECT_THROW(unknown.get<WMenuCache>(), std::exception);
}

}  // namespace
}  // namespace quorvel
