#pragma once
// The corner editor of the add-a-card flow: the photo of one side with the four-corner
// selection over it (the outside dimmed), a dot on each corner that the student drags
// onto a corner of the card, and a loupe above or below the finger while a corner moves.
// The editor edits its own copy of the selection and hands it back only through "Done";
// it never dismisses itself and touches no store. A move that would make a side shorter
// than `minSide` on screen, or fold the outline, is ignored.
//
//   CardCropView{.image = photo, .resetTo = detected, .onDone = apply, .onCancel = close, .quad = start}.body()

#include <array>
#include <functional>
#include <optional>

#include "platform/image/image.h"
#include "platform/ui/view/shape.h"
#include "platform/ui/view/views.h"
#include "services/card/card_scanner.h"

namespace quorvel {

struct CardCropView {
  // The corners, clockwise from the top left; each names the field of `CardQuad`.
  enum class Corner { tl, tr, br, bl };
  static constexpr std::array<Corner, 4> corners = {Corner::tl, Corner::tr, Corner::br, Corner::bl};

  // Where the photo is shown in the editor area, in the area's points from its top left.
  struct ImageRect {
    double minX = 0;
    double minY = 0;
    double width = 0;
    double height = 0;
    friend bool operator==(const ImageRect&, const ImageRect&) = default;
  };

  ImageRef image;
  CardScanner::CardQuad resetTo;
  std::function<void(CardScanner::CardQuad)> onDone;
  std::function<void()> onCancel;
  // Where the editing starts.
  CardScanner::CardQuad quad;
  double handleSize = 26;
  double loupeSize = 104;
  double loupeZoom = 2.6;
  double minSide = 56;

  View body() const;

  // The photo fitted into the area with 26 points free on every side, centred.
  static ImageRect imageRect(Size area, Size photo);
  static Point viewPoint(const ImageRect& rect, NormalizedPoint point);
  // The corners' view points in the order tl, tr, br, bl.
  static std::array<Point, 4> viewPoints(const ImageRect& rect, const CardScanner::CardQuad& quad);
  // The normalised point under a view point, each coordinate clamped to 0…1.
  static NormalizedPoint normalizedPoint(const ImageRect& rect, Point point);
  static NormalizedPoint& corner(CardScanner::CardQuad& quad, Corner which);
  static NormalizedPoint corner(const CardScanner::CardQuad& quad, Corner which);
  // Every side at least `minSide` long and every corner turning the same way.
  static bool isAcceptable(const std::array<Point, 4>& points, double minSide);
  // The corner radius of the outline: half the shortest side, at most 4.6 % of the longest.
  static double outlineRadius(const std::array<Point, 4>& points);
  // The outline with rounded corners, in a path box of the area's size.
  static Path outlinePath(Size area, const std::array<Point, 4>& points);
  // The loupe's centre for the active corner at `point`: above it unless that is too near
  // the top, and 8 points inside the area's sides.
  static Point loupeCenter(Point point, double areaWidth, double loupeSize);
};

}  // namespace quorvel
