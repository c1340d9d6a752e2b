#include "widgets/planning/frame_track.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace quorvel {
namespace {

void expectNear(Point actual, Point expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-9);
  EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

TEST(FrameTrackTest, FractionsWrapAroundTheTopCentre) {
  const Rect face{.origin = {0, 0}, .size = {200, 100}};
  const Point top{100, 5};
  expectNear(FrameTrack::point(0, face, 5, 20), top);
  expectNear(FrameTrack::point(1, face, 5, 20), top);
  expectNear(FrameTrack::point(2.5, face, 5, 20), FrameTrack::point(0.5, face, 5, 20));
  expectNear(FrameTrack::point(-0.25, face, 5, 20), FrameTrack::point(0.75, face, 5, 20));
  // Half way round is the bottom centre.
  expectNear(FrameTrack::point(0.5, face, 5, 20), {100, 95});
}

TEST(FrameTrackTest, PointsWalkTheEdgesAndCornersInPathOrder) {
  // 100 × 100 with r 10: straight pieces of 80, quarter arcs of 5π, 320 + 20π in all.
  const Rect face{.origin = {0, 0}, .size = {100, 100}};
  const double quarter = 5 * std::numbers::pi;
  const double total = 320 + 4 * quarter;
  const auto at = [&](double length) { return FrameTrack::point(length / total, face, 0, 10); };
  expectNear(at(40), {90, 0});
  // Half way through the top-right corner: 45° past the top.
  expectNear(at(40 + quarter / 2),
             {90 + 10 * std::cos(-std::numbers::pi / 4), 10 + 10 * std::sin(-std::numbers::pi / 4)});
  expectNear(at(40 + quarter + 30), {100, 40});
  expectNear(at(120 + 2 * quarter + 30), {60, 100});
  expectNear(at(200 + 3 * quarter + 80), {0, 10});
  expectNear(at(280 + 4 * quarter + 10), {20, 0});
}

TEST(FrameTrackTest, TheRadiusIsCappedAtHalfTheSmallerSideAndRaisedToOne) {
  const Rect face{.origin = {0, 0}, .size = {200, 60}};
  // r = 30: a capsule, whose right end is a half circle round (170, 30).
  expectNear(FrameTrack::point(0.25, face, 0, 500), {200, 30});
  const double capsuleLength = 2 * 140 + 2 * std::numbers::pi * 30;
  expectNear(FrameTrack::point(70 / capsuleLength, face, 0, 500), {170, 0});
  // r = 1 for a requested 0.2: the corner starts one point before the edge's end.
  const double squareLength = 2 * 198 + 2 * 58 + 2 * std::numbers::pi;
  expectNear(FrameTrack::point(99 / squareLength, face, 0, 0.2), {199, 0});
}

TEST(FrameTrackTest, ThePathStartsAtTheTopCentreAndRunsClockwise) {
  const FrameTrack track{.inset = 6, .radius = 34};
  const Path path = track.path({.origin = {0, 0}, .size = {300, 200}});
  EXPECT_EQ(path.boxSize(), (Size{300, 200}));
  EXPECT_EQ(path.svgData().rfind("M150 6", 0), 0u) << path.svgData();
  EXPECT_NE(path.svgData().find("L260 6"), std::string::npos) << path.svgData();
  EXPECT_EQ(path.svgData().back(), 'Z');
}

}  // namespace
}  // namespace quorvel
