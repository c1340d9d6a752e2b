/*
 * Writes the signed-in user's sharing settings and reads or changes their push preferences.
 * Settings go straight to the user's profile row and a failure reaches the caller, while both push
 * preference calls run through bestEffort. Without a user, updateSharing depends on requireUser,
 * whereas the push calls return early without a request.
 */
#include "backend/auth_service.h"
#include "backend/backend_client.h"
#include "platform/runtime/best_effort.h"

#include "backend/sharing_records.h"

namespace quorvel {

namespace {

json::Json pushPrefParameters(const std::string& category, bool enabled) {
  return {{"p_category", category}, {"p_enabled", enabled}};
}

// Takes the user by value so that the coroutine owns its copy across the suspension. single() asks
// for the row itself rather than a list, which decodePushPrefs needs.
Awaitable<std::map<std::string, bool>> pushPrefsOf(BackendClient& backend, std::string user) {
  co_return decodePushPrefs(co_await backend.from("profiles").select("push_prefs").eq("id", user).single().fetch());
}

}  // namespace

Awaitable<void> AuthService::updateSharing(SharingUpdate update) {
  const std::string user = requireUser();
  const json::Json body = encode(update);
  co_await backend.from("profiles").update(body).eq("id", user).execute();
}

// An empty result means either nobody signed in or a failed fetch; an empty map means the user has
// no stored preferences.
Awaitable<std::optional<std::map<std::string, bool>>> AuthService::fetchPushPrefs() {
  const std::optional<std::string> user = signedInUser.get();
  if (!user) co_return std::nullopt;
  // Nothing learned from a failure: the caller keeps its own copy.
  co_return co_await bestEffort(pushPrefsOf(backend, *user));
}

Awaitable<void> AuthService::setPushPref(std::string category, bool enabled) {
  if (!signedInUser.get()) co_return;
  co_await bestEffort(backend.rpc("set_push_pref", pushPrefParameters(category, enabled)));
}

}  // namespace quorvel
