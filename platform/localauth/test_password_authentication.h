#pragma once
// A device-owner authentication that checks the page's password prompt against a
// password the end-to-end tests give `quorvel` (its test setting), instead of the
// machine's login through PAM: the prompt is answered in the page as a student would,
// on a machine whose test user has no password. Never used unless that setting is given.
//
//   TestPasswordAuthentication owner{"owner-pass"};
//   owner.passwordPrompt = [&prompt](AuthRequest request) { return prompt.ask(std::move(request)); };

#include "platform/localauth/device_owner_authentication.h"

namespace quorvel {

class TestPasswordAuthentication final : public DeviceOwnerAuthentication {
public:
  explicit TestPasswordAuthentication(std::string password) : password(std::move(password)) {}

  // As `PamAuthentication::passwordPrompt`.
  std::function<Awaitable<std::optional<std::string>>(AuthRequest)> passwordPrompt;

  bool canEvaluatePolicy() override { return true; }
  Awaitable<AuthOutcome> evaluatePolicy(AuthRequest request) override;

private:
  std::string password;
};

}  // namespace quorvel
