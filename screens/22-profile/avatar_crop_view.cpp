/*
 * Shows a picture under a circular window and turns the student's drags and pinches into an offset
 * and a zoom, from which the square around the circle is rendered. Gestures write to view states,
 * the editor area is built from them, and "Choose" reads them again at the tap. Screen and output
 * share one scale and one clamp, so the rendered square matches what the circle framed. The raw
 * offset may overshoot its limits during a gesture; it is clamped wherever it is used and stored
 * clamped at the end.
 */
#include "screens/22-profile/avatar_crop_view.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/view/memory_images.h"
#include "platform/ui/view/view_context.h"
#include "ui/kit/button_styles.h"

namespace quorvel {

namespace {

using namespace views;

// The `AtStart` values are the state when the last gesture ended. Gesture values are applied to
// them, not to the running values, because a translation or magnification counts from the
// gesture's start and would otherwise add up with each update.
struct AvatarEditing {
  State<double> zoom;
  State<double> zoomAtStart;
  State<Size> offset;
  State<Size> offsetAtStart;
};

// Without an image a 1 × 1 size stands in, so the scale arithmetic still has sides to divide by.
Size pictureSize(const ImageRef& image) {
  return image ? Size{double(image->width()), double(image->height())} : Size{1, 1};
}

// Points per picture pixel at zoom 1. The larger ratio wins so that both sides cover the circle:
// for 1600 × 1200 and a diameter of 335 the ratios are 0.209 and 0.279, and 0.279 shows the
// picture as 446.7 × 335. The floor of 1 keeps a zero side from dividing.
double fillScale(Size picture, double diameter) {
  return std::max(diameter / std::max(picture.width, 1.0), diameter / std::max(picture.height, 1.0));
}

// Everything but the circle darkened: the area's rectangle and the circle, filled even-odd.
View dimming(Size area, double diameter) {
  // The circle lies within both shapes, so even-odd counts it twice and leaves it clear. Hit
  // testing is off so that touches pass through to the editor.
  Path path(area);
  path.addRect({0, 0}, area);
  path.addEllipse({area.width / 2 - diameter / 2, area.height / 2 - diameter / 2}, {diameter, diameter});
  return ShapeView(Shape::fromPath(path))
      .fill(Color::black().opacity(0.6), FillRule::evenOdd)
      .frame({.width = area.width, .height = area.height})
      .allowsHitTesting(false);
}

View controls(const AvatarCropView& view, const AvatarEditing& editing, double diameter) {
  const TextButtonStyle white{.color = Color::white(), .fullWidth = false};
  View choose = buttonStyle(Button(Text("Choose").fontWeight(FontWeight::semibold),
                                   [view, editing, diameter] {
                                     if (view.onDone)
                                       view.onDone(view.renderCrop(diameter, editing.zoom.get(), editing.offset.get()));
                                   }),
                            white);
  View cancel = buttonStyle(Button("Cancel",
                                   [onCancel = view.onCancel] {
                                     if (onCancel) onCancel();
                                   }),
                            white);
  return VStack(0, HorizontalAlignment::center,
                {Text("Move and scale")
                     .font(Font::system(TextStyle::body))
                     .fontWeight(FontWeight::semibold)
                     .foregroundStyle(Color::white())
                     .padding(Edges::top, 16),
                 Spacer(),
                 HStack(0, VerticalAlignment::center, {std::move(cancel), Spacer(), std::move(choose)})
                     .padding(Edges::horizontal, 12)
                     .padding(Edges::bottom, 8)})
      .frame({.maxWidth = infinity, .maxHeight = infinity});
}

View editorArea(const AvatarCropView& view, const AvatarEditing& editing, Size area) {
  const Size picture = pictureSize(view.image);
  const double diameter = AvatarCropView::circleDiameter(area.width);
  const double zoom = editing.zoom.get();
  const double scale = fillScale(picture, diameter) * zoom;
  // Clamped for drawing alone; the state keeps the raw offset, which is what holds the picture at
  // the edge until the finger has come back by the overshoot.
  const Size shown = AvatarCropView::clampedOffset(editing.offset.get(), picture, diameter, zoom);
  View photo = BitmapImage(view.image, ContentMode::stretch)
                   .frame({.width = picture.width * scale, .height = picture.height * scale})
                   .offset(shown.width, shown.height)
                   .accessibilityHidden();
  // The photo's frame is usually larger than the area, so it is cut to the area before the other
  // layers go on top.
  View clippedPhoto = ZStack({std::move(photo)}).frame({.width = area.width, .height = area.height}).clipped();
  View outline = Circle()
                     .strokeBorder(Color::white().opacity(0.9), StrokeStyle{.width = 1.5})
                     .frame({.width = diameter, .height = diameter})
                     .allowsHitTesting(false);
  const double maxZoom = view.maxZoom;
  return ZStack({Rectangle().fill(Color::black()).frame({.width = area.width, .height = area.height}),
                 std::move(clippedPhoto), dimming(area, diameter), std::move(outline),
                 controls(view, editing, diameter)})
      .frame({.width = area.width, .height = area.height})
      .onDrag(
          [editing, picture, diameter](const DragValue& drag) {
            // With a limit of 55.8, a drag of 400 that comes back to 300 still draws at 55.8.
            // Ending it stores 55.8, so the next drag of -55 moves the picture at once.
            const Size start = editing.offsetAtStart.get();
            editing.offset.set({start.width + drag.translation.x, start.height + drag.translation.y});
            if (drag.phase != DragPhase::ended) return;
            editing.offset.set(
                AvatarCropView::clampedOffset(editing.offset.get(), picture, diameter, editing.zoom.get()));
            editing.offsetAtStart.set(editing.offset.get());
          },
          10)
      .onMagnify(
          [editing, picture, diameter, maxZoom](const MagnifyValue& pinch) {
            // Zoom never drops below 1, where the picture just covers the circle. From 1, a
            // magnification of 20 gives 20 and is cut to `maxZoom`.
            editing.zoom.set(std::min(std::max(editing.zoomAtStart.get() * pinch.magnification, 1.0), maxZoom));
            if (pinch.phase != DragPhase::ended) return;
            editing.zoomAtStart.set(editing.zoom.get());
            // Zooming out shrinks the limits, so an offset that was valid at zoom 5 may be too
            // large at zoom 1. The new zoom must be set before this clamp, and the drag's start
            // follows so that the next drag begins where the picture is drawn.
            editing.offset.set(
                AvatarCropView::clampedOffset(editing.offset.get(), picture, diameter, editing.zoom.get()));
            editing.offsetAtStart.set(editing.offset.get());
          },
          0.01)
      .id("avatar-crop-area");
}

}  // namespace

// A width of 375 gives 335; from 400 on it stays at 360.
double AvatarCropView::circleDiameter(double width) { return std::min(width - 40, 360.0); }

// Half of what the picture extends beyond the circle on each axis. 446.7 × 335 around 335 gives
// 55.8 sideways and 0 up and down. The floor of 0 keeps rounding from producing a negative limit,
// which would turn the clamp's range around.
Size AvatarCropView::offsetLimits(Size picture, double diameter, double zoom) {
  const double scale = fillScale(picture, diameter) * zoom;
  return {std::max((picture.width * scale - diameter) / 2, 0.0),
          std::max((picture.height * scale - diameter) / 2, 0.0)};
}

Size AvatarCropView::clampedOffset(Size offset, Size picture, double diameter, double zoom) {
  const Size limit = offsetLimits(picture, diameter, zoom);
  return {std::min(std::max(offset.width, -limit.width), limit.width),
          std::min(std::max(offset.height, -limit.height), limit.height)};
}

// Converts the on-screen placement to output pixels, with the circle's centre at the output's
// centre. For 1600 × 1200, diameter 335 and side 512 the width is 682.7 and x is 256 - 341.3 =
// -85.3; at the full offset of 55.8 points x becomes 0, the left edge flush with the square.
Rect AvatarCropView::targetRect(Size picture, double diameter, double zoom, Size offset, double outputSide) {
  const double pixelsPerPoint = outputSide / diameter;
  const double scale = fillScale(picture, diameter) * zoom;
  const double width = pixelsPerPoint * picture.width * scale;
  const double height = pixelsPerPoint * picture.height * scale;
  return {{outputSide / 2 - width / 2 + pixelsPerPoint * offset.width,
           outputSide / 2 - height / 2 + pixelsPerPoint * offset.height},
          {width, height}};
}

ImageRef AvatarCropView::renderCrop(double diameter, double zoom, Size offset) const {
  if (!image) return nullptr;
  const Size picture = pictureSize(image);
  // Clamps again because "Choose" can be tapped while a drag is still running and the offset is
  // raw.
  const Rect target = targetRect(picture, diameter, zoom, clampedOffset(offset, picture, diameter, zoom), outputSide);
  const int side = static_cast<int>(std::lround(outputSide));
  return image->drawnInto(side, side, target.origin.x, target.origin.y, target.size.width, target.size.height);
}

View AvatarCropView::body() const {
  // Captures a copy of the whole struct, so the component stays valid when `body()` was called on
  // a temporary.
  return Component([view = *this](ViewContext& context) {
    const AvatarEditing editing{
        .zoom = context.state("zoom", 1.0),
        .zoomAtStart = context.state("zoomAtStart", 1.0),
        .offset = context.state("offset", Size{}),
        .offsetAtStart = context.state("offsetAtStart", Size{}),
    };
    const Size window = context.environment().windowSize;
    return GeometryReader([view, editing](Size area) { return editorArea(view, editing, area); }, window)
        .frame({.maxWidth = infinity, .maxHeight = infinity})
        .background(Color::black());
  });
}

}  // namespace quorvel
