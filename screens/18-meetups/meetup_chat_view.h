#pragma once
// The chat of one meetup: its messages from the chat store, newest at the bottom, with
// "Earlier messages" while older ones may exist, a composer that sends at once and
// shows the message dimmed until the backend confirms it, a retry on failed ones, and
// the report, block and unblock actions of the bubbles. Opening it marks the chat
// open and read; leaving it clears the open mark it owns. Reads the app model from
// the environment.
//
//   NavigationStack(MeetupChatView(meetup))

#include <vector>

#include "platform/ui/view/view.h"
#include "stores/chat_message.h"
#include "stores/meetup.h"

namespace quorvel {

// Per message of a thread: whether a day header goes before it and whether it starts a
// group (first, another sender, more than 300 s later, or another day).
struct ChatRowPlacement {
  bool dayHeader = false;
  bool startsGroup = false;
  friend bool operator==(const ChatRowPlacement&, const ChatRowPlacement&) = default;
};
std::vector<ChatRowPlacement> chatRowPlacements(const std::vector<ChatMessage>& thread);

View MeetupChatView(Meetup meetup);

}  // namespace quorvel
