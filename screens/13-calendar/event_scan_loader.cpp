/*
 * Builds the loader as one view tree from its arguments, so a new phase reaches the screen by
 * building it again with a new value. The phase's number drives the rest: it sets each step's
 * state and the spoken label, keys the spring that animates the card, and chooses the haptic. The
 * picture area holds either the tile or the ticket, told apart by identity so that one can
 * transition into the other, with the step list below. The only state kept here is the angle of
 * the tile's border light.
 */
#include "screens/13-calendar/event_scan_loader.h"

#include <algorithm>

#include "platform/ui/view/memory_images.h"
#include "platform/ui/view/view_context.h"
#include "screens/13-calendar/found_ticket.h"
#include "screens/14-photo-input/scan_reading_overlay.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

namespace {

constexpr double tileRadius = 22;
constexpr double lightPeriod = 2.4;

// Relies on the enum running 0, 1, 2 in step order: the result is compared with step indexes, so
// renumbering the phases would shift the steps' states.
int position(EventScanPhase phase) { return static_cast<int>(phase); }

// A bright arc of the accent that runs once round the tile every 2.4 s; still with reduced motion.
View travellingLight(Size tile, Color accent) {
  return Component([tile, accent](ViewContext& context) {
    const State<double> angle = context.state("angle", 0.0);
    const bool still = context.environment().reduceMotion;
    // The gradient is transparent at both ends and full accent half way, so no seam shows where 1
    // meets 0, whatever the angle.
    View border = RoundedRectangle(tileRadius)
                      .strokeBorder(AngularGradient{{{accent.opacity(0), 0}, {accent, 0.5}, {accent.opacity(0), 1}},
                                                    UnitPoint::center(),
                                                    angle.get()},
                                    StrokeStyle{.width = 3});
    // The endless turn is the border's own, so nothing else that changes with it turns for ever.
    border.frame({.width = tile.width, .height = tile.height})
        .allowsHitTesting(false)
        .animation(Animation::linear(lightPeriod).repeatForever(false), angle.get() == 0 ? "start" : "turning")
        .onAppear([angle, still] {
          // Appearing moves the angle from 0 to 360, which also changes the key from "start" to
          // "turning" and so sets the animation off. With reduced motion the angle stays 0 and the
          // key stays "start".
          if (!still) angle.set(360);
        });
    return border;
  });
}

View pictureTile(const ImageRef& photo, EventScanPhase phase, Color accent) {
  // Reads the photo's size straight away, so `photo` must not be null whenever the tile is shown.
  const Size tile = eventScanTileSize(photo->width(), photo->height());
  const bool uploading = phase == EventScanPhase::uploading;
  View picture = BitmapImage(photo, ContentMode::fill);
  picture.frame({.width = tile.width, .height = tile.height})
      .clipShape(Shape::roundedRectangle(tileRadius))
      .saturation(uploading ? 0.55 : 1);
  View hairline = RoundedRectangle(tileRadius).strokeBorder(Color::white().opacity(0.12), StrokeStyle{.width = 1});
  hairline.allowsHitTesting(false);
  View layers =
      ZStack({std::move(picture), ScanReadingOverlay(photo, tile, tileRadius, uploading ? 3.0 : 1.7, ScanSweep::moving),
              travellingLight(tile, accent), std::move(hairline)});
  layers.frame({.width = tile.width, .height = tile.height})
      .scaleEffect(uploading ? 0.95 : 1)
      .shadow(accent.opacity(0.28), 22, 0, 6);
  return layers;
}

View stepList(EventScanPhase phase) {
  const std::vector<std::string>& steps = eventScanStepTexts();
  Views rows;
  for (std::size_t index = 0; index < steps.size(); ++index) {
    // Each row gets the phase number as text, the same in every row, while its id is the step's
    // index, so a row keeps its identity as the phase moves on.
    View row = ScanStepRow(steps[index], eventScanStepState(index, phase), std::to_string(position(phase)));
    row.id(std::to_string(index));
    rows.push_back(std::move(row));
  }
  View list = VStack(12, HorizontalAlignment::leading, std::move(rows));
  list.frame({.maxWidth = 250, .alignment = Alignment::leading()});
  return list;
}

// Inside the sheet the content passes through unchanged. Standing alone it gets glass from system
// version 26 on, a regular material before that, and the shadow in both cases.
View loaderCard(View content, bool embedded, int systemVersion) {
  if (embedded) return content;
  if (systemVersion >= 26) content.glassEffect(Glass{}, Shape::roundedRectangle(34));
  else content.background(Material::regular, Shape::roundedRectangle(34));
  content.shadow(Color::black().opacity(0.25), 30, 0, 16);
  return content;
}

}  // namespace

