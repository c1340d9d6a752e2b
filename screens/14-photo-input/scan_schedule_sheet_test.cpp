/*
 * Drives the scan sheet as a user would, with replies scripted in advance and a clock moved by
 * hand. A test prepares the model and the replies, mounts the sheet with `open`, starts a reading
 * by a handed-over, chosen or dropped picture, and lets `finishReading` carry it to the result. It
 * then checks the texts on screen together with what the sheet left in the model: consent, panel
 * work, parked sheets, toast and classes. Signing in swaps the model, so it has to come before any
 * other preparation. The last test calls the title and matching functions directly, without a
 * view.
 */
#include "screens/14-photo-input/scan_schedule_sheet.h"

#include <functional>

#include <gtest/gtest.h>

#include "app/model/testing/app_model_fixture.h"
#include "model/schedule_store.h"
#include "platform/image/test_bitmap.h"
#include "platform/runtime/testing/run_task.h"
#include "platform/ui/testing/view_tester.h"
#include "platform/ui/view/view_node.h"
#include "screens/11-week/testing/week_test_support.h"
#include "screens/14-photo-input/scan_controller.h"
#include "stores/scan_consent.h"

namespace quorvel {
namespace {

using testing::Layout;
using testing::lesson;
using testing::shownWith;

// Serves both to script the reply and to count the requests, so a test can prove how many readings
// went out.
constexpr std::string_view scanPath = "/functions/v1/scan-schedule";

// Monday 09:00 Maths in another room, and Tuesday 10:00 Maths to check.
constexpr std::string_view twoMathsClasses = R"({"scan_id": "scan-1", "has_colors": false, "remaining": 4, "classes": [
  {"subject": "Maths", "room": "B2", "type": "", "day": 0, "start": "09:00", "end": "10:30", "flagged": false},
  {"subject": "Maths", "room": "", "type": "Lab", "day": 1, "start": "10:00", "end": "11:00", "flagged": true}]})";

// The tester is declared last and so destroyed first, while the service and the model its builder
// reads still exist.
class ScanScheduleSheetTest : public AppModelTest {
protected:
  // The sheet is presented on the model before the view is built, since the builder shows "No
  // sheet" when nothing is presented or parked. `mode` and `layout` are captured by value because
  // the builder runs again after this call has returned; the model is read through `this` on each
  // run.
  void open(std::optional<ScanMode> mode, Layout layout = Layout::compact) {
    model->presentSheet(AppSheet{AppSheet::Scan{mode}});
    // As the shell keeps it: on screen or parked; a finished sheet goes away and its reading with it.
    tester = std::make_unique<ViewTester>([this, mode, layout](ViewContext&) {
      if (!model->sheet.get() && model->parkedSheets.get().empty()) return views::Text("No sheet");
      return shownWith(ScanScheduleSheet(mode), *model, layout);
    });
    tester->settle();
  }
  // Replaces the fixture's model, so classes or a pending photo set earlier would be lost with the
  // old one.
  void signIn() { model = signedInModel(service); }
  static ImageRef photo() { return Image::decode(::quorvel::testing::patternBitmap(800, 600)); }
  // The same pattern as `photo`, but as undecoded file bytes, the form in which the importer and a
  // drop deliver a picture.
  static UploadedFile photoFile() {
    return {"Timetable.bmp", "image/bmp", ::quorvel::testing::patternBitmap(800, 600)};
  }

  // Turns the queue until the reading reached its checking step, then lets the closing waits pass.
  void finishReading(std::size_t found) {
    // "Try again" ends the wait too: a failed reading offers that button instead of a count, and
    // waiting for the count alone would not end.
    runMainQueueUntil([&] {
      tester->settle();
      return tester->shows(std::to_string(found) + (found == 1 ? " class found" : " classes found")) ||
             tester->shows("Try again");
    });
    clock->advance(0.65);
    // This wait depends on the number of classes, so `found` must match the scripted reply; the
    // wait before it is the same for every reading.
    clock->advance(buildingSeconds(found));
    tester->settle();
  }
  // None means that the sheet reports no work, which is different from holding a finished result
  // (`ready`).
  std::optional<AppModel::PanelWork> panelWork() const {
    const auto found = model->panelWork.get().find("scan");
    if (found == model->panelWork.get().end()) return std::nullopt;
    return found->second;
  }

