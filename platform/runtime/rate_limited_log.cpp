/*
 * The first line opens a window, lines over its limit are only counted, and the end of the window
 * reports that count and starts afresh.
 */
#include "platform/runtime/rate_limited_log.h"

#include <string>

namespace quorvel {

void RateLimitedLog::error(std::string_view message) {
  // Comes before the limit check, so that even with a limit of zero a window opens and the count
  // gets written.
  if (!window.isPending())
    window = Clock::shared().schedule(rate.windowSeconds, [this, alive = lifetime.watch()] {
      if (alive) closeWindow();
    });
  if (written >= rate.linesPerWindow) {
    ++leftOut;
    return;
  }
  ++written;
  log.error(message);
}

void RateLimitedLog::closeWindow() {
  // Goes straight to `log`, so the summary neither uses up the limit nor opens a window.
  if (leftOut > 0) log.error(std::to_string(leftOut) + " more lines like these were left out");
  written = 0;
  leftOut = 0;
}

}  // namespace quorvel
