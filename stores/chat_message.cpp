/*
 * Orders a chat thread in place; the stable sort keeps messages with equal time and equal id in
 * their prior sequence.
 */
#include "stores/chat_message.h"

#include <algorithm>

namespace quorvel {

void sortIntoThreadOrder(std::vector<ChatMessage>& thread) {
  std::stable_sort(thread.begin(), thread.end(), [](const ChatMessage& first, const ChatMessage& second) {
    if (first.createdAt != second.createdAt) return first.createdAt < second.createdAt;
    return first.id < second.id;
  });
}

}  // namespace quorvel
