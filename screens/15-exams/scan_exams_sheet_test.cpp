/*
 * Drives the scan sheet from the choice of files to the saved exams against a scripted service.
 * Replies are queued before "Read" is tapped, and the results are read from the screen and from
 * the model's stores, toast, sheet and panel work. PDFs are prepared in real time, so a test waits
 * for a text with waitFor where that work or a reading has to finish, and checks at once
 * elsewhere.
 */
#include "screens/15-exams/scan_exams_sheet.h"

#include <chrono>

#include <gtest/gtest.h>

#include "app/model/testing/app_model_fixture.h"
#include "model/exam_store.h"
#include "model/schedule_store.h"
#include "platform/image/test_bitmap.h"
#include "platform/pdf/testing/test_pdf.h"
#include "platform/runtime/testing/run_task.h"
#include "screens/11-week/testing/week_test_support.h"
#include "stores/scan_consent.h"

namespace quorvel {
namespace {

using testing::Layout;
using testing::lesson;
using testing::shownWith;

constexpr const char* scanPath = "/functions/v1/scan-exams";

// The bytes are a real bitmap of 300 by 400 pixels, since a picture that cannot be decoded is
// turned away at staging.
UploadedFile photo(const std::string& name = "page.bmp") {
  return {.name = name, .contentType = "image/bmp", .bytes = quorvel::testing::patternBitmap(300, 400)};
}

UploadedFile pdf(std::vector<std::string> pages, const std::string& name = "calendar.pdf",
                 const quorvel::testing::TestPdfOptions& options = {}) {
  return {.name = name, .contentType = "application/pdf", .bytes = quorvel::testing::testPdf(pages, options)};
}

// One exam as the scan service returns it. The arguments go into the JSON without escaping, so
// they must hold no quotes or backslashes.
std::string row(const std::string& code, const std::string& subject, const std::string& date) {
  return R"({"code": ")" + code + R"(", "subject": ")" + subject + R"(", "type": "Exam", "date": ")" + date +
         R"(", "start": "09:00", "room": "", "notes": "", "flagged": false, "flag_reason": ""})";
}

class ScanExamsSheetTest : public AppModelTest {
protected:
  ScriptedService service;
  ExamScanEntry entry = ExamScanEntry::newScan;
  Layout layout = Layout::compact;
  std::unique_ptr<ViewTester> tester;

  // The base set-up runs first, because the model it leaves is then replaced by one signed in to
  // the scripted service.
  void SetUp() override {
    AppModelTest::SetUp();
    model = signedInModel(service);
    // The exam writes the saves queue, so that their toast stays the save's own.
    service.reply("/rest/v1/exams", "[]", 201);
  }
  // The tester's closure reads the entry and the layout from the fixture on each build, so a test
  // sets them before calling this. Calling it again makes a new tester, and with it a sheet that
  // starts from its initial state.
  void open() {
    model->presentSheet(AppSheet{AppSheet::ScanExams{entry}});
    tester =
        std::make_unique<ViewTester>([this](ViewContext&) { return shownWith(ScanExamsSheet(entry), *model, layout); });
  }
  // Until every PDF is prepared and the view has caught up.
  void waitFor(const std::string& text) {
    // Each poll settles the view first, as finished work shows only after a rebuild. When 90
    // seconds pass in vain, the message lists the texts on screen and so tells in which phase the
    // sheet stood.
    runAlongRealTimeUntil(
        [&] {
          tester->settle();
          return tester->shows(text);
        },
        0.1, std::chrono::seconds(90),
        [&] {
          std::string shown;
          for (const std::string& each : tester->shownTexts()) shown += each + " | ";
          return "waiting for " + text + ", shown: " + shown;
        });
  }
  // The button bears this text only in the source phase of the compact layout; once pages are
  // staged, the tests tap "Add files or pictures" instead.
  void chooseFiles(std::vector<UploadedFile> files) {
    tester->tap(ViewTester::text("Choose PDFs or pictures"));
    tester->chooseFiles(std::move(files));
  }
};

