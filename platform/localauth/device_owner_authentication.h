#pragma once
// Device-owner authentication: the owner proves who they are before a secret of theirs
// is shown or changed. The request goes to the app's page, which asks for the owner's
// password with the reason and the cancel title; the password is checked through PAM for
// the user running the app. A user without a usable password has no passcode, and the
// policy cannot be evaluated.
//
//   PamAuthentication owner;
//   owner.passwordPrompt = [&](AuthRequest request) { return page.askPassword(request); };
//   AuthOutcome outcome = co_await owner.evaluatePolicy({.reason = "Show your locker code", .cancelTitle = "Cancel"});
//   if (outcome.context) keychain::copy(item, &*outcome.context);
//
// Lives on the main queue.

#include <functional>
#include <optional>
#include <string>

#include "platform/runtime/awaitable.h"

namespace quorvel {

// Proof that the device owner authenticated; only an authentication can make one, so a
// keychain read that asks for it cannot be satisfied by anything else. It holds what the
// owner proved themselves with, from which the keychain derives the key of owner-only
// items: without an authentication they cannot be opened, not even by reading the files.
class AuthContext {
public:
  AuthContext(const AuthContext&) = default;
  AuthContext& operator=(const AuthContext&) = default;
  ~AuthContext();

  const std::string& ownerSecret() const { return secret; }

private:
  explicit AuthContext(std::string secret) : secret(std::move(secret)) {}
  std::string secret;
  friend class DeviceOwnerAuthentication;
};

// The platform's error codes of a refused evaluation.
enum class AuthErrorCode {
  authenticationFailed = -1,
  userCancel = -2,
  systemCancel = -4,
  passcodeNotSet = -5,
};

struct AuthRequest {
  std::string reason;
  std::string cancelTitle;
};

// A context on success; otherwise the error the system gave, if any.
struct AuthOutcome {
  std::optional<AuthContext> context{};
  std::optional<AuthErrorCode> error{};
};

class DeviceOwnerAuthentication {
public:
  virtual ~DeviceOwnerAuthentication() = default;

  // False when the owner cannot authenticate on this device at all (no passcode).
  virtual bool canEvaluatePolicy() = 0;
  // Resumes exactly once, when the owner has answered.
  virtual Awaitable<AuthOutcome> evaluatePolicy(AuthRequest request) = 0;

protected:
  // `ownerSecret`: what the owner proved themselves with (the password that was checked).
  static AuthContext authenticatedContext(std::string ownerSecret) { return AuthContext(std::move(ownerSecret)); }
};

class PamAuthentication final : public DeviceOwnerAuthentication {
public:
  // The page's prompt: the typed password, or none when the owner cancelled. Until the
  // page sets it, every evaluation ends as cancelled by the system.
  std::function<Awaitable<std::optional<std::string>>(AuthRequest)> passwordPrompt;

  bool canEvaluatePolicy() override;
  Awaitable<AuthOutcome> evaluatePolicy(AuthRequest request) override;
};

}  // namespace quorvel
