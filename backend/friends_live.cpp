#include "backend/auth_service.h"
#include "backend/table_watch.h"

namespace quorvel {

namespace {

// Built outside the coroutine: g++ 12 destroys the temporaries of a co_await expression twice.
std::vector<std::string> friendsTables() { return {"friendships", "notifications"}; }

}  // namespace

Awaitable<void> AuthService::watchFriendChanges(BackendClient& client, std::function<void()> onChange) {
  std::vector<std::string> tables = friendsTables();
  co_await watchTables(client, "friends-", std::move(tables), std::move(onChange));
}

}  // namespace quorvel
