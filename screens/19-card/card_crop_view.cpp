/*
 * Builds a screen on which the user drags four corner dots over a photo until they frame a card.
 * The corners are kept as fractions of the photo, with y growing upward, and are turned into view
 * coordinates again on each layout, so a change of size does not move them relative to the photo.
 * body() creates the editing state and hands it to editorArea, which fits the photo into the area
 * and stacks the dimming, outline, handles and loupe over it. A drag writes a new quad to that
 * state only if isAcceptable passes it. Done reports the current quad, while Cancel reports
 * nothing.
 */
#include "screens/19-card/card_crop_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/ui/view/memory_images.h"
#include "platform/ui/view/view_context.h"
#include "ui/kit/button_styles.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;
using CardQuad = CardScanner::CardQuad;
using Corner = CardCropView::Corner;

// Room left around the photo for the handles, on every side.
constexpr double handleMargin = 26;
// Half of this is 24, less than handleMargin, so a handle centred on the very edge of the photo
// still fits inside the area, which editorArea clips.
constexpr double handleFrame = 48;

// Length of a side in the units of its points; callers here pass view coordinates, not photo
// fractions.
double distance(Point from, Point to) { return std::hypot(to.x - from.x, to.y - from.y); }

// NaN needs its own test because it fails each comparison and std::min would return it unchanged.
// It can arise as 0/0 when the photo rectangle has no width or height.
double clampedUnit(double value) {
  if (std::isnan(value) || value < 0) return 0;
  return std::min(value, 1.0);
}

const char* cornerLabel(Corner corner) {
  switch (corner) {
    case Corner::tl: return "Top left corner";
    case Corner::tr: return "Top right corner";
    case Corner::br: return "Bottom right corner";
    case Corner::bl: return "Bottom left corner";
  }
  return "";
}

// Because y grows downward, angles increase clockwise on screen: straight right is 0, straight
// down is 90.
double degreesOf(Point from, Point to) { return std::atan2(to.y - from.y, to.x - from.x) * 180 / std::numbers::pi; }

// A rounded corner at `point` between the sides toward `previous` and `next`: the arc of
// `radius` that touches both sides, as the platform's tangent arcs are drawn.
void addTangentArc(Path& path, Point previous, Point point, Point next, double radius) {
  const double toPrevious = distance(point, previous);
  const double toNext = distance(point, next);
  // A side of no length has no direction and would cause a division by zero below, so the corner
  // is drawn sharp.
  if (radius <= 0 || toPrevious <= 0 || toNext <= 0) {
    path.lineTo(point);
    return;
  }
  const Point u1{(previous.x - point.x) / toPrevious, (previous.y - point.y) / toPrevious};
  const Point u2{(next.x - point.x) / toNext, (next.y - point.y) / toNext};
  // Rounding can push the dot product of two unit vectors slightly past 1, for which acos gives
  // NaN.
  const double cosine = std::clamp(u1.x * u2.x + u1.y * u2.y, -1.0, 1.0);
  const double angle = std::acos(cosine);
  // Folded-back sides make the tangent and sine below zero, and a straight line leaves the
  // bisector with no length to divide by. Neither has a usable arc.
  if (angle <= 1e-9 || angle >= std::numbers::pi - 1e-9) {
    path.lineTo(point);
    return;
  }
  // With a right angle at (0,0), previous (0,100), next (100,0) and radius 10, the half angle is
  // 45 degrees. The tangent length is 10, so the arc runs from (0,10) to (10,0). The centre lies
  // 14.14 along the bisector, at (10,10).
  const double tangentLength = radius / std::tan(angle / 2);
  const Point first{point.x + u1.x * tangentLength, point.y + u1.y * tangentLength};
  const Point second{point.x + u2.x * tangentLength, point.y + u2.y * tangentLength};
  Point bisector{u1.x + u2.x, u1.y + u2.y};
  const double bisectorLength = std::hypot(bisector.x, bisector.y);
  bisector = {bisector.x / bisectorLength, bisector.y / bisectorLength};
  const double centreDistance = radius / std::sin(angle / 2);
  const Point centre{point.x + bisector.x * centreDistance, point.y + bisector.y * centreDistance};
  // On screen (y down) a positive turn from the incoming side to the outgoing one is clockwise.
  const double turn = (point.x - previous.x) * (next.y - point.y) - (point.y - previous.y) * (next.x - point.x);
  path.arc(centre, radius, degreesOf(centre, first), degreesOf(centre, second), turn > 0);
}

