#pragma once
// What a read of the backend brings only counts for the session that asked for it. A
// student who signs out while a list is on its way, and perhaps in again as someone
// else, must not find the old account's meetups, friends or feed put back by its reply.
//
//   const std::optional<std::vector<MeetupRow>> rows = co_await model->readOfSession(model->auth.listMeetups());

#include <cstdint>
#include <optional>
#include <utility>

#include "app/model/app_model.h"
#include "platform/runtime/best_effort.h"

namespace quorvel {

// The caller holds the model for as long as it awaits.
template <class Value>
Awaitable<std::optional<Value>> AppModel::readOfSession(Awaitable<Value> read) {
  const std::uint64_t session = sessionEpoch;
  std::optional<Value> reply = co_await bestEffort(std::move(read));
  if (sessionEpoch != session) co_return std::nullopt;
  co_return reply;
}

}  // namespace quorvel
