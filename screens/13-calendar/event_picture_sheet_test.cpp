// The event picture sheet on the real app model against a scripted event reading: one
// event as its ticket filling the event sheet, several as rows, every failure on its
// page with "Try again", and closing it while it holds a result parks it.
#include "screens/13-calendar/event_picture_sheet.h"

#include <chrono>

#include <gtest/gtest.h>

#include "app/model/testing/app_model_fixture.h"
#include "model/app_clock.h"
#include "model/schedule_store.h"
#include "platform/foundation/json.h"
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
using testing::shownWith;

constexpr const char* scanPath = "/functions/v1/scan-event";

// A real bitmap that can be decoded, since the sheet prepares the picture before sending it. It
// goes in as BMP, and the request is expected to carry JPEG.
UploadedFile poster() {
  return {.name = "poster.bmp", .contentType = "image/bmp", .bytes = quorvel::testing::patternBitmap(300, 400)};
}

// Runs the sheet on an app model whose requests go to a scripted service. A test sets the reply,
// opens the sheet, chooses the poster and waits for a text to appear.
class EventPictureSheetTest : public AppModelTest {
protected:
  ScriptedService service;
  std::unique_ptr<ViewTester> tester;
  // Read in `SetUp`, so a derived fixture has to change it in its constructor.
  bool signedIn = true;

  void SetUp() override {
    AppModelTest::SetUp();
    model = signedIn ? signedInModel(service) : makeModel(service.url());
  }
  void TearDown() override {
    // The tester goes first, because its view is built from the model that the base fixture tears
    // down.
    tester.reset();
    AppModelTest::TearDown();
  }
  // The sheet is presented on the model as well as drawn, so that closing, parking and replacing
  // it act on a real presentation. The tester keeps drawing this view whatever the model presents
  // next.
  void open() {
    model->presentSheet(AppSheet{AppSheet::Plain::scanEvent});
    tester = std::make_unique<ViewTester>(
        [this](ViewContext&) { return shownWith(EventPictureSheet(), *model, Layout::compact); });
  }
  // The reading does not finish within one settle, so this settles again and again until the text
  // is shown, for up to 60 seconds. On a timeout the message lists the texts that were on the
  // page.
  void waitFor(const std::string& text) {
    runAlongRealTimeUntil(
        [&] {
          tester->settle();
          return tester->shows(text);
        },
        0.1, std::chrono::seconds(60),
        [&] {
          std::string shown;
          for (const std::string& each : tester->shownTexts()) shown += each + " | ";
          return "waiting for " + text + ", shown: " + shown;
        });
  }
  // The tap comes first: it opens the library picker that `chooseFiles` then answers. It needs the
  // source page to be on show.
  void choosePoster() {
    tester->tap(ViewTester::text("Choose a picture\u2026"));
    tester->chooseFiles({poster()});
  }
  // Valid just while an event sheet is presented: `std::get` throws for another kind of sheet.
  const AppSheet::Event& eventSheet() const { return std::get<AppSheet::Event>(model->sheet.get()->value); }
};

