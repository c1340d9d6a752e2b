#pragma once
// The block of a person asked for in a confirmation dialog: awaits the app model's
// block and answers whether the backend took it (the app model tells the outcome in a
// toast). Shared by the friends screen, the invitation detail and the meetup chat.
//
//   Task::start(discard(blockUserTask(model, account.id, account.name)));

#include <memory>
#include <string>

#include "platform/runtime/awaitable.h"

namespace quorvel {

class AppModel;

Awaitable<bool> blockUserTask(std::weak_ptr<AppModel> model, std::string id, std::string name);

}  // namespace quorvel
