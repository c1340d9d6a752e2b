// quorvel-draw-card OUT.jpg: writes the photo the end-to-end card tests add, a drawn
// student card with its name, number and barcode on a table at an angle, as a JPEG.
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "services/card/testing/card_photos.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: quorvel-draw-card OUT.jpg\n";
    return 2;
  }
  using namespace quorvel::testing;
  const quorvel::ImageRef photo =
      photographCard(*drawCard({.code128 = "20231234"}), {{{260, 210}, {1130, 260}, {1090, 820}, {230, 760}}});
  const std::optional<std::string> jpeg = photo ? photo->jpegData(0.9) : std::nullopt;
  std::ofstream out(argv[1], std::ios::binary);
  if (!jpeg || !(out << *jpeg) || !out.flush()) {
    std::cerr << "quorvel-draw-card: could not write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
