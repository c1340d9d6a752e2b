// Writes the first clean timetable picture of the reader's fixtures to the given path,
// and prints the subjects it shows, one a line: what the end-to-end tests drop on the app.
#include <fstream>
#include <iostream>
#include <set>

#include "server/reader/testing/fixture_pictures.h"

int main(int argc, char** argv) {
  using namespace quorvel::server::reader::testing;
  if (argc != 2) {
    std::cerr << "usage: quorvel-timetable-picture FILE\n";
    return 2;
  }
  const std::vector<TimetableFixture> fixtures = timetableFixtures(Wear::Clean);
  if (fixtures.empty()) return 1;
  std::ofstream file(argv[1], std::ios::binary);
  file << fixtures.front().image;
  if (!file) return 1;
  std::set<std::string> subjects;
  for (const quorvel::server::reader::ReadClass& item : fixtures.front().truth)
    if (subjects.insert(item.subject).second) std::cout << item.subject << '\n';
  return 0;
}
