/*
 * Holds the wording of the reading failures and builds the three exception types around it. Each
 * constructor hands its text to std::runtime_error, so what() carries the same sentence as
 * message(). The latter composes it again from the stored case and number, which are public and
 * can be changed after construction; what() keeps the first text.
 */
#include "backend/scan_failures.h"

namespace quorvel {

namespace {

// Shared by all three readings, so a change here alters the offline text of each; busyText serves
// only events and exams.
constexpr const char* offlineText = "Could not reach Quorvel. Check your connection and try again.";
constexpr const char* busyText = "The reading service is busy. Try again in a moment.";

std::string scanText(ScanFailureCase which, int limit) {
  // The switch has no default label, which lets compiler warnings point out an enumerator without
  // a text. The empty return after it is reached only by a value outside the enumeration.
  switch (which) {
    case ScanFailureCase::limit:
      // The number enters the text in this case alone; the other cases ignore it, which is why
      // callers may leave it at 0.
      return "You have reached today's limit of " + std::to_string(limit) + " scans. Try again tomorrow.";
    case ScanFailureCase::tooLarge:
    case ScanFailureCase::unreadable: return "The photo could not be read. Try a clearer photo of your timetable.";
    case ScanFailureCase::offline: return offlineText;
    case ScanFailureCase::noClasses:
      return "We could not find any classes in this photo. Try a clearer, straight-on photo of your timetable.";
    case ScanFailureCase::consentRequired:
      return "Allow Quorvel to send your photo to read it, then try again. Nothing was sent.";
  }
  return {};
}

std::string eventText(EventScanFailureCase which, int limit) {
  switch (which) {
    case EventScanFailureCase::limit:
      return "You have reached today's limit of " + std::to_string(limit) + " pictures. Try again tomorrow.";
    // A picture that is too large gets the same advice as an unreadable one, whereas examText
    // keeps the two apart.
    case EventScanFailureCase::tooLarge:
    case EventScanFailureCase::unreadable: return "The picture could not be read. Try a clearer one.";
    case EventScanFailureCase::offline: return offlineText;
    case EventScanFailureCase::noEvent:
      return "We could not find an event in this picture. Try another one, or fill it in yourself.";
    case EventScanFailureCase::unavailable: return "Reading pictures is not available right now. Try again later.";
    case EventScanFailureCase::busy: return busyText;
    case EventScanFailureCase::signedOut: return "Your session has ended. Sign in again to use this.";
    case EventScanFailureCase::consentRequired:
      return "Allow Quorvel to send your picture to read it, then try again. Nothing was sent.";
  }
  return {};
}

std::string examText(ExamScanFailureCase which, int value) {
  switch (which) {
    case ExamScanFailureCase::limit:
      return "You have reached today's limit of " + std::to_string(value) + " exam scans. Try again tomorrow.";
    case ExamScanFailureCase::tooManyPages:
      // Here the number counts pages and not scans: 6 gives "Up to 6 pages can be read at once."
      return "Up to " + std::to_string(value) + " pages can be read at once. Remove a few pages and try again.";
    case ExamScanFailureCase::tooLarge: return "These pages are too large. Try fewer pages or clearer, smaller photos.";
    case ExamScanFailureCase::offline: return offlineText;
    case ExamScanFailureCase::unreadable:
      return "The pages could not be read. Try clearer, straight-on photos or the original PDF.";
    case ExamScanFailureCase::noExams:
      return "We could not find any exams in these pages. Check that the dates are visible and try again.";
    case ExamScanFailureCase::unavailable: return "Exam scanning is not available right now. Try again later.";
    case ExamScanFailureCase::busy: return busyText;
    case ExamScanFailureCase::signedOut: return "Your session has ended. Sign in again to scan your exams.";
    case ExamScanFailureCase::consentRequired:
      return "Allow Quorvel to send these pages to read them, then try again. Nothing was sent.";
  }
  return {};
}

}  // namespace

// Inside the initialisers the names mean the parameters, which hide the members of the same name.
// That matters for the base class, which is initialised before the members hold anything.
ScanFailure::ScanFailure(ScanFailureCase which, int limit)
    : std::runtime_error(scanText(which, limit)), which(which), limit(limit) {}
std::string ScanFailure::message() const { return scanText(which, limit); }

EventScanFailure::EventScanFailure(EventScanFailureCase which, int limit)
    : std::runtime_error(eventText(which, limit)), which(which), limit(limit) {}
std::string EventScanFailure::message() const { return eventText(which, limit); }

ExamScanFailure::ExamScanFailure(ExamScanFailureCase which, int value)
    : std::runtime_error(examText(which, value)), which(which), value(value) {}
std::string ExamScanFailure::message() const { return examText(which, value); }

}  // namespace quorvel
