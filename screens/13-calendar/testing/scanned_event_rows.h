#pragma once
// Replies of the event reading for the tests of the calendar's picture roads, written
// as the backend sends them: absent fields are JSON nulls.
//
//   service.reply("/functions/v1/scan-event", eventReply({eventRow("Quiz night", "2025-03-14", "20:00")}));

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/json.h"

namespace quorvel::testing {

inline std::string eventRow(const std::string& title, std::optional<std::string> date, std::optional<std::string> start,
                            std::optional<std::string> end = std::nullopt, const std::string& location = "",
                            const std::string& description = "", const std::string& url = "") {
  const auto orNull = [](const std::optional<std::string>& text) {
    return text ? nlohmann::json(*text) : nlohmann::json();
  };
  return nlohmann::json{
      {"title", title},      {"date", orNull(date)},  {"start", orNull(start)},     {"end", orNull(end)},
      {"end_date", nullptr}, {"location", location},  {"description", description}, {"url", url},
      {"uncertain", false},  {"uncertain_reason", ""}}
      .dump();
}

inline std::string eventReply(const std::vector<std::string>& rows) {
  std::string joined;
  for (const std::string& row : rows) joined += (joined.empty() ? "" : ",") + row;
  return R"({"scan_id": "scan-1", "events": [)" + joined + R"(], "remaining": 14})";
}

}  // namespace quorvel::testing
