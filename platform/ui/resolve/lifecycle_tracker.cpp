/*
 * Compares the life-cycle nodes of a new tree with the records of the last render, matched by
 * identity path. A path that is new appears, one found again is checked for changes, and one that
 * is gone disappears. Hooks are posted to the main queue and tasks begin after a queue turn, so no
 * view code runs inside `update`. The records are then replaced by the new ones, which the next
 * render is compared with.
 */
#include "platform/ui/resolve/lifecycle_tracker.h"

#include <boost/asio/post.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <limits>

#include "platform/runtime/clock.h"
#include "platform/runtime/main_queue.h"

namespace quorvel {

namespace {

void post(std::function<void()> work) { MainQueue::shared().post(std::move(work)); }

// The render that starts a task has yet to watch what it read: a value the task set at once
// would change unseen, and a view state made in that render would keep its first value.
Awaitable<void> afterThisRender(std::function<Awaitable<void>()> work) {
  co_await boost::asio::post(co_await boost::asio::this_coro::executor, boost::asio::use_awaitable);
  // The view may have gone, or its key changed, while this waited its turn; the work then never
  // starts.
  co_await checkCancellation();
  co_await work();
}

// The function is copied into the coroutine's frame, so later renders can drop `hooks` while the
// work runs.
Task startTask(const Lifecycle& hooks) { return Task::start(afterThisRender(hooks.task)); }

}  // namespace

LifecycleTracker::~LifecycleTracker() {
  for (auto& [path, record] : records) record.task.cancel();
}

void LifecycleTracker::update(const ResolvedTree& tree) {
  std::unordered_map<std::string, Record> next;
  next.reserve(tree.lifecycleNodes.size());
  const Date now = Clock::shared().now();
  for (const ResolvedNode* resolved : tree.lifecycleNodes) {
    const Node& node = *resolved->node;
    Record record;
    record.hooks = node.lifecycleHooks;
    record.animationValue = node.style.rare().animationValue;
    // Identity is the path alone: the same path is the same view, whatever its content.
    auto previous = records.find(resolved->path);
    const bool appeared = previous == records.end();
    const Lifecycle* hooks = record.hooks.get();
    if (appeared) {
      if (hooks && hooks->onAppear) post(hooks->onAppear);
      if (hooks && hooks->hasTask) {
        record.task = startTask(*hooks);
        record.taskId = hooks->taskId;
      }
    } else {
      Record& before = previous->second;
      if (hooks && before.hooks) {
        // Changes are paired by position; an onChange without a partner in the other render is
        // skipped.
        const auto count = std::min(hooks->changes.size(), before.hooks->changes.size());
        for (std::size_t index = 0; index < count; ++index)
          post([current = hooks->changes[index], old = before.hooks->changes[index]] { current->fireIfChanged(*old); });
      }
      if (hooks && hooks->hasTask) {
        // Same id: the running task is carried over with the closure it started with, and the new
        // closure is not used.
        if (before.task && before.taskId == hooks->taskId) {
          record.task = before.task;
        } else {
          before.task.cancel();
          record.task = startTask(*hooks);
        }
        record.taskId = hooks->taskId;
      } else {
        before.task.cancel();
      }
      if (node.style.rare().animation && !record.animationValue.empty() &&
          record.animationValue != before.animationValue) {
        const Animation& animation = *node.style.rare().animation;
        // A repeating animation runs until the view changes again or goes.
        const double lasts = animation.repeatsForever ? std::numeric_limits<double>::infinity()
                                                      : animation.playDuration() + animation.delay;
        // Replaces an entry still running, so the time counts afresh: 0.3 seconds without delay,
        // noted at 10, runs until 10.3.
        started[resolved->path] = {animation, now + lasts};
      }
    }
    next.emplace(resolved->path, std::move(record));
  }
  // Only paths missing from the new tree are ended here, so carried-over tasks are not cancelled.
  for (auto& [path, record] : records) {
    if (next.contains(path)) continue;
    record.task.cancel();
    if (record.hooks && record.hooks->onDisappear) post(record.hooks->onDisappear);
    started.erase(path);
  }
  records = std::move(next);
}

const std::unordered_map<std::string, Animation>& LifecycleTracker::runningAnimations(Date now) {
  // An animation ending exactly at `now` still counts, and an endless one never expires.
  std::erase_if(started, [now](const auto& entry) { return entry.second.until < now; });
  running.clear();
  for (const auto& [path, entry] : started) running.emplace(path, entry.animation);
  return running;
}

}  // namespace quorvel
