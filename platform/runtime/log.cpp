/*
 * Passes each line to the installed sink, or to `std::clog` when there is none, under one mutex
 * that also guards changing the sink.
 */
#include "platform/runtime/log.h"

#include <iostream>
#include <mutex>

namespace quorvel {

namespace {

std::mutex sinkMutex;
Log::Sink& currentSink() {
  static Log::Sink sink;
  return sink;
}

}  // namespace

void Log::setSink(Sink sink) {
  std::lock_guard lock(sinkMutex);
  currentSink() = std::move(sink);
}

void Log::info(std::string_view message) const { write(LogLevel::info, message); }
void Log::error(std::string_view message) const { write(LogLevel::error, message); }

void Log::write(LogLevel level, std::string_view message) const {
  std::lock_guard lock(sinkMutex);
  if (currentSink()) {
    // The sink runs with the mutex held, so it must not log or call `setSink` itself, which would
    // lock the mutex again.
    currentSink()(level, category, message);
    return;
  }
  std::clog << (level == LogLevel::error ? "error " : "") << subsystem << ' ' << category << ": " << message << '\n';
}

}  // namespace quorvel
