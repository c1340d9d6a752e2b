#pragma once
// Where text lies in a picture that is being read: only the places, no reading, found
// on the worker pool, for the reading overlay to light up. Boxes are normalised to the
// picture with the origin at the top-left, the largest first, at most 80. A detector
// analyses one picture once; a result for a picture it no longer shows is dropped, and
// a detection under way ends with the detector. Nothing found here leaves the device.
// Main queue only.
//
//   std::shared_ptr<TextRegions> regions = TextRegions::create();
//   regions->analyze(photo);   // `boxes` fills in later

#include <memory>
#include <vector>

#include "platform/image/image.h"
#include "platform/observation/observed.h"
#include "platform/runtime/task_set.h"
#include "platform/vision/vision.h"

namespace quorvel {

inline constexpr std::size_t maximumTextRegions = 80;

class TextRegions final : public std::enable_shared_from_this<TextRegions> {
  struct PassKey {};

public:
  static std::shared_ptr<TextRegions> create() { return std::make_shared<TextRegions>(PassKey{}); }
  explicit TextRegions(PassKey) {}

  Observed<std::vector<NormalizedRect>> boxes;
  // The identity of the picture whose boxes are held or being found; never dereferenced.
  Observed<const quorvel::Image*> source{nullptr};

  // Returns at once; the same picture again changes nothing.
  void analyze(const ImageRef& picture);

private:
  TaskSet detections;
};

// The found lines (origin at the bottom-left) as the overlay draws them: origin at the
// top-left, boxes no wider than 0.01 or no higher than 0.004 dropped, the largest first
// (equal areas in their order), at most 80.
std::vector<NormalizedRect> overlayBoxes(const std::vector<NormalizedRect>& found);

}  // namespace quorvel
