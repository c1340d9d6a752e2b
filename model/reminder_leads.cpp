/*
 * Cleans lists of reminder leads and turns them into English text. The summary cleans its input
 * itself, then splits each lead into days, hours and minutes, so lists can be passed as stored.
 */
#include "model/reminder_leads.h"

#include <algorithm>
#include <functional>

namespace quorvel {

std::vector<std::int64_t> normalizedLeads(const std::vector<std::int64_t>& leads) {
  std::vector<std::int64_t> cleaned;
  cleaned.reserve(leads.size());
  for (const std::int64_t lead : leads) {
    // Clamping comes before the search for repeats, since different inputs can meet at a bound: -5
    // and 0 both become 0.
    const std::int64_t clamped = std::clamp(lead, std::int64_t{0}, maximumLead);
    if (std::find(cleaned.begin(), cleaned.end(), clamped) == cleaned.end()) cleaned.push_back(clamped);
  }
  // Sorting must precede the cut, or the first six leads would stay instead of the largest six.
  std::sort(cleaned.begin(), cleaned.end(), std::greater<>());
  if (cleaned.size() > maximumLeadCount) cleaned.resize(maximumLeadCount);
  return cleaned;
}

std::string leadText(int days, int hours, int minutes) {
  std::vector<std::string> parts;
  if (days >= 1) parts.push_back(days == 1 ? "1 day" : std::to_string(days) + " days");
  if (hours >= 1) parts.push_back(std::to_string(hours) + " h");
  if (minutes >= 1) parts.push_back(std::to_string(minutes) + " min");
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : " ") + part;
  return text;
}

std::string leadsSummary(const std::vector<std::int64_t>& leads) {
  const std::vector<std::int64_t> cleaned = normalizedLeads(leads);
  if (cleaned.empty()) return "None";
  std::string summary;
  for (const std::int64_t lead : cleaned) {
    if (!summary.empty()) summary += ", ";
    // leadText gives an empty string for 0, which would leave a bare " before".
    if (lead == 0) {
      summary += "At the start";
      continue;
    }
    // A cleaned lead is at most 10079, so each part fits an int.
    summary +=
        leadText(static_cast<int>(lead / 1440), static_cast<int>(lead % 1440 / 60), static_cast<int>(lead % 60)) +
        " before";
  }
  return summary;
}

}  // namespace quorvel
