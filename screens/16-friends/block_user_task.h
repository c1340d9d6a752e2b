#pragma once
// The block of a person asked for in a confirmation dialog: awaits the app model's
// block and answers whether the backend took it (the app model tells the outcome in a
// toast). Shared by the friends screen, the invitation detail and the meetup chat, as
// is the unblock, which the blocked-users sheet and the invitation detail offer.
//
//   if (co_await blockUserTask(model, account.id, account.name)) close();
//   weakModel.start(blockPerson(weakModel, account.id, account.name));

#include <memory>
#include <string>

#include "app/model/blocked_user.h"
#include "platform/runtime/awaitable.h"

namespace quorvel {

class AppModel;

Awaitable<bool> blockUserTask(std::weak_ptr<AppModel> model, std::string id, std::string name);
// The block for work that needs no answer.
Awaitable<void> blockPerson(std::weak_ptr<AppModel> model, std::string id, std::string name);
// Does nothing once the app model is gone.
Awaitable<void> unblockUserTask(std::weak_ptr<AppModel> model, BlockedUser user);

}  // namespace quorvel
