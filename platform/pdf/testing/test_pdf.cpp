/*
 * Builds a PDF as text: object bodies are collected in a vector, written out with their byte
 * offsets noted, and followed by the cross-reference table and the trailer. An object's number is
 * its place in the vector plus one. The references inside the bodies rely on this, so the order in
 * which objects are added must not change.
 */
#include "platform/pdf/testing/test_pdf.h"

#include <cstdio>
#include <sstream>

namespace quorvel::testing {

namespace {

// Parentheses delimit a PDF string and the backslash escapes, so `f(x)` becomes `f\(x\)`.
std::string escaped(const std::string& line) {
  std::string out;
  for (char character : line) {
    if (character == '(' || character == ')' || character == '\\') out += '\\';
    out += character;
  }
  return out;
}

std::string contentOf(const std::string& text, double height) {
  std::ostringstream stream;
  // PDF measures from the bottom left: on a page 842 high the first baseline is at 782, and each
  // `T*` moves down by the 16 set with `TL`.
  stream << "BT /F1 14 Tf 16 TL 50 " << height - 60 << " Td\n";
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) stream << "(" << escaped(line) << ") Tj T*\n";
  stream << "ET\n";
  return stream.str();
}

}  // namespace

std::string testPdf(const std::vector<std::string>& pages, const TestPdfOptions& options) {
  std::vector<std::string> objects;
  // 1: catalog, 2: page tree, 3: font, then a page and its content per page.
  std::string kids;
  // Pages take the even numbers from 4 and their contents the odd ones from 5, so two pages give
  // "4 0 R 6 0 R ".
  for (std::size_t index = 0; index < pages.size(); ++index) kids += std::to_string(4 + 2 * index) + " 0 R ";
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>");
  objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  for (std::size_t index = 0; index < pages.size(); ++index) {
    std::ostringstream page;
    page << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " << options.width << " " << options.height << "] /Rotate "
         << options.rotation << " /Resources << /Font << /F1 3 0 R >> >> /Contents " << 5 + 2 * index << " 0 R >>";
    objects.push_back(page.str());
    const std::string content = contentOf(pages[index], options.height);
    // The length includes the content's final newline, so `endstream` can follow directly.
    objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream");
  }
  if (options.locked) {
    objects.push_back("<< /Filter /Standard /V 1 /R 2 /P -4 /O <" + std::string(64, 'A') + "> /U <" +
                      std::string(64, '5') + "> >>");
  }
  std::string file = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t index = 0; index < objects.size(); ++index) {
    offsets.push_back(file.size());
    file += std::to_string(index + 1) + " 0 obj\n" + objects[index] + "\nendobj\n";
  }
  const std::size_t xref = file.size();
  // The count is one higher than the number of objects because entry 0, the head of the free list,
  // is included.
  file += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t offset : offsets) {
    char entry[32];
    // An entry must be exactly 20 bytes, including the space before the newline, since readers
    // find entries by multiplying.
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    file += entry;
  }
  file += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R";
  if (options.locked) {
    // The encryption dictionary was added last, so its number equals the object count: 6 for a
    // single page.
    file += " /Encrypt " + std::to_string(objects.size()) +
            " 0 R /ID [<00112233445566778899AABBCCDDEEFF> "
            "<00112233445566778899AABBCCDDEEFF>]";
  }
  file += " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return file;
}

}  // namespace quorvel::testing
