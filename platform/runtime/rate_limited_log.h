#pragma once
// Error lines of one kind that someone else can provoke at will (a neighbour's
// refused requests): at most `linesPerWindow` of them in a window of
// `windowSeconds` from the first; when the window closes, one line says how many
// were left out. Windows are timed by the shared clock's delays. Main queue only.
//
//   RateLimitedLog refusals{log, {.linesPerWindow = 20, .windowSeconds = 10}};
//   refusals.error("refused: a request without the token of this run");

#include <cstddef>
#include <string_view>

#include "platform/runtime/clock.h"
#include "platform/runtime/lifetime.h"
#include "platform/runtime/log.h"

namespace quorvel {

struct LogRate {
  std::size_t linesPerWindow = 20;
  double windowSeconds = 10;
};

class RateLimitedLog {
public:
  RateLimitedLog(Log log, LogRate rate) : log(std::move(log)), rate(rate) {}
  ~RateLimitedLog() { window.cancel(); }
  RateLimitedLog(const RateLimitedLog&) = delete;
  RateLimitedLog& operator=(const RateLimitedLog&) = delete;

  void error(std::string_view message);

private:
  void closeWindow();

  Log log;
  LogRate rate;
  ScheduledWork window;
  std::size_t written = 0;
  std::size_t leftOut = 0;
  Lifetime lifetime;
};

}  // namespace quorvel