const std::vector<std::string>& eventScanStepTexts() {
  static const std::vector<std::string> steps = {"Sending your picture", "Reading the picture",
                                                 "Filling in your event"};
  return steps;
}

// A height below 1 counts as 1, which keeps the first division defined. The ratio itself is a
// divisor only when above 250/280, so a zero width needs no guard and gives 56 × 280. For example,
// 4000 × 3000 has ratio 1.33 and becomes 250 × 187.5, while 3000 × 4000 has 0.75 and becomes 210 ×
// 280.
Size eventScanTileSize(double width, double height) {
  const double ratio = width / std::max(height, 1.0);
  if (ratio < 0.2) return {56, 280};
  if (ratio > 250.0 / 280.0) return {250, 250 / ratio};
  return {280 * ratio, 280};
}

ScanStepState eventScanStepState(std::size_t index, EventScanPhase phase) {
  const std::size_t current = static_cast<std::size_t>(position(phase));
  const std::size_t count = eventScanStepTexts().size();
  // In `found` the last index, 2, equals the current position, so without the second test the last
  // step would stay active instead of done.
  if (index < current || (phase == EventScanPhase::found && index == count - 1)) return ScanStepState::done;
  return index == current ? ScanStepState::active : ScanStepState::pending;
}

std::string eventScanLoaderLabel(EventScanPhase phase) {
  const std::vector<std::string>& steps = eventScanStepTexts();
  // The cap keeps the lookup inside the list should a phase ever number higher than the last text.
  return "Reading your picture. " + steps[std::min(steps.size() - 1, static_cast<std::size_t>(position(phase)))] + ".";
}

View EventScanLoader(ImageRef photo, EventScanPhase phase, std::optional<ScanEventRow> found,
                     EventScanLoaderPlace place) {
  const bool embedded = place == EventScanLoaderPlace::insideSheet;
  return Component([photo = std::move(photo), phase, found = std::move(found), embedded](ViewContext& context) {
    // Both conditions count: in `found` without an event the steps are all ticked but the tile
    // stays.
    const bool showsTicket = found && phase == EventScanPhase::found;
    View shown = showsTicket ? FoundTicket(*found)
                             : pictureTile(photo, phase,
                                           Theme::shared().accentColor().resolved(context.environment().colorTraits()));
    shown.transition(Transition::scale(showsTicket ? 0.88 : 0.9).combined(Transition::opacity()))
        .id(showsTicket ? "ticket" : "tile");
    View area = ZStack({std::move(shown)});
    // A fixed height, a little above the tile's tallest 280, keeps the steps in place when
    // pictures differ in shape or the ticket comes in.
    area.frame({.height = 290});

    View card = VStack(26, HorizontalAlignment::center, {std::move(area), stepList(phase)});
    card.padding(EdgeInsets{.top = 28, .leading = 26, .bottom = 28, .trailing = 26});
    if (!embedded) card.frame({.maxWidth = 330});
    else card.frame({.maxWidth = infinity});
    View chrome = loaderCard(std::move(card), embedded, context.environment().systemVersion);

    const PageCommands page = context.pageCommands();
    const std::string phaseKey = std::to_string(position(phase));
    chrome.animation(Animation::spring(0.55, 0.8), phaseKey)
        .onChange(position(phase),
                  [page](const int&, const int& next) {
                    if (next == position(EventScanPhase::found)) page.successNotification();
                    else page.lightImpact();
                  })
        .accessibilityCombine()
        .accessibilityLabel(eventScanLoaderLabel(phase))
        .accessibilityLive();
    if (embedded) return chrome;
    View backdrop = Rectangle();
    backdrop.fill(Material::ultraThin).overlay(Rectangle().fill(Color::black().opacity(0.28)));
    backdrop.frame({.maxWidth = infinity, .maxHeight = infinity});
    return ZStack({std::move(backdrop), std::move(chrome)});
  });
}

}  // namespace quorvel
