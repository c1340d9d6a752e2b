#include "screens/22-profile/avatar_crop_view.h"

#include <gtest/gtest.h>

#include "platform/ui/testing/view_tester.h"

namespace quorvel {
namespace {

// 1600 × 1200 points in three stripes: blue up to x 200, red to x 1400, green beyond,
// so a render shows which part of the picture it took.
ImageRef stripedPicture(int width = 1600, int height = 1200) {
  std::string rgba;
  rgba.reserve(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (x < width / 8) rgba += {'\0', '\0', '\xFF', '\xFF'};
      else if (x < width - width / 8) rgba += {'\xFF', '\0', '\0', '\xFF'};
      else rgba += {'\0', '\xFF', '\0', '\xFF'};
    }
  return Image::fromRgbaPixels(width, height, rgba);
}

enum class Hue { red, green, blue, other };

Hue hueAt(const Image& image, int x, int y) {
  const std::string rgba = image.rgbaPixels();
  const std::size_t at = (static_cast<std::size_t>(y) * image.width() + x) * 4;
  const int red = static_cast<unsigned char>(rgba[at]), green = static_cast<unsigned char>(rgba[at + 1]),
            blue = static_cast<unsigned char>(rgba[at + 2]);
  if (red > 200 && green < 50 && blue < 50) return Hue::red;
  if (green > 200 && red < 50 && blue < 50) return Hue::green;
  if (blue > 200 && red < 50 && green < 50) return Hue::blue;
  return Hue::other;
}

TEST(AvatarCropGeometryTest, TheWorkedExampleOfAPhoneAndALandscapePicture) {
  const Size picture{1600, 1200};
  const double diameter = AvatarCropView::circleDiameter(375);
  EXPECT_EQ(diameter, 335);
  const Size limits = AvatarCropView::offsetLimits(picture, diameter, 1);
  EXPECT_NEAR(limits.width, 55.8, 0.05);
  EXPECT_EQ(limits.height, 0);
  // "Choose" at once: the central 1200 × 1200 square scaled to 512, starting left of the output.
  const Rect target = AvatarCropView::targetRect(picture, diameter, 1, {0, 0}, 512);
  EXPECT_NEAR(target.origin.x, -85.3, 0.05);
  EXPECT_NEAR(target.origin.y, 0, 1e-9);
  EXPECT_NEAR(target.size.width, 682.7, 0.05);
  EXPECT_NEAR(target.size.height, 512, 1e-9);
  const Size doubled = AvatarCropView::offsetLimits(picture, diameter, 2);
  EXPECT_NEAR(doubled.width, 279.2, 0.05);
  EXPECT_NEAR(doubled.height, 167.5, 0.05);
}

TEST(AvatarCropGeometryTest, TheCircleKeepsFortyPointsFreeUpTo360AndOffsetsStayWithinTheLimits) {
  EXPECT_EQ(AvatarCropView::circleDiameter(1200), 360);
  EXPECT_EQ(AvatarCropView::circleDiameter(400), 360);
  EXPECT_EQ(AvatarCropView::circleDiameter(399), 359);
  // A square picture has no play at zoom 1; a panorama moves only sideways.
  EXPECT_EQ(AvatarCropView::clampedOffset({80, -40}, {900, 900}, 335, 1), (Size{0, 0}));
  const Size panorama = AvatarCropView::clampedOffset({-5000, 30}, {4000, 500}, 335, 1);
  EXPECT_NEAR(panorama.width, -(4000 * 335.0 / 500 - 335) / 2, 1e-9);
  EXPECT_EQ(panorama.height, 0);
  EXPECT_EQ(AvatarCropView::clampedOffset({10, 0}, {1600, 1200}, 335, 1), (Size{10, 0})) << "inside the limit";
}

TEST(AvatarCropRenderTest, ChooseWithoutGesturesGivesTheCentralSquareAndAClampedOffsetMovesIt) {
  const AvatarCropView view{.image = stripedPicture(), .maxZoom = 5, .outputSide = 512};
  const ImageRef centre = view.renderCrop(335, 1, {0, 0});
  ASSERT_TRUE(centre);
  EXPECT_EQ(centre->width(), 512);
  EXPECT_EQ(centre->height(), 512);
  for (const int x : {2, 256, 509}) EXPECT_EQ(hueAt(*centre, x, 256), Hue::red) << x;

  // Moved right as far as it goes (and far beyond, which clamps): the left stripe shows.
  const ImageRef right = view.renderCrop(335, 1, {1000, 0});
  EXPECT_EQ(hueAt(*right, 10, 256), Hue::blue);
  EXPECT_EQ(hueAt(*right, 300, 256), Hue::red);
  const ImageRef left = view.renderCrop(335, 1, {-1000, 0});
  EXPECT_EQ(hueAt(*left, 505, 256), Hue::green);
}

TEST(AvatarCropRenderTest, AStripOfOnePixelAtTheHighestZoomGivesItsSquare) {
  const AvatarCropView view{
      .image = Image::fromGrayPixels(1, 10000, std::string(10000, '\x40')), .maxZoom = 5, .outputSide = 512};
  const ImageRef square = view.renderCrop(335, 5, {0, 0});
  ASSERT_TRUE(square);
  EXPECT_EQ(square->width(), 512);
  EXPECT_EQ(square->height(), 512);
}

class AvatarCropViewTest : public ::testing::Test {
protected:
  std::vector<ImageRef> chosen;
  int cancels = 0;
  ViewTester tester{[this](ViewContext&) {
    return AvatarCropView{.image = stripedPicture(),
                          .onDone = [this](ImageRef square) { chosen.push_back(std::move(square)); },
                          .onCancel = [this] { ++cancels; },
                          .maxZoom = 5,
                          .outputSide = 512}
        .body();
  }};

