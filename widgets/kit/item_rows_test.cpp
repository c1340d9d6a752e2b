/*
 * Draws single rows, bars, tiles and stripes through the fixture's tester and checks the resulting
 * view tree rather than pixels: the texts shown, and the fonts, colours, opacities and sizes set
 * on its nodes. ItemRowsTest covers the gap row, the busy bar and the date tile, while ItemRowTest
 * covers the item row and its stripe. Most tests walk a table of cases and build a new tester for
 * each one, so no view state passes from case to case. The busy bar needs one more step than the
 * rest, because its segments are placed only after a width has been reported to it.
 */
#include "widgets/kit/item_rows.h"

#include "model/friend_directory.h"
#include "platform/time/calendar.h"
#include "platform/ui/host/ui_event.h"
#include "widgets/kit/kit_test_fixture.h"
#include "widgets/kit/widget_root.h"

namespace quorvel {
namespace {

using namespace views;

// The busy bar cannot place its segments from its arguments alone, since it learns its width from
// a geometry event. A test therefore draws the bar, calls measureBar and only then reads segments.
class ItemRowsTest : public WidgetKitTest {
protected:
  // The page reports the width the bar was given.
  static void measureBar(ViewTester& tester, double width) {
    // The bar is recognised by its geometry handler, so the drawn view must hold exactly one node
    // that has such a handler.
    const auto measured =
        resolvedNodes(tester, [](const Node& node) { return node.handlers && node.handlers->geometry; });
    // ASSERT_EQ leaves the function with a plain return, which is why this helper has to return
    // void. A failure here ends the helper and not the test that called it.
    ASSERT_EQ(measured.size(), 1u);
    UiEvent reported;
    reported.sequence = 1;
    reported.kind = UiEventKind::geometry;
    reported.target = measured[0]->path;
    reported.size = {width, 6};
    tester.viewSession().handle(reported);
    // Settling lets the view take up the reported width before the caller reads the tree. Without
    // it the segments could still be those of the unmeasured bar.
    tester.settle();
  }
  // Offset and width of each busy segment, after the track.
  static std::vector<std::pair<double, double>> segments(ViewTester& tester) {
    std::vector<std::pair<double, double>> found;
    // A segment is known only by having an explicit width, and other nodes may have one too.
    // Callers should count from the end of the list and not rely on its total length.
    for (const ResolvedNode* node :
         resolvedNodes(tester, [](const Node& node) { return node.style.placement().width.has_value(); }))
      found.emplace_back(node->node->style.placement().offsetX, *node->node->style.placement().width);
    return found;
  }
};

// The duration is the difference of the two minutes, and a part that is zero is left out: 690 -
// 600 = 90 gives "1h 30m", 60 gives "1h" without minutes and 45 gives "45m" without hours. The
// case from 485 to 1439 is 954 minutes, which is 15 * 60 + 54, and shows that hours in the range
// are padded to two digits.
TEST_F(ItemRowsTest, TheGapRowNamesTheFreeTimeAndItsRange) {
  const struct Case {
    int start, end;
    std::vector<std::string> shown;
  } cases[] = {
      {600, 690, {"1h 30m free", "10:00 \u2013 11:30"}},
      {600, 660, {"1h free", "10:00 \u2013 11:00"}},
      {600, 645, {"45m free", "10:00 \u2013 10:45"}},
      {485, 1439, {"15h 54m free", "08:05 \u2013 23:59"}},
  };
  for (const Case& testCase : cases) {
    ViewTester tester = drawn([&] { return WGapRow(testCase.start, testCase.end, 13); });
    // The whole list is compared, so an additional text in the row or a changed order fails as
    // well.
    EXPECT_EQ(tester.shownTexts(), testCase.shown);
    EXPECT_EQ(textNode(tester, testCase.shown[0]).node->style.font, Font::system(13, FontWeight::semibold));
    const Node& range = *textNode(tester, testCase.shown[1]).node;
    EXPECT_EQ(range.style.font, Font::system(11, FontWeight::medium).monospacedDigit());
    EXPECT_EQ(*range.style.foreground, Fill(Theme::mutedColor()));
  }
  // The free-time block is recognised by its dashed outline, the only shape in the row whose
  // stroke has a dash pattern.
  ViewTester tester = drawn([] { return WGapRow(600, 690, 13); });
  const auto dashed = resolvedNodes(tester, [](const Node& node) {
    const auto* shape = node.payloadAs<ShapePayload>();
    return shape && !shape->stroke.dash.empty();
  });
  ASSERT_EQ(dashed.size(), 1u) << "the row lies on a free-time block";
  EXPECT_EQ(dashed[0]->node->payloadAs<ShapePayload>()->shape, Shape::roundedRectangle(10));
}

// The position is linear in the window and clamped to it. With 720 points for the 720 minutes from
// 480 to 1200, minute 540 lies at 60, while 400 and 1300 fall outside and land on 0 and 720.
TEST_F(ItemRowsTest, BusySegmentsSitAtTheirMinutesAndAreNeverNarrowerThanThreePoints) {
  EXPECT_DOUBLE_EQ(busyBarPosition(720, 540, 480, 1200), 60);
  EXPECT_DOUBLE_EQ(busyBarPosition(720, 400, 480, 1200), 0);
  EXPECT_DOUBLE_EQ(busyBarPosition(720, 1300, 480, 1200), 720);
  ViewTester tester = drawn(
      [] { return WBusyBar({{480, 540}, {400, 470}, {600, 600}, {1100, 1300}}, 480, 1200, Color::hex(0x3D9BFF), 6); });
  measureBar(tester, 360);
  // At 360 points for 720 minutes a minute is half a point. 480 to 540 spans 30 points and is
  // drawn 29 wide, one point short of its end, and 1100 to 1300 is cut at the window's end, so 310
  // to 360 becomes 49. 400 to 470 lies wholly before the window and 600 to 600 is empty, so both
  // get the minimum of 3. The segments keep the order of the input, which is not sorted by start.
  const std::vector<std::pair<double, double>> expected{{0, 29}, {0, 3}, {60, 3}, {310, 49}};
  std::vector<std::pair<double, double>> drawnSegments = segments(tester);
  ASSERT_FALSE(drawnSegments.empty());
  // The last four entries are the segments, as the bar draws them after everything else that has a
  // width.
  EXPECT_EQ(std::vector(drawnSegments.end() - 4, drawnSegments.end()), expected);
  const auto capsules = shapes(tester);
  // One capsule for the track and one for each of the four intervals. The track comes first, so
  // the segments lie over it.
  ASSERT_EQ(capsules.size(), 5u);
  // The track is a faint muted tone whatever colour the caller passes; only the segments take that
  // colour.
  EXPECT_EQ(capsules[0]->node->payloadAs<ShapePayload>()->fill, Fill(Theme::mutedColor().opacity(0.13)));
  EXPECT_EQ(capsules[1]->node->payloadAs<ShapePayload>()->fill, Fill(DynamicColor(Color::hex(0x3D9BFF))));
}

// The 10th of March 2025 is a Monday, which gives "Mon" over "10". The text stays "Mon" in the
// tree because upper case is a style applied on drawing, so the text and the case are checked
// apart.
TEST_F(ItemRowsTest, TheDateTileShowsTheWeekdayOverTheDayInTheAccentOrMuted) {
  const Date monday = *Calendar::current().date(2025, 3, 10, 9, 0, 0);
  for (const DateTileTone tone : {DateTileTone::accent, DateTileTone::muted}) {
    const bool muted = tone == DateTileTone::muted;
    ViewTester tester = drawn([&] { return WDateTile(monday, std::nullopt, 40, tone); });
    EXPECT_EQ(tester.shownTexts(), (std::vector<std::string>{"Mon", "10"}));
    const Node& label = *textNode(tester, "Mon").node;
    // No WidgetRoot surrounds the tile here, so the accent is the default value of its environment
    // key.
    const DynamicColor tint = muted ? Theme::mutedColor() : WAccentKey::defaultValue();
    EXPECT_EQ(label.style.textCase, TextCase::upper);
    // At size 40 the label is 0.21 of the size, the day 0.46 (18.4) and the corner radius 0.27
    // (10.8). These products are not exact in binary, hence the comparisons with a tolerance.
    EXPECT_DOUBLE_EQ(label.style.font->size, 8.4);
    EXPECT_EQ(label.style.font->fontWeight, FontWeight::heavy);
    EXPECT_EQ(*label.style.foreground, Fill(tint));
    // A muted tile must leave the flag unset, which is not the same as setting it to false.
    EXPECT_EQ(label.style.rare().widgetAccentable.has_value(), !muted);
    const Node& day = *textNode(tester, "10").node;
    EXPECT_DOUBLE_EQ(day.style.font->size, 18.4);
    EXPECT_EQ(day.style.font->fontWeight, FontWeight::bold);
    EXPECT_EQ(day.style.font->design, FontDesign::rounded);
    EXPECT_TRUE(day.style.font->monospacedDigits);
    const auto tiles = shapes(tester);
    // The tile is two shapes, the fill first and its outline over it, both in the tint at a low
    // opacity.
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[0]->node->payloadAs<ShapePayload>()->fill, Fill(tint.opacity(0.12)));
    EXPECT_EQ(tiles[1]->node->payloadAs<ShapePayload>()->strokeFill, Fill(tint.opacity(0.2)));
    EXPECT_DOUBLE_EQ(tiles[0]->node->payloadAs<ShapePayload>()->shape.cornerRadius, 10.8);
  }
  // A given top text replaces the weekday and leaves the day number as it is.
  ViewTester labelled = drawn([&] { return WDateTile(monday, "Today", 40, DateTileTone::accent); });
  EXPECT_EQ(labelled.shownTexts(), (std::vector<std::string>{"Today", "10"}));
}

// The sample class runs from 540 to 630, that is 09:00 to 10:30, and the cases choose their values
// of now around these two minutes.
class ItemRowTest : public WidgetKitTest {
protected:
  static WItem classItem(std::optional<int> start = 540, std::optional<int> end = 630) {
    return WItem{.id = "maths|2025-03-10",
                 .kind = WItem::Kind::cls,
                 .title = "Maths",
                 .place = "Room 2.14",
                 .start = start,
                 .end = end,
                 .color = Color::hex(0x3D9BFF)};
  }
  static const ResolvedNode& stripe(ViewTester& tester) { return *shapes(tester).front(); }
  static double opacityOf(const ResolvedNode& node) { return node.node->style.opacity.value_or(1); }
  // The opacity of the nearest node at or around the first shape that sets one.
  static double stripeOpacity(ViewTester& tester) {
    // Text nodes are left out because a faded title sets an opacity of its own, 0.5, which could
    // otherwise be taken for the stripe's. When no other node sets one, the stripe counts as fully
    // opaque.
    const auto faded = resolvedNodes(
        tester, [](const Node& node) { return node.style.opacity.has_value() && node.kind != NodeKind::text; });
    return faded.empty() ? 1 : *faded.front()->node->style.opacity;
  }
};

// The start belongs to the item and the end does not: with 540 to 630 the item is in progress at
// 540 and 629, but past at 630. An item without an end is past from its start minute on and never
// shows "Now". Without a value of now neither look applies.
TEST_F(ItemRowTest, NowMarksTheItemInProgressAndFadesTheOnesPast) {
  const struct Case {
    std::optional<int> now;
    std::optional<int> end;
    FontWeight title;
    double titleOpacity;
    double stripeOpacity;
    bool showsNow;
  } cases[] = {
      {std::nullopt, 630, FontWeight::medium, 1, 1, false}, {539, 630, FontWeight::medium, 1, 1, false},
      {540, 630, FontWeight::semibold, 1, 1, true},         {629, 630, FontWeight::semibold, 1, 1, true},
      {630, 630, FontWeight::medium, 0.5, 0.35, false},     {540, std::nullopt, FontWeight::medium, 0.5, 0.35, false},
  };
  for (const Case& testCase : cases) {
    ViewTester tester = drawn([&] { return WItemRow(classItem(540, testCase.end), testCase.now, 13); });
    const Node& title = *textNode(tester, "Maths").node;
    const std::string label = "now " + (testCase.now ? std::to_string(*testCase.now) : std::string("none"));
    EXPECT_EQ(title.style.font->fontWeight, testCase.title) << label;
    EXPECT_EQ(title.style.opacity.value_or(1), testCase.titleOpacity) << label;
    EXPECT_EQ(stripeOpacity(tester), testCase.stripeOpacity) << label;
    EXPECT_EQ(tester.shows("Now"), testCase.showsNow) << label;
  }
}

// The start appears once, either in its column or at the head of the meta line. "Room " is dropped
// from a place only at its beginning and only in this spelling, so "Room 2.14" becomes "2.14"
// while "room 2.14" and "Lecture Room 1" stay whole. An item without a start reads "All day" in
// the column and adds nothing to the meta line.
TEST_F(ItemRowTest, TheTimeColumnOrTheMetaLineCarriesTheStart) {
  const struct Case {
    std::optional<int> start;
    bool timeColumn;
    bool showPlace;
    std::string place;
    std::vector<std::string> shown;
  } cases[] = {
      {540, true, true, "Room 2.14", {"09:00", "Maths", "2.14"}},
      {540, false, true, "Room 2.14", {"Maths", "09:00 \u00B7 2.14"}},
      {540, false, true, "room 2.14", {"Maths", "09:00 \u00B7 room 2.14"}},
      {540, false, true, "Lecture Room 1", {"Maths", "09:00 \u00B7 Lecture Room 1"}},
      {540, false, false, "Room 2.14", {"Maths", "09:00"}},
      {std::nullopt, true, true, "", {"All day", "Maths"}},
      {std::nullopt, false, true, "", {"Maths"}},
  };
  for (const Case& testCase : cases) {
    // An item without a start gets no end either, so the all-day cases hold no half-set time.
    WItem item = classItem(testCase.start, testCase.start ? std::optional<int>(630) : std::nullopt);
    item.place = testCase.place;
    ViewTester tester = drawn([&] {
      return WItemRow(item, std::nullopt, 13,
                      {.timeColumn = testCase.timeColumn, .showPlace = testCase.showPlace, .accessory = false});
    });
    EXPECT_EQ(tester.shownTexts(), testCase.shown) << testCase.place;
  }
  ViewTester allDay =
      drawn([] { return WItemRow(classItem(std::nullopt, std::nullopt), std::nullopt, 13, {.accessory = false}); });
  // "All day" is set smaller than a clock time, 10 against 12 points at size 13.
  EXPECT_EQ(textNode(allDay, "All day").node->style.font->size, 10);
  ViewTester timed = drawn([] { return WItemRow(classItem(), std::nullopt, 13, {.accessory = false}); });
  const Node& time = *textNode(timed, "09:00").node;
  EXPECT_EQ(time.style.font->size, 12);
  // Shapes are left out since the stripe has a fixed width as well; what remains shows that the
  // time column is given a width.
  const auto columns = resolvedNodes(
      timed, [](const Node& node) { return node.style.placement().width.has_value() && node.kind != NodeKind::shape; });
  ASSERT_FALSE(columns.empty());
}

// The status decides before the kind: a cancelled event reads "Cancelled" and a moved class
// "Moved". With a normal status an apple item shows its tag and a meetup its kind.
TEST_F(ItemRowTest, BadgesTakeTheStatusColourAndStruckItemsAreCrossedOut) {
  const struct Case {
    WItem::Kind kind;
    WItem::Status status;
    std::string badge;
    bool accentable;
  } cases[] = {
      {WItem::Kind::event, WItem::Status::cancelled, "Cancelled", false},
      {WItem::Kind::cls, WItem::Status::changed, "Moved", true},
      {WItem::Kind::apple, WItem::Status::normal, "Work", false},
      {WItem::Kind::meetup, WItem::Status::normal, "Meetup", true},
  };
  for (const Case& testCase : cases) {
    WItem item = classItem();
    item.kind = testCase.kind;
    item.status = testCase.status;
    // Every case carries the tag, so the other badges also prove that it is not shown in their
    // place.
    item.tag = "Work";
    ViewTester tester =
        drawn([&] { return WItemRow(item, std::nullopt, 13, {.showPlace = false, .accessory = false}); });
    const Node& badge = *textNode(tester, testCase.badge).node;
    const DynamicColor expected = testCase.status == WItem::Status::cancelled ? Theme::destructiveColor()
                                  : testCase.kind == WItem::Kind::apple       ? Theme::mutedColor()
                                                                              : WAccentKey::defaultValue();
    EXPECT_EQ(*badge.style.foreground, Fill(expected)) << testCase.badge;
    // The flag is an optional compared with a bool, and an empty optional equals neither value. A
    // badge outside the accent must therefore set it to false explicitly.
    EXPECT_EQ(badge.style.rare().widgetAccentable, testCase.accentable) << testCase.badge;
  }
  WItem cancelled = classItem();
  cancelled.status = WItem::Status::cancelled;
  // No value of now is passed, so the fading seen below comes from the status alone and not from
  // the time.
  ViewTester tester =
      drawn([&] { return WItemRow(cancelled, std::nullopt, 13, {.showPlace = false, .accessory = false}); });
  const Node& title = *textNode(tester, "Maths").node;
  EXPECT_TRUE(title.style.strikethrough);
  EXPECT_EQ(title.style.opacity, 0.5);
  EXPECT_EQ(stripeOpacity(tester), 0.35);
  ViewTester plain =
      drawn([] { return WItemRow(classItem(), std::nullopt, 13, {.showPlace = false, .accessory = false}); });
  EXPECT_EQ(plain.shownTexts(), (std::vector<std::string>{"09:00", "Maths"})) << "a plain class has no badge";
}

// An apple item has an outlined stripe, one point wider than the filled ones. A meetup takes the
// accent and a day off a faint muted tone, and both ignore the item's own colour.
TEST_F(ItemRowTest, StripesByKind) {
  const struct Case {
    WItem::Kind kind;
    double width;
    bool outlined;
    bool accentable;
  } cases[] = {{WItem::Kind::meetup, 3, false, true},
               {WItem::Kind::dayOff, 3, false, false},
               {WItem::Kind::apple, 4, true, false},
               {WItem::Kind::cls, 3, false, false},
               {WItem::Kind::exam, 3, false, false}};
  for (const Case& testCase : cases) {
    WItem item = classItem();
    item.kind = testCase.kind;
    ViewTester tester = drawn([&] { return WItemStripe(item, 28.6, ItemTiming::current); });
    const ResolvedNode& shape = stripe(tester);
    EXPECT_EQ(shape.node->style.placement().width, testCase.width);
    EXPECT_EQ(shape.node->style.placement().height, 28.6);
    const auto& payload = *shape.node->payloadAs<ShapePayload>();
    EXPECT_EQ(payload.strokeFill.has_value(), testCase.outlined);
    if (testCase.outlined) {
      EXPECT_EQ(payload.stroke.width, 1.4);
    }
    const Fill expected = testCase.kind == WItem::Kind::meetup   ? Fill{WAccentKey::defaultValue()}
                          : testCase.kind == WItem::Kind::dayOff ? Fill{Theme::mutedColor().opacity(0.4)}
                                                                 : Fill{DynamicColor(Color::hex(0x3D9BFF))};
    // An outlined stripe carries its colour in the stroke and a filled one in the fill, so the
    // expected colour is looked up in whichever the case uses.
    EXPECT_EQ(testCase.outlined ? *payload.strokeFill : *payload.fill, expected);
    EXPECT_EQ(shape.node->style.rare().widgetAccentable, testCase.accentable);
  }
}

// Being in progress comes before the exam glyph: at 600 the exam from 540 to 630 shows "Now", and
// at 500 it shows the glyph.
TEST_F(ItemRowTest, TheAccessoryIsNowTheExamGlyphOrTheFirstPeopleOfAMeetup) {
  WItem exam = classItem();
  exam.kind = WItem::Kind::exam;
  ViewTester examRow = drawn([&] { return WItemRow(exam, 600, 13, {.showPlace = false}); });
  EXPECT_TRUE(examRow.shows("Now")) << "an exam in progress shows Now, not its glyph";
  ViewTester examLater = drawn([&] { return WItemRow(exam, 500, 13, {.showPlace = false}); });
  EXPECT_FALSE(examLater.shows("Now"));
  // The width is compared exactly, so the row has to arrive at the same double as 1.2 * 13. A
  // different way of computing it could make this search find nothing.
  const auto glyphFrames =
      resolvedNodes(examLater, [](const Node& node) { return node.style.placement().width == 1.2 * 13; });
  ASSERT_EQ(glyphFrames.size(), 1u) << "the exam glyph, 1.2 times the size wide";
  EXPECT_EQ(*glyphFrames[0]->node->style.foreground, Fill(Theme::mutedColor()));
  EXPECT_TRUE(
      resolvedNodes(examRow, [](const Node& node) { return node.style.placement().width == 1.2 * 13; }).empty());

  WItem meetup = classItem();
  meetup.kind = WItem::Kind::meetup;
  // Five people are more than the row passes on. It takes the first three, shows two as avatars
  // and counts the third as "+1", so the number is not the 3 that are left of all five.
  for (int index = 0; index < 5; ++index)
    meetup.people.push_back({.id = "p" + std::to_string(index), .name = "Person " + std::to_string(index)});
  ViewTester meetupRow = drawn([&] { return WItemRow(meetup, std::nullopt, 13, {.showPlace = false}); });
  const auto monograms =
      resolvedNodes(meetupRow, [](const Node& node) { return node.kind == NodeKind::text && node.text == "P0"; });
  EXPECT_EQ(monograms.size(), 1u);
  EXPECT_EQ(textNode(meetupRow, "+1").node->kind, NodeKind::text)
      << "two avatars of the first three people and one more";
  // Without people there must be no counter at all, not even a "+0".
  meetup.people.clear();
  ViewTester alone = drawn([&] { return WItemRow(meetup, std::nullopt, 13, {.showPlace = false}); });
  EXPECT_TRUE(resolvedNodes(alone, [](const Node& node) {
                return node.kind == NodeKind::text && node.text.starts_with("+");
              }).empty());
}

}  // namespace
}  // namespace quorvel
