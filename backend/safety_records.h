#pragma once
// Blocks and reports: the rows of `list_blocked`, and the parameters and reply of
// `report_user`, which the app model sends through the backend client itself.

#include <optional>
#include <string>
#include <vector>

#include "model/json_value.h"

namespace quorvel {

// With `userID` a blocked account; without, a blocked address.
struct BlockedUserRow {
  std::optional<std::string> userID;
  std::string name;
  std::optional<std::string> email;
};

std::vector<BlockedUserRow> decodeBlockedUserRows(const json::Json& reply);

// The parameters of `block_email` and `unblock_email`, and of `block_user` and
// `unblock_user`: the address or account id as the caller gives it.
struct EmailParams {
  std::string pEmail;
};
struct UserParams {
  std::string pUser;
};

json::Json encode(const EmailParams& params);
json::Json encode(const UserParams& params);

// The reason is one of "spam", "harassment", "inappropriate", "impersonation",
// "other"; `pMeetup` and `pMessage` are left out when absent, never written as null.
struct ReportParams {
  std::string pUser;
  std::string pReason;
  std::string pDetails;
  std::optional<std::string> pMeetup;
  std::optional<std::string> pMessage;
};

json::Json encode(const ReportParams& params);

// "sent" or "limit"; any other word is a failed report.
struct ReportResult {
  std::string status;
};

ReportResult decodeReportResult(const json::Json& reply);

}  // namespace quorvel