  void SetUp() override { tester.resize({375, 700}); }
  const ImageRef& choose() {
    tester.tap(ViewTester::text("Choose"));
    return chosen.back();
  }
};

TEST_F(AvatarCropViewTest, ADragPastTheEdgePinsThePictureAndItsEndKeepsTheClampedOffset) {
  EXPECT_TRUE(tester.shows("Move and scale"));
  tester.drag(ViewTester::identity("avatar-crop-area"), {400, 90}, GesturePhase::changing);
  EXPECT_EQ(hueAt(*choose(), 10, 256), Hue::blue) << "drawn at the limit during the drag";
  // Coming back by less than the overshoot leaves the picture pinned.
  tester.drag(ViewTester::identity("avatar-crop-area"), {300, 0}, GesturePhase::changing);
  EXPECT_EQ(hueAt(*choose(), 10, 256), Hue::blue);
  tester.drag(ViewTester::identity("avatar-crop-area"), {300, 0}, GesturePhase::ended);
  // After the end the offset is the limit itself: a small move back shows red at once.
  tester.drag(ViewTester::identity("avatar-crop-area"), {-55, 0}, GesturePhase::ended);
  EXPECT_EQ(hueAt(*choose(), 10, 256), Hue::red);
  EXPECT_EQ(cancels, 0);
  tester.tap(ViewTester::text("Cancel"));
  EXPECT_EQ(cancels, 1);
}

TEST_F(AvatarCropViewTest, APinchStaysBetweenOneAndTheMaximumAndItsEndClampsTheOffset) {
  tester.magnify(ViewTester::identity("avatar-crop-area"), 0.5, GesturePhase::ended);
  EXPECT_EQ(hueAt(*choose(), 2, 256), Hue::red) << "still the central square at zoom 1";
  // At zoom 5 the output shows only the middle fifth: red everywhere.
  tester.magnify(ViewTester::identity("avatar-crop-area"), 20, GesturePhase::ended);
  tester.drag(ViewTester::identity("avatar-crop-area"), {5000, 5000}, GesturePhase::ended);
  const ImageRef zoomed = choose();
  EXPECT_EQ(hueAt(*zoomed, 10, 10), Hue::blue) << "moved to the top-left corner of the picture at zoom 5";
  // Pinching back to 1 clamps the corner offset to the zoom-1 limits.
  tester.magnify(ViewTester::identity("avatar-crop-area"), 0.01, GesturePhase::ended);
  const ImageRef back = choose();
  EXPECT_EQ(hueAt(*back, 10, 256), Hue::blue);
  EXPECT_EQ(hueAt(*back, 300, 256), Hue::red);
  EXPECT_EQ(chosen.size(), 3u);
}

}  // namespace
}  // namespace quorvel
