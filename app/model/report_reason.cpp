/*
 * Keeps the raw word and the title of each report reason in one table, indexed by the reason one
 * way and searched by the word the other way.
 */
#include "app/model/report_reason.h"

namespace quorvel {

namespace {

struct ReasonText {
  ReportReason reason;
  std::string_view rawValue;
  std::string_view title;
};

// Rows must stand in the order of the enum, because `textsOf` uses the reason's value as the
// index: `other` is 4 and reads the fifth row.
constexpr std::array<ReasonText, 5> reasonTexts = {{
    {ReportReason::spam, "spam", "Spam"},
    {ReportReason::harassment, "harassment", "Harassment or bullying"},
    {ReportReason::inappropriate, "inappropriate", "Inappropriate content"},
    {ReportReason::impersonation, "impersonation", "Pretending to be someone else"},
    {ReportReason::other, "other", "Something else"},
}};

const ReasonText& textsOf(ReportReason reason) { return reasonTexts[static_cast<std::size_t>(reason)]; }

}  // namespace

std::string_view rawValue(ReportReason reason) { return textsOf(reason).rawValue; }

std::optional<ReportReason> reportReason(std::string_view rawValue) {
  // The comparison is exact, so "spam" is found and "Spam" gives none.
  for (const ReasonText& texts : reasonTexts)
    if (texts.rawValue == rawValue) return texts.reason;
  return std::nullopt;
}

std::string_view reportReasonTitle(ReportReason reason) { return textsOf(reason).title; }

}  // namespace quorvel
