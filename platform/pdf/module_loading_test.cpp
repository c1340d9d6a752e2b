// OpenCV and poppler stay out of a process until a picture is resized or a PDF opened:
// decoding and encoding pictures load neither. A program of its own, so that no other
// test loaded them before.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/image/image.h"
#include "platform/image/test_bitmap.h"
#include "platform/pdf/pdf_document.h"
#include "platform/pdf/testing/test_pdf.h"

namespace quorvel {
namespace {

bool loaded(const std::string& library) {
  std::ifstream maps("/proc/self/maps");
  const std::string text{std::istreambuf_iterator<char>(maps), std::istreambuf_iterator<char>()};
  return text.find(library) != std::string::npos;
}

TEST(ModuleLoading, OpenCvAndPopplerLoadOnFirstUse) {
  const ImageRef picture = Image::decode(testing::patternBitmap(64, 48));
  ASSERT_TRUE(picture);
  ASSERT_TRUE(Image::decode(*picture->jpegData(0.8)));
  ASSERT_TRUE(Image::fromRgbaPixels(2, 1, std::string(8, '\x7f')));
  EXPECT_FALSE(loaded("libopencv_core")) << "decoding and encoding need no OpenCV";
  EXPECT_FALSE(loaded("libpoppler"));

  ASSERT_TRUE(picture->resized(32, 24));
  EXPECT_TRUE(loaded("libopencv_imgproc"));
  EXPECT_FALSE(loaded("libpoppler"));

  PdfDocument document(testing::testPdf({"12/05 Calculus"}));
  EXPECT_TRUE(loaded("libpoppler-cpp"));
  EXPECT_EQ(document.pageCount(), 1);
}

}  // namespace
}  // namespace quorvel
