#include "platform/appkit/run_loop.h"

#include <memory>
#include <utility>

namespace quorvel::appkit {

RunLoop& RunLoop::main() {
  static RunLoop* loop = new RunLoop;
  return *loop;
}

void RunLoop::install(Driver installed) { driver = std::move(installed); }

void RunLoop::async(std::function<void()> work) const {
  if (driver.post) driver.post(std::move(work));
}

void RunLoop::asyncAfter(double seconds, std::function<void()> work) const {
  if (driver.after) driver.after(seconds, std::move(work));
}

void RunLoop::scheduledTimer(double interval, std::function<void()> tick) const {
  // Each firing schedules the next, so a tick that runs long delays the timer rather than piling up.
  auto fire = std::make_shared<std::function<void()>>();
  *fire = [this, interval, tick = std::move(tick), weakFire = std::weak_ptr<std::function<void()>>(fire)] {
    tick();
    if (auto next = weakFire.lock()) asyncAfter(interval, [next] { (*next)(); });
  };
  asyncAfter(interval, [fire] { (*fire)(); });
}

}  // namespace quorvel::appkit
