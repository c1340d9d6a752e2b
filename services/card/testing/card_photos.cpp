/*
 * Makes the pictures the card tests read. Cairo and Pango draw the flat card, OpenCV adds the
 * codes and later warps the card onto a noisy dark table, and matOf and imageOf convert between
 * Image's RGBA and the BGR used in between. The result of drawCard can be read as it is or handed
 * to photographCard. Coordinates here are pixels from the top-left, with y downwards.
 */
#include "services/card/testing/card_photos.h"

#include <pango/pangocairo.h>

#include <opencv2/imgproc.hpp>

#include "platform/qr/qr_code.h"
#include "platform/qr/testing/barcode_pictures.h"

namespace quorvel::testing {

namespace {

constexpr int cardWidth = 856, cardHeight = 540;

cv::Mat matOf(const Image& image) {
  // The Mat built on this string borrows its bytes, so the string must live until cvtColor has
  // copied them into bgr, which owns its memory and can be returned.
  std::string rgba = image.rgbaPixels();
  cv::Mat bgr;
  cv::cvtColor(cv::Mat(image.height(), image.width(), CV_8UC4, rgba.data()), bgr, cv::COLOR_RGBA2BGR);
  return bgr;
}

ImageRef imageOf(const cv::Mat& bgr) {
  cv::Mat rgba;
  cv::cvtColor(bgr, rgba, cv::COLOR_BGR2RGBA);
  // The length total() * 4 holds only for rows without gaps, as in a Mat that cvtColor has just
  // allocated.
  return Image::fromRgbaPixels(rgba.cols, rgba.rows,
                               std::string_view(reinterpret_cast<const char*>(rgba.data), rgba.total() * 4));
}

enum class Weight { regular, bold };

// Draws in the context's current colour, with x and y as the top-left corner of the text and not
// its baseline.
void write(cairo_t* cairo, const std::string& text, double x, double y, int pixels, Weight weight) {
  PangoLayout* layout = pango_cairo_create_layout(cairo);
  PangoFontDescription* font =
      pango_font_description_from_string(weight == Weight::bold ? "DejaVu Sans Bold" : "DejaVu Sans");
  // An absolute size is in device units and ignores the screen's resolution, so the text is
  // equally large on every machine: 40 pixels are passed as 40 * PANGO_SCALE.
  pango_font_description_set_absolute_size(font, pixels * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  pango_layout_set_text(layout, text.c_str(), -1);
  cairo_move_to(cairo, x, y);
  pango_cairo_show_layout(cairo, layout);
  pango_font_description_free(font);
  g_object_unref(layout);
}

void paste(cv::Mat& onto, const Image& code, int x, int y) {
  const cv::Mat pixels = matOf(code);
  // The code must fit wholly inside the card, or OpenCV throws. Size and type match the target
  // area, so copyTo writes into the card itself instead of allocating a new Mat.
  pixels.copyTo(onto(cv::Rect(x, y, pixels.cols, pixels.rows)));
}

}  // namespace

ImageRef drawCard(const CardFace& face) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, cardWidth, cardHeight);
  cairo_t* cairo = cairo_create(surface);
  cairo_set_source_rgb(cairo, 0.96, 0.96, 0.94);
  cairo_paint(cairo);
  cairo_set_source_rgb(cairo, 0.15, 0.35, 0.7);
  cairo_rectangle(cairo, 0, 0, cardWidth, 110);
  cairo_fill(cairo);
  cairo_set_source_rgb(cairo, 1, 1, 1);
  write(cairo, face.school, 40, 32, 40, Weight::bold);
  cairo_set_source_rgb(cairo, 0.08, 0.08, 0.1);
  write(cairo, face.label, 40, 150, 30, Weight::regular);
  write(cairo, face.name, 40, 195, 42, Weight::bold);
  write(cairo, face.numberLine, 40, 280, 38, Weight::regular);
  // Cairo may still hold drawing back, so it has to be flushed before the pixels are read
  // directly.
  cairo_surface_flush(surface);
  // This Mat borrows the surface's memory, so the conversion below must come before the surface is
  // destroyed. The stride is passed because Cairo may pad its rows.
  const cv::Mat drawn(cardHeight, cardWidth, CV_8UC4, cairo_image_surface_get_data(surface),
                      static_cast<std::size_t>(cairo_image_surface_get_stride(surface)));
  cv::Mat card;
  cv::cvtColor(drawn, card, cv::COLOR_BGRA2BGR);
  cairo_destroy(cairo);
  cairo_surface_destroy(surface);

  if (!face.code128.empty()) paste(card, *drawCode128(face.code128, 420, 110), 40, 400);
  if (!face.qr.empty()) {
    const ImageRef qr = drawQRCode(face.qr, 200);
    // Placed by the code's real size, which keeps margins of 40 and 30 pixels; at 200 pixels wide
    // it starts at x = 856 - 40 - 200 = 616.
    paste(card, *qr, cardWidth - 40 - qr->width(), cardHeight - 30 - qr->height());
  }
  return imageOf(card);
}

ImageRef photographCard(const Image& card, const PhotoCorners& corners, Lighting lighting) {
  const cv::Size table(1400, 1000);
  cv::Mat photo(table, CV_8UC3);
  cv::randn(photo, cv::Scalar(36, 30, 28), cv::Scalar(6, 6, 6));
  cv::GaussianBlur(photo, photo, cv::Size(3, 3), 0);
  const cv::Mat drawn = matOf(card);
  // The same order as PhotoCorners, clockwise from the top left. Each corner is paired by index,
  // so a different order would turn or mirror the card.
  const cv::Point2f from[] = {{0, 0},
                              {static_cast<float>(drawn.cols), 0},
                              {static_cast<float>(drawn.cols), static_cast<float>(drawn.rows)},
                              {0, static_cast<float>(drawn.rows)}};
  cv::Point2f to[4];
  for (int index = 0; index < 4; ++index)
    to[index] = {static_cast<float>(corners[index][0]), static_cast<float>(corners[index][1])};
  const cv::Mat transform = cv::getPerspectiveTransform(from, to);
  cv::Mat warped, mask;
  cv::warpPerspective(drawn, warped, transform, table, cv::INTER_LINEAR);
  // A white sheet warped the same way tells card from table, since warped is black outside the
  // card. Keeping only values above 128 drops edge pixels that are mostly that black.
  cv::warpPerspective(cv::Mat(drawn.size(), CV_8UC1, cv::Scalar(255)), mask, transform, table, cv::INTER_LINEAR);
  warped.copyTo(photo, mask > 128);
  if (lighting == Lighting::shadowFromTheLeft) {
    // Light falls off towards the left edge, down to half.
    for (int x = 0; x < photo.cols; ++x) {
      // Runs from 0.5 at x = 0 to 1 in the last column, about 0.75 in the middle.
      const double gain = 0.5 + 0.5 * x / (photo.cols - 1.0);
      cv::Mat column = photo.col(x);
      column *= gain;
    }
  }
  return imageOf(photo);
}

double meanLuminance(const Image& image, int x, int y, int width, int height) {
  std::string grey = image.grayPixels();
  const cv::Mat pixels(image.height(), image.width(), CV_8UC1, grey.data());
  return cv::mean(pixels(cv::Rect(x, y, width, height)))[0];
}

}  // namespace quorvel::testing
