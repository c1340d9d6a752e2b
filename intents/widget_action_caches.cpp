#include "intents/widget_action.h"
#include "platform/foundation/json.h"

#include <algorithm>
#include <exception>

#include "model/friends_state.h"
#include "model/shared_storage.h"
#include "stores/meetup.h"

namespace quorvel {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view friendsKey = "quorvel.friends.v1";
constexpr std::string_view meetupsKey = "quorvel.meetups.v1";

// Every object whose "id" is the target gets the status; the rest of each object, keys
// the widgets do not read among them, is written back as it was.
void answerCachedMeetups(const std::string& target, std::string_view status) {
  modifySharedData(
      meetupsKey,
      [target, status = std::string(status)](const std::optional<std::string>& stored) -> std::optional<std::string> {
        if (!stored) return stored;
        Json meetups = Json::parse(*stored, nullptr, false);
        if (!meetups.is_array() ||
            !std::all_of(meetups.begin(), meetups.end(), [](const Json& one) { return one.is_object(); }))
          return stored;
        for (Json& meetup : meetups) {
          const auto id = meetup.find("id");
          if (id != meetup.end() && id->is_string() && id->get<std::string>() == target) meetup["myStatus"] = status;
        }
        try {
          return meetups.dump();
        } catch (const std::exception&) {
          return stored;
        }
      });
}

// The read, the change and the write back under the suite's lock, then the widget reload.
// `change` may run again on the state as the file holds it when written, so it owns what it uses.
void changeCachedFriends(std::function<void(FriendsState&)> change) {
  modifySharedData(
      friendsKey, [change = std::move(change)](const std::optional<std::string>& stored) -> std::optional<std::string> {
        if (!stored) return stored;
        try {
          FriendsState state = Json::parse(*stored).get<FriendsState>();
          change(state);
          return Json(state).dump();
        } catch (const std::exception&) {
          return stored;
        }
      });
}

}  // namespace

void WidgetAction::applyToCaches(const WidgetAction& action) {
  switch (action.kind) {
    case Kind::acceptMeetup:
    case Kind::declineMeetup:
      if (action.target)
        answerCachedMeetups(*action.target,
                            rawValue(action.kind == Kind::acceptMeetup ? MeetStatus::accepted : MeetStatus::declined));
      return;
    case Kind::acceptFriend:
    case Kind::declineFriend:
      if (!action.target) return;
      changeCachedFriends([action](FriendsState& state) {
        std::erase(state.incoming, *action.target);
        const bool known = std::find(state.friends.begin(), state.friends.end(), *action.target) != state.friends.end();
        if (action.kind == Kind::acceptFriend && !known) state.friends.insert(state.friends.begin(), *action.target);
      });
      return;
    case Kind::pauseSharing:
    case Kind::resumeSharing:
      changeCachedFriends([paused = action.kind == Kind::pauseSharing](FriendsState& state) { state.paused = paused; });
      return;
  }
}

}  // namespace quorvel