TEST_F(ScanExamsSheetTest, PicturesAndPDFPagesAreStagedNumberedAndRemovable) {
  open();
  EXPECT_EQ(model->examSheetStage.get(), AppModel::ExamSheetStage::source);
  EXPECT_TRUE(tester->shows(
      "By choosing an option and continuing, you accept that we use AI to read your exam calendar and add "
      "your exams to the app. Quorvel does not keep your pages."));
  // One picture and the two pages of the PDF make three; the broken file adds none and does not
  // stop the others. The "Contents" page stays although it has no dates.
  chooseFiles({photo(),
               {.name = "broken.png", .contentType = "image/png", .bytes = "no picture"},
               pdf({"12/05 Calculus\n13/05 Law\n14/05 Art", "Contents"})});
  // Choosing files is itself the consent that the text above announces, so its date is recorded
  // before any page is sent.
  EXPECT_TRUE(model->scanConsent.dates().contains("exams"));
  EXPECT_TRUE(tester->shows("One file could not be opened. It is not a picture or a PDF we can read."));
  waitFor("3 pages ready");
  EXPECT_EQ(model->examSheetStage.get(), AppModel::ExamSheetStage::staging);
  EXPECT_TRUE(tester->exists(ViewTester::label("Remove page 3")));
  EXPECT_TRUE(tester->shows("Read 3 pages"));
  // The pages left are numbered anew: the former pages 2 and 3 become 1 and 2, so no page 3
  // remains.
  tester->tap(ViewTester::label("Remove page 1"));
  EXPECT_TRUE(tester->shows("2 pages ready"));
  EXPECT_FALSE(tester->exists(ViewTester::label("Remove page 3")));
  // Tapping page 1 twice removes both remaining pages, as the second one has moved up by then.
  tester->tap(ViewTester::label("Remove page 1"));
  tester->tap(ViewTester::label("Remove page 1"));
  EXPECT_TRUE(tester->shows("Choose PDFs or pictures")) << "back to the source";
}

TEST_F(ScanExamsSheetTest, ThePageLimitIsKeptAndBadPDFsLoseNothingStaged) {
  open();
  std::vector<UploadedFile> pictures;
  // Seven pictures leave a single free place of eight, which the forty-page PDF below has to
  // overflow.
  for (int index = 0; index < 7; ++index) pictures.push_back(photo("page" + std::to_string(index) + ".bmp"));
  chooseFiles(pictures);
  EXPECT_TRUE(tester->shows("7 pages ready"));
  tester->tap(ViewTester::text("Add files or pictures"));
  tester->chooseFiles({pdf({"page"}, "locked.pdf", {.locked = true})});
  waitFor("This PDF is protected with a password. Open it, remove the password and try again.");
  tester->tap(ViewTester::text("Add files or pictures"));
  tester->chooseFiles({{.name = "damaged.pdf", .contentType = "application/pdf", .bytes = "%PDF-1.4 cut"}});
  waitFor("This PDF could not be opened.");
  EXPECT_TRUE(tester->shows("7 pages ready"));
  std::vector<std::string> forty(40, "Rules");
  // Ten of the forty pages look like a calendar, but only one still fits: 7 + 1 = 8. The sheet
  // keeps that one and says why the others are left out.
  for (int index = 10; index < 20; ++index) forty[index] = "12/05 Calculus\n13/05 Law\n14/05 Art";
  tester->tap(ViewTester::text("Add files or pictures"));
  tester->chooseFiles({pdf(forty, "forty.pdf")});
  waitFor("8 pages ready");
  EXPECT_TRUE(tester->shows("Only 8 pages can be read at once."));
  EXPECT_TRUE(tester->shows("Page limit reached"));
  // Removing a page frees a place, so the button to add more returns in the place of the limit
  // notice.
  tester->tap(ViewTester::label("Remove page 8"));
  EXPECT_TRUE(tester->shows("Add files or pictures"));
}

TEST_F(ScanExamsSheetTest, AFortyPagePDFKeepsItsCalendarPagesWithANotice) {
  open();
  std::vector<std::string> forty(40, "Rules");
  // Three pages with dates stand among 37 without any. Unlike the two-page PDF above, a long one
  // loses the pages that do not look like a calendar, and the notice gives both numbers.
  for (int index = 10; index < 13; ++index) forty[index] = "12/05 Calculus\n13/05 Law\n14/05 Art";
  chooseFiles({pdf(forty, "forty.PDF")});
  waitFor("3 pages ready");
  EXPECT_TRUE(tester->shows("This PDF has 40 pages. We kept the 3 that look like a calendar."));
}