// Shared by the handles, the loupe and the buttons. dragStart and active are set together when a
// drag begins and cleared together when it ends; both are empty when nothing is being dragged.
struct CardEditing {
  State<CardQuad> quad;
  State<std::optional<CardQuad>> dragStart;
  State<std::optional<Corner>> active;
};

// The card outline and the photo rectangle go into one path with the even-odd rule. A spot inside
// both is counted twice and stays clear, a spot inside the photo alone is darkened, and the margin
// around the photo is not touched.
View dimming(Size area, const CardCropView::ImageRect& rect, const std::array<Point, 4>& points) {
  Path path = CardCropView::outlinePath(area, points);
  path.addRect({rect.minX, rect.minY}, {rect.width, rect.height});
  return ShapeView(Shape::fromPath(path))
      .fill(Color::black().opacity(0.5), FillRule::evenOdd)
      .frame({.width = area.width, .height = area.height})
      .allowsHitTesting(false);
}

// The faint dashed line joins the exact corner points, which the rounded solid line cuts short.
View outline(Size area, const std::array<Point, 4>& points) {
  Path straight(area);
  straight.moveTo(points[0]).lineTo(points[1]).lineTo(points[2]).lineTo(points[3]).close();
  return ZStack(Alignment::topLeading(),
                {
                    ShapeView(Shape::fromPath(straight))
                        .stroke(Color::white().opacity(0.35), StrokeStyle{.width = 1, .dash = {3, 4}})
                        .frame({.width = area.width, .height = area.height}),
                    ShapeView(Shape::fromPath(CardCropView::outlinePath(area, points)))
                        .stroke(Color::white(), StrokeStyle{.width = 2})
                        .frame({.width = area.width, .height = area.height}),
                })
      .allowsHitTesting(false);
}

// Magnifies the photo around `point`, inside a circle placed by loupeCenter. The offset puts the
// enlarged point in the middle: with size 120 and zoom 2, a point 50 from the photo's left edge
// sits at 100 in the enlarged photo, and the offset 60 - 100 = -40 brings it to 60.
View loupe(const CardCropView& view, const CardCropView::ImageRect& rect, Point point, double areaWidth) {
  const double size = view.loupeSize;
  const double zoom = view.loupeZoom;
  const Point centre = CardCropView::loupeCenter(point, areaWidth, size);
  View photo = BitmapImage(view.image, ContentMode::stretch)
                   .frame({.width = rect.width * zoom, .height = rect.height * zoom})
                   .offset(size / 2 - (point.x - rect.minX) * zoom, size / 2 - (point.y - rect.minY) * zoom);
  View dot =
      Circle().fill(Theme::shared().accentColor()).frame({.width = 6, .height = 6}).offset(size / 2 - 3, size / 2 - 3);
  return ZStack(Alignment::topLeading(), {std::move(photo), std::move(dot)})
      .frame({.width = size, .height = size, .alignment = Alignment::topLeading()})
      .clipShape(Shape::circle())
      .overlay(Circle().strokeBorder(Color::white(), StrokeStyle{.width = 2}))
      .shadow(Color::black().opacity(0.35), 6, 0, 2)
      .offset(centre.x - size / 2, centre.y - size / 2)
      .allowsHitTesting(false)
      .id("loupe");
}

