/*
 * Tests the glyphs at three depths: the lookups by name and action, the layers and path data of
 * the drawings, and the markup that a ViewTester renders. Expected shapes are built with the same
 * Path calls and compared as SVG text, so a moved coordinate shows up as a different string. The
 * last test does the same for the measures of the card glyph.
 */
#include "widgets/glyphs/quor_glyph.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/testing/view_tester.h"
#include "platform/ui/view/views.h"
#include "widgets/glyphs/card_glyph.h"

namespace quorvel {
namespace {

// Counts the move commands, one for each separate shape. Both iterators must come from the same
// string, so this relies on svgData() returning a reference.
std::size_t subpaths(const Path& path) {
  return static_cast<std::size_t>(std::count(path.svgData().begin(), path.svgData().end(), 'M'));
}

TEST(QuorGlyphTest, KindsByRawValueAndByAction) {
  EXPECT_EQ(allQuorGlyphKinds.size(), 22u);
  EXPECT_EQ(allQuorGlyphKinds.front(), QuorGlyphKind::snapEvent);
  EXPECT_EQ(allQuorGlyphKinds.back(), QuorGlyphKind::moon);
  // The round trip holds only while the names differ from one another, since the lookup returns
  // the first match.
  for (const QuorGlyphKind kind : allQuorGlyphKinds) EXPECT_EQ(quorGlyphKindFromRaw(rawValue(kind)), kind);
  for (const char* unknown : {"Moon", "", "scanEvent", "moon "})
    EXPECT_EQ(quorGlyphKindFromRaw(unknown), std::nullopt) << unknown;
  // Pairs whose names mostly differ between the two enums, spread over the list, so that a shift
  // in either order is noticed.
  const std::pair<WAction, QuorGlyphKind> pairs[] = {
      {WAction::scanEvent, QuorGlyphKind::snapEvent},   {WAction::scanSchedule, QuorGlyphKind::snapTimetable},
      {WAction::freeTogether, QuorGlyphKind::together}, {WAction::exams, QuorGlyphKind::exam},
      {WAction::schedule, QuorGlyphKind::timetable},    {WAction::friends, QuorGlyphKind::friends}};
  for (const auto& [action, kind] : pairs) EXPECT_EQ(glyphKind(action), kind) << rawValue(kind);
}

TEST(QuorGlyphTest, TheWeightWidensTheMainLinesOnly) {
  for (const QuorGlyphKind kind : {QuorGlyphKind::snapExams, QuorGlyphKind::newClass, QuorGlyphKind::done}) {
    const Drawing thin = quorGlyphDrawing(kind, 1), thick = quorGlyphDrawing(kind, 3);
    ASSERT_EQ(thin.layers.size(), thick.layers.size());
    // A std::function, because the lambda calls itself for the layers inside a group. A failed
    // ASSERT in it ends only the current call.
    const std::function<void(const DrawingLayer&, const DrawingLayer&)> compare = [&](const DrawingLayer& one,
                                                                                      const DrawingLayer& other) {
      EXPECT_EQ(one.path.svgData(), other.path.svgData());
      // Weights 1 and 3 make the main lines exactly three times as wide. Fills and cut-out lines
      // must be equal in every respect.
      if (one.paint == DrawingPaint::stroke) {
        EXPECT_EQ(other.stroke.width, 3 * one.stroke.width);
      }
      if (one.paint == DrawingPaint::cutOutStroke || one.paint == DrawingPaint::fill) {
        EXPECT_EQ(one, other);
      }
      ASSERT_EQ(one.layers.size(), other.layers.size());
      for (std::size_t index = 0; index < one.layers.size(); ++index) compare(one.layers[index], other.layers[index]);
    };
    for (std::size_t index = 0; index < thin.layers.size(); ++index) compare(thin.layers[index], thick.layers[index]);
  }
  // The glyph is a single group: layer 0 is the disc and layer 1 the tick with its fixed width.
  EXPECT_EQ(quorGlyphDrawing(QuorGlyphKind::done, 1).layers[0].layers[1].stroke.width, 2.2);
}

TEST(QuorGlyphTest, TheCodeMotifOfMyCode) {
  const Drawing code = quorGlyphDrawing(QuorGlyphKind::myCode, 3);
  ASSERT_EQ(code.layers.size(), 2u);
  // The outlines move inwards by half the weight, so their outer edge stays on the finder square.
  Path outlines({24, 24});
  // With weight 3 the inset is 1.5: the first corner is 2.5 + 1.5 = 4, the side 7.03 - 3 = 4.03,
  // the far corner 14.47 + 1.5 = 15.97 and the radius 0.28 × 7.03 = 1.9684.
  outlines.addRoundedRect({4, 4}, {4.03, 4.03}, 1.9684)
      .addRoundedRect({15.97, 4}, {4.03, 4.03}, 1.9684)
      .addRoundedRect({4, 15.97}, {4.03, 4.03}, 1.9684);
  EXPECT_EQ(code.layers[0].path.svgData(), outlines.svgData());
  EXPECT_EQ(code.layers[0].stroke.width, 3);
  // Three finder centres, six data cells and two lone cells.
  EXPECT_EQ(subpaths(code.layers[1].path), 11u);
  // The cell in column 1, row 3: 14.47 + 2.1 = 16.57 across and 14.47 + 6.3 = 20.77 down.
  EXPECT_NE(code.layers[1].path.svgData().find(Path({24, 24}).addRoundedRect({16.57, 20.77}, {2, 2}, 0.6).svgData()),
            std::string::npos);
  // Layer 2, because the corner frame comes before the two layers of the code.
  EXPECT_EQ(subpaths(quorGlyphDrawing(QuorGlyphKind::scanCode, 1.9).layers[2].path), 11u);
}

TEST(QuorGlyphTest, EveryGlyphButTheCardDrawsAndItsHolesAreMasks) {
  for (const QuorGlyphKind kind : allQuorGlyphKinds) {
    // The frame is wider than high, while the glyph has to stay square within it.
    ViewTester tester([kind](ViewContext&) { return views::QuorGlyph(kind, 1.9).frame({.width = 60, .height = 24}); });
    const std::string& page = tester.page().app;
    // The card's box follows its frame, so only the start of the attribute is compared.
    EXPECT_NE(page.find(kind == QuorGlyphKind::card ? "viewBox=\"0 0 "
                                                    : "viewBox=\"0 0 24 24\" preserveAspectRatio=\"xMidYMid meet\""),
              std::string::npos)
        << rawValue(kind);
    EXPECT_NE(page.find("aria-hidden=\"true\""), std::string::npos) << rawValue(kind);
  }
  ViewTester ticket([](ViewContext&) { return views::QuorGlyph(QuorGlyphKind::snapEvent, 1.9); });
  const std::string& page = ticket.page().app;
  // Three cut-outs, each a mask over what the ticket's group drew before it; the corner frame lies outside them.
  std::size_t masks = 0;
  // The search goes on one character after each hit; from the same place it would find that mask
  // again.
  for (std::size_t at = page.find("<mask "); at != std::string::npos; at = page.find("<mask ", at + 1)) ++masks;
  EXPECT_EQ(masks, 3u);
  EXPECT_NE(page.find("fill=\"black\""), std::string::npos);
  // The first plain stroke is the corner frame, which has to come before the first masked group.
  EXPECT_LT(page.find("stroke=\"currentColor\""), page.find("<g mask="));
}

TEST(CardGlyphTest, MeasuresFollowTheSmallerSide) {
  // Height of a card 56 wide at a ratio of 54 to 85.6, about 35.33.
  const double ch = 56 * 54 / 85.6;
  const Drawing card = cardGlyphDrawing(-9, {100, 100});
  ASSERT_EQ(card.layers.size(), 2u);
  const DrawingLayer& front = card.layers[1];
  EXPECT_EQ(front.rotation, -9);
  EXPECT_EQ(front.pivot, (Point{46, 56.5}));
  EXPECT_EQ(front.layers[0].path.svgData(),
            Path({100, 100}).addRoundedRect({18, 56.5 - ch / 2}, {56, ch}, 8.4).svgData());
  // The photo, 11.2 wide, centred 14 from the card's left edge.
  EXPECT_EQ(front.layers[1].path.svgData(),
            Path({100, 100})
                .addRoundedRect({18 + 14 - 5.6, 56.5 - ch / 2 + 0.31 * ch - 0.125 * ch}, {11.2, 0.25 * ch}, 2.24)
                .svgData());
  const DrawingLayer& back = card.layers[0].layers[0];
  EXPECT_EQ(back.rotation, 14);
  EXPECT_EQ(back.pivot, (Point{58, 39.5}));
  EXPECT_EQ(back.stroke.width, 3);
  EXPECT_EQ(back.opacity, 0.6);
  // The silhouette cleared around the front card turns with it.
  const DrawingLayer& silhouette = card.layers[0].layers[2];
  EXPECT_EQ(silhouette.paint, DrawingPaint::cutOut);
  EXPECT_EQ(silhouette.rotation, -9);
  // The front card grown by 4.5 on every side: 56 + 9 = 65 wide, with the corner radius going from
  // 8.4 to 12.9.
  EXPECT_EQ(silhouette.path.svgData(),
            Path({100, 100}).addRoundedRect({46 - 32.5, 56.5 - (ch + 9) / 2}, {65, ch + 9}, 12.9).svgData());

  // A frame of 100 × 60 sizes the cards from 60 and centres them; a small one keeps a line of one point.
  EXPECT_EQ(cardGlyphDrawing(0, {100, 60}).layers[1].pivot, (Point{50 - 2.4, 30 + 3.9}));
  // Scaling alone would give 3 × 0.3 = 0.9, which is raised to 1.
  EXPECT_EQ(cardGlyphDrawing(0, {30, 30}).layers[0].layers[0].stroke.width, 1);
  EXPECT_EQ(cardGlyphDrawing(0, {30, 30}).layers[1].rotation, 0);
}

}  // namespace
}  // namespace quorvel
