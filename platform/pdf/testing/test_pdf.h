#pragma once
// PDF files for the tests of PDF users, written by hand: one page per text, each line
// of it drawn in Helvetica from the top of an A4 page, without any PDF library.
//
//   std::string bytes = testPdf({"12/05 Maths\n13/05 Law\n14/05 Art", "Contents"});
//   std::string closed = testPdf({"page"}, {.locked = true});

#include <string>
#include <vector>

namespace quorvel::testing {

struct TestPdfOptions {
  double width = 595;
  double height = 842;
  // Degrees, a multiple of 90.
  int rotation = 0;
  // With an encryption dictionary that no empty password opens.
  bool locked = false;
};

std::string testPdf(const std::vector<std::string>& pages, const TestPdfOptions& options = {});

}  // namespace quorvel::testing