// The handle is laid out around `point` and changes only the shared state; it moves because the
// new quad gives it a new point.
View cornerHandle(const CardCropView& view, const CardEditing& editing, const CardCropView::ImageRect& rect,
                  Corner which, Point point, PageCommands page) {
  const bool isActive = editing.active.get() == which;
  const double minSide = view.minSide;
  View dot = Circle()
                 .fill(Color::white())
                 .overlay(Circle().strokeBorder(Theme::shared().accentColor(), StrokeStyle{.width = 3}))
                 .frame({.width = view.handleSize, .height = view.handleSize})
                 .shadow(Color::black().opacity(0.3), 3, 0, 1)
                 .scaleEffect(isActive ? 1.15 : 1);
  return ZStack({std::move(dot)})
      .frame({.width = handleFrame, .height = handleFrame})
      .clipShape(Shape::circle())
      .offset(point.x - handleFrame / 2, point.y - handleFrame / 2)
      .onDrag(
          [editing, rect, which, minSide, page](const DragValue& drag) {
            // Dropping the snapshot makes the next drag start from the quad as it then stands, and
            // clearing active takes the loupe away.
            if (drag.phase == DragPhase::ended) {
              editing.dragStart.set(std::nullopt);
              editing.active.set(std::nullopt);
              return;
            }
            // The first change of a drag records the whole quad, since later changes are measured
            // from it.
            if (!editing.dragStart.get()) {
              editing.dragStart.set(editing.quad.get());
              editing.active.set(which);
              page.lightImpact();
            }
            // The drag state is shared by the four handles, so while one corner is active,
            // movement reported by another handle is ignored.
            if (editing.active.get() != which) return;
            // The translation is added to the corner's starting place, not to its latest one;
            // adding it to the current quad would count earlier movement again.
            const CardQuad start = *editing.dragStart.get();
            const Point from = CardCropView::viewPoint(rect, CardCropView::corner(start, which));
            CardQuad candidate = start;
            CardCropView::corner(candidate, which) =
                CardCropView::normalizedPoint(rect, {from.x + drag.translation.x, from.y + drag.translation.y});
            // A refused candidate leaves the last accepted quad in place. The corner then stays
            // put while the finger goes on, and follows again once the finger reaches an
            // acceptable position.
            if (CardCropView::isAcceptable(CardCropView::viewPoints(rect, candidate), minSide))
              editing.quad.set(candidate);
          },
          0)
      .accessibilityLabel(cornerLabel(which))
      .accessibilityHint("Drag to move the corner");
}

View editorArea(const CardCropView& view, const CardEditing& editing, Size area, PageCommands page) {
  const ImageRef& image = view.image;
  // Without an image the photo size is 0 by 0, which imageRect turns into an empty rectangle in
  // the middle of the area.
  const CardCropView::ImageRect rect =
      CardCropView::imageRect(area, {image ? double(image->width()) : 0, image ? double(image->height()) : 0});
  // points[index] is paired with corners[index] below, so corners must keep the order used by
  // viewPoints: tl, tr, br, bl.
  const std::array<Point, 4> points = CardCropView::viewPoints(rect, editing.quad.get());
  // Later layers lie on top: photo, dimming, outline, handles, then the loupe.
  Views layers;
  layers.push_back(BitmapImage(image, ContentMode::stretch)
                       .frame({.width = rect.width, .height = rect.height})
                       .offset(rect.minX, rect.minY)
                       .accessibilityHidden());
  layers.push_back(dimming(area, rect, points));
  layers.push_back(outline(area, points));
  for (std::size_t index = 0; index < CardCropView::corners.size(); ++index)
    layers.push_back(cornerHandle(view, editing, rect, CardCropView::corners[index], points[index], page));
  // The loupe follows the stored corner rather than the finger, so it shows the spot that would
  // really be used.
  if (const std::optional<Corner> active = editing.active.get())
    layers.push_back(loupe(view, rect, CardCropView::viewPoint(rect, CardCropView::corner(editing.quad.get(), *active)),
                           area.width));
  return ZStack(Alignment::topLeading(), std::move(layers))
      .frame({.width = area.width, .height = area.height, .alignment = Alignment::topLeading()})
      .clipped();
}

}  // namespace

