// The calendar tab reading an event from a picture in place, on the real app model
// against a scripted event reading: a handed-over picture under the loader, one event
// opening the event sheet on the selected day, several in "Which event?", failures as
// toasts, and the "scan-event" link opening the picture library.
#include "platform/foundation/json.h"
#include "screens/13-calendar/calendar_screen.h"

#include <chrono>

#include <gtest/gtest.h>

#include "app/model/testing/app_model_fixture.h"
#include "model/schedule_store.h"
#include "platform/defaults/defaults.h"
#include "platform/image/image.h"
#include "platform/image/test_bitmap.h"
#include "platform/runtime/testing/run_task.h"
#include "platform/time/calendar.h"
#include "screens/11-week/testing/week_test_support.h"
#include "screens/13-calendar/testing/scanned_event_rows.h"
#include "stores/scan_consent.h"

namespace quorvel {
namespace {

using testing::eventReply;
using testing::eventRow;
using testing::Layout;
using testing::lesson;
using testing::shownWith;

constexpr const char* scanPath = "/functions/v1/scan-event";

ImageRef poster() { return Image::decode(quorvel::testing::patternBitmap(300, 400)); }

class CalendarEventScanTest : public AppModelTest {
protected:
  // The screen's builder reads `*model` through `this`, so TearDown drops the screen before the
  // base fixture tears down; the reverse order could leave a live view over a model that is gone.
  ScriptedService service;
  std::unique_ptr<ViewTester> screen;

