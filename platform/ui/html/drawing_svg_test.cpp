/*
 * Checks the SVG text of small drawings by finding and counting pieces of it. Where a path stands
 * relative to the opening and closing group tags shows which masks cover it. One test follows two
 * cut-outs through a rotated group, the other checks that equal cut-outs share a definition.
 */
#include "platform/ui/html/drawing_svg.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// A 2 by 2 square at a given x. Each x gives different path data, so a layer can be found in the
// output by its path text.
Path square(double x) { return Path({10, 10}).addRect({x, 0}, {2, 2}); }

std::size_t occurrences(const std::string& text, const std::string& piece) {
  std::size_t count = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
  return count;
}

TEST(DrawingSvgTest, ACutOutErasesOnlyWhatItsGroupDrewBeforeIt) {
  const Drawing drawing{
      .box = {10, 10},
      .layers = {DrawingLayer::fill(square(0), 0.45),
                 DrawingLayer::group({DrawingLayer::fill(square(2)), DrawingLayer::cutOut(square(4)),
                                      DrawingLayer::line(square(6), {.width = 1.5, .cap = LineCap::round}),
                                      DrawingLayer::cutOutLine(square(8), {.width = 2})})
                     .rotated(30, {5, 5})}};
  const std::string svg = drawingSvg(drawing);
  EXPECT_EQ(
      svg.find(
          "<svg class=\"shp-svg\" viewBox=\"0 0 10 10\" preserveAspectRatio=\"xMidYMid meet\" aria-hidden=\"true\">"),
      0u);
  // One definition for each of the two different cut-outs.
  EXPECT_EQ(occurrences(svg, "<mask "), 2u);
  // The layer outside the group is drawn before it and under no mask.
  const std::size_t outside = svg.find(square(0).svgData());
  // The group's rotation wraps the outermost mask, so the masks turn together with what they
  // cover.
  const std::size_t group = svg.find("<g transform=\"rotate(30 5 5)\"><g mask=\"url(#");
  ASSERT_NE(group, std::string::npos);
  EXPECT_LT(outside, group);
  EXPECT_NE(svg.find("fill=\"currentColor\" fill-opacity=\"0.45\""), std::string::npos);
  // The second cut-out masks the first one's group and the line after it; the first masks only the fill before it.
  const std::string body = svg.substr(group);
  const std::size_t firstFill = body.find(square(2).svgData()), line = body.find(square(6).svgData());
  // Both masks open ahead of the first fill because the second cut-out wraps everything the first
  // one had already wrapped.
  EXPECT_EQ(occurrences(body.substr(0, firstFill), "<g mask="), 2u);
  EXPECT_EQ(occurrences(body.substr(0, line), "<g mask="), 2u);
  // Exactly one group closes between the fill and the line: the first mask ends there, leaving the
  // line under the second alone.
  EXPECT_EQ(occurrences(body.substr(firstFill, line - firstFill), "</g>"), 1u);
  // Masks are opaque white over the box and beyond, with the cut-out in black.
  EXPECT_NE(svg.find("<rect x=\"-10\" y=\"-10\" width=\"30\" height=\"30\" fill=\"white\"/><path d=\"" +
                     square(4).svgData() + "\" fill=\"black\"/>"),
            std::string::npos);
  // A cut-out line is stroked in black in its mask at its own width.
  EXPECT_NE(svg.find("fill=\"none\" stroke=\"black\" stroke-width=\"2\""), std::string::npos);
}

TEST(DrawingSvgTest, EqualCutOutsShareOneMaskName) {
  const Drawing drawing{
      .box = {10, 10},
      .layers = {DrawingLayer::group({DrawingLayer::fill(square(0)), DrawingLayer::cutOut(square(4))}),
                 DrawingLayer::group({DrawingLayer::fill(square(6)), DrawingLayer::cutOut(square(4))})}};
  const std::string svg = drawingSvg(drawing);
  // The two masks have the same body and hence the same name: one definition, two references.
  EXPECT_EQ(occurrences(svg, "<mask "), 1u);
  EXPECT_EQ(occurrences(svg, "mask=\"url(#dm"), 2u);
  // The name depends only on the mask's content, so drawing again gives the same text.
  EXPECT_EQ(drawingSvg(drawing), svg);
}

}  // namespace
}  // namespace quorvel