// Fits the photo inside the area less the margins and centres it, keeping its proportions. An area
// of 390 by 560 leaves 338 by 508; a 3000 by 4000 photo is then limited by its width, to about 338
// by 450.7, at x 26 and y 54.7. The lower limits of 1 avoid division by zero and negative scales.
CardCropView::ImageRect CardCropView::imageRect(Size area, Size photo) {
  const double availableWidth = std::max(area.width - 2 * handleMargin, 1.0);
  const double availableHeight = std::max(area.height - 2 * handleMargin, 1.0);
  const double scale =
      std::min(availableWidth / std::max(photo.width, 1.0), availableHeight / std::max(photo.height, 1.0));
  const double width = scale * photo.width;
  const double height = scale * photo.height;
  return {(area.width - width) / 2, (area.height - height) / 2, width, height};
}

// Normalized y runs from 0 at the bottom of the photo to 1 at the top, hence the flip.
Point CardCropView::viewPoint(const ImageRect& rect, NormalizedPoint point) {
  return {rect.minX + point.x * rect.width, rect.minY + (1 - point.y) * rect.height};
}

std::array<Point, 4> CardCropView::viewPoints(const ImageRect& rect, const CardQuad& quad) {
  return {viewPoint(rect, quad.tl), viewPoint(rect, quad.tr), viewPoint(rect, quad.br), viewPoint(rect, quad.bl)};
}

// Inverse of viewPoint, with the result held to 0..1, so a corner dragged past the photo stops at
// its edge.
NormalizedPoint CardCropView::normalizedPoint(const ImageRect& rect, Point point) {
  return {clampedUnit((point.x - rect.minX) / rect.width), clampedUnit(1 - (point.y - rect.minY) / rect.height)};
}

// Returns a reference so that the drag handler can assign one corner in place. The const overload
// works on a copy and returns a value.
NormalizedPoint& CardCropView::corner(CardQuad& quad, Corner which) {
  switch (which) {
    case Corner::tl: return quad.tl;
    case Corner::tr: return quad.tr;
    case Corner::br: return quad.br;
    case Corner::bl: return quad.bl;
  }
  return quad.tl;
}

NormalizedPoint CardCropView::corner(const CardQuad& quad, Corner which) {
  CardQuad copy = quad;
  return corner(copy, which);
}

// Checks that the sides are at least minSide long, in view units, and that the outline keeps
// turning one way. For (0,0), (100,0), (20,20), (0,100) the turn is 2000 at the second point but
// -6000 at the third, so the dented shape is refused. Either direction of travel is accepted.
bool CardCropView::isAcceptable(const std::array<Point, 4>& points, double minSide) {
  double sign = 0;
  for (std::size_t index = 0; index < 4; ++index) {
    const Point a = points[index];
    const Point b = points[(index + 1) % 4];
    const Point c = points[(index + 2) % 4];
    if (distance(a, b) < minSide) return false;
    const double turn = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
    if (sign == 0) sign = turn;
    else if (sign * turn <= 0) return false;
  }
  return true;
}

// Sides of 300 and 190 give min(95, 13.8) = 13.8. The half-side cap matters only for very narrow
// quads; at right angles it keeps the arcs at both ends of the shortest side from overlapping.
double CardCropView::outlineRadius(const std::array<Point, 4>& points) {
  double shortest = infinity;
  double longest = 0;
  for (std::size_t index = 0; index < 4; ++index) {
    const double side = distance(points[index], points[(index + 1) % 4]);
    shortest = std::min(shortest, side);
    longest = std::max(longest, side);
  }
  return std::min(shortest / 2, 0.046 * longest);
}

