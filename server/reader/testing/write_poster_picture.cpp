// Writes the first clean poster picture of the reader's fixtures to the given path, and
// prints the title, day, start, end and place of its event, one a line: what the
// end-to-end tests give the app's event scan.
#include <fstream>
#include <iostream>

#include "server/reader/testing/fixture_pictures.h"

int main(int argc, char** argv) {
  using namespace quorvel::server::reader::testing;
  if (argc != 2) {
    std::cerr << "usage: quorvel-poster-picture FILE\n";
    return 2;
  }
  const std::vector<PosterFixture> fixtures = posterFixtures(Wear::Clean);
  if (fixtures.empty()) return 1;
  std::ofstream file(argv[1], std::ios::binary);
  file << fixtures.front().image;
  if (!file) return 1;
  const quorvel::server::reader::ReadEvent& truth = fixtures.front().truth;
  std::cout << truth.title << '\n'
            << truth.date.value_or("") << '\n'
            << truth.start.value_or("") << '\n'
            << truth.end.value_or("") << '\n'
            << truth.location << '\n';
  return 0;
}
