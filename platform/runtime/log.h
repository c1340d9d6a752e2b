#pragma once
// The system log: diagnostic lines by subsystem and category. Secrets (codes,
// tokens, passwords) never go into a log line.
//
//   Log scanLog{"app.quorvel", "Scan"};
//   scanLog.info("[Scan] cancelled");

#include <functional>
#include <string>
#include <string_view>

namespace quorvel {

enum class LogLevel { info, error };

class Log {
public:
  using Sink = std::function<void(LogLevel, std::string_view category, std::string_view message)>;

  Log(std::string subsystem, std::string category) : subsystem(std::move(subsystem)), category(std::move(category)) {}

  void info(std::string_view message) const;
  void error(std::string_view message) const;

  // Sends every line to `sink` (tests capture lines this way); an empty sink restores stderr.
  static void setSink(Sink sink);

private:
  void write(LogLevel level, std::string_view message) const;

  std::string subsystem;
  std::string category;
};

}  // namespace quorvel
