#pragma once
// Reminder leads: whole minutes before the start of a class, event, meetup or exam at
// which a local notification appears (0 = at the start), signed 64-bit numbers as
// stored; any value is kept and only cleaned when used. Every lead list is cleaned by
// `normalizedLeads` before it is planned or shown, and printed by the two text helpers.
//
//   normalizedLeads({30, 10, 30, -5, 20000})  -> {10079, 30, 10, 0}
//   leadsSummary({60, 1440})                  -> "1 day before, 1 h before"

#include <cstdint>
#include <string>
#include <vector>

namespace quorvel {

// One week less one minute: the longest lead a reminder can have.
inline constexpr std::int64_t maximumLead = 10079;
inline constexpr std::size_t maximumLeadCount = 6;

// Clamped to 0 ... 10079, repeats dropped (first kept), largest first, at most the six largest.
std::vector<std::int64_t> normalizedLeads(const std::vector<std::int64_t>& leads);

// "2 days 3 h 15 min": the parts whose number is at least 1, joined by spaces.
std::string leadText(int days, int hours, int minutes);

// "None", or each cleaned lead as "At the start" or "<leadText> before", joined by ", ".
std::string leadsSummary(const std::vector<std::int64_t>& leads);

}  // namespace quorvel
