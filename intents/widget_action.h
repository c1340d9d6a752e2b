#pragma once
// One action taken in a widget or an intent (answer a meetup invitation or a friend
// request, pause or resume sharing), queued under "quorvel.widgetactions.v1" until the
// app has carried it to the backend. The app and the widget extension both change the
// queue; each change is one read-modify-write under the suite's lock, so neither loses
// the other's (that write of the whole queue is the widget build's `saveWidgetActionQueue`
// too: encode, store, then the debounced widget reload). Made in the main queue's work, a
// change is seen there at once and reaches the file on the worker pool. A newer answer to
// the same question replaces the older one.
//
//   co_await WidgetAction::submit(WidgetAction::make(WidgetAction::Kind::acceptMeetup, meetupID));
//   WidgetAction::enqueue(WidgetAction::make(WidgetAction::Kind::acceptMeetup, meetupID));
//   std::optional<std::vector<WidgetAction>> queued = loadStoredArray<WidgetAction>(WidgetAction::storageKey);

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/foundation/date.h"
#include "platform/runtime/awaitable.h"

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

  // The body of the interactive intents, on the main queue: queues the action, patches
  // the cached friends or meetups, reloads the widgets, then hands the action to
  // `widgetActionHandler`, looked at before each of 30 sleeps of 0.1 s. The action leaves
  // the queue when the handler answers true; without a handler (always in the widget
  // process) it stays for the app's drain.
  static Awaitable<void> submit(WidgetAction action);
  // Shows the answer in the widgets at once: "myStatus" of every cached meetup with the
  // target's id, or the cached friends state. Missing or undecodable caches are left alone.
  static void applyToCaches(const WidgetAction& action);

  friend bool operator==(const WidgetAction&, const WidgetAction&) = default;
};

// Every field but an absent target is required; an unknown kind does not decode.
void to_json(nlohmann::ordered_json& value, const WidgetAction& action);
void from_json(const nlohmann::ordered_json& value, WidgetAction& action);

}  // namespace quorvel
