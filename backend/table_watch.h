#pragma once
// A live channel that only says "something changed": it listens to every change of
// the given tables of schema "public", calls `onChange` once per change (the row is
// not passed on) and once each time the channel is joined again, and removes the channel once the task running it is
// cancelled or every stream has ended. A refused or unreachable subscription is not reported: the streams are waited on
// all the same while the client keeps rejoining.
//
//   co_await watchTables(client, "friends-", {"friendships", "notifications"}, refresh);

#include <functional>
#include <string>
#include <vector>

#include "backend/backend_client.h"

namespace quorvel {

// The channel is named `prefix` followed by a new random UUID, so no two share a name.
Awaitable<void> watchTables(BackendClient& client, std::string prefix, std::vector<std::string> tables,
                            std::function<void()> onChange);

}  // namespace quorvel
