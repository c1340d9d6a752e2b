/*
 * Builds the glyphs as stacks of vector layers in a 24-unit box. layersOf picks the shapes for a
 * kind, using small helpers that append circles, rounded rectangles, ticks and stars to paths;
 * quorGlyphDrawing adds the box and QuorGlyph turns the result into a view. Layers are painted in
 * list order, and a cut-out clears what its own group has drawn before it, so order and grouping
 * are part of the picture. Name and action lookups go by position, which ties rawValues,
 * allQuorGlyphKinds, QuorGlyphKind and WAction to one order.
 */
#include "widgets/glyphs/quor_glyph.h"

#include <cmath>
#include <numbers>

#include "platform/ui/view/views.h"
#include "widgets/glyphs/card_glyph.h"

namespace quorvel {

namespace {

constexpr Size designBox{24, 24};

Path path() { return Path(designBox); }

// Appends to the path it is given, so several circles can share one layer. The ellipse is placed
// by its top left corner: centre (12, 12) and radius 6.6 give corner (5.4, 5.4) and size 13.2.
Path& circle(Path& into, Point center, double radius) {
  return into.addEllipse({center.x - radius, center.y - radius}, {2 * radius, 2 * radius});
}
Path circlePath(Point center, double radius) {
  Path one = path();
  return circle(one, center, radius);
}
Path& rounded(Path& into, double x, double y, double width, double height, double radius) {
  return into.addRoundedRect({x, y}, {width, height}, radius);
}
Path roundedPath(double x, double y, double width, double height, double radius) {
  Path one = path();
  return rounded(one, x, y, width, height, radius);
}

StrokeStyle lineStyle(double width) {
  return {.width = width, .cap = LineCap::round, .join = LineJoin::round, .miterLimit = 10};
}

// Four open strokes, one for each corner. The arms stop at 7.5 and 16.5, which leaves 9 units open
// in the middle of a side, less the round caps. The lines run 2 units inside the box, so a weight
// above 4 would cross its edge.
Path cornerFrame() {
  Path frame = path();
  frame.moveTo({2, 7.5}).lineTo({2, 5}).quadTo({2, 2}, {5, 2}).lineTo({7.5, 2});
  frame.moveTo({16.5, 2}).lineTo({19, 2}).quadTo({22, 2}, {22, 5}).lineTo({22, 7.5});
  frame.moveTo({22, 16.5}).lineTo({22, 19}).quadTo({22, 22}, {19, 22}).lineTo({16.5, 22});
  frame.moveTo({7.5, 22}).lineTo({5, 22}).quadTo({2, 22}, {2, 19}).lineTo({2, 16.5});
  return frame;
}

// `from` is the left end and `k` the width of the tick. With (9.6, 12.4) and 4.8 it goes down to
// about (11.33, 14.03) and up to (14.4, 10.67).
Path checkMark(Point from, double k) {
  Path check = path();
  check.moveTo(from).lineTo({from.x + 0.36 * k, from.y + 0.34 * k}).lineTo({from.x + k, from.y - 0.36 * k});
  return check;
}

// Four points at distance `tip` along the axes, with inner corners `waist` away in both x and y.
// The sides bend inwards only while `waist` is less than half of `tip`, as with 0.55 and 1.8.
Path& star(Path& into, Point c, double tip, double waist) {
  into.moveTo({c.x, c.y - tip})
      .lineTo({c.x + waist, c.y - waist})
      .lineTo({c.x + tip, c.y})
      .lineTo({c.x + waist, c.y + waist})
      .lineTo({c.x, c.y + tip})
      .lineTo({c.x - waist, c.y + waist})
      .lineTo({c.x - tip, c.y})
      .lineTo({c.x - waist, c.y - waist});
  return into.close();
}

// The hole leaves a rim of 1.9 at the sides and the bottom and a band of 4.9 at the top. Callers
// append their marks after it, so that the hole does not erase them, and wrap everything in one
// group.
std::vector<DrawingLayer> calendarBody() {
  return {DrawingLayer::fill(roundedPath(3, 4.5, 18, 17, 4)),
          DrawingLayer::cutOut(roundedPath(4.9, 9.4, 14.2, 10.2, 2.4))};
}

// The three finder squares and the cells of a two-dimensional code in the square at (o, o) of side g.
std::vector<DrawingLayer> codeMotif(double o, double g, double inset, double outlineWidth) {
  // `f` is the side of a finder square and `m` that of a cell: for g = 19 they are 7.03 and 2.
  const double f = 0.37 * g, m = g / 9.5;
  const Point finders[] = {{o, o}, {o + g - f, o}, {o, o + g - f}};
  Path outlines = path();
  Path cells = path();
  for (const Point& F : finders) {
    // A stroke spreads to both sides of its path, so an inset of half the line width keeps the
    // outer edge on the finder square.
    rounded(outlines, F.x + inset, F.y + inset, f - 2 * inset, f - 2 * inset, 0.28 * f);
    rounded(cells, F.x + 0.32 * f, F.y + 0.32 * f, 0.36 * f, 0.36 * f, 0.1 * f);
  }
  // Start of the lower right corner, the one without a finder, in both x and y.
  const double q = o + g - f;
  // Column and row of the cells. With o = 2.5 and g = 19, q is 14.47 and the limit 21.51: column 2
  // ends at 20.47 and stays, column 3 would end at 22.47 and is dropped, so six of the eight are
  // drawn.
  const std::pair<int, int> data[] = {{0, 0}, {2, 0}, {1, 1}, {0, 2}, {2, 2}, {3, 1}, {1, 3}, {3, 3}};
  // Only the column is tested against the code's edge.
  for (const auto& [column, row] : data)
    if (q + column * m + m <= o + g + 0.01) rounded(cells, q + 1.05 * m * column, q + 1.05 * m * row, m, m, 0.3 * m);
  // Two single cells, one to the right of the first finder and one below it, mirrored across the
  // diagonal.
  rounded(cells, o + f + 0.6 * m, o + 0.4 * m, m, m, 0.3 * m);
  rounded(cells, o + 0.4 * m, o + f + 0.6 * m, m, m, 0.3 * m);
  return {DrawingLayer::line(std::move(outlines), lineStyle(outlineWidth)), DrawingLayer::fill(std::move(cells))};
}

std::vector<DrawingLayer> layersOf(QuorGlyphKind kind, double weight) {
  // `weight` acts through this style, and in `myCode` through the arguments of codeMotif. Lines
  // given a fixed width, among them the ticks, keep it at any weight.
  const StrokeStyle main = lineStyle(weight);
  using L = DrawingLayer;
  switch (kind) {
    case QuorGlyphKind::snapEvent: {
      // The notches are centred on the ticket's side edges, x = 6.5 and 17.5, so only their inner
      // halves bite into it. The cut-outs share a group with the ticket and leave the corner frame
      // whole.
      Path notches = path();
      circle(notches, {6.5, 12}, 1.6);
      circle(notches, {17.5, 12}, 1.6);
      Path perforation = path();
      for (const double y : {9.4, 11.2, 13.0, 14.8}) circle(perforation, {13.6, y}, 0.48);
      Path sparkle = path();
      star(sparkle, {9.9, 12}, 1.8, 0.55);
      return {L::line(cornerFrame(), main),
              L::group({L::fill(roundedPath(6.5, 8, 11, 8, 2)), L::cutOut(std::move(notches)),
                        L::cutOut(std::move(perforation)), L::cutOut(std::move(sparkle))})};
    }
    case QuorGlyphKind::snapTimetable: {
      // Both columns fill 6.5 to 17.5 with a gap of 1.4: 6.2 + 1.4 + 3.4 on the left and 5.4 + 1.4
      // + 4.2 on the right make 11. Changing one block means changing its neighbour.
      Path faint = path();
      rounded(faint, 6.5, 6.5, 4.8, 6.2, 1.4);
      rounded(faint, 12.7, 13.3, 4.8, 4.2, 1.4);
      Path solid = path();
      rounded(solid, 12.7, 6.5, 4.8, 5.4, 1.4);
      rounded(solid, 6.5, 14.1, 4.8, 3.4, 1.4);
      return {L::line(cornerFrame(), main), L::fill(std::move(faint), 0.45), L::fill(std::move(solid))};
    }
    case QuorGlyphKind::snapExams:
      return {L::line(cornerFrame(), main), L::group({L::fill(roundedPath(7, 6, 10, 12, 2)),
                                                      L::cutOutLine(checkMark({9.6, 12.4}, 4.8), lineStyle(1.7))})};
    case QuorGlyphKind::newEvent: {
      std::vector<L> layers = calendarBody();
      // The plus is centred on the hole of the calendar, at (12, 14.5), and has to be painted
      // after that hole is cut.
      Path plus = path();
      plus.moveTo({12, 11.6}).lineTo({12, 17.4}).moveTo({9.1, 14.5}).lineTo({14.9, 14.5});
      Path gaps = path();
      gaps.moveTo({8, 2.2}).lineTo({8, 6.6}).moveTo({16, 2.2}).lineTo({16, 6.6});
      Path rings = path();
      rings.moveTo({8, 2.3}).lineTo({8, 6.3}).moveTo({16, 2.3}).lineTo({16, 6.3});
      layers.push_back(L::line(std::move(plus), main));
      layers.push_back(L::cutOutLine(std::move(gaps), lineStyle(1.6)));
      layers.push_back(L::line(std::move(rings), main));
      return {L::group(std::move(layers))};
    }
    case QuorGlyphKind::newClass: {
      Path plus = path();
      plus.moveTo({9.5, 11}).lineTo({9.5, 18}).moveTo({6, 14.5}).lineTo({13, 14.5});
      // The rear outline stays outside the group, so the plus is cut from the front square alone.
      return {L::line(roundedPath(7.5, 2.5, 14, 14, 3.4), main, 0.45),
              L::group({L::fill(roundedPath(2.5, 7.5, 14, 14, 3.4)), L::cutOutLine(std::move(plus), lineStyle(1.9))})};
    }
    case QuorGlyphKind::meet: {
      Path pin = path();
      pin.moveTo({12, 22.2}).curveTo({9.6, 19.6}, {4, 15.2}, {4, 10});
      // Angles run clockwise from the right because y grows downwards: 180 to 360 goes from (4,
      // 10) over the top at (12, 2) to (20, 10), where the closing curve takes over.
      pin.arc({12, 10}, 8, 180, 360);
      pin.curveTo({20, 15.2}, {14.4, 19.6}, {12, 22.2}).close();
      Path rings = path();
      circle(rings, {10.1, 10}, 2.9);
      circle(rings, {13.9, 10}, 2.9);
      return {L::group({L::fill(std::move(pin)), L::cutOutLine(std::move(rings), lineStyle(1.6))})};
    }
    case QuorGlyphKind::myCode: return codeMotif(2.5, 19, weight / 2, weight);
    case QuorGlyphKind::scanCode: {
      std::vector<L> layers{L::line(cornerFrame(), main)};
      // The code keeps its line width of 1.5, with half of that as inset; `weight` changes the
      // corner frame only.
      for (L& layer : codeMotif(6.5, 11, 0.75, 1.5)) layers.push_back(std::move(layer));
      return layers;
    }
    // QuorGlyph shows CardGlyph for this kind and does not ask for layers.
    case QuorGlyphKind::card: return {};
    case QuorGlyphKind::presentCard: {
      Path rays = path();
      rays.moveTo({12, 2.4})
          .lineTo({12, 5.2})
          .moveTo({5.6, 3.9})
          .lineTo({7.2, 6.1})
          .moveTo({18.4, 3.9})
          .lineTo({16.8, 6.1});
      return {L::group({L::fill(roundedPath(3, 9, 18, 12, 2.8)), L::cutOut(roundedPath(5.6, 11.6, 4.4, 3.4, 0.9)),
                        L::cutOut(roundedPath(5.6, 16.8, 9.5, 1.5, 0.75))}),
              L::line(std::move(rays), main)};
    }
    case QuorGlyphKind::together: {
      Path circles = path();
      circle(circles, {8.6, 12}, 6.4);
      circle(circles, {15.4, 12}, 6.4);
      // The lens where the two circles meet: two arcs between their crossing points.
      const double half = std::sqrt(6.4 * 6.4 - 3.4 * 3.4);
      // Half the opening angle of the lens seen from a circle's centre. The centres are 6.8 apart,
      // so half is about 5.42 and the angle about 57.9 degrees.
      const double angle = std::atan2(half, 3.4) * 180 / std::numbers::pi;
      Path lens = path();
      // The first arc goes down the right side of the left circle, from the upper crossing to the
      // lower; the second starts there and returns up the left side of the right circle. Both
      // angles must keep this direction for the outline to join.
      lens.arc({8.6, 12}, 6.4, -angle, angle).arc({15.4, 12}, 6.4, 180 - angle, 180 + angle).close();
      return {L::line(std::move(circles), main), L::fill(std::move(lens))};
    }
    case QuorGlyphKind::menu: {
      Path cutlery = path();
      // The outermost stroke runs at x = 1.1, so a weight above 2.2 would pass the left edge of
      // the box.
      cutlery.moveTo({2.6, 4}).lineTo({2.6, 20});
      cutlery.moveTo({1.1, 4}).lineTo({1.1, 7.6}).quadTo({2.6, 10}, {4.1, 7.6}).lineTo({4.1, 4});
      cutlery.moveTo({21.6, 20}).lineTo({21.6, 4}).quadTo({19.2, 8.6}, {21.6, 12.2});
      return {L::line(circlePath({12, 12}, 6.6), main), L::fill(circlePath({12, 12}, 3.6), 0.45),
              L::line(std::move(cutlery), main)};
    }
    case QuorGlyphKind::calendar: {
      std::vector<L> layers = calendarBody();
      Path dots = path();
      // Four of the six places in a grid with columns at 8.4, 12 and 15.6 and rows at 12.6 and
      // 16.4. The solid block takes the lower right place and a fifth dot the upper right.
      for (const Point& dot : {Point{8.4, 12.6}, Point{12, 12.6}, Point{8.4, 16.4}, Point{12, 16.4}})
        circle(dots, dot, 1.15);
      layers.push_back(L::fill(std::move(dots), 0.45));
      layers.push_back(L::fill(roundedPath(14.4, 15.1, 2.8, 2.6, 0.8)));
      layers.push_back(L::fill(circlePath({15.6, 12.6}, 1.15), 0.45));
      return {L::group(std::move(layers))};
    }
    case QuorGlyphKind::exam: {
      Path lines = path();
      lines.moveTo({7.6, 7.5}).lineTo({13.4, 7.5}).moveTo({7.6, 11.3}).lineTo({11.4, 11.3});
      // The circle of radius 6.4 clears the sheet's corner before the disc of 4.8 is painted
      // there, leaving a clear ring of 1.6. The tick comes last, so that it is cut out of the
      // disc.
      return {L::group({L::line(roundedPath(4, 2.5, 13, 18, 3), main), L::line(std::move(lines), main, 0.45),
                        L::cutOut(circlePath({17, 17}, 6.4)), L::fill(circlePath({17, 17}, 4.8)),
                        L::cutOutLine(checkMark({14.9, 17.2}, 4.3), lineStyle(1.6))})};
    }
    case QuorGlyphKind::invite: {
      Path flap = path();
      flap.moveTo({3.6, 7.6}).lineTo({12, 13.6}).lineTo({20.4, 7.6});
      // The envelope is cleared around the dot in the same way, with a ring of 1.4.
      return {L::group({L::line(roundedPath(2.5, 6, 19, 13.5, 3.2), main), L::line(std::move(flap), main),
                        L::cutOut(circlePath({19.6, 5.6}, 4.4)), L::fill(circlePath({19.6, 5.6}, 3))})};
    }
    case QuorGlyphKind::timetable: {
      Path solid = path();
      rounded(solid, 2.5, 3, 5.4, 8.5, 1.8);
      rounded(solid, 9.3, 7.5, 5.4, 9.5, 1.8);
      rounded(solid, 16.1, 3, 5.4, 5, 1.8);
      Path faint = path();
      rounded(faint, 2.5, 13, 5.4, 8, 1.8);
      rounded(faint, 16.1, 9.5, 5.4, 11.5, 1.8);
      return {L::fill(std::move(solid)), L::fill(std::move(faint), 0.45)};
    }
    case QuorGlyphKind::today: {
      Path rays = path();
      for (int ray = 0; ray < 8; ++ray) {
        const double radians = ray * 45 * std::numbers::pi / 180;
        // The rays run from 7.6 to 9.6 units off the centre, clear of the disc of radius 4.6.
        rays.moveTo({12 + 7.6 * std::cos(radians), 12 + 7.6 * std::sin(radians)})
            .lineTo({12 + 9.6 * std::cos(radians), 12 + 9.6 * std::sin(radians)});
      }
      return {L::fill(circlePath({12, 12}, 4.6)), L::line(std::move(rays), main)};
    }
    case QuorGlyphKind::friends: {
      Path backFigure = path();
      circle(backFigure, {16, 7.6}, 3.4);
      backFigure.moveTo({11.2, 19.5}).quadTo({16.8, 9.6}, {22.4, 19.5}).quadTo({16.8, 21.2}, {11.2, 19.5}).close();
      // A larger outline of the front figure, with a head radius of 5.3 against 3.8. It is cut
      // after the back figure and before the front one, which keeps a gap between the two.
      Path halo = path();
      circle(halo, {8.6, 8.8}, 5.3);
      halo.moveTo({-0.6, 21.8}).quadTo({8.6, 8.4}, {17.8, 21.8}).close();
      Path frontFigure = path();
      circle(frontFigure, {8.6, 8.8}, 3.8);
      frontFigure.moveTo({1.6, 21}).quadTo({8.6, 10.4}, {15.6, 21}).quadTo({8.6, 22.8}, {1.6, 21}).close();
      return {L::group(
          {L::fill(std::move(backFigure), 0.45), L::cutOut(std::move(halo)), L::fill(std::move(frontFigure))})};
    }
    case QuorGlyphKind::book: {
      Path outline = path();
      outline.moveTo({12, 6.4}).curveTo({9.6, 4.6}, {5.6, 4.2}, {2.5, 5}).lineTo({2.5, 18.6});
      outline.curveTo({5.6, 17.8}, {9.6, 18.4}, {12, 20.2})
          .curveTo({14.4, 18.4}, {18.4, 17.8}, {21.5, 18.6})
          .lineTo({21.5, 5});
      outline.curveTo({18.4, 4.2}, {14.4, 4.6}, {12, 6.4}).close();
      outline.moveTo({12, 6.6}).lineTo({12, 19.8});
      Path page = path();
      page.moveTo({13.4, 7.8}).curveTo({15.4, 6.6}, {18.2, 6.2}, {20.1, 6.6}).lineTo({20.1, 17.2});
      page.curveTo({18.2, 16.8}, {15.4, 17.1}, {13.4, 18.3}).close();
      return {L::line(std::move(outline), main), L::fill(std::move(page), 0.45)};
    }
    case QuorGlyphKind::cup: {
      Path body = path();
      body.moveTo({3.5, 10})
          .lineTo({17.5, 10})
          .lineTo({17.5, 15.5})
          .quadTo({17.5, 21.5}, {10.5, 21.5})
          .quadTo({3.5, 21.5}, {3.5, 15.5})
          .close();
      Path handle = path();
      handle.moveTo({17.6, 12}).lineTo({18.6, 12}).quadTo({22.4, 14.6}, {18.6, 17.2}).lineTo({16.8, 17.2});
      Path steam = path();
      steam.moveTo({7.5, 7}).quadTo({5.6, 4.8}, {7.5, 2.6}).moveTo({13.5, 7}).quadTo({11.6, 4.8}, {13.5, 2.6});
      return {L::fill(std::move(body)), L::line(std::move(handle), main), L::line(std::move(steam), main, 0.45)};
    }
    case QuorGlyphKind::done:
      // Nothing here uses `main`, so the weight has no effect on this glyph.
      return {
          L::group({L::fill(circlePath({12, 12}, 9.5)), L::cutOutLine(checkMark({7.6, 12.3}, 8.8), lineStyle(2.2))})};
    case QuorGlyphKind::moon: {
      // The larger circle less the smaller one, which also reaches beyond it.
      Path stars = path();
      // The stars stay outside the group because the smaller circle covers the place of the upper
      // one: (21.4, 4.4) is about 6.6 from its centre, within its radius of 7.
      star(stars, {18.6, 15.6}, 2.88, 0.8);
      star(stars, {21.4, 4.4}, 1.98, 0.55);
      return {L::group({L::fill(circlePath({11, 13}, 8.5)), L::cutOut(circlePath({16.2, 8.4}, 7))}),
              L::fill(std::move(stars), 0.45)};
    }
  }
  // Reached only with a value that is not one of the enumerators, since the cases above all
  // return.
  return {};
}

// Indexed by the enumerator's value. A name left out would shift the later ones and leave the last
// entry empty.
constexpr std::array<std::string_view, 22> rawValues = {
    "snapEvent", "snapTimetable", "snapExams", "newEvent", "newClass", "meet", "myCode", "scanCode",
    "card",      "presentCard",   "together",  "menu",     "calendar", "exam", "invite", "timetable",
    "today",     "friends",       "book",      "cup",      "done",     "moon",
};

}  // namespace

// The index is not checked, so `kind` must be one of the enumerators.
std::string_view rawValue(QuorGlyphKind kind) { return rawValues[static_cast<std::size_t>(kind)]; }

std::optional<QuorGlyphKind> quorGlyphKindFromRaw(std::string_view raw) {
  for (const QuorGlyphKind kind : allQuorGlyphKinds)
    if (rawValue(kind) == raw) return kind;
  return std::nullopt;
}

// Goes by position: WAction::scanEvent has the place of snapEvent. A new action needs its kind at
// the same place in the enum, in allQuorGlyphKinds and in rawValues.
QuorGlyphKind glyphKind(WAction action) { return allQuorGlyphKinds[static_cast<std::size_t>(action)]; }

Drawing quorGlyphDrawing(QuorGlyphKind kind, double weight) {
  return {.box = designBox, .layers = layersOf(kind, weight)};
}

namespace views {

View QuorGlyph(QuorGlyphKind kind, double weight) {
  // `weight` is not used for the card, whose drawing is sized from its frame instead of the
  // 24-unit box.
  View picture =
      kind == QuorGlyphKind::card ? CardGlyph(-9).scaleEffect(1.3) : DrawingView(quorGlyphDrawing(kind, weight));
  return picture.aspectRatio(1).accessibilityHidden();
}

}  // namespace views
}  // namespace quorvel
