#pragma once
// One line of a meetup chat. Delivered messages carry the backend's id and its
// created_at text as the paging cursor; a message written here carries the local id
// "tmp-<UUID>" until the backend confirms it. Messages are never stored.

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/date.h"

namespace quorvel {

struct ChatMessage {
  enum class State { sent, sending, failed };

  std::string id;
  std::string senderID;
  std::string body;
  Date createdAt;
  State state = State::sent;
  std::optional<std::string> cursor;

  friend bool operator==(const ChatMessage&, const ChatMessage&) = default;
};

// Thread order: `createdAt` ascending, equal times by `id` in plain text order.
void sortIntoThreadOrder(std::vector<ChatMessage>& thread);

}  // namespace quorvel
