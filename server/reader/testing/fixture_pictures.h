#pragma once
// Pictures for the reader tests and the benchmark, drawn at run time with a real
// font through Pango and Cairo, each with the truth it shows: timetables as grids
// and lists, exam calendars and posters, clean or made harder like a phone photo.

#include "platform/foundation/json.h"
#include "server/reader/scan_reader.h"

#include <opencv2/core.hpp>

#include <string>
#include <vector>

namespace quorvel::server::reader::testing {

enum class Wear {
  Clean,  // PNG, straight
  Photo,  // turned a few degrees, slightly blurred, JPEG at quality 0.6
};

struct TimetableFixture {
  std::string name;
  std::string image;
  std::vector<ReadClass> truth;  // colours only where the cells are coloured
};

struct ExamFixture {
  std::string name;
  std::string image;
  std::vector<ReadExam> truth;
};

struct PosterFixture {
  std::string name;
  std::string image;
  std::string today;
  ReadEvent truth;
};

enum class JpegEncoding { Baseline, Progressive };

// A JPEG whose header claims `width` × `height` pixels over the data of a small
// white picture: a few hundred bytes that ask a decoder for a whole page, or more.
std::string jpegClaiming(int width, int height, JpegEncoding encoding = JpegEncoding::Baseline);

// Lines of print in `font` (a Pango description, "Comfortaa 11"), `ink` on `ground`
// ("#RRGGBB"), as a gray picture with a margin round them.
cv::Mat printedLines(const std::vector<std::string>& lines, const std::string& font, const std::string& ink,
                     const std::string& ground);

std::vector<TimetableFixture> timetableFixtures(Wear wear);
// Clean grids whose text is not black on white: navy and slate ink, a pale tint
// under every other hour.
std::vector<TimetableFixture> shadedTimetableFixtures();
std::vector<ExamFixture> examFixtures(Wear wear);
std::vector<PosterFixture> posterFixtures(Wear wear);

// A field-by-field comparison of a reading with the truth: subject, weekday, start,
// end, room and type of every class. Each class read that is not in the truth counts
// as six wrong fields.
struct FieldScore {
  int right = 0;
  int total = 0;
  double share() const { return total == 0 ? 1.0 : double(right) / total; }
  FieldScore& operator+=(const FieldScore& other) {
    right += other.right;
    total += other.total;
    return *this;
  }
};
FieldScore scoreTimetable(const std::vector<ReadClass>& read, const std::vector<ReadClass>& truth);
// The classes of a timetable scan's reply ("classes": subject, room, type, day, start, end).
std::vector<ReadClass> classesOfReply(const nlohmann::json& reply);
// The exams of an exam scan's reply ("exams": code, subject, type, date, room, start and end when given).
std::vector<ReadExam> examsOfReply(const nlohmann::json& reply);
// Date, start, end, code, subject, type and room of every exam.
FieldScore scoreExams(const std::vector<ReadExam>& read, const std::vector<ReadExam>& truth);
// Title, date, start, end and place of the one event a poster shows.
FieldScore scoreEvents(const std::vector<ReadEvent>& read, const ReadEvent& truth);

}  // namespace quorvel::server::reader::testing