// Starts halfway along the side from the last point to the first, so that the first corner can be
// rounded like the others.
Path CardCropView::outlinePath(Size area, const std::array<Point, 4>& points) {
  const double radius = outlineRadius(points);
  Path path(area);
  path.moveTo({(points[3].x + points[0].x) / 2, (points[3].y + points[0].y) / 2});
  for (std::size_t index = 0; index < 4; ++index)
    addTangentArc(path, points[(index + 3) % 4], points[index], points[(index + 1) % 4], radius);
  return path.close();
}

// Keeps the loupe 8 from the left and right edges and its rim 38 away from the point, above it
// where there is room. With size 120 in a width of 390, x stays within 68..322; at y 300 the
// centre is at 202, at y 100 it is at 198, below the point. If the area is too narrow for both
// limits, the right one wins.
Point CardCropView::loupeCenter(Point point, double areaWidth, double loupeSize) {
  const double half = loupeSize / 2;
  const double x = std::min(areaWidth - half - 8, std::max(point.x, half + 8));
  const double y = point.y > loupeSize + 40 ? point.y - half - 38 : point.y + half + 38;
  return {x, y};
}

View CardCropView::body() const {
  // Captures a copy of the view, so the closure does not depend on this object staying alive.
  return Component([view = *this](ViewContext& context) {
    const CardEditing editing{
        .quad = context.state("quad", view.quad),
        .dragStart = context.state("dragStart", std::optional<CardQuad>{}),
        .active = context.state("active", std::optional<Corner>{}),
    };
    const PageCommands page = context.pageCommands();
    View header = VStack(4, HorizontalAlignment::center,
                         {
                             Text("Adjust the card")
                                 .font(Font::system(TextStyle::title3))
                                 .fontWeight(FontWeight::semibold)
                                 .tracking(-0.2),
                             Text("Drag each dot to a corner of the card.")
                                 .font(Font::system(TextStyle::footnote))
                                 .foregroundStyle(Theme::mutedColor()),
                         })
                      .padding(Edges::top, 20)
                      .padding(Edges::horizontal, 20);
    View area = GeometryReader([view, editing, page](Size size) { return editorArea(view, editing, size, page); },
                               Size{390, 560});
    area.padding(Edges::vertical, 12).frame({.maxWidth = infinity, .maxHeight = infinity});
    const CardQuad resetTo = view.resetTo;
    const SecondaryButtonStyle quiet{.minHeight = 48, .fill = Theme::surfaceColor()};
    // Reset replaces only the quad and leaves the screen open; Done must still be pressed to
    // report the result.
    View reset = buttonStyle(
        Button("Reset",
               [editing, resetTo] { withAnimation(Animation::easeOut(0.2), [&] { editing.quad.set(resetTo); }); }),
        quiet);
    // Exact comparison: the button is available as soon as the quad differs from resetTo at all.
    reset.disabled(editing.quad.get() == resetTo);
    View buttons =
        VStack(12, HorizontalAlignment::center,
               {
                   buttonStyle(Button("Done", [onDone = view.onDone, editing] { onDone(editing.quad.get()); }),
                               PrimaryButtonStyle{.minHeight = 52, .fullWidth = true}),
                   HStack(12, VerticalAlignment::center, {
                       std::move(reset),
                       buttonStyle(Button("Cancel", [onCancel = view.onCancel] { onCancel(); }), quiet),
                   }),
               })
            .padding(Edges::horizontal, 20)
            .padding(Edges::bottom, 12);
    return VStack(0, HorizontalAlignment::center, {std::move(header), std::move(area), std::move(buttons)})
        .frame({.maxWidth = infinity, .maxHeight = infinity})
        .background(Theme::backgroundColor());
  });
}

}  // namespace quorvel
