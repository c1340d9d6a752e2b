/*
 * Draws the card's decorations in two layers: plain functions that turn a size into a Path, and
 * views that pick their fills from the environment. The paths work in the coordinates of the size
 * they are given and scale with it, leaving stroke, fill and colour to the caller. The chip and
 * the seal read the rendering mode inside a Component, because it is known there through the
 * context. The chip also needs a GeometryReader, as its outline, lines and rim are all computed
 * from the measured size. Nothing is kept between calls.
 */
#include "widgets/campus/card_patterns.h"

#include <cmath>
#include <numbers>

#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"

namespace quorvel {

Path guillochePath(Size size) {
  const double width = size.width;
  const double height = size.height;
  Path path(size);
  for (int line = 0; line < 16; ++line) {
    // The last line, 15, has its base at 0.18 + 0.055 × 15 = 1.005 of the height, just past the
    // bottom edge; nothing here clips it.
    const double base = height * (0.18 + 0.055 * line);
    // The move goes to the base, not to the wave, so for the lines after the first the point at x
    // = 0 adds a short vertical step.
    path.moveTo({0, base});
    // The wave is a fraction of the width: nothing to draw across none.
    if (width <= 0) continue;
    // A width that is no multiple of 2 ends the line early: at 101 the last point is at 100.
    for (double x = 0; x <= width; x += 2) {
      // t runs from 0 to 3π, so the envelope cos(t / 2) is zero at a third of the width and at the
      // right edge, where every line returns to its base. The phase of 0.55 per line shifts
      // neighbours by at most 2 × sin(0.275) × 0.035 ≈ 0.019 of the height, less than their
      // spacing of 0.055, so they do not cross.
      const double t = 3 * std::numbers::pi * x / width;
      path.lineTo({x, base + std::cos(t / 2) * (0.035 * height) * std::sin(0.55 * line + t)});
    }
  }
  return path;
}

Path rosettePath(Size size, Point center) {
  Path path(size);
  for (int ring = 1; ring <= 12; ++ring) {
    const double radius = 0.022 * size.width * ring;
    // The ellipse is given by its corner and full size, hence the centre less one radius each way
    // and then twice the radii.
    path.addEllipse({center.x - 1.25 * radius, center.y - radius}, {2.5 * radius, 2 * radius});
  }
  return path;
}

Path barcodePath(Size size) {
  // 45 is the sum of barcodeModules and has to change with it, or the bars no longer end at the
  // width.
  const double unit = size.width / 45;
  Path path(size);
  double x = 0;
  for (std::size_t index = 0; index < barcodeModules.size(); ++index) {
    const double module = barcodeModules[index] * unit;
    // Even indexes are bars, odd ones gaps. Only the drawn bar is cut to 0.85; x moves on by the
    // whole module, so each bar still starts on the grid.
    if (index % 2 == 0) path.addRect({x, 0}, {0.85 * module, size.height});
    x += module;
  }
  return path;
}

namespace views {

namespace {

Path chipLines(Size size) {
  const double w = size.width;
  const double h = size.height;
  Path lines(size);
  lines.moveTo({0.5 * w, 0}).lineTo({0.5 * w, 0.3 * h});
  lines.moveTo({0.5 * w, 0.7 * h}).lineTo({0.5 * w, h});
  lines.moveTo({0, 0.33 * h}).lineTo({0.3 * w, 0.33 * h});
  lines.moveTo({0, 0.67 * h}).lineTo({0.3 * w, 0.67 * h});
  lines.moveTo({0.7 * w, 0.33 * h}).lineTo({w, 0.33 * h});
  lines.moveTo({0.7 * w, 0.67 * h}).lineTo({w, 0.67 * h});
  // The centre pad spans 0.3 to 0.7 both ways, which is where the six contact lines above stop;
  // change them together.
  lines.addRoundedRect({0.3 * w, 0.3 * h}, {0.4 * w, 0.4 * h}, 0.06 * w);
  return lines;
}

}  // namespace

View CardChip() {
  return Component([](ViewContext& context) {
    const Environment& environment = context.environment();
    const bool fullColor = environment.widgetRenderingMode == WidgetRenderingMode::fullColor;
    const Color primary = environment.colorScheme == ColorScheme::dark ? Color::white() : Color::black();
    // The stops sit at even thirds, and the divisions must stay floating: 1 / 3 in integers would
    // put the second stop at 0.
    const LinearGradient gold = fullColor ? LinearGradient{{{Color::hex(0xF3E1A6), 0},
                                                            {Color::hex(0xCDA654), 1 / 3.0},
                                                            {Color::hex(0xEACF86), 2 / 3.0},
                                                            {Color::hex(0xB89242), 1}},
                                                           UnitPoint::topLeading(),
                                                           UnitPoint::bottomTrailing()}
                                          : LinearGradient{{{primary.opacity(0.3), 0}, {primary.opacity(0.2), 1}},
                                                           UnitPoint::topLeading(),
                                                           UnitPoint::bottomTrailing()};
    return GeometryReader(
        [gold](Size size) {
          const double radius = 0.16 * size.width;
          // The rim is drawn inside the outline, so that it does not grow the chip.
          const double rim = 0.4;
          Path outline(size);
          outline.addRoundedRect({0, 0}, size, radius);
          Path inner(size);
          // A stroke is centred on its path, so the path is inset by half the rim. At 13 by 10 the
          // inner rectangle is 12.6 by 9.6 with a radius of 2.08 − 0.2 = 1.88, concentric with the
          // outline. The clamps keep sizes below 0.4 from turning negative.
          inner.addRoundedRect({rim / 2, rim / 2}, {std::max(size.width - rim, 0.0), std::max(size.height - rim, 0.0)},
                               std::max(radius - rim / 2, 0.0));
          return ZStack({
                            ShapeView(Shape::fromPath(outline)).fill(gold),
                            ShapeView(Shape::fromPath(chipLines(size)))
                                .stroke(Color::hex(0x7E5F22).opacity(0.55), StrokeStyle{.width = 0.4}),
                            ShapeView(Shape::fromPath(inner))
                                .stroke(Color::hex(0x8C6B2A).opacity(0.5), StrokeStyle{.width = rim}),
                        })
              .frame({.width = size.width, .height = size.height});
        },
        Size{13, 10});
  });
}

View CardHologram() {
  return Component([](ViewContext& context) {
    const bool fullColor = context.environment().widgetRenderingMode == WidgetRenderingMode::fullColor;
    // The first and last stops share one colour, so the sweep closes without a seam.
    const AngularGradient iridescence{{{Color::hex(0xFF9AD5), 0},
                                       {Color::hex(0xFFE38A), 0.2},
                                       {Color::hex(0x9BF3E1), 0.4},
                                       {Color::hex(0x8EB8FF), 0.6},
                                       {Color::hex(0xD59BFF), 0.8},
                                       {Color::hex(0xFF9AD5), 1}},
                                      UnitPoint::center(),
                                      0};
    const RadialGradient highlight{
        {{Color::white().opacity(0.75), 0}, {Color::white().opacity(0), 1}}, UnitPoint{0.35, 0.3}, 0, 6};
    // The opacity lies on the whole stack, on top of what each circle has: in the tinted modes the
    // border comes to 0.7 × 0.3 = 0.21.
    return ZStack({
                      Circle().fill(iridescence).opacity(0.75),
                      Circle().fill(highlight),
                      Circle().strokeBorder(Color::white().opacity(0.7), StrokeStyle{.width = 0.4}),
                  })
        .opacity(fullColor ? 1 : 0.3);
  });
}

}  // namespace views
}  // namespace quorvel
