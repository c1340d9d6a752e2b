#pragma once
// The answers of the three reading functions (timetable photo, event picture, exam
// pages) as the app decodes them: every required key present and of its type, or the
// whole answer is undecodable.
//
//   ScanResponse reply = decodeScanResponse(json::Json::parse(body));

#include <optional>
#include <string>
#include <vector>

#include "model/json_value.h"

namespace quorvel {

// One class read from a timetable photo; `day` 0 = Monday ... 6 = Sunday.
struct ScanRow {
  std::string subject;
  std::string room;
  std::string type;
  int day = 0;
  std::string start;
  std::string end;
  bool flagged = false;
  std::optional<std::string> colorHex;
  friend bool operator==(const ScanRow&, const ScanRow&) = default;
};

struct ScanResponse {
  std::string scanID;
  bool hasColors = false;
  std::vector<ScanRow> classes;
  int remaining = 0;
  friend bool operator==(const ScanResponse&, const ScanResponse&) = default;
};

struct ScanEventRow {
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
  // Title, day and start joined by "|": rows alike in those three share an id.
  std::string id() const;
  friend bool operator==(const ScanEventRow&, const ScanEventRow&) = default;
};

struct EventScanResponse {
  std::string scanID;
  std::vector<ScanEventRow> events;
  int remaining = 0;
  friend bool operator==(const EventScanResponse&, const EventScanResponse&) = default;
};

struct ExamScanRow {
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
  friend bool operator==(const ExamScanRow&, const ExamScanRow&) = default;
};

struct ExamScanResponse {
  std::string scanID;
  std::vector<ExamScanRow> exams;
  int pages = 0;
  std::optional<bool> truncated;
  int remaining = 0;
  friend bool operator==(const ExamScanResponse&, const ExamScanResponse&) = default;
};

// Each throws `json::DecodingError` for an answer that does not have the shape above.
ScanResponse decodeScanResponse(const json::Json& reply);
EventScanResponse decodeEventScanResponse(const json::Json& reply);
ExamScanResponse decodeExamScanResponse(const json::Json& reply);

}  // namespace quorvel