TEST_F(EventPictureSheetTest, OneEventShowsItsTicketAndOpensTheEventSheetFilledFromIt) {
  service.reply(scanPath,
                eventReply({eventRow("Spring Concert", "2027-03-12", "19:00", "22:00", "Main Hall, Building C",
                                     "The orchestra plays.", "www.example.org/concert")}));
  open();
  EXPECT_TRUE(tester->shows(
      "Choose a picture of an invitation, a poster or a message. We will read the event and fill in the form for you."));
  EXPECT_TRUE(tester->shows("By choosing a picture, you accept that we use AI to read it and fill in your event."));
  tester->settle();
  EXPECT_EQ(service.countTo(scanPath), 0) << "the first run of the reading sends nothing";

  tester->tap(ViewTester::text("Choose a picture\u2026"));
  EXPECT_TRUE(model->scanConsent.dates().contains("event")) << "choosing grants the consent, even before a picture";
  // The name and type say PNG, but the bytes are no picture. The problem stays on the source page,
  // with no failure page and no request.
  tester->chooseFiles({{.name = "broken.png", .contentType = "image/png", .bytes = "no picture"}});
  waitFor("That file is not a picture we can read. PDFs can only be used in Exams.");

  // The app clock a day ahead: the reading is still told the device's own day.
  model->clock->setDate(*Calendar::current().date(2025, 3, 11, 9, 0));
  choosePoster();
  // Accepting a new picture clears the old problem at once, before the reading ends.
  EXPECT_FALSE(tester->shows("That file is not a picture we can read. PDFs can only be used in Exams."));
  waitFor("Event found");
  EXPECT_EQ(model->panelWork.get().at("scan-event"), AppModel::PanelWork::ready);
  for (const char* line : {"Spring Concert", "19:00 \u2013 22:00", "Main Hall, Building C", "Friday, March 12"})
    EXPECT_TRUE(std::ranges::any_of(tester->shownTexts(), [&](const std::string& text) {
      // Looks for a part of a text, so a line also matches where the ticket joins it with others.
      return text.find(line) != std::string::npos;
    })) << line;
  EXPECT_FALSE(tester->shows("Choose one.")) << "one event has no count and no list";

  const std::vector<std::string> bodies = service.bodiesTo(scanPath);
  // One request in all: neither opening the sheet nor the broken file sent any.
  ASSERT_EQ(bodies.size(), 1u);
  const nlohmann::json sent = nlohmann::json::parse(bodies.front());
  EXPECT_EQ(sent.at("mime"), "image/jpeg");
  // The app clock says March 11 by now, so a request that used it would send 2025-03-11.
  EXPECT_EQ(sent.at("today"), "2025-03-10");
  EXPECT_FALSE(sent.at("image").get<std::string>().empty());

  tester->tap(ViewTester::text("Add to calendar"));
  const AppSheet::Event& opened = eventSheet();
  EXPECT_TRUE(opened.isNew);
  EXPECT_EQ(opened.event.title, "Spring Concert");
  EXPECT_EQ(opened.event.date, "2027-03-12");
  EXPECT_EQ(opened.event.start, "19:00");
  EXPECT_EQ(opened.event.end, "22:00");
  EXPECT_EQ(opened.event.room, "Main Hall, Building C");
  // The notes join the description and the web address with a line break.
  EXPECT_EQ(opened.event.notes, "The orchestra plays.\nwww.example.org/concert");
  EXPECT_EQ(opened.event.color, SubjectColor::sky);
  EXPECT_EQ(opened.event.status, "planned");
  EXPECT_EQ(model->pendingEventNotice.get(), "Filled in from your picture. Check it before saving.");
  // Choosing the event closes the sheet for good, so its panel work is gone and not parked.
  EXPECT_FALSE(model->panelWork.get().contains("scan-event"));
  EXPECT_TRUE(model->schedule.overrides.events().empty()) << "nothing is stored before the student saves";
}

// The three rows cover an event without an end, one without a title whose date is in words, and
// one with nothing but a title.
TEST_F(EventPictureSheetTest, SeveralEventsAreRowsInReplyOrderAndEachOpensItsOwn) {
  service.reply(scanPath, eventReply({eventRow("Quiz night", "2025-03-14", "20:00", std::nullopt, "Union bar"),
                                      eventRow("", "next Friday", "18:00", "19:00", ""),
                                      eventRow("Film club", std::nullopt, std::nullopt, std::nullopt, "")}));
  open();
  choosePoster();
  waitFor("We found 3 events in this picture. Choose one.");
  EXPECT_FALSE(tester->shows("Event found")) << "no tickets for several events";
  EXPECT_FALSE(tester->shows("Add to calendar"));
  const std::vector<std::string> shown = tester->shownTexts();
  // The place of the first text that equals the given one in full, so "Event" is not mistaken for
  // a longer text that contains it.
  const auto at = [&](const std::string& text) { return std::ranges::find(shown, text) - shown.begin(); };
  EXPECT_LT(at("Quiz night"), at("Event"));
  EXPECT_LT(at("Event"), at("Film club"));
  EXPECT_NE(std::ranges::find(shown, "Friday, March 14"), shown.end()) << "the day line of the dated row";

  tester->tap(ViewTester::text("Event"));
  const AppSheet::Event& opened = eventSheet();
  EXPECT_EQ(opened.event.title, "") << "an untitled event keeps an empty title";
  // "next Friday" cannot replace the day of the blank event, while the time in the same row is
  // still used.
  EXPECT_EQ(opened.event.date, "2025-03-10") << "a day that is no day key leaves today by the app clock";
  EXPECT_EQ(opened.event.start, "18:00");
  EXPECT_EQ(model->pendingEventNotice.get(), "Filled in from your picture. Check it before saving.")
      << "the day is named only when the reply has none";
}

