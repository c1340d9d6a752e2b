#pragma once
// A device-owner authentication that answers as a test scripts it: each evaluation takes
// the next reply (success when none is left) and records its request.
//
//   ScriptedAuthentication owner;
//   owner.replies = {ScriptedReply::cancel};

#include <deque>
#include <string>
#include <vector>

#include "platform/localauth/device_owner_authentication.h"

namespace quorvel::testing {

enum class ScriptedReply { success, cancel, failure, noPasscode, refusedWithoutError };

class ScriptedAuthentication final : public DeviceOwnerAuthentication {
public:
  bool passcodeSet = true;
  // What a successful evaluation's context holds, as the password a real one checked.
  std::string ownerSecret = "the scripted owner's password";
  std::deque<ScriptedReply> replies;
  std::vector<AuthRequest> requests;

  bool canEvaluatePolicy() override { return passcodeSet; }
  Awaitable<AuthOutcome> evaluatePolicy(AuthRequest request) override;
};

}  // namespace quorvel::testing
