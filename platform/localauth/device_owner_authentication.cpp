#include "platform/localauth/device_owner_authentication.h"

#include <pwd.h>
#include <security/pam_appl.h>
#include <shadow.h>
#include <string.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "platform/runtime/worker_pool.h"

namespace quorvel {

namespace {

// The system's stack for a person at the console: the same check as logging in.
constexpr const char* pamService = "login";

std::optional<std::string> runningUser() {
  const passwd* entry = ::getpwuid(::geteuid());
  if (!entry || !entry->pw_name) return std::nullopt;
  return std::string(entry->pw_name);
}

// Wipes the password on every path; the compiler may not drop explicit_bzero.
struct Secret {
  std::string text;
  ~Secret() { ::explicit_bzero(text.data(), text.size()); }
};

int answerWithPassword(int count, const pam_message** messages, pam_response** responses, void* data) {
  const std::string& password = static_cast<const Secret*>(data)->text;
  auto* replies = static_cast<pam_response*>(std::calloc(static_cast<std::size_t>(count), sizeof(pam_response)));
  if (!replies) return PAM_BUF_ERR;
  for (int index = 0; index < count; ++index) {
    if (messages[index]->msg_style == PAM_PROMPT_ECHO_OFF || messages[index]->msg_style == PAM_PROMPT_ECHO_ON)
      replies[index].resp = ::strdup(password.c_str());
  }
  *responses = replies;
  return PAM_SUCCESS;
}

// Blocking: PAM delays its answer after a wrong password, so this runs on a worker.
int checkPassword(const std::string& user, const Secret& password) {
  const pam_conv conversation{answerWithPassword, const_cast<Secret*>(&password)};
  pam_handle_t* handle = nullptr;
  int status = ::pam_start(pamService, user.c_str(), &conversation, &handle);
  if (status != PAM_SUCCESS) return status;
  status = ::pam_authenticate(handle, PAM_SILENT | PAM_DISALLOW_NULL_AUTHTOK);
  if (status == PAM_SUCCESS) status = ::pam_acct_mgmt(handle, PAM_SILENT | PAM_DISALLOW_NULL_AUTHTOK);
  ::pam_end(handle, status);
  return status;
}

}  // namespace

bool PamAuthentication::canEvaluatePolicy() {
  const std::optional<std::string> user = runningUser();
  if (!user) return false;
  // The shadow entry is readable only with privileges; without them an unusable
  // password shows as a refusal when it is tried.
  if (const spwd* shadow = ::getspnam(user->c_str())) {
    const char* hash = shadow->sp_pwdp;
    if (!hash || hash[0] == '\0' || hash[0] == '!' || hash[0] == '*') return false;
  }
  return true;
}

AuthContext::~AuthContext() { ::explicit_bzero(secret.data(), secret.size()); }

Awaitable<AuthOutcome> PamAuthentication::evaluatePolicy(AuthRequest request) {
  if (!canEvaluatePolicy()) co_return AuthOutcome{.error = AuthErrorCode::passcodeNotSet};
  if (!passwordPrompt) co_return AuthOutcome{.error = AuthErrorCode::systemCancel};
  std::optional<std::string> typed = co_await passwordPrompt(std::move(request));
  if (!typed) co_return AuthOutcome{.error = AuthErrorCode::userCancel};
  auto password = std::make_shared<Secret>();
  password->text.swap(*typed);
  const std::string user = runningUser().value_or("");
  std::function<int()> check = [user, password] { return checkPassword(user, *password); };
  const int status = co_await WorkerPool::shared().run(std::move(check));
  switch (status) {
    case PAM_SUCCESS: co_return AuthOutcome{.context = authenticatedContext(password->text)};
    case PAM_AUTHINFO_UNAVAIL:
    case PAM_USER_UNKNOWN: co_return AuthOutcome{.error = AuthErrorCode::passcodeNotSet};
    default: co_return AuthOutcome{.error = AuthErrorCode::authenticationFailed};
  }
}

}  // namespace quorvel