  // The address of the picture the reading shows.
  std::string shownPicture() const {
    std::string url;
    // A named `std::function` lets the visitor call itself for the children. The walk goes depth
    // first, and the test for an empty `url` keeps the first picture met; without a picture the
    // result stays empty.
    const std::function<void(const ResolvedNode&)> visit = [&](const ResolvedNode& node) {
      if (const auto* image = node.node->payloadAs<ImagePayload>(); image && url.empty()) url = image->url;
      for (const ResolvedNode& child : node.children) visit(child);
    };
    visit(tester->find(ViewTester::identity("photo-card")));
    return url;
  }

  ScriptedService service;
  std::unique_ptr<ViewTester> tester;
};

TEST_F(ScanScheduleSheetTest, TheFirstStepDependsOnTheModeAndTheWeek) {
  struct Case {
    const char* name;
    std::optional<ScanMode> mode;
    bool weekHasClasses;
    std::string shown;
  };
  for (const Case& c :
       {Case{"empty week, no mode", std::nullopt, false,
             "Choose a photo of your timetable and we will build your week from it."},
        Case{"classes, no mode", std::nullopt, true, "How should the classes in your photo be used?"},
        Case{"add", ScanMode::add, true, "Choose a photo of your timetable. Its classes will be added to your week."},
        Case{"replace", ScanMode::replace, true,
             "Choose a photo of your timetable. It will replace your current classes."}}) {
    SCOPED_TRACE(c.name);
    // All cases share one model, so the week is set anew each time, also to empty; otherwise the
    // classes of one case would decide the first step of the next.
    model->schedule.setClasses(c.weekHasClasses ? std::vector<ClassItem>{lesson("A", "Art", 0, "08:00", "09:00")}
                                                : std::vector<ClassItem>{});
    open(c.mode);
    EXPECT_TRUE(tester->shows(c.shown));
    EXPECT_TRUE(model->scanSheetCompact.get());
    EXPECT_FALSE(panelWork());
  }
}

TEST_F(ScanScheduleSheetTest, TheModeQuestionLeadsToTheSourceStepWithConsentOnChoosing) {
  model->schedule.setClasses({lesson("A", "Art", 0, "08:00", "09:00")});
  open(std::nullopt);
  tester->tap(ViewTester::text("Add more classes"));
  EXPECT_TRUE(tester->shows(
      "By choosing an option, you accept that we use AI to read your timetable and build it in the app."));
  // Showing the notice records nothing; the consent date appears only once a source is tapped.
  EXPECT_TRUE(model->scanConsent.dates().empty());
  tester->tap(ViewTester::text("Choose a picture…"));
  EXPECT_TRUE(model->scanConsent.dates().contains("schedule"));
}

TEST_F(ScanScheduleSheetTest, AHandedOverPhotoIsReadAtOnceAndAddModeMarksWhatTheWeekHas) {
  signIn();
  // The reply must be ready before `open`, because a pending photo starts the reading without a
  // tap.
  service.reply(std::string(scanPath), std::string(twoMathsClasses));
  // The added class syncs; a failed sync would put its own toast over the scan's.
  service.reply("/rest/v1/classes", "[]");
  // Ends at 10:00 where the scanned Monday class ends at 10:30 in room B2. Day, start and subject
  // agree, so it still counts as already in the week, which leaves one new class of two.
  model->schedule.setClasses({lesson("M", "Maths", 0, "09:00", "10:00")});
  model->pendingScanPhoto.set(photo());
  open(ScanMode::add);
  // The sheet takes the photo out of the model, so opening a sheet later does not read it again.
  EXPECT_FALSE(model->pendingScanPhoto.get());
  EXPECT_TRUE(model->scanConsent.dates().contains("schedule"));
  EXPECT_EQ(panelWork(), AppModel::PanelWork::reading);
  EXPECT_FALSE(model->scanSheetCompact.get());
  EXPECT_TRUE(tester->shows("Uploading your photo"));

  finishReading(2);
  EXPECT_TRUE(tester->shows("Classes found"));
  EXPECT_TRUE(tester->shows("2 classes found, 1 new. Check the details before saving."));
  EXPECT_TRUE(tester->shows("Already in your week"));
  EXPECT_TRUE(tester->shows("Check"));
  EXPECT_TRUE(tester->shows("Tue · 10:00–11:00 · Lab"));
  EXPECT_EQ(panelWork(), AppModel::PanelWork::ready);

  tester->tap(ViewTester::text("Add 1 class"));
  // The stored Monday class plus the new Tuesday one; the scanned Monday class is left out.
  ASSERT_EQ(model->schedule.classes().size(), 2u);
  EXPECT_EQ(model->schedule.classes()[1].day, 1);
  EXPECT_EQ(model->schedule.classes()[1].source, "scan");
  EXPECT_FALSE(model->sheet.get());
  EXPECT_FALSE(panelWork());
  ASSERT_TRUE(model->toast.get());
  // The toast counts the classes found, two, not the one that was added; the one to check is the
  // flagged Tuesday class.
  EXPECT_EQ(model->toast.get()->text, "We found 2 classes. 1 need a quick check.");
}

