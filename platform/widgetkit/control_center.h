#pragma once
// The app's side of the controls: asking the widget program to draw every placed control
// again, after a change of what they show (the paused sharing of the friends state). A
// counter file in the container, as for the timelines.
//
//   ControlCenter::shared().reloadAllControls();

#include <cstdint>
#include <filesystem>

namespace quorvel {

class ControlCenter {
public:
  static ControlCenter& shared();

  void reloadAllControls();
  std::uint64_t reloadRequestCount() const;
  std::filesystem::path reloadRequestFile() const;

private:
  ControlCenter() = default;
};

}  // namespace quorvel
