/*
 * Shows the whole exams screen in a wide window and checks its two ways to a sheet: the header
 * buttons and the file drop. The tests read the outcome from the model, namely its sheet, its
 * pending files and its toast, since the screen keeps no state of its own. The sheets themselves
 * are not built here, so files left in the model stay there to be inspected.
 */
#include "screens/15-exams/mac_exams_screen.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/model/testing/app_model_fixture.h"
#include "screens/11-week/testing/week_test_support.h"
#include "screens/14-photo-input/mac_file_drop.h"

namespace quorvel {
namespace {

using testing::Layout;
using testing::shownWith;

// The two contents differ, so reading them back proves the order of the files as well as their
// bytes.
const std::vector<UploadedFile> calendarFiles = {
    {.name = "exams-winter.pdf", .contentType = "application/pdf", .bytes = "%PDF-1.4 page one"},
    {.name = "exams-page-2.jpg", .contentType = "image/jpeg", .bytes = "\xff\xd8\xff picture"},
};

class MacExamsScreenTest : public AppModelTest {
protected:
  // The window is 1200 pt wide, more than the column's 900, and the device has a pointer, as the
  // drags below move one.
  void show() {
    tester =
        std::make_unique<ViewTester>([this](ViewContext&) { return shownWith(MacExamsScreen(), *model, Layout::wide); },
                                     Environment::forDevice({1200, 800}, Pointer::present));
  }
  // Binary mode keeps bytes such as 0xff unchanged. A file that cannot be opened reads as an empty
  // string, which matches neither of the fixtures.
  static std::string contents(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
  }
  std::unique_ptr<ViewTester> tester;
};

TEST_F(MacExamsScreenTest, ThePageHasItsHeaderAndTheExamsList) {
  show();
  EXPECT_TRUE(tester->shows("Exams"));
  EXPECT_TRUE(tester->shows("No exams yet"));
  EXPECT_TRUE(tester->exists(ViewTester::label("Scan exam calendar")));
  EXPECT_TRUE(tester->exists(ViewTester::label("Add an exam")));
}

TEST_F(MacExamsScreenTest, ADropWhileNoSheetShowsStartsTheExamScanWithTheDroppedFilesInOrder) {
  show();
  // The drag alone must raise the label; the drop that follows has to take it away again.
  tester->dragFilesOver(ViewTester::text("No exams yet"), PointerMoves::in);
  EXPECT_TRUE(tester->shows("Drop PDFs or pictures of your exam calendar"));
  tester->dropFiles(ViewTester::text("No exams yet"), calendarFiles);
  EXPECT_EQ(model->sheet.get(), (AppSheet{AppSheet::ScanExams{ExamScanEntry::newScan}}));
  // The model holds paths and not contents, so each file is read back from disk for the
  // comparison.
  const std::vector<std::filesystem::path> pending = model->pendingExamFiles.get();
  ASSERT_EQ(pending.size(), 2u);
  EXPECT_EQ(contents(pending[0]), calendarFiles[0].bytes);
  EXPECT_EQ(contents(pending[1]), calendarFiles[1].bytes);
  EXPECT_FALSE(tester->shows("Drop PDFs or pictures of your exam calendar")) << "the drop ends the highlight";
}

// The page hands no failure handler to its drop: a drop that gives no file says so in a
// toast, and nothing opens.
TEST_F(MacExamsScreenTest, ADropThatGivesNoFileShowsTheFailureToastForFourAndAHalfSeconds) {
  show();
  tester->dropFiles(ViewTester::text("No exams yet"), {});
  ASSERT_TRUE(model->toast.get());
  EXPECT_EQ(model->toast.get()->text, fileDropFailureText);
  EXPECT_EQ(model->sheet.get(), std::nullopt);
  EXPECT_TRUE(model->pendingExamFiles.get().empty());
  // The two steps bracket the limit: after 4.4 seconds the toast is still up, and after 4.6 it is
  // gone.
  clock->advance(4.4);
  EXPECT_TRUE(model->toast.get());
  clock->advance(0.2);
  EXPECT_FALSE(model->toast.get());
}

TEST_F(MacExamsScreenTest, WhileASheetShowsTheDropZoneTakesNothing) {
  // The sheet is set before the page is built, so the drop zone is disabled from its first build
  // on.
  const AppSheet editor{AppSheet::Exam{.exam = Exam::newManual(appModelTestNow), .isNew = true}};
  model->presentSheet(editor);
  show();
  // The page refuses the drag and the drop as a disabled destination does.
  EXPECT_ANY_THROW(tester->dragFilesOver(ViewTester::text("No exams yet"), PointerMoves::in));
  EXPECT_FALSE(tester->shows("Drop PDFs or pictures of your exam calendar"));
  EXPECT_ANY_THROW(tester->dropFiles(ViewTester::text("No exams yet"), calendarFiles));
  // The editor must survive the refused drop, because presenting the scan would replace it and
  // lose what was being entered.
  EXPECT_EQ(model->sheet.get(), editor);
  EXPECT_TRUE(model->pendingExamFiles.get().empty());
}

TEST_F(MacExamsScreenTest, TheHeaderButtonsOpenANewScanAndANewExamForToday) {
  show();
  tester->tap(ViewTester::label("Scan exam calendar"));
  EXPECT_EQ(model->sheet.get(), (AppSheet{AppSheet::ScanExams{ExamScanEntry::newScan}}));
  // The button presents the same sheet as a drop but leaves no files, so the sheet finds nothing
  // to take and starts with the choice of pages.
  EXPECT_TRUE(model->pendingExamFiles.get().empty());
  // The first sheet is cleared so that the one found after the next tap can only come from the
  // second button.
  model->sheet.set(std::nullopt);
  tester->settle();
  tester->tap(ViewTester::label("Add an exam"));
  ASSERT_TRUE(model->sheet.get());
  const auto& added = std::get<AppSheet::Exam>(model->sheet.get()->value);
  EXPECT_TRUE(added.isNew);
  EXPECT_EQ(added.exam.date, "2025-03-10");
  EXPECT_EQ(added.exam.source, "manual");
}

}  // namespace
}  // namespace quorvel
