/*
 * Builds both views from the photos and values passed in and keeps no state: the caller's angle
 * picks the visible face, and the caller's callback ends present mode. Present mode measures its
 * container, asks presentedCardFrame for the photo's unturned size and rotates the drawn result
 * afterwards. It holds the idle timer off from appearing to disappearing, so those two handlers
 * must stay a pair.
 */
#include "screens/19-card/flip_card.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/view/memory_images.h"
#include "platform/ui/view/view_context.h"
#include "screens/19-card/card_scanning_loader.h"

namespace quorvel {

namespace {

using namespace views;

// The clear rectangle keeps a layer in the stack when the photo is null, so a missing photo gives
// an empty face that still fills the card.
View face(const ImageRef& photo) {
  Views layers = {Rectangle().fill(Color::clear())};
  if (photo) layers.push_back(BitmapImage(photo, ContentMode::stretch));
  return ZStack(std::move(layers))
      .frame({.maxWidth = infinity, .maxHeight = infinity})
      .clipShape(Shape::roundedRectangle(16));
}

View closeButton(const std::function<void()>& onClose, int systemVersion) {
  View label = views::Image("xmark")
                   .font(Font::system(18, FontWeight::regular))
                   .foregroundStyle(Color::white())
                   .frame({.width = 44, .height = 44});
  if (systemVersion >= 26) label.glassEffect({.interactive = true}, Shape::circle());
  else label.background(Material::regular, Shape::circle());
  View button = Button(std::move(label), [onClose] { onClose(); });
  buttonStyle(button, "plain");
  return button.padding(16).accessibilityLabel("Close");
}

}  // namespace

View FlipCard(ImageRef front, ImageRef back, double angle) {
  View frontFace = face(front).opacity(angle < 90 ? 1 : 0);
  // The back is turned 180 degrees beforehand: at an angle of 180 the two turns add up to 360 and
  // the photo reads the right way round instead of mirrored. The two opacity tests are
  // complementary, so one face shows at a time.
  View backFace = face(back ? back : front).rotation3DEffect(180, Axis::vertical, 1).opacity(angle >= 90 ? 1 : 0);
  return ZStack({std::move(frontFace), std::move(backFace)})
      .rotation3DEffect(angle, Axis::vertical, 0.6)
      .shadow(Color::black().opacity(0.18), 20, 0, 14);
}

PresentedCardFrame presentedCardFrame(Size container, Size photo) {
  const double aspect = photo.height <= 0 ? cardAspectRatio : std::min(std::max(photo.width / photo.height, 0.4), 2.6);
  const bool landscapeContainer = container.height < container.width;
  const bool landscapePhoto = aspect > 1;
  // A 1400 × 1000 photo in a 390 × 844 container has aspect 1.4 and is turned: the limits 351 and
  // 742.72 swap, the width becomes min(1.4 × 351, 742.72) = 491.4 and the height 351, which stands
  // 351 wide after the turn. An aspect of 1.04 stays unturned.
  const bool turned = landscapeContainer != landscapePhoto && std::fabs(aspect - 1) > 0.05;
  const double maxWidth = container.width * (landscapeContainer ? 0.82 : 0.9);
  const double maxHeight = container.height * (landscapeContainer ? 0.76 : 0.88);
  const double widthLimit = turned ? maxHeight : maxWidth;
  const double heightLimit = turned ? maxWidth : maxHeight;
  const double width = std::min(aspect * heightLimit, widthLimit);
  return {.width = width, .height = width / aspect, .turned = turned};
}

View PresentMode(ImageRef image, std::function<void()> onClose) {
  return Component([image = std::move(image), onClose = std::move(onClose)](ViewContext& context) {
    const PageCommands page = context.pageCommands();
    const int systemVersion = context.environment().systemVersion;
    View stage = GeometryReader(
        [image](Size container) {
          const PresentedCardFrame frame =
              presentedCardFrame(container, {image ? double(image->width()) : 0, image ? double(image->height()) : 0});
          return ZStack({
              Rectangle().fill(Color::black()),
              BitmapImage(image, ContentMode::stretch)
                  .frame({.width = frame.width, .height = frame.height})
                  .clipShape(Shape::roundedRectangle(16))
                  .rotationEffect(frame.turned ? 90 : 0)
                  .accessibilityLabel("Student card"),
          });
        },
        Size{390, 844});
    return ZStack({std::move(stage)})
        .frame({.maxWidth = infinity, .maxHeight = infinity})
        .background(Color::black())
        .overlay(closeButton(onClose, systemVersion), Alignment::topTrailing())
        .accessibilityLabel("Student card, presentation mode")
        .onAppear([page] { page.setIdleTimerDisabled(true); })
        .onDisappear([page] { page.setIdleTimerDisabled(false); });
  });
}

}  // namespace quorvel