// The one source row asks for a picture from the library: the sheet never opens the camera.
TEST_F(ScanScheduleSheetTest, TheOneSourceRowOpensThePictureImporterAndItsPictureIsReadAtOnce) {
  signIn();
  service.reply(std::string(scanPath), std::string(twoMathsClasses));
  open(ScanMode::replace);
  EXPECT_TRUE(tester->shows("Choose a picture…"));
  EXPECT_FALSE(tester->shows("Take a photo"));
  tester->tap(ViewTester::text("Choose a picture…"));
  // Consent is recorded by the tap on the row, before any file has been chosen.
  EXPECT_TRUE(model->scanConsent.dates().contains("schedule"));
  EXPECT_FALSE(tester->exists(ViewTester::identity("camera")));
  tester->chooseFiles({photoFile()});
  finishReading(2);
  EXPECT_TRUE(tester->shows("Classes found"));
  // Replace mode with an empty week has nothing to replace, hence this title.
  tester->tap(ViewTester::text("Create schedule"));
  EXPECT_EQ(model->schedule.classes().size(), 2u);
}

TEST_F(ScanScheduleSheetTest, AReplyWithoutClassesShowsTheFailureAndTryAgainGoesBack) {
  signIn();
  service.reply(std::string(scanPath), R"({"scan_id": "s", "has_colors": false, "remaining": 4, "classes": []})");
  open(ScanMode::replace);
  tester->tap(ViewTester::text("Choose a picture…"));
  tester->chooseFiles({photoFile()});
  // The source step is gone as soon as the file arrives: the reading has already begun.
  EXPECT_FALSE(tester->shows("Choose a photo of your timetable. It will replace your current classes."));
  finishReading(0);
  EXPECT_TRUE(tester->shows(
      "We could not find any classes in this photo. Try a clearer, straight-on photo of your timetable."));
  // A failure counts as a finished result as well, so the sheet still reports work until "Try
  // again" drops it.
  EXPECT_EQ(panelWork(), AppModel::PanelWork::ready);
  tester->tap(ViewTester::text("Try again"));
  EXPECT_TRUE(tester->shows("Choose a picture…"));
  EXPECT_FALSE(panelWork());
}

TEST_F(ScanScheduleSheetTest, ReplaceModeMarksNothingAndReplacesTheWeek) {
  signIn();
  service.reply(std::string(scanPath), std::string(twoMathsClasses));
  // The same stored class that add mode marks as already in the week; replace mode must not mark
  // it.
  model->schedule.setClasses({lesson("M", "Maths", 0, "09:00", "10:00")});
  model->pendingScanPhoto.set(photo());
  open(ScanMode::replace);
  finishReading(2);
  EXPECT_FALSE(tester->shows("Already in your week"));
  EXPECT_TRUE(tester->shows("2 classes found. Check the details before saving."));
  tester->tap(ViewTester::text("Replace current schedule"));
  ASSERT_EQ(model->schedule.classes().size(), 2u);
  // The count alone proves little, since one old and one new class would also make two. The room
  // shows that the first class is the scanned one, as the stored class was made without a room.
  EXPECT_EQ(model->schedule.classes()[0].room, "B2");
}

