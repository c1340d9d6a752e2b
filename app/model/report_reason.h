#pragma once
// Why a user is reported, in the order the report sheet lists the reasons. The raw
// value is the word the backend receives; the title is what the sheet shows.
//
//   for (ReportReason reason : allReportReasons) row(reportReasonTitle(reason));

#include <array>
#include <optional>
#include <string_view>

namespace quorvel {

enum class ReportReason { spam, harassment, inappropriate, impersonation, other };

inline constexpr std::array<ReportReason, 5> allReportReasons = {ReportReason::spam, ReportReason::harassment,
                                                                 ReportReason::inappropriate,
                                                                 ReportReason::impersonation, ReportReason::other};

// "spam", "harassment", "inappropriate", "impersonation", "other".
std::string_view rawValue(ReportReason reason);
// Exactly one of the five raw values, else none.
std::optional<ReportReason> reportReason(std::string_view rawValue);
// "Spam", "Harassment or bullying", "Inappropriate content", "Pretending to be someone
// else", "Something else".
std::string_view reportReasonTitle(ReportReason reason);

}  // namespace quorvel