  void SetUp() override {
    AppModelTest::SetUp();
    // With the key absent, storedCalendarViewKind gives `month`, so a layout stored by an earlier
    // test cannot change what this one sees.
    Defaults::standard().remove("calendarViewKind");
    model = signedInModel(service);
    model->schedule.upsert(lesson("C-ALG", "Algebra", 0, "09:00", "10:30"));
    screen = std::make_unique<ViewTester>(
        [this](ViewContext&) { return shownWith(CalendarScreen(), *model, Layout::compact); });
  }
  void TearDown() override {
    screen.reset();
    Defaults::standard().remove("calendarViewKind");
    AppModelTest::TearDown();
  }
  // Runs the main queue, the test clock moving in small steps, until `done` holds.
  void runUntil(const std::function<bool()>& done, const char* what) {
    // Settling inside the condition lets `done` judge a screen that has taken in the latest queue
    // work and clock step. Without it, a predicate on shown texts could keep reading an outdated
    // view.
    runAlongRealTimeUntil(
        [&] {
          screen->settle();
          return done();
        },
        0.05, std::chrono::seconds(60), [&] { return std::string("waiting for ") + what; });
  }
  // Fills the slot while the screen is up and settles once, which is enough for the screen to take
  // the picture but not for the reply to arrive; tests follow it with runUntil.
  void handOver() {
    model->pendingEventPhoto.set(poster());
    screen->settle();
  }
  std::string toastText() const { return model->toast.get() ? model->toast.get()->text : std::string(); }
  // Null both when no sheet is up and when another kind of sheet is. The pointer looks into the
  // model's current sheet, so call this again after anything that may change the sheet instead of
  // keeping the result.
  const AppSheet::Event* eventSheet() const {
    return model->sheet.get() ? std::get_if<AppSheet::Event>(&model->sheet.get()->value) : nullptr;
  }
};

TEST_F(CalendarEventScanTest, AHandedOverPictureWithOneEventOpensTheEventSheetOnTheSelectedDay) {
  model->scanConsent.grant(ScanConsent::Kind::event);
  // The selected day is deliberately not the device's day, 2025-03-10. With the two equal, the
  // checks on the event's date and on the request's "today" could not tell which one was used.
  model->calendarFocus.set(*Calendar::current().date(2025, 3, 14));
  screen->settle();
  ASSERT_TRUE(screen->shows("Friday, March 14"));
  // The row gives neither a day nor an end, so the sheet has to fill both: the day from the
  // selection, and an end one hour after the start, 20:00 to 21:00.
  service.reply(scanPath, eventReply({eventRow("Quiz night", std::nullopt, "20:00", std::nullopt, "Union bar")}));
  handOver();
  EXPECT_EQ(model->pendingEventPhoto.get(), nullptr) << "the slot is empty once the reading starts";

  // The loader's result has to be awaited before the sheet. Waiting for the sheet straight away
  // would pass even if the found event never appeared on the loader.
  runUntil([&] { return screen->shows("Event found"); }, "the found event on the loader");
  EXPECT_TRUE(screen->exists(ViewTester::label("Reading your picture. Filling in your event.")));
  EXPECT_EQ(model->sheet.get(), std::nullopt) << "the found event stays on the loader for a moment";
  runUntil([&] { return eventSheet() != nullptr; }, "the event sheet");
  EXPECT_FALSE(screen->shows("Event found")) << "the loader is gone";
  const AppSheet::Event& opened = *eventSheet();
  EXPECT_TRUE(opened.isNew);
  EXPECT_EQ(opened.event.date, "2025-03-14") << "no day in the picture: the selected day";
  EXPECT_EQ(opened.event.title, "Quiz night");
  EXPECT_EQ(opened.event.start, "20:00");
  EXPECT_EQ(opened.event.end, "21:00");
  EXPECT_EQ(opened.event.room, "Union bar");
  EXPECT_EQ(model->pendingEventNotice.get(), "We could not find the day. Set it before saving.");
  EXPECT_EQ(nlohmann::json::parse(service.bodiesTo(scanPath).at(0)).at("today"), "2025-03-10")
      << "the reading resolves its words against the device's day, not the selected one";
}

TEST_F(CalendarEventScanTest, SeveralEventsAreOfferedInWhichEvent) {
  model->scanConsent.grant(ScanConsent::Kind::event);
  service.reply(scanPath,
                eventReply({eventRow("Quiz night", "2025-03-14", "20:00"), eventRow("", "someday", "18:00")}));
  handOver();
  runUntil([&] { return model->pendingEventPhoto.get() == nullptr && screen->shows("Which event?"); }, "the dialog");
  EXPECT_TRUE(screen->shows("We found several events in this picture."));
  // Either order of day and month passes, so the check does not hang on the locale's date format.
  EXPECT_TRUE(screen->shows("Quiz night \u00B7 14 Mar") || screen->shows("Quiz night \u00B7 Mar 14"));
  EXPECT_TRUE(screen->shows("Event")) << "an untitled event with no readable day";
  EXPECT_FALSE(screen->exists(ViewTester::label("Reading your picture. Reading the picture."))) << "the loader is gone";

  screen->tap(ViewTester::text("Cancel"));
  EXPECT_FALSE(screen->shows("Which event?"));
  EXPECT_EQ(model->sheet.get(), std::nullopt) << "cancel opens nothing";

  service.reply(scanPath, eventReply({eventRow("Quiz night", "2025-03-14", "20:00"),
                                      eventRow("Film club", "2025-03-20", "19:00")}));
  clock->advance(2);  // past the photo input's repeat guard
  handOver();
  runUntil([&] { return screen->shows("Which event?"); }, "the dialog again");
  const std::vector<std::string> shown = screen->shownTexts();
  // The row is looked up by its title and separator because the date after them depends on the
  // locale, while the tap needs the full text. The assertion below must come before `*film`, as
  // dereferencing the end iterator is undefined.
  const auto film =
      std::ranges::find_if(shown, [](const std::string& text) { return text.starts_with("Film club \u00B7 "); });
  ASSERT_NE(film, shown.end());
  screen->tap(ViewTester::text(*film));
  ASSERT_NE(eventSheet(), nullptr);
  EXPECT_EQ(eventSheet()->event.title, "Film club");
  EXPECT_EQ(eventSheet()->event.date, "2025-03-20");
}

TEST_F(CalendarEventScanTest, FailuresEndInTheirToast) {
  // `sent` is the number of requests the case itself adds, so 0 means that the picture never left
  // the device.
  struct Case {
    const char* what;
    bool consent;
    int status;
    std::string body;
    std::string toast;
    int sent;
  };
  // The case without consent has to stay first: the model is shared by the whole loop and nothing
  // withdraws a consent once a later case has granted it. In the limit case the 15 in the toast
  // comes from the reply's "limit" field.
  const Case cases[] = {
      {"no consent", false, 200, eventReply({eventRow("Quiz night", "2025-03-14", "20:00")}),
       "Allow Quorvel to send your picture to read it, then try again. Nothing was sent.", 0},
      {"no event", true, 200, eventReply({}),
       "We could not find an event in this picture. Try another one, or fill it in yourself.", 1},
      {"the daily limit", true, 429, R"({"error": "limit", "limit": 15})",
       "You have reached today's limit of 15 pictures. Try again tomorrow.", 1},
      {"an unavailable reader", true, 503, "{}", "Reading pictures is not available right now. Try again later.", 1},
  };
  for (const Case& failure : cases) {
    SCOPED_TRACE(failure.what);
    if (failure.consent) model->scanConsent.grant(ScanConsent::Kind::event);
    // A good reply is scripted even where nothing may be sent, so a request made without consent
    // would show up in the count and not just as another failure.
    service.reply(scanPath, failure.body, failure.status);
    // The service counts over the whole test, hence the difference: by the last case earlier
    // requests are already included in `before`.
    const int before = service.countTo(scanPath);
    handOver();
    runUntil([&] { return toastText() == failure.toast; }, failure.toast.c_str());
    EXPECT_EQ(service.countTo(scanPath) - before, failure.sent);
    EXPECT_FALSE(screen->exists(ViewTester::identity("event-scan-loader")));
    EXPECT_EQ(model->sheet.get(), std::nullopt);
    // An old toast left up could satisfy the next wait too early. Four seconds also exceed the two
    // that SeveralEventsAreOfferedInWhichEvent uses to pass the repeat guard, so the next poster
    // is accepted.
    clock->advance(4);  // the toast goes
  }
}

TEST_F(CalendarEventScanTest, APictureHandedOverBeforeTheScreenShowsWaitsForTheNextOne) {
  model->scanConsent.grant(ScanConsent::Kind::event);
  service.reply(scanPath, eventReply({eventRow("Quiz night", "2025-03-14", "20:00")}));
  // The first screen has to go before the slot is filled, or it would take the picture itself and
  // the test would say nothing about a picture that was there first.
  screen.reset();
  model->pendingEventPhoto.set(poster());
  screen = std::make_unique<ViewTester>(
      [this](ViewContext&) { return shownWith(CalendarScreen(), *model, Layout::compact); });
  // Gives a late pick-up time to happen; checked at once, the full slot and the zero count would
  // prove little.
  clock->advance(2);
  screen->settle();
  EXPECT_NE(model->pendingEventPhoto.get(), nullptr);
  EXPECT_EQ(service.countTo(scanPath), 0);
  handOver();
  runUntil([&] { return eventSheet() != nullptr; }, "the event sheet");
  EXPECT_EQ(service.countTo(scanPath), 1);
}

TEST_F(CalendarEventScanTest, TheScanEventLinkGrantsConsentAndOpensThePictureLibrary) {
  service.reply(scanPath, eventReply({eventRow("Quiz night", "2025-03-14", "20:00", "22:00")}));
  model->eventScanPending.set(true);
  screen->settle();
  EXPECT_FALSE(model->eventScanPending.get()) << "the screen takes the request";
  EXPECT_FALSE(model->scanConsent.dates().contains("event")) << "not before the pause";
  runUntil([&] { return model->scanConsent.dates().contains("event"); }, "the consent");
  // Lets the screen act on the consent, so that the picture library is open before a file is
  // chosen in it.
  screen->settle();
  screen->chooseFiles(
      {{.name = "poster.bmp", .contentType = "image/bmp", .bytes = quorvel::testing::patternBitmap(300, 400)}});
  runUntil([&] { return eventSheet() != nullptr; }, "the event sheet");
  // A day and an end found in the picture win over the fill-ins: 22:00 is kept, where a missing
  // end would have become 21:00.
  EXPECT_EQ(eventSheet()->event.date, "2025-03-14");
  EXPECT_EQ(eventSheet()->event.end, "22:00");
}

}  // namespace
}  // namespace quorvel
