#pragma once
// One action taken in a widget or an intent (answer a meetup invitation or a friend
// request, pause or resume sharing), queued under "quorvel.widgetactions.v1" until the
// app has carried it to the backend. The app and the widget extension both change the
// queue; each change is one read-modify-write under the suite's lock, so neither loses
// the other's. A newer answer to the same question replaces the older one.
//
//   WidgetAction::enqueue(WidgetAction::make(WidgetAction::Kind::acceptMeetup, meetupID));
//   std::optional<std::vector<WidgetAction>> queued = loadStoredArray<WidgetAction>(WidgetAction::storageKey);

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/foundation/date.h"

namespace quorvel {

struct WidgetAction {
  static constexpr std::string_view storageKey = "quorvel.widgetactions.v1";
  enum class Kind { acceptMeetup, declineMeetup, acceptFriend, declineFriend, pauseSharing, resumeSharing };
  // The question a kind answers: "meetup", "friend" or "sharing". Never stored.
  static std::string_view family(Kind kind);

  // A new action: a new id, taken now.
  static WidgetAction make(Kind kind, std::optional<std::string> target);

  std::string id;
  Kind kind = Kind::acceptMeetup;
  std::optional<std::string> target;  // the meetup or the requesting account; none for sharing
  Date at;

  // Drops queued actions of the same family and target, then appends this one.
  static void enqueue(const WidgetAction& action);
  // Drops every queued action with this id; the queue is written even when none matched.
  static void remove(std::string_view id);

  friend bool operator==(const WidgetAction&, const WidgetAction&) = default;
};

// Every field but an absent target is required; an unknown kind does not decode.
void to_json(nlohmann::ordered_json& value, const WidgetAction& action);
void from_json(const nlohmann::ordered_json& value, WidgetAction& action);

}  // namespace quorvel
