/*
 * Each use of the model first locks the weak pointer into a strong one held in the coroutine
 * frame, so the model outlives the await; once it is gone, a block answers false.
 */
#include "screens/16-friends/block_user_task.h"

#include "app/model/app_model.h"

namespace quorvel {

Awaitable<bool> blockUserTask(std::weak_ptr<AppModel> model, std::string id, std::string name) {
  const std::shared_ptr<AppModel> live = model.lock();
  if (!live) co_return false;
  co_return co_await live->blockUser(std::move(id), std::move(name));
}

Awaitable<void> blockPerson(std::weak_ptr<AppModel> model, std::string id, std::string name) {
  co_await blockUserTask(std::move(model), std::move(id), std::move(name));
}

Awaitable<void> unblockUserTask(std::weak_ptr<AppModel> model, BlockedUser user) {
  if (const std::shared_ptr<AppModel> live = model.lock()) co_await live->unblock(std::move(user));
}

}  // namespace quorvel
