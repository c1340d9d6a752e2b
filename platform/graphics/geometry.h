/*
 * Holds the plain value types of layout geometry: points, sizes and rectangles, positions relative
 * to a view, named alignments, and edges both as single values and as bit sets. Equality is member
 * by member and exact on doubles, so results of arithmetic that differ by rounding compare
 * unequal. Nothing here checks or clamps a value: a negative width simply puts maxX left of minX.
 */
#pragma once
// Points, sizes, edges and alignments the view layer lays out with. Sizes are
// points; the page maps one point to one CSS pixel.

#include <cstdint>
#include <limits>

namespace quorvel {

struct Point {
  double x = 0;
  double y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  double width = 0;
  double height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// A rectangle by its top-leading corner and size.
struct Rect {
  Point origin;
  Size size;
  double minX() const { return origin.x; }
  // An origin.x of 10 and a width of 30 give 40; the far edge is derived, so moving the origin
  // moves it too.
  double maxX() const { return origin.x + size.width; }
  double minY() const { return origin.y; }
  double maxY() const { return origin.y + size.height; }
  double width() const { return size.width; }
  double height() const { return size.height; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// A point in a view's own unit square: (0, 0) is the top-leading corner.
struct UnitPoint {
  // A default UnitPoint is the centre, not the corner as for Point. In a view 200 wide and 100
  // high, bottomTrailing() stands for (200, 100).
  double x = 0.5;
  double y = 0.5;
  friend bool operator==(const UnitPoint&, const UnitPoint&) = default;

  static constexpr UnitPoint center() { return {0.5, 0.5}; }
  static constexpr UnitPoint top() { return {0.5, 0}; }
  static constexpr UnitPoint bottom() { return {0.5, 1}; }
  static constexpr UnitPoint leading() { return {0, 0.5}; }
  static constexpr UnitPoint trailing() { return {1, 0.5}; }
  static constexpr UnitPoint topLeading() { return {0, 0}; }
  static constexpr UnitPoint topTrailing() { return {1, 0}; }
  static constexpr UnitPoint bottomLeading() { return {0, 1}; }
  static constexpr UnitPoint bottomTrailing() { return {1, 1}; }
};

enum class Axis : std::uint8_t { horizontal, vertical };
enum class HorizontalAlignment : std::uint8_t { leading, center, trailing };
enum class VerticalAlignment : std::uint8_t { top, center, bottom, firstTextBaseline };

struct Alignment {
  // Both defaults are center, which is why center() can return an empty initializer; changing a
  // default changes that constant too.
  HorizontalAlignment horizontal = HorizontalAlignment::center;
  VerticalAlignment vertical = VerticalAlignment::center;
  friend bool operator==(const Alignment&, const Alignment&) = default;

  static constexpr Alignment center() { return {}; }
  static constexpr Alignment leading() { return {HorizontalAlignment::leading, VerticalAlignment::center}; }
  static constexpr Alignment trailing() { return {HorizontalAlignment::trailing, VerticalAlignment::center}; }
  static constexpr Alignment top() { return {HorizontalAlignment::center, VerticalAlignment::top}; }
  static constexpr Alignment bottom() { return {HorizontalAlignment::center, VerticalAlignment::bottom}; }
  static constexpr Alignment topLeading() { return {HorizontalAlignment::leading, VerticalAlignment::top}; }
  static constexpr Alignment topTrailing() { return {HorizontalAlignment::trailing, VerticalAlignment::top}; }
  static constexpr Alignment bottomLeading() { return {HorizontalAlignment::leading, VerticalAlignment::bottom}; }
  static constexpr Alignment bottomTrailing() { return {HorizontalAlignment::trailing, VerticalAlignment::bottom}; }
};

// The values run from 0 to 3 and are not bits, so an Edge can't be cast to Edges. The order
// matches, though: 1 << 3 for trailing gives 8, its bit in Edges.
enum class Edge : std::uint8_t { top, leading, bottom, trailing };

// A set of edges, for padding and safe-area insets.
enum class Edges : std::uint8_t {
  top = 1,
  leading = 2,
  bottom = 4,
  trailing = 8,
  horizontal = leading | trailing,
  vertical = top | bottom,
  all = top | leading | bottom | trailing,
};
// One shared bit is enough, so a combined second argument asks for overlap: contains(Edges::top,
// Edges::vertical) is 1 & 5 = 1, hence true.
constexpr bool contains(Edges set, Edges edge) { return (static_cast<int>(set) & static_cast<int>(edge)) != 0; }

struct EdgeInsets {
  double top = 0;
  double leading = 0;
  double bottom = 0;
  double trailing = 0;
  friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

// `frame(maxWidth: infinity)`: grow to fill what the parent offers.
inline constexpr double infinity = std::numeric_limits<double>::infinity();

}  // namespace quorvel