TEST_F(ScanScheduleSheetTest, APictureDroppedWhileAReadingRunsStartsNoSecondReading) {
  signIn();
  service.reply(std::string(scanPath), std::string(twoMathsClasses));
  model->pendingScanPhoto.set(photo());
  open(ScanMode::replace, Layout::wide);
  // Waits until the request is out, so that the drop falls into a running reading. The clock has
  // not moved yet, so the sheet still shows its uploading step.
  runMainQueueUntil([&] {
    tester->settle();
    return service.countTo(std::string(scanPath)) == 1;
  });
  const std::string first = shownPicture();
  tester->dropFiles(ViewTester::text("Uploading your photo"),
                    {{"Other.bmp", "image/bmp", ::quorvel::testing::patternBitmap(600, 800)}});
  // Without this check the single request at the end could simply mean that the drop never
  // arrived.
  EXPECT_NE(shownPicture(), first) << "the dropped picture reached the sheet";
  finishReading(2);
  EXPECT_TRUE(tester->shows("Classes found"));
  EXPECT_TRUE(tester->shows("2 classes found. Check the details before saving."));
  EXPECT_EQ(service.countTo(std::string(scanPath)), 1) << "the running reading finished, and no other started";
}

TEST_F(ScanScheduleSheetTest, APdfIsRefusedInWordsUnderTheDropZoneAndThePhaseStays) {
  open(ScanMode::replace, Layout::wide);
  EXPECT_TRUE(tester->shows("Drop a photo here"));
  tester->dropFiles(ViewTester::text("Drop a photo here"), {{"exams.pdf", "application/pdf", "%PDF-1.7 no picture"}});
  EXPECT_TRUE(tester->shows("That file is not a picture we can read. PDFs can only be used in Exams."));
  // The drop zone is still there, so another file can be dropped straight away.
  EXPECT_TRUE(tester->shows("Drop a photo here"));
  EXPECT_FALSE(panelWork());
}

TEST_F(ScanScheduleSheetTest, TheShellsCloseParksAReadingSheetAndItsOwnCloseForgetsIt) {
  signIn();
  service.reply(std::string(scanPath), std::string(twoMathsClasses));
  model->pendingScanPhoto.set(photo());
  open(ScanMode::replace);
  // The shell's way of closing: because the sheet reports work, it is parked and the schedule tab
  // gets a badge.
  model->dismissSheet();
  EXPECT_EQ(model->parkedSheets.get().size(), 1u);
  EXPECT_TRUE(model->scanBadges.get().contains(AppTab::schedule));
  model->presentSheet(AppSheet{AppSheet::Scan{ScanMode::replace}});
  // The sheet's own button ends the work instead: nothing stays parked, and no class is written.
  tester->tap(ViewTester::label("Close"));
  EXPECT_FALSE(model->sheet.get());
  EXPECT_FALSE(panelWork());
  EXPECT_TRUE(model->parkedSheets.get().empty());
  EXPECT_TRUE(model->schedule.classes().empty());
}

TEST(ScanResultsTest, ThePrimaryTitleCountsTheNewClasses) {
  const std::vector<ClassItem> week = {lesson("M", "Maths", 0, "09:00", "10:00")};
  const ClassItem same = lesson("1", "Maths", 0, "09:00", "11:00", "B2");
  // Matching against the week is exact, so a lower-case letter or, in the next class, a trailing
  // space makes a different subject. Colouring is more lenient and treats all three spellings as
  // one.
  const ClassItem lower = lesson("2", "maths", 0, "09:00", "10:00");
  const ClassItem spaced = lesson("3", "Maths ", 0, "09:00", "10:00");
  const ClassItem tuesday = lesson("4", "Maths", 1, "10:00", "11:00");
  EXPECT_TRUE(isInWeek(same, ScanMode::add, week));
  EXPECT_FALSE(isInWeek(lower, ScanMode::add, week));
  EXPECT_FALSE(isInWeek(spaced, ScanMode::add, week));
  EXPECT_FALSE(isInWeek(same, ScanMode::replace, week));
  struct Case {
    ScanMode mode;
    std::vector<ClassItem> found;
    std::vector<ClassItem> week;
    std::string title;
  };
  // `same` matches the week and is not counted: with `tuesday` beside it one class remains, while
  // `lower`, `spaced` and `tuesday` are all new and give three. Replace mode ignores matches and
  // looks only at whether the week is empty.
  for (const Case& c : {Case{ScanMode::add, {same}, week, "Nothing new to add"},
                        Case{ScanMode::add, {same, tuesday}, week, "Add 1 class"},
                        Case{ScanMode::add, {lower, spaced, tuesday}, week, "Add 3 classes"},
                        Case{ScanMode::replace, {same}, week, "Replace current schedule"},
                        Case{ScanMode::replace, {same}, {}, "Create schedule"}}) {
    EXPECT_EQ(scanPrimaryTitle(c.mode, c.found, c.week), c.title);
  }
}

}  // namespace
}  // namespace quorvel
