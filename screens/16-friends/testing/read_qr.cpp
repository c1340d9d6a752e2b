// Prints the text of every QR code in a picture file, one a line: the browser tests read
// the friend link back from a screenshot of the code sheet with it.
//
//   quorvel-read-qr shot.png
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/qr/qr_code.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: quorvel-read-qr PICTURE\n";
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  const quorvel::ImageRef picture = quorvel::Image::decode(bytes.str());
  if (!picture) {
    std::cerr << "not a picture: " << argv[1] << "\n";
    return 1;
  }
  for (const std::string& text : quorvel::readQRCodes(*picture)) std::cout << text << "\n";
  return 0;
}
