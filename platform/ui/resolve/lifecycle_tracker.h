#pragma once
// Compares the views with life-cycle hooks between two renders: runs onAppear and
// onDisappear, onChange (changes only, never the first value), starts, restarts and
// cancels `task(id:)` work, and notes which implicit animations start this frame.

#include <string>
#include <unordered_map>

#include "platform/foundation/date.h"
#include "platform/runtime/task.h"
#include "platform/ui/resolve/resolved_tree.h"

namespace quorvel {

class LifecycleTracker {
public:
  // Cancels the tasks still running. No onDisappear runs: what the views would update goes away with them.
  ~LifecycleTracker();

  // Queues the hooks `tree` calls for on the main queue; runs none of them now.
  void update(const ResolvedTree& tree);

  // Implicit animations running at `now`, by identity path.
  const std::unordered_map<std::string, Animation>& runningAnimations(Date now);

private:
  struct Record {
    std::shared_ptr<Lifecycle> hooks;
    Task task;
    std::string taskId;
    std::string animationValue;
  };
  struct Running {
    Animation animation;
    Date until;
  };
  std::unordered_map<std::string, Record> records;
  std::unordered_map<std::string, Running> started;
  std::unordered_map<std::string, Animation> running;
};

}  // namespace quorvel
