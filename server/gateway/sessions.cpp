/*
 * Issues and rotates the tokens of a sign-in inside the caller's transaction. Opening a session
 * and refreshing one both end in `issue`, which loads the user, stores the hash of a new refresh
 * token and signs the access token. On success nothing here commits, so the caller must do so
 * before handing out the answer. The one commit made here ends a session whose refresh token came
 * back a second time.
 */
#include "server/gateway/sessions.h"

#include "server/gateway/auth_error.h"
#include "server/gateway/crypto.h"

namespace quorvel::server {

namespace asio = boost::asio;

namespace {

// Two columns: the user as JSON text, and whether a ban is in force. The null test keeps the
// second one true or false, never null; a ban that has run out counts as none.
constexpr const char* userJson = R"sql(
select json_build_object(
  'id', u.id, 'aud', u.aud, 'role', u.role, 'email', coalesce(u.email, ''),
  'email_confirmed_at', u.email_confirmed_at, 'phone', '', 'confirmed_at', u.email_confirmed_at,
  'last_sign_in_at', u.last_sign_in_at, 'app_metadata', u.raw_app_meta_data,
  'user_metadata', u.raw_user_meta_data, 'identities', '[]'::json, 'factors', '[]'::json,
  'is_anonymous', false, 'created_at', u.created_at, 'updated_at', u.updated_at)::text,
  u.banned_until is not null and u.banned_until > now()
  from auth.users u where u.id = $1
)sql";

}  // namespace

asio::awaitable<nlohmann::json> Sessions::user(Transaction& transaction, const std::string& userId) {
  PgResult result = co_await transaction.query({userJson, userId});
  if (result.rows() == 0) throw AuthError(404, "user_not_found", "User not found");
  if (result.text(0, 1) == "t") throw AuthError(403, "user_banned", "User is banned");
  co_return nlohmann::json::parse(result.text(0, 0));
}

asio::awaitable<nlohmann::json> Sessions::issue(Transaction& transaction, const std::string& userId,
                                                const std::string& sessionId) const {
  // The qualified name is needed: the local `user` hides the member function in its own
  // initializer. Loading the user first also stops a missing or banned one before a token is
  // stored.
  nlohmann::json user = co_await Sessions::user(transaction, userId);
  std::string refreshToken = randomHex(24);
  // Only the hash is stored; the token itself exists just in the answer. `refresh` has to hash in
  // the same way to find the row.
  co_await transaction.query({"insert into auth.refresh_tokens (token_hash, session_id, user_id) values ($1, $2, $3)",
                              sha256Hex(refreshToken), sessionId, userId});
  auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
  long long issuedAt = now.count();
  long long expiresAt = issuedAt + accessTokenLifetime.count();
  // Email and metadata are copied as they are now, so a later change shows only in the next access
  // token. With the default lifetime of 3600, `iat` 1000 gives `exp` 4600.
  nlohmann::json claims{{"sub", userId},
                        {"aud", "authenticated"},
                        {"role", "authenticated"},
                        {"iat", issuedAt},
                        {"exp", expiresAt},
                        {"email", user["email"]},
                        {"phone", ""},
                        {"session_id", sessionId},
                        {"app_metadata", user["app_metadata"]},
                        {"user_metadata", user["user_metadata"]},
                        {"aal", "aal1"},
                        {"amr", nlohmann::json::array({{{"method", "otp"}, {"timestamp", issuedAt}}})},
                        {"is_anonymous", false}};
  co_return nlohmann::json{{"access_token", codec.sign(claims)},
                           {"token_type", "bearer"},
                           {"expires_in", accessTokenLifetime.count()},
                           {"expires_at", expiresAt},
                           {"refresh_token", refreshToken},
                           {"user", user}};
}

asio::awaitable<nlohmann::json> Sessions::open(Transaction& transaction, const std::string& userId) const {
  // PostgreSQL runs the update in the `with` even though the insert never reads from it.
  // `coalesce` keeps the first confirmation time on later sign-ins.
  PgResult session = co_await transaction.query(
      {"with _signed_in as (update auth.users set last_sign_in_at = now(), "
       "email_confirmed_at = coalesce(email_confirmed_at, now()), updated_at = now() where id = $1) "
       "insert into auth.sessions (user_id) values ($1) returning id",
       userId});
  co_return co_await issue(transaction, userId, std::string(session.text(0, 0)));
}

asio::awaitable<nlohmann::json> Sessions::refresh(Transaction& transaction, const std::string& refreshToken) const {
  std::string hash = sha256Hex(refreshToken);
  // Testing and revoking in one statement lets only one of two simultaneous refreshes get the row
  // back; the other finds the token already revoked.
  PgResult used =
      co_await transaction.query({"update auth.refresh_tokens set revoked = true where token_hash = $1 and not revoked "
                                  "returning session_id, user_id",
                                  hash});
  if (used.rows() == 0) {
    // A token used twice may have been stolen: its whole session ends.
    PgResult revoked = co_await transaction.query(
        {"delete from auth.sessions where id = (select session_id from auth.refresh_tokens where token_hash = $1) "
         "returning id",
         hash});
    // A row here means the token was known but spent; an unknown hash deletes nothing. The commit
    // must come before the throw, which leaves no later chance to keep the deletion, and before
    // `ended`, so that only a lasting end is announced.
    if (revoked.rows() > 0) {
      co_await transaction.commit();
      liveSessions.ended({std::string(revoked.text(0, 0))});
      throw AuthError(400, "refresh_token_already_used", "Invalid Refresh Token: Already Used");
    }
    throw AuthError(400, "refresh_token_not_found", "Invalid Refresh Token: Refresh Token Not Found");
  }
  // The statement returns the session first and the user second, while `issue` takes the user
  // first. Both are strings, so the compiler would not notice a swap.
  co_return co_await issue(transaction, std::string(used.text(0, 1)), std::string(used.text(0, 0)));
}

}  // namespace quorvel::server
