/*
 * Finds the places of text in a picture away from the main queue and publishes them as boxes.
 * analyze records the picture's identity and empties the boxes before it starts detect, which
 * compares that identity again after its await. Filtering, flipping and sorting happen inside the
 * pool job, so the main queue only stores the finished list.
 */
#include "screens/14-photo-input/text_regions.h"

#include <algorithm>

#include "platform/runtime/worker_pool.h"
#include "platform/ui/view/views.h"

namespace quorvel {

namespace {

Awaitable<void> detect(std::weak_ptr<TextRegions> weakRegions, ImageRef picture) {
  std::function<std::vector<NormalizedRect>()> work = [picture] {
    return overlayBoxes(detectTextRectangles(*picture));
  };
  std::vector<NormalizedRect> found = co_await WorkerPool::shared().run(std::move(work));
  const std::shared_ptr<TextRegions> regions = weakRegions.lock();
  if (!regions || regions->source.get() != picture.get()) co_return;
  views::withAnimation(Animation::easeOut(0.4), [&] { regions->boxes.set(std::move(found)); });
}

}  // namespace

std::vector<NormalizedRect> overlayBoxes(const std::vector<NormalizedRect>& found) {
  std::vector<NormalizedRect> boxes;
  for (const NormalizedRect& box : found) {
    // A found box {0.1, 0.7, 0.2, 0.1} reaches up to 0.8 from the bottom, so its y from the top
    // becomes 1 - 0.8 = 0.2.
    if (box.width > 0.01 && box.height > 0.004)
      boxes.push_back({box.x, 1 - (box.y + box.height), box.width, box.height});
  }
  std::stable_sort(boxes.begin(), boxes.end(), [](const NormalizedRect& a, const NormalizedRect& b) {
    return a.width * a.height > b.width * b.height;
  });
  if (boxes.size() > maximumTextRegions) boxes.resize(maximumTextRegions);
  return boxes;
}

void TextRegions::analyze(const ImageRef& picture) {
  if (source.get() == picture.get()) return;
  source.set(picture.get());
  boxes.set({});
  if (!picture) return;
  // An earlier picture's detection runs to its end, and the identity check drops its result.
  detections.start(detect(weak_from_this(), picture));
}

}  // namespace quorvel
