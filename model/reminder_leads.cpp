#include "model/reminder_leads.h"

#include <algorithm>
#include <functional>

namespace quorvel {

std::vector<int> normalizedLeads(const std::vector<int>& leads) {
  std::vector<int> cleaned;
  cleaned.reserve(leads.size());
  for (const int lead : leads) {
    const int clamped = std::clamp(lead, 0, maximumLead);
    if (std::find(cleaned.begin(), cleaned.end(), clamped) == cleaned.end()) cleaned.push_back(clamped);
  }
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

std::string leadsSummary(const std::vector<int>& leads) {
  const std::vector<int> cleaned = normalizedLeads(leads);
  if (cleaned.empty()) return "None";
  std::string summary;
  for (const int lead : cleaned) {
    if (!summary.empty()) summary += ", ";
    if (lead == 0) {
      summary += "At the start";
      continue;
    }
    summary += leadText(lead / 1440, lead % 1440 / 60, lead % 60) + " before";
  }
  return summary;
}

}  // namespace quorvel
