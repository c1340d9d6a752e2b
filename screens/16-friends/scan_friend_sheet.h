#pragma once
// The sheet that adds a friend from their ten-character code. The camera is not used
// here: after its start task the sheet says scanning is not available and offers the
// code field, which takes a typed code or a pasted friend link (`parseFriendCode`).
// One request is sent; a success closes the sheet 1.8 s later, a failure offers
// "Scan again" with the typed text kept.
//
//   ScanFriendSheet()

#include <optional>
#include <string>

#include "platform/ui/view/view.h"

namespace quorvel {

View ScanFriendSheet();

// Where a code request stands, in the sheets that send one.
struct CodeRequestPhase {
  enum class Kind { done, scanning, sending };
  Kind kind = Kind::scanning;
  bool success = false;
  std::string title{};
  std::optional<std::string> detail{};

  friend bool operator==(const CodeRequestPhase&, const CodeRequestPhase&) = default;
};

}  // namespace quorvel
