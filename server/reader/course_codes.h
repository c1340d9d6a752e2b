#pragma once
// Course codes as exam calendars print them: "MATH101", "CS-201", "INF 1234", "MAT1001A".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::server::reader {

struct FoundCode {
  std::string code;          // as printed
  std::size_t position = 0;  // byte offset and length in the text
  std::size_t length = 0;
  bool operator==(const FoundCode&) const = default;
};

// The first code in `text`: two to five capital letters, an optional space or dash,
// two to five digits and an optional capital letter, standing as a word of its own.
// Letters the engine reads for digits within the number ("STA3S5", "FIS2O8", and "ANA22S"
// where a number ends too short) are read as those digits in `code`.
std::optional<FoundCode> findCourseCode(std::string_view text);

// `text` as a code, its number's misread letters read as digits, when the whole of it
// is one; otherwise as it stands.
std::string mendedCourseCode(const std::string& text);

// How many letters and digits a code of letters then digits has: "MAT201" {3, 3}.
struct CodeShape {
  std::size_t letters = 0;
  std::size_t digits = 0;
  auto operator<=>(const CodeShape&) const = default;
};

// The shape of `code` when it is plain capital letters then digits, as the codes of
// one calendar mostly are; none otherwise ("CS-201", "MAT1001A").
std::optional<CodeShape> codeShapeOf(std::string_view code);

// The shape most of one calendar's `codes` share: two codes of it at least, and more
// than twice as many as of any other. A shape whose every code ends in a letter the
// engine reads for a digit, "STAI41" and "MECI85" beside "ELE266", is that other
// shape's codes misread, where that shape has as many codes; none without one.
std::optional<CodeShape> commonCodeShape(const std::vector<std::string>& codes);

// `text` read as a code of `shape`, the shape the other codes of its calendar share:
// the quotes and stops a blurred cell gains round it dropped, digits read for letters
// in its letters ("B10102" as "BIO102", "$OC225" as "SOC225") and letters for digits
// in its number ("STAI41" as "STA141"), and a last letter read twice, as itself and its
// digit, read once ("GEO0463" as "GEO463"); none when it cannot be one.
std::optional<std::string> codeOfShape(std::string_view text, CodeShape shape);

// `code` with the one character a photo read as another of its shape put back where
// its letters name its subject: "BLO445" of "Biologia" is "BIO445", "GFO136" of
// "Geografía" "GEO136", "HiS433" of "História" "HIS433", and "FILI75" of "Filosofia",
// its number's first digit read as a letter, "FIL175". None where the code reads as
// the subject's first letters then digits as it is, "BI0160" of "Biologia" as well as
// "BIO160", or differs from them by more than one such character: "INF373" of
// "Analysis", "DMR492" of "Diritto".
std::optional<std::string> codeOfSubject(std::string_view code, std::string_view subject);

}  // namespace quorvel::server::reader
