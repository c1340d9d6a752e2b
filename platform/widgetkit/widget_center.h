#pragma once
// The app's side of the widgets: asking the widget process to reload their timelines
// (a counter file in the container that the widget process watches), and the widgets
// the student has placed, which the widget program records in the container and the
// app reads back, from any process.
//
//   WidgetCenter::shared().reloadAllTimelines();
//   std::vector<WidgetInfo> placed = co_await WidgetCenter::shared().getCurrentConfigurations();

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/runtime/awaitable.h"
#include "platform/widgetkit/widget_family.h"

namespace quorvel {

// One placed widget: which widget it is, in which size, and how it is configured.
struct WidgetInfo {
  std::string kind;
  WidgetFamily family = WidgetFamily::systemSmall;
  // Tells two placements of one kind and family apart; the board gives each its own.
  std::string id{};
  // The values of the widget's configuration intent, as one JSON object.
  std::string configuration = "{}";
  friend bool operator==(const WidgetInfo&, const WidgetInfo&) = default;
};

// The record of placed widgets could not be read or stored.
struct WidgetConfigurationError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class WidgetCenter {
public:
  static WidgetCenter& shared();

  void reloadAllTimelines();
  // How many reloads have been requested in this container, by any process.
  std::uint64_t reloadRequestCount() const;
  std::filesystem::path reloadRequestFile() const;

  // The widget program's record of what is placed now, replacing the one before in a
  // single step, so a reader sees the old list or the new one. Throws
  // `WidgetConfigurationError` when it cannot be stored (the old record then stays).
  void setCurrentConfigurations(const std::vector<WidgetInfo>& configurations);
  // The last record, in its order; an empty list while none was ever made. Read off the
  // main queue. Throws `WidgetConfigurationError` when the record is there but cannot be
  // read or is damaged: that is not the same as "no widget".
  Awaitable<std::vector<WidgetInfo>> getCurrentConfigurations() const;
  // The same read on the calling thread, for the widget program when it starts.
  std::vector<WidgetInfo> currentConfigurations() const;
  std::filesystem::path configurationsFile() const;

private:
  WidgetCenter() = default;
};

}  // namespace quorvel
