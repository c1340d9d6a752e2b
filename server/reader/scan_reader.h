#pragma once
// Reads timetables, exam calendars and event posters from pictures, for the
// scan functions of the gateway. Every call is synchronous and CPU-heavy: the
// gateway runs it on a worker thread, never on its I/O loop.
//
//   TimetableReading reading = readTimetable(jpegBytes);
//   for (const ReadClass& item : reading.classes) ...

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::server::reader {

// The picture is not an image, or too small to read anything from.
class UnreadablePicture : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The reading ran out of its time before the text was read: a busy machine, not a
// picture without text.
class ReadingTimedOut : public std::runtime_error {
public:
  ReadingTimedOut() : std::runtime_error("the reading ran out of time") {}
};

// One weekly class; `day` 0 = Monday … 6 = Sunday, times "HH:mm".
struct ReadClass {
  std::string subject;
  std::string room;
  std::string type;
  int day = 0;
  std::string start;
  std::string end;
  bool flagged = false;
  std::optional<std::string> colorHex;  // "#RRGGBB", when the cell was coloured
  bool operator==(const ReadClass&) const = default;
};

struct TimetableReading {
  bool hasColors = false;
  std::vector<ReadClass> classes;
};

// Dates "yyyy-MM-dd", times "HH:mm".
struct ReadEvent {
  std::string title;
  std::optional<std::string> date;
  std::optional<std::string> start;
  std::optional<std::string> end;
  std::optional<std::string> endDate;
  std::string location;
  std::string description;
  std::string url;
  bool uncertain = false;
  std::string uncertainReason;
  bool operator==(const ReadEvent&) const = default;
};

struct ReadExam {
  std::string code;
  std::string subject;
  std::string type;
  std::string date;
  std::optional<std::string> start;
  std::optional<std::string> end;
  std::string room;
  std::string notes;
  bool flagged = false;
  std::string flagReason;
  bool operator==(const ReadExam&) const = default;
};

struct ExamReading {
  std::vector<ReadExam> exams;
  int pages = 0;           // pages that were read
  bool truncated = false;  // pages were left unread (too many, or out of time)
};

// When a reading was asked for. Its time budget runs from then, so a reading that
// waited behind others for a reader thread has only what is left of it.
using ReadingAsked = std::chrono::steady_clock::time_point;

// The reading budgets stay well inside the functions' limits (150 s, and 210 s for
// up to eight exam pages), leaving time for the upload and the reply.
constexpr auto singlePictureBudget = std::chrono::seconds(100);
constexpr auto examPagesBudget = std::chrono::seconds(170);

// Each throws UnreadablePicture for bytes that are not a decodable image or
// are too small, and ReadingTimedOut when the text was not read in time
// (also when the budget was spent before the reading began); a picture with
// nothing readable gives an empty list. The exam pages read in time are kept
// (`truncated`) when a later one runs out of time.
TimetableReading readTimetable(std::string_view imageBytes, ReadingAsked asked = std::chrono::steady_clock::now());
// `today` ("yyyy-MM-dd") anchors relative and year-less dates.
std::vector<ReadEvent> readEventPoster(std::string_view imageBytes, const std::string& today,
                                       ReadingAsked asked = std::chrono::steady_clock::now());
ExamReading readExamPages(const std::vector<std::string>& pageImages,
                          ReadingAsked asked = std::chrono::steady_clock::now());

}  // namespace quorvel::server::reader
