#pragma once
// The desktop run loop as the menu-bar plug-in sees it: work posted to the main thread,
// work after a delay and repeating timers. The app installs how they reach its main
// queue and clock, so a plug-in loaded with dlopen runs its work there too, and tests
// drive its timers with the manual clock.
//
//   RunLoop::main().install({.post = ..., .after = ...});       // the app, at start
//   RunLoop::main().async([] { rebuild(); });
//   RunLoop::main().scheduledTimer(0.5, [] { restyle(); });     // repeats for the process

#include <functional>

namespace quorvel::appkit {

class RunLoop {
public:
  struct Driver {
    // Runs the work on the main thread, later.
    std::function<void(std::function<void()>)> post;
    // Runs the work on the main thread once the seconds have passed.
    std::function<void(double, std::function<void()>)> after;
  };

  static RunLoop& main();

  // Until a driver is installed, work is dropped: the library cannot see the app's queue.
  void install(Driver driver);

  void async(std::function<void()> work) const;
  void asyncAfter(double seconds, std::function<void()> work) const;
  // Runs `tick` every `interval` seconds until the process ends.
  void scheduledTimer(double interval, std::function<void()> tick) const;

private:
  Driver driver;
};

}  // namespace quorvel::appkit
