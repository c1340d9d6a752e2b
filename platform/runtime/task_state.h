#pragma once
// What a `Task` handle points at; shared by the files of this folder only.

#include <functional>
#include <vector>

#include <boost/asio/cancellation_signal.hpp>

namespace quorvel {

struct TaskState {
  boost::asio::cancellation_signal signal;
  bool cancelled = false;
  bool finished = false;
  // Run on the main queue once the task has ended, before its completion.
  std::vector<std::function<void()>> endWaiters;
};

}  // namespace quorvel
