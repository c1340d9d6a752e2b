// The event scan loader and the found-event ticket: the tile's size, the steps and the
// label in each phase, when the ticket replaces the tile, and the ticket's lines.
#include "screens/13-calendar/event_scan_loader.h"

#include <gtest/gtest.h>

#include "platform/image/image.h"
#include "platform/image/test_bitmap.h"
#include "platform/ui/testing/view_tester.h"
#include "screens/13-calendar/found_ticket.h"

namespace quorvel {
namespace {

// A complete row from which other cases take something away. October 14, 2025 is a Tuesday, which
// the expected day lines spell out.
ScanEventRow fair() {
  ScanEventRow row;
  row.title = "Career fair";
  row.date = "2025-10-14";
  row.start = "10:00";
  row.end = "16:00";
  row.location = "Main hall";
  return row;
}

// Decoded by the test, never in a body: no picture is decoded in the main queue's work.
ImageRef loaderPicture() { return Image::decode(quorvel::testing::patternBitmap(40, 30)); }

// The cases reach each branch and its edge: wider than the box, narrower, and below the 0.2 floor,
// where 500 × 5000 has ratio 0.1 and gives 56 wide. 250 × 280 sits exactly on the limit, which is
// not above it, so it takes the last branch and still fills the box. A height of 0.5 is counted as
// 1, which makes the ratio 600.
TEST(EventScanLoader, TheTileFitsThePictureInto250By280) {
  struct Case {
    double width, height;
    Size tile;
  };
  const Case cases[] = {
      {4000, 3000, {250, 187.5}}, {3000, 4000, {210, 280}},       {500, 5000, {56, 280}},
      {250, 280, {250, 280}},     {600, 0.5, {250, 250.0 / 600}},
  };
  for (const Case& expected : cases) {
    const Size tile = eventScanTileSize(expected.width, expected.height);
    EXPECT_DOUBLE_EQ(tile.width, expected.tile.width) << expected.width << " x " << expected.height;
    EXPECT_DOUBLE_EQ(tile.height, expected.tile.height) << expected.width << " x " << expected.height;
  }
}

// Checks the step and label functions directly, then builds the whole loader to see that the same
// label reaches accessibility.
TEST(EventScanLoader, StepsAndLabelFollowThePhase) {
  using enum ScanStepState;
  struct Case {
    EventScanPhase phase;
    std::vector<ScanStepState> steps;
    std::string label;
  };
  const Case cases[] = {
      {EventScanPhase::uploading, {active, pending, pending}, "Reading your picture. Sending your picture."},
      {EventScanPhase::reading, {done, active, pending}, "Reading your picture. Reading the picture."},
      {EventScanPhase::found, {done, done, done}, "Reading your picture. Filling in your event."},
  };
  for (const Case& expected : cases) {
    std::vector<ScanStepState> steps;
    // The fixed 3 matches the number of step texts, so a fourth step needs this loop and the
    // expected lists extended.
    for (std::size_t index = 0; index < 3; ++index) steps.push_back(eventScanStepState(index, expected.phase));
    EXPECT_EQ(steps, expected.steps) << expected.label;
    EXPECT_EQ(eventScanLoaderLabel(expected.phase), expected.label);

    const ImageRef picture = loaderPicture();
    // No event is passed, so even the `found` case has to keep the tile: the phase alone must not
    // bring the ticket.
    ViewTester tester([&](ViewContext&) {
      return EventScanLoader(picture, expected.phase, std::nullopt, EventScanLoaderPlace::alone);
    });
    EXPECT_TRUE(tester.exists(ViewTester::label(expected.label)));
    EXPECT_FALSE(tester.shows("Event found")) << "without an event the tile stays";
  }
}

TEST(EventScanLoader, TheTicketReplacesTheTileOnlyOnceTheEventIsFound) {
  // The event is present in both rounds, so only the phase can make the difference; together with
  // the test above this covers both halves of the loader's condition.
  for (EventScanPhase phase : {EventScanPhase::reading, EventScanPhase::found}) {
    const ImageRef picture = loaderPicture();
    ViewTester tester(
        [&](ViewContext&) { return EventScanLoader(picture, phase, fair(), EventScanLoaderPlace::alone); });
    EXPECT_EQ(tester.shows("Career fair"), phase == EventScanPhase::found);
    // "tile" is the identity the loader gives its picture area while no ticket is shown.
    EXPECT_EQ(tester.exists(ViewTester::identity("tile")), phase != EventScanPhase::found);
  }
}

TEST(FoundTicket, LinesShowWhatTheEventHas) {
  struct Case {
    const char* what;
    ScanEventRow event;
    std::vector<FoundTicketLine> lines;
  };
  // Applies one change to a fresh copy of the full row, so no case sees what another removed.
  const auto with = [](auto change) {
    ScanEventRow row = fair();
    change(row);
    return row;
  };
  // A missing start drops the time line even when an end is there, and a date that does not parse
  // drops only the day line. The last case removes date, start and place but leaves the end set,
  // which must still give no lines.
  const Case cases[] = {
      {"everything",
       fair(),
       {{"calendar", "Tuesday, October 14"}, {"clock", "10:00 \u2013 16:00"}, {"mappin.and.ellipse", "Main hall"}}},
      {"a start without an end",
       with([](ScanEventRow& r) { r.end.reset(); }),
       {{"calendar", "Tuesday, October 14"}, {"clock", "10:00"}, {"mappin.and.ellipse", "Main hall"}}},
      {"an end without a start",
       with([](ScanEventRow& r) { r.start.reset(); }),
       {{"calendar", "Tuesday, October 14"}, {"mappin.and.ellipse", "Main hall"}}},
      {"a day written as words",
       with([](ScanEventRow& r) { r.date = "14.10.2025"; }),
       {{"clock", "10:00 \u2013 16:00"}, {"mappin.and.ellipse", "Main hall"}}},
      {"nothing but a title", with([](ScanEventRow& r) { r.date.reset(), r.start.reset(), r.location.clear(); }), {}},
  };
  for (const Case& expected : cases) EXPECT_EQ(foundTicketLines(expected.event), expected.lines) << expected.what;
}

TEST(FoundTicket, AnUntitledBareEventShowsNewEventWithoutDivider) {
  ScanEventRow bare;
  ViewTester tester([&](ViewContext&) { return FoundTicket(bare); });
  EXPECT_TRUE(tester.shows("Event found"));
  EXPECT_TRUE(tester.shows("New event"));
  // Comparing the full list of texts, not just two of them, shows that no day, time or place line
  // slipped in.
  EXPECT_EQ(tester.shownTexts(), (std::vector<std::string>{"Event found", "New event"}));
}

}  // namespace
}  // namespace quorvel
