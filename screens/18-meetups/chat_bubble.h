#pragma once
// How the meetup chat draws its lines: the day header before the first message of
// each day, and one message as a bubble (the student's own on the right in the
// accent, others' on the left with the sender's face and first name at a group's
// start), dimmed while it is sent, with a retry line when it failed, a context menu
// (copy, report, block or unblock) and the block confirmation. Both are plain views
// of their inputs.
//
//   ChatBubble{.message = message, .mine = mine, .startsGroup = starts, ...}.body()

#include <functional>
#include <optional>
#include <string>

#include "model/account.h"
#include "platform/foundation/date.h"
#include "platform/ui/view/binding.h"
#include "platform/ui/view/view.h"
#include "platform/ui/view/view_context.h"
#include "stores/chat_message.h"

namespace quorvel {

// "Today", "Yesterday", else "Wednesday 14 Oct".
std::string daySeparatorText(Date date, Date now);
View DaySeparator(Date date);

struct ChatSender {
  std::string name;
  Account account;
  friend bool operator==(const ChatSender&, const ChatSender&) = default;
};

struct ChatBubble {
  ChatMessage message;
  bool mine = false;
  bool startsGroup = false;
  std::optional<ChatSender> sender;
  bool senderBlocked = false;
  std::function<void()> retry;
  std::function<void()> report;
  std::function<void()> block;
  Binding<bool> confirmingBlock = Binding<bool>::constant(false);
  std::function<void()> blockConfirmed;
  std::function<void()> unblock;
  // Where "Copy" puts the text.
  std::optional<PageCommands> pasteboard;

  View body() const&;
  // The same, moving the bubble's text and actions into its views instead of copying them.
  View body() &&;
};

}  // namespace quorvel
