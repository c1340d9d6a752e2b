#pragma once
// How a picture reading can fail, one enumeration per reading, each case with its one
// fixed text. The readings throw these; the screens show `message()`.
//
//   catch (const ExamScanFailure& failure) { show(failure.message()); }

#include <stdexcept>
#include <string>

namespace quorvel {

enum class ScanFailureCase { limit, tooLarge, offline, unreadable, noClasses, consentRequired };

// The timetable photo; `limit` carries the day's number of scans.
class ScanFailure : public std::runtime_error {
public:
  explicit ScanFailure(ScanFailureCase which, int limit = 0);
  std::string message() const;
  ScanFailureCase which;
  int limit;
};

enum class EventScanFailureCase {
  limit,
  tooLarge,
  offline,
  unreadable,
  noEvent,
  unavailable,
  busy,
  signedOut,
  consentRequired
};

// The event picture; `limit` carries the day's number of pictures.
class EventScanFailure : public std::runtime_error {
public:
  explicit EventScanFailure(EventScanFailureCase which, int limit = 0);
  std::string message() const;
  EventScanFailureCase which;
  int limit;
};

enum class ExamScanFailureCase {
  limit,
  tooManyPages,
  tooLarge,
  offline,
  unreadable,
  noExams,
  unavailable,
  busy,
  signedOut,
  consentRequired
};

// The exam pages; `value` is the day's number of scans for `limit`, the page limit for `tooManyPages`.
class ExamScanFailure : public std::runtime_error {
public:
  explicit ExamScanFailure(ExamScanFailureCase which, int value = 0);
  std::string message() const;
  ExamScanFailureCase which;
  int value;
};

}  // namespace quorvel
