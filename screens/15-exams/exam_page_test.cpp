/*
 * Runs the page builders on generated bitmaps and PDFs and decodes the resulting JPEGs to check
 * their real sizes. PDF tests go through a file in the test directory, since pdfPages takes a
 * picked file: pagesOf returns the pages, and failureOf turns the thrown error into a comparable
 * case. The texts below decide which pages of a long PDF count as calendar pages.
 */
#include "screens/15-exams/exam_page.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/image/test_bitmap.h"
#include "platform/pdf/testing/test_pdf.h"
#include "platform/runtime/testing/run_task.h"
#include "platform/runtime/worker_pool.h"

namespace quorvel {
namespace {

using testing::patternBitmap;
using testing::testPdf;

// Exactly three dates, one for each separator, so the text only just reaches calendarMatches.
constexpr const char* calendarText = "12/05 Calculus\n3-jun Law\n14.06 Art";
constexpr const char* plainText = "Contents\nRules of the exam period";

PickedFile writtenFile(const std::string& name, const std::string& bytes) {
  const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / name;
  // The temporary stream closes at the end of this statement, so the bytes are on disk before the
  // path is handed on. Writing the same name again replaces the earlier content.
  std::ofstream(path, std::ios::binary) << bytes;
  return {.name = name, .path = path.string(), .size = bytes.size()};
}

ExamPageBuilder::PDFPages pagesOf(const std::vector<std::string>& texts,
                                  const quorvel::testing::TestPdfOptions& options = {}) {
  return runTask(ExamPageBuilder::pdfPages(writtenFile("calendar.pdf", testPdf(texts, options))));
}

// None means that no ExamInputError was thrown; an exception of another type passes through and
// fails the test.
std::optional<ExamInputError::Case> failureOf(const std::string& bytes) {
  try {
    runTask(ExamPageBuilder::pdfPages(writtenFile("broken.pdf", bytes)));
  } catch (const ExamInputError& error) {
    return error.which;
  }
  return std::nullopt;
}

TEST(ExamPageTest, APhotoIsScaledToTheFirstStepThatFitsAndNeverEnlarged) {
  // 4032 x 3024 shrinks by 1800 / 4032 to 1800 x 1350. A picture whose longer side is already
  // under 1800 keeps its size.
  const struct {
    int width, height, expectedWidth, expectedHeight;
  } cases[] = {{4032, 3024, 1800, 1350}, {1000, 800, 1000, 800}, {1, 1, 1, 1}, {3024, 4032, 1350, 1800}};
  for (const auto& each : cases) {
    const std::optional<ExamPage> page = ExamPage::make(Image::decode(patternBitmap(each.width, each.height)));
    ASSERT_TRUE(page) << each.width;
    ImageRef sent = Image::decode(page->jpeg);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->width(), each.expectedWidth);
    EXPECT_EQ(sent->height(), each.expectedHeight);
    EXPECT_LE(page->jpeg.size(), examPageByteLimit);
    EXPECT_LE(std::max(page->thumbnail->width(), page->thumbnail->height()), 260);
    EXPECT_FALSE(page->id.empty());
  }
  EXPECT_FALSE(ExamPage::make(nullptr));
  // The same picture made twice gives two ids, so an id names a page and not its content.
  EXPECT_NE(ExamPage::make(Image::decode(patternBitmap(10, 10)))->id,
            ExamPage::make(Image::decode(patternBitmap(10, 10)))->id);
}

// Shrinking 4000 to 260 would leave the one-pixel side at 0.065, so scaling has to hold it at one
// pixel for a thumbnail to exist.
TEST(ExamPageTest, AThinStripStillGivesAPageAndAThumbnail) {
  for (const auto& [width, height] : {std::pair{1, 4000}, std::pair{4000, 1}}) {
    const std::optional<ExamPage> page =
        ExamPage::make(Image::fromGrayPixels(width, height, std::string(std::size_t(width) * height, 'a')));
    ASSERT_TRUE(page) << width << " x " << height;
    EXPECT_FALSE(page->jpeg.empty());
    ASSERT_NE(page->thumbnail, nullptr);
    EXPECT_EQ(std::max(page->thumbnail->width(), page->thumbnail->height()), 260);
    EXPECT_EQ(std::min(page->thumbnail->width(), page->thumbnail->height()), 1);
  }
}

TEST(ExamPageTest, TheThumbnailKeepsTheProportionOfThePhoto) {
  // 1300 to 260 is a fifth, which takes 650 to 130. The 100-pixel picture below is under the
  // thumbnail edge and stays as it is.
  ImageRef thumbnail = ExamPage::make(Image::decode(patternBitmap(1300, 650)))->thumbnail;
  EXPECT_EQ(thumbnail->width(), 260);
  EXPECT_EQ(thumbnail->height(), 130);
  EXPECT_EQ(ExamPage::make(Image::decode(patternBitmap(100, 50)))->thumbnail->width(), 100);
}

// "3 Jun" has only a space between day and month and does not count; two proper dates stay one
// short of the three needed.
TEST(ExamPageTest, TheCalendarCheckCountsDayAndMonthDates) {
  const struct {
    std::string text;
    bool calendar;
  } cases[] = {{"12/05 Calculus, 3-jun Law, 14.06 Art", true},
               {"12 / 05 and 3 - 6 and 1.2", true},
               {"4-março 5-março 6-março", true},
               {"3 Jun Calculus, 4 Jun Law, 5 Jun Art", false},
               {"12/05 and 13/05 only", false},
               {"", false}};
  for (const auto& each : cases) EXPECT_EQ(ExamPageBuilder::isCalendarPage(each.text), each.calendar) << each.text;
}

TEST(ExamPageTest, AShortPDFGivesEveryPageWithoutTheCheck) {
  const ExamPageBuilder::PDFPages read = pagesOf({plainText, plainText, calendarText, plainText, plainText});
  EXPECT_EQ(read.pages.size(), 5u);
  EXPECT_EQ(read.totalPages, 5);
  EXPECT_EQ(read.skipped, 0);
  ImageRef first = Image::decode(read.pages[0].jpeg);
  // The longer side comes out at 1800, so the first step of the ladder already fitted the byte
  // limit.
  EXPECT_EQ(first->width(), 1272);
  EXPECT_EQ(first->height(), 1800);
}

TEST(ExamPageTest, ALongPDFKeepsItsCalendarPagesAtMostEight) {
  std::vector<std::string> twelve(12, plainText);
  // Pages 2, 3 and 4 match, so 3 of the 12 are kept and 9 skipped.
  for (int index = 2; index < 5; ++index) twelve[index] = calendarText;
  const ExamPageBuilder::PDFPages calendar = pagesOf(twelve);
  EXPECT_EQ(calendar.pages.size(), 3u);
  EXPECT_EQ(calendar.totalPages, 12);
  EXPECT_EQ(calendar.skipped, 9);

  // With no match the builder falls back to the first eight pages, which leaves 4 skipped.
  const ExamPageBuilder::PDFPages none = pagesOf(std::vector<std::string>(12, plainText));
  EXPECT_EQ(none.pages.size(), 8u);
  EXPECT_EQ(none.skipped, 4);

  std::vector<std::string> ten(12, calendarText);
  // Ten of the twelve pages still match, so here the cap does the cutting: 8 kept, 4 skipped.
  ten[0] = ten[1] = plainText;
  const ExamPageBuilder::PDFPages many = pagesOf(ten);
  EXPECT_EQ(many.pages.size(), 8u);
  EXPECT_EQ(many.skipped, 4);
}

TEST(ExamPageTest, ATurnedPageIsDrawnUpright) {
  // A quarter turn swaps the sides of the 1272 x 1800 page from the short PDF test.
  const ExamPageBuilder::PDFPages read = pagesOf({calendarText}, {.rotation = 90});
  ImageRef page = Image::decode(read.pages.at(0).jpeg);
  EXPECT_EQ(page->width(), 1800);
  EXPECT_EQ(page->height(), 1272);
}

TEST(ExamPageTest, BadPDFsGiveTheirInputErrors) {
  EXPECT_EQ(failureOf(testPdf({calendarText}, {.locked = true})), ExamInputError::Case::lockedPDF);
  EXPECT_EQ(failureOf("%PDF-1.4 this file was cut off"), ExamInputError::Case::unreadablePDF);
  EXPECT_EQ(failureOf(""), ExamInputError::Case::unreadablePDF);
  // A PDF that opens but holds no page is told apart from one that cannot be opened.
  EXPECT_EQ(failureOf(testPdf({})), ExamInputError::Case::emptyPDF);
  // The missing file fails at the reading step, before any PDF is opened, and still surfaces as an
  // ExamInputError.
  EXPECT_THROW(runTask(ExamPageBuilder::pdfPages({.name = "gone.pdf", .path = "/nonexistent/gone.pdf"})),
               ExamInputError);
}

}  // namespace
}  // namespace quorvel
