#pragma once
// A friend request answered on the Friends widget: the person's avatar and name, "wants to
// share schedules", a decline button and an "Accept" button. The buttons run the answer
// intent in the widget's own process, which queues the answer for the app and takes the
// request out of the stored friends state at once, so the next render shows the next one.
//
//   VStack(0, HorizontalAlignment::leading, smallRequestRow(id, FriendDirectory::shared().account(id), count))
//   friendRequestCard(entry.data->incoming.front())

#include <cstdint>
#include <string>

#include "model/account.h"
#include "platform/ui/view/views.h"

namespace quorvel {

// The whole small widget: a heading (with the count from two requests on), then the person at the bottom.
Views smallRequestRow(const std::string& personID, const Account& account, std::int64_t requestCount);
// The medium widget's right column: a card that takes all the space it is offered.
View friendRequestCard(const std::string& personID);

}  // namespace quorvel
