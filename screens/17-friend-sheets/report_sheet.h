#pragma once
// Reporting a person, a person within a meetup, or one chat message: the target says
// what is reported, the sheet asks for a reason and optional details (500 characters at
// most), sends the report through the app model and tells the outcome in a toast. The
// same file holds the pieces of a block confirmation dialog that the friends screens
// and the meetup screens share.
//
//   view.reportSheet(report)   // presents `ReportSheet` while `report` holds a target
//   view.confirmationDialog("Block Ana?", shown, blockConfirmationActions([=] { block(); }),
//                           blockConfirmationMessage("Ana will not be able to ..."));

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/view/view.h"
#include "platform/ui/view/view_state.h"

namespace quorvel {

struct ReportTarget {
  std::string id;  // a new UUID per target: one presentation of the sheet
  std::string userID;
  std::string name;
  std::optional<std::string> meetupID{};
  std::optional<std::string> messageID{};
  std::optional<std::string> messagePreview{};

  // A plain user report of the person, with a fresh id.
  static ReportTarget person(std::string userID, std::string name);

  friend bool operator==(const ReportTarget&, const ReportTarget&) = default;
};

View ReportSheet(ReportTarget target);

// Presents `ReportSheet` on `view` while `item` holds a target; closing it clears `item`.
View& reportSheet(View& view, const State<std::optional<ReportTarget>>& item);

// "Block" (destructive) running `action`, and "Cancel".
std::vector<DialogButton> blockConfirmationActions(std::function<void()> action);
// The message, unchanged.
std::string blockConfirmationMessage(std::string text);

}  // namespace quorvel
