/*
 * Pins down the stored JSON of the friends state by comparing exact text in both directions, then
 * feeds it damaged forms that must be refused. The text values of the share mode are checked by
 * themselves as well.
 */
#include "model/friends_state.h"

#include <gtest/gtest.h>

#include "platform/foundation/json.h"

namespace quorvel {
namespace {

using Json = nlohmann::ordered_json;

// The form the widget bridge edits in place.
constexpr const char* storedState =
    R"({"friends":["u1","u2"],"pending":["p1"],"incoming":[],"shareMode":"full","paused":true,"sameClass":false})";

TEST(FriendsStateJson, ReadsAndWritesTheSharedForm) {
  FriendsState state;
  state.friends = {"u1", "u2"};
  state.pending = {"p1"};
  state.shareMode = FriendsState::ShareMode::full;
  state.paused = true;
  EXPECT_EQ(Json::parse(storedState).get<FriendsState>(), state);
  // Compares the dumped text, so the order of the keys matters here, not just their values.
  EXPECT_EQ(Json(state).dump(), storedState);
  EXPECT_EQ(Json(FriendsState{}).dump(),
            R"({"friends":[],"pending":[],"incoming":[],"shareMode":"free","paused":false,"sameClass":false})");
}

TEST(FriendsStateJson, FailsWithoutEveryKeyOrWithAnUnknownShareMode) {
  // In turn: an unknown share mode, one in the wrong case, a missing list, a missing flag, a
  // number among the ids, text for a flag, and null for a list. None may fall back to a default;
  // which exception is thrown is left open.
  for (const char* text : {
           R"({"friends":[],"pending":[],"incoming":[],"shareMode":"open","paused":false,"sameClass":false})",
           R"({"friends":[],"pending":[],"incoming":[],"shareMode":"Full","paused":false,"sameClass":false})",
           R"({"friends":[],"pending":[],"shareMode":"free","paused":false,"sameClass":false})",
           R"({"friends":[],"pending":[],"incoming":[],"shareMode":"free","paused":false})",
           R"({"friends":[1],"pending":[],"incoming":[],"shareMode":"free","paused":false,"sameClass":false})",
           R"({"friends":[],"pending":[],"incoming":[],"shareMode":"free","paused":"no","sameClass":false})",
           R"({"friends":null,"pending":[],"incoming":[],"shareMode":"free","paused":false,"sameClass":false})",
       })
    EXPECT_THROW(Json::parse(text).get<FriendsState>(), std::exception) << text;
}

TEST(ShareMode, HasItsTextValues) {
  EXPECT_EQ(rawValue(FriendsState::ShareMode::free), "free");
  EXPECT_EQ(rawValue(FriendsState::ShareMode::full), "full");
  EXPECT_EQ(shareModeFromRawValue("full"), FriendsState::ShareMode::full);
  EXPECT_EQ(shareModeFromRawValue("busy"), std::nullopt);
}

}  // namespace
}  // namespace quorvel
