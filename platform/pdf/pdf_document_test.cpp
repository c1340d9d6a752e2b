/*
 * Opens PDFs built by the test helper and checks what comes back: page count and text, the reason
 * for a refusal, and the size and paper colour of a drawn page. Page indexes outside the document
 * are tried as well, and they give empty results, not exceptions.
 */
#include "platform/pdf/pdf_document.h"

#include <gtest/gtest.h>

#include "platform/pdf/testing/test_pdf.h"

namespace quorvel {
namespace {

using testing::testPdf;

// Returns the reason the constructor threw. If the document opens, the test is marked as failed,
// and the value returned after that only completes the function.
PdfOpenFailure::Reason openFailure(const std::string& bytes) {
  try {
    PdfDocument document(bytes);
  } catch (const PdfOpenFailure& failure) {
    return failure.reason;
  }
  ADD_FAILURE() << "the document opened";
  return PdfOpenFailure::Reason::unreadable;
}

TEST(PdfDocumentTest, CountsPagesAndReadsTheirText) {
  PdfDocument document(testPdf({"12/05 Calculus\n13/05 Law", "Contents"}));
  EXPECT_EQ(document.pageCount(), 2);
  EXPECT_NE(document.pageText(0).find("12/05 Calculus"), std::string::npos);
  EXPECT_NE(document.pageText(1).find("Contents"), std::string::npos);
  EXPECT_EQ(document.pageText(2), "");
  EXPECT_EQ(document.pageText(-1), "");
}

TEST(PdfDocumentTest, RefusesDamagedAndLockedFiles) {
  EXPECT_EQ(openFailure(""), PdfOpenFailure::Reason::unreadable);
  EXPECT_EQ(openFailure("not a pdf at all, only some text"), PdfOpenFailure::Reason::unreadable);
  EXPECT_EQ(openFailure(testPdf({"12/05 Calculus"}, {.locked = true})), PdfOpenFailure::Reason::locked);
}

TEST(PdfDocumentTest, DrawsTheCropBoxUprightOnWhiteAtTheScaleAsked) {
  const struct {
    int rotation;
    int width;
    int height;
  } cases[] = {{0, 1272, 1800}, {90, 1800, 1272}, {180, 1272, 1800}, {270, 1800, 1272}};
  for (const auto& each : cases) {
    PdfDocument document(testPdf({"12/05 Calculus"}, {.rotation = each.rotation}));
    const std::optional<PdfPageSize> size = document.pageSize(0);
    ASSERT_TRUE(size);
    // The longer side becomes 1800 pixels: 1800 / 842 is about 2.138, and 595 times that is
    // 1271.97, rounded to 1272. A quarter turn swaps the two sides.
    const double scale = 1800 / size->longerSide();
    ImageRef picture = document.render(0, scale);
    ASSERT_TRUE(picture) << each.rotation;
    EXPECT_EQ(picture->width(), each.width) << each.rotation;
    EXPECT_EQ(picture->height(), each.height) << each.rotation;
    const std::string pixels = picture->rgbaPixels();
    // The bottom-right corner is paper: white.
    const std::size_t corner = pixels.size() - 4;
    // The last four bytes are the R, G, B and A of the last pixel; alpha is not compared.
    EXPECT_EQ(static_cast<unsigned char>(pixels[corner]), 255);
    EXPECT_EQ(static_cast<unsigned char>(pixels[corner + 1]), 255);
    EXPECT_EQ(static_cast<unsigned char>(pixels[corner + 2]), 255);
  }
  PdfDocument document(testPdf({"page"}));
  // Index 3 is past the only page, and a scale of 0 is turned away before anything is drawn.
  EXPECT_FALSE(document.render(3, 1));
  EXPECT_FALSE(document.render(0, 0));
}

}  // namespace
}  // namespace quorvel
