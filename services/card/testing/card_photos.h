#pragma once
// Photos of student cards for the card reader's tests: a card drawn with its school
// band, holder's name, number and optional barcode, then photographed at an angle on a
// darker, textured table, with the lighting the test asks for.
//
//   ImageRef photo = testing::photographCard(testing::drawCard({.name = "MARIA GARCIA LOPEZ"}), corners);

#include <array>
#include <string>

#include "platform/image/image.h"

namespace quorvel::testing {

struct CardFace {
  std::string school = "UNIVERSIDAD DE PRUEBA";
  std::string label = "NOMBRE";
  std::string name = "MARIA GARCIA LOPEZ";
  std::string numberLine = "NIA 20231234";
  std::string code128;  // a barcode along the bottom when not empty
  std::string qr;       // a QR code at the right when not empty
};

// 856 × 540 pixels, the size of a bank card at 10 pixels a millimetre.
ImageRef drawCard(const CardFace& face);

// Where the card's corners land in the photo: pixels from the top-left, in the order
// top left, top right, bottom right, bottom left of the card as drawn.
using PhotoCorners = std::array<std::array<double, 2>, 4>;

enum class Lighting { even, shadowFromTheLeft };

// The card warped onto a 1400 × 1000 table.
ImageRef photographCard(const Image& card, const PhotoCorners& corners, Lighting lighting = Lighting::even);

// The mean luminance of a rectangle of the picture, from its top-left.
double meanLuminance(const Image& image, int x, int y, int width, int height);

}  // namespace quorvel::testing