// Runs all cases through one open sheet, so each pass also relies on the one before having
// returned to a working source page. The poster is the same every time, and it is read again
// because each choice makes a new token.
TEST_F(EventPictureSheetTest, EachFailureShowsItsTextAndTryAgainGoesBackToTheSource) {
  struct Case {
    const char* what;
    int status;
    std::string body;
    std::string text;
  };
  // The first and last cases answer with status 200: there the content of the reply makes the
  // reading fail, not the status.
  const Case cases[] = {
      {"no event", 200, eventReply({}),
       "We could not find an event in this picture. Try another one, or fill it in yourself."},
      {"the daily limit", 429, R"({"error": "limit", "limit": 15})",
       "You have reached today's limit of 15 pictures. Try again tomorrow."},
      {"an unreadable picture", 400, R"({"error": "invalid_image"})",
       "The picture could not be read. Try a clearer one."},
      {"a busy reader", 502, R"({"error": "busy"})", "The reading service is busy. Try again in a moment."},
      {"an unavailable reader", 503, R"({"error": "down"})",
       "Reading pictures is not available right now. Try again later."},
      {"an ended session", 401, R"({"error": "jwt"})", "Your session has ended. Sign in again to use this."},
      {"a reply that does not decode", 200, R"({"events": "none"})",
       "The picture could not be read. Try a clearer one."},
  };
  open();
  for (const Case& failure : cases) {
    SCOPED_TRACE(failure.what);
    // Set before the poster is chosen, since that choice starts the request.
    service.reply(scanPath, failure.body, failure.status);
    choosePoster();
    waitFor("Try again");
    EXPECT_TRUE(tester->shows(failure.text));
    EXPECT_EQ(model->panelWork.get().at("scan-event"), AppModel::PanelWork::ready);
    EXPECT_ANY_THROW(tester->dropFiles(ViewTester::text("Try again"), {poster()})) << "the failure page takes no drops";
    tester->tap(ViewTester::text("Try again"));
    EXPECT_TRUE(tester->shows("Drop a picture here"));
    // Back on the source page the sheet has nothing to keep, so its entry is removed and not just
    // changed.
    EXPECT_FALSE(model->panelWork.get().contains("scan-event"));
    clock->advance(2);  // past the photo input's repeat guard
  }
}

class SignedOutEventPictureSheetTest : public EventPictureSheetTest {
protected:
  // The constructor runs before `SetUp`, which picks the model by this flag.
  SignedOutEventPictureSheetTest() { signedIn = false; }
};

TEST_F(SignedOutEventPictureSheetTest, WithoutASignedInStudentTheReadingFailsInGeneralWords) {
  open();
  choosePoster();
  waitFor("Try again");
  EXPECT_TRUE(tester->shows("The picture could not be read. Try a clearer one."));
  // The reading fails before a request is made, so the general text does not come from a reply.
  EXPECT_EQ(service.countTo(scanPath), 0);
}

// Compares the two ways out of a sheet that holds a result: dismissing it parks it, while Cancel
// drops it together with its panel work and badge.
TEST_F(EventPictureSheetTest, ClosingAResultParksItWithTheBadgeAndCancelForgetsIt) {
  service.reply(scanPath, eventReply({eventRow("Quiz night", "2025-03-14", "20:00", "22:00", "")}));
  open();
  choosePoster();
  waitFor("Event found");
  model->dismissSheet();
  EXPECT_EQ(model->sheet.get(), std::nullopt);
  EXPECT_EQ(model->parkedSheets.get(), std::vector<AppSheet>{AppSheet{AppSheet::Plain::scanEvent}});
  EXPECT_EQ(model->scanBadges.get().at(AppTab::calendar), false) << "a ready result";

  model->presentSheet(AppSheet{AppSheet::Plain::scanEvent});
  // The same tester is used throughout, so the component's states are still there and the ticket
  // is shown without a second reading.
  tester->settle();
  EXPECT_TRUE(tester->shows("Event found")) << "the result waits in the kept view";
  tester->tap(ViewTester::text("Cancel"));
  EXPECT_EQ(model->sheet.get(), std::nullopt);
  EXPECT_TRUE(model->parkedSheets.get().empty());
  EXPECT_FALSE(model->panelWork.get().contains("scan-event"));
  EXPECT_FALSE(model->scanBadges.get().contains(AppTab::calendar));
}

}  // namespace
}  // namespace quorvel
