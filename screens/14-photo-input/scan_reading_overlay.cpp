/*
 * Builds the reading overlay as a client effect whose whole input is one JSON string. Each build
 * reads the detector's current boxes, the resolved accent, reduced motion and the panel's hidden
 * flag, and serializes them; a task tied to the picture asks the detector for its text places.
 * Boxes found by that task therefore reach the page with a later build.
 */
#include "screens/14-photo-input/scan_reading_overlay.h"

#include <cmath>
#include <cstdio>

#include "platform/foundation/json.h"
#include "platform/ui/view/view_context.h"
#include "screens/14-photo-input/panel_hidden.h"
#include "screens/14-photo-input/scanned_classes.h"
#include "screens/14-photo-input/text_regions.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

// Keeps four decimals, so 0.123456 is sent as 0.1235 and the parameters stay short.
double rounded(double value) { return std::round(value * 10000) / 10000; }

}  // namespace

std::string scanReadingParameters(const ScanReadingSettings& settings) {
  nlohmann::json drawn = nlohmann::json::array();
  for (const NormalizedRect& box : settings.boxes)
    drawn.push_back(
        {{"x", rounded(box.x)}, {"y", rounded(box.y)}, {"w", rounded(box.width)}, {"h", rounded(box.height)}});
  return nlohmann::json{{"accent", settings.accentHex}, {"period", settings.period},
                        {"active", settings.active},    {"reduceMotion", settings.reduceMotion},
                        {"hidden", settings.hidden},    {"boxes", std::move(drawn)}}
      .dump();
}

View ScanReadingOverlay(ImageRef image, Size size, double cornerRadius, double period, ScanSweep sweep) {
  const bool active = sweep == ScanSweep::moving;
  return Component([image = std::move(image), size, cornerRadius, period, active](ViewContext& context) {
    // The detector is held in the component's state under "regions", so the build that reads the
    // boxes and the task that finds them use the same object.
    const std::shared_ptr<TextRegions> detector = context.state("regions", TextRegions::create()).get();
    const Environment& environment = context.environment();
    const std::string accent = rgbHexString(Theme::shared().accentColor().resolved(environment.colorTraits()));
    View overlay = Effect("scanReadingOverlay", scanReadingParameters({.boxes = detector->boxes.get(),
                                                                       .accentHex = accent,
                                                                       .period = period,
                                                                       .active = active,
                                                                       .reduceMotion = environment.reduceMotion,
                                                                       .hidden = environment.value<PanelHiddenKey>()}));
    char identity[32];
    // The picture's address serves as its identity: another picture gives the task another name,
    // while a rebuild with the same picture keeps it.
    std::snprintf(identity, sizeof identity, "%p", static_cast<const void*>(image.get()));
    overlay.frame({.width = size.width, .height = size.height})
        .clipShape(Shape::roundedRectangle(cornerRadius))
        .allowsHitTesting(false)
        .accessibilityHidden()
        .task(std::string("regions-") + identity, [detector, image]() -> Awaitable<void> {
          detector->analyze(image);
          co_return;
        });
    return overlay;
  });
}

}  // namespace quorvel