TEST_F(ScanExamsSheetTest, TheReviewTicksTheExamsOfTheTimetableAndSavesThem) {
  // The only lesson is Calculus, so both dates of that subject are ticked beforehand, which gives
  // "Add 2 exams". Medieval History is counted in the other section, which starts folded.
  model->schedule.upsert(lesson("k1", "Calculus", 0, "09:00", "10:00"));
  service.reply(scanPath, R"({"scan_id": "s1", "exams": [)" + row("MAT1", "Calculus", "2025-05-02") + "," +
                              row("MAT1", "Calculus", "2025-06-02") + "," +
                              row("HIS2", "Medieval History", "2025-05-03") + R"(], "pages": 1, "remaining": 3})");
  open();
  chooseFiles({photo()});
  tester->tap(ViewTester::text("Read 1 page"));
  // The entry is checked right after the tap, while the reading is under way; once the review
  // shows, it has turned to ready.
  EXPECT_EQ(model->panelWork.get().at("scan-exams"), AppModel::PanelWork::reading);
  waitFor("Exams for your classes");
  EXPECT_EQ(model->panelWork.get().at("scan-exams"), AppModel::PanelWork::ready);
  EXPECT_TRUE(tester->shows("Add 2 exams"));
  EXPECT_TRUE(tester->shows("Other subjects in this calendar (1)"));
  EXPECT_FALSE(tester->shows("Medieval History"));
  tester->tap(ViewTester::text("Add 2 exams"));
  ASSERT_EQ(model->exams.items().size(), 2u);
  for (const Exam& saved : model->exams.items()) {
    EXPECT_EQ(saved.status, Exam::Status::accepted);
    // The saved exam also records which subject of the timetable it was matched to.
    EXPECT_EQ(saved.classSubject, "Calculus");
  }
  EXPECT_EQ(model->toast.get()->text, "2 exams added");
  // Saving closes the sheet, leads to the exams in the calendar tab and drops the panel entry, so
  // nothing still announces a finished scan.
  EXPECT_EQ(model->sheet.get(), std::nullopt);
  EXPECT_EQ(model->calendarMode.get(), CalendarMode::exams);
  EXPECT_EQ(model->tab.get(), AppTab::calendar);
  EXPECT_FALSE(model->panelWork.get().contains("scan-exams"));
}

TEST_F(ScanExamsSheetTest, WithoutATimetableTheExamsAreKeptForLaterAndReviewedAgain) {
  // With no lesson to match, no exam is ticked, and the button offers to keep both for later
  // instead of adding them.
  service.reply(scanPath, R"({"scan_id": "s1", "exams": [)" + row("MAT1", "Calculus", "2025-05-02") + "," +
                              row("HIS2", "History", "2025-05-03") + R"(], "pages": 1, "remaining": 3})");
  open();
  chooseFiles({photo()});
  tester->tap(ViewTester::text("Read 1 page"));
  waitFor("You have no timetable yet. Tick your own exams now, or add your timetable and we will find them for you.");
  EXPECT_TRUE(tester->shows("2 exams found"));
  EXPECT_TRUE(tester->shows("The exams stay here until you add your timetable."));
  tester->tap(ViewTester::text("Keep 2 exams for later"));
  // Both exams are stored as pending, which is what the second half of the test reviews.
  ASSERT_EQ(model->exams.pending().size(), 2u);
  EXPECT_EQ(model->toast.get()->text, "Exams saved. Add your timetable to find yours.");

  model->schedule.upsert(lesson("k1", "Calculus", 0, "09:00", "10:00"));
  // The entry changes before the sheet is opened again, so the new sheet skips the choice of pages
  // and loads the pending exams from the store.
  entry = ExamScanEntry::reviewPending;
  open();
  EXPECT_EQ(model->examSheetStage.get(), AppModel::ExamSheetStage::full);
  EXPECT_TRUE(tester->shows("Exams for your classes"));
  tester->tap(ViewTester::text("Add 1 exam"));
  // Only the exam that matches the new lesson changes its status; the other stays pending, so two
  // pending exams become one of each.
  EXPECT_EQ(model->exams.accepted().size(), 1u);
  EXPECT_EQ(model->exams.pending().size(), 1u);
  EXPECT_EQ(model->toast.get()->text, "1 exam added") << "the pending exam was updated, not left unchanged";
}

TEST_F(ScanExamsSheetTest, AFailedReadingShowsItsMessageAndTryAgainKeepsThePages) {
  // The service answers successfully but with an empty list, and the sheet treats that as a failed
  // reading rather than an empty review.
  service.reply(scanPath, R"({"scan_id": "s1", "exams": [], "pages": 1, "remaining": 3})");
  layout = Layout::wide;
  open();
  // In the wide layout the drop area is also a button: tapping it opens the file picker.
  tester->tap(ViewTester::text("Drop your exam calendar here"));
  tester->chooseFiles({photo()});
  tester->tap(ViewTester::text("Read 1 page"));
  waitFor("We could not find any exams in these pages. Check that the dates are visible and try again.");
  EXPECT_TRUE(tester->shows("Cancel"));
  // Trying again returns to staging with the same page, and since staging has no panel work, the
  // entry set by the failure goes.
  tester->tap(ViewTester::text("Try again"));
  EXPECT_TRUE(tester->shows("1 page ready"));
  EXPECT_FALSE(model->panelWork.get().contains("scan-exams"));
}

}  // namespace
}  // namespace quorvel
