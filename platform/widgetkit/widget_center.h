#pragma once
// The app's side of the widget timelines: asking the widget process to reload
// them. A request bumps a counter file in the container, which the widget
// process watches.
//
//   WidgetCenter::shared().reloadAllTimelines();

#include <cstdint>
#include <filesystem>

namespace quorvel {

class WidgetCenter {
public:
  static WidgetCenter& shared();

  void reloadAllTimelines();
  // How many reloads have been requested in this container, by any process.
  std::uint64_t reloadRequestCount() const;
  std::filesystem::path reloadRequestFile() const;

private:
  WidgetCenter() = default;
};

}  // namespace quorvel
