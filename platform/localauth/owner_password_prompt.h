#pragma once
// The page's side of the device-owner authentication: an alert titled with the request's
// reason, with a password field, the request's cancel title and "OK". The screens that
// guard a secret ask through `PamAuthentication`, which checks the typed password; a
// newer request answers an older one still on screen as cancelled.
//
//   owner.passwordPrompt = [&prompt](AuthRequest request) { return prompt.ask(std::move(request)); };
//   View root = prompt.presented(QuorvelWindow());

#include <memory>
#include <optional>
#include <string>

#include "platform/localauth/device_owner_authentication.h"
#include "platform/observation/observed.h"
#include "platform/runtime/async_stream.h"
#include "platform/ui/view/view.h"

namespace quorvel {

class OwnerPasswordPrompt {
public:
  // The typed password, or none when the owner cancelled.
  Awaitable<std::optional<std::string>> ask(AuthRequest request);
  // `content` with the prompt over it while a request waits.
  View presented(View content);

private:
  void answer(std::optional<std::string> password);

  Observed<bool> shown{false};
  AuthRequest request;
  std::string typed;
  std::shared_ptr<AsyncStream<std::optional<std::string>>> answers;
};

}  // namespace quorvel
