// verify-school-email: proves that the caller owns an address at one of their
// school's domains. "send" mails a six-digit code through the outbox (one a
// minute); "confirm" checks it (ten minutes; wrong guesses spend the
// account's budget across codes, see OneTimeCodes) and marks the school
// verified, when it is still the school the code was sent for. One account
// per address.

#include "server/functions/edge_functions.h"
#include "server/gateway/auth_api.h"
#include "server/gateway/crypto.h"
#include "server/gateway/transaction.h"

namespace quorvel::server {

namespace asio = boost::asio;

namespace {

constexpr int resendSeconds = 60;

std::string codeHash(const EdgeServices& services, const std::string& userId, const std::string& email,
                     const std::string& code) {
  return services.codes.codeHash(userId, "school:" + email + ":" + code);
}

// Looks at other users' rows alone, so an owner can verify the same address again. Both send and
// confirm ask, because another account may verify the address between the two.
asio::awaitable<bool> takenByOther(Transaction& transaction, const std::string& email, const std::string& userId) {
  PgResult taken = co_await transaction.query(
      {"select 1 from public.verified_school_emails where email = $1 and user_id <> $2::uuid", email, userId});
  co_return taken.rows() > 0;
}

// Runs its checks before anything is written; a refusal returns without a commit, and
// verifySchoolEmail then rolls back.
asio::awaitable<HttpResponse> send(EdgeServices& services, Transaction& transaction, const std::string& userId,
                                   const std::string& email) {
  PgResult school = co_await transaction.query(
      {"select u.id, array_to_json(coalesce(u.email_domains, '{}'))::text "
       "from public.profiles p join public.universities u on u.id = p.university_id where p.id = $1::uuid",
       userId});
  // The inner join also gives no row for a profile without a university, so this covers a missing
  // profile and a missing choice alike.
  if (school.rows() == 0) co_return functionError(400, "no_school");
  std::string schoolId(school.text(0, 0));
  auto domains = nlohmann::json::parse(school.text(0, 1)).get<std::vector<std::string>>();
  std::string domain = email.substr(email.find('@') + 1);
  if (std::find(domains.begin(), domains.end(), domain) == domains.end())
    co_return HttpResponse::json(400, nlohmann::json{{"error", "wrong_domain"}, {"domains", domains}});
  if (co_await takenByOther(transaction, email, userId)) co_return functionError(409, "taken");
  PgResult recent =
      co_await transaction.query({"select 1 from public.school_email_codes where user_id = $1::uuid "
                                  "and sent_at > now() - make_interval(secs => $2::int)",
                                  userId, std::to_string(resendSeconds)});
  if (recent.rows() > 0) co_return functionError(429, "too_soon");
  std::string code = randomDigits(6);
  // One pending code per user: a new one overwrites the old row, hash and expiry included, so the
  // earlier code stops working, and sent_at restarts the wait.
  co_await transaction.query(
      {"insert into public.school_email_codes (user_id, email, university_id, code_hash, expires_at) "
       "values ($1::uuid, $2, $3::uuid, $4, now() + make_interval(secs => $5::int)) "
       "on conflict (user_id) do update set email = excluded.email, university_id = excluded.university_id, "
       "code_hash = excluded.code_hash, sent_at = now(), expires_at = excluded.expires_at",
       userId, email, schoolId, codeHash(services, userId, email, code),
       std::to_string(services.settings.codeLifetime.count())});
  // Committed before the mail is handed over, so that the row is there for whoever confirms at
  // once. The row holds the hash, the mail the plain code.
  co_await transaction.commit();
  services.outbox.deliver({.to = email,
                           .subject = "Confirm your school email",
                           .text = "Your Quorvel school code is " + code + ".",
                           .summary = "school code for " + email,
                           .code = code});
  co_return HttpResponse::json(200, nlohmann::json{{"status", "sent"}});
}

// Refuses in order: a locked account, no live code, a wrong code, a taken address. Past these it
// writes everything in one transaction, so the profile is not marked verified without its address
// row.
asio::awaitable<HttpResponse> confirm(EdgeServices& services, Transaction& transaction, const std::string& userId,
                                      const std::string& email, const std::string& code) {
  if (co_await services.codes.secondsLocked(transaction, userId, CodePurpose::School))
    co_return functionError(429, "too_many");
  // The profile first, as a change of school locks it: a code counts only
  // for the school it was sent for, and that school must still be chosen.
  PgResult chosen =
      co_await transaction.query({"select university_id from public.profiles where id = $1::uuid for update", userId});
  std::optional<std::string> schoolId = chosen.rows() ? chosen.optionalText(0, 0) : std::nullopt;
  // With no school chosen, $3 is null and the comparison matches no row, so the reply is
  // "expired", as it is for another address or a school changed since.
  PgResult pending =
      co_await transaction.query({"select code_hash, expires_at > now() from public.school_email_codes "
                                  "where user_id = $1::uuid and email = $2 and university_id = $3::uuid for update",
                                  userId, email, schoolId});
  if (pending.rows() == 0 || pending.text(0, 1) != "t") co_return functionError(400, "expired");
  if (!constantTimeEquals(codeHash(services, userId, email, code), pending.text(0, 0))) {
    co_await services.codes.countWrongGuess(transaction, userId, CodePurpose::School);
    // Needs its own commit: the rollback in verifySchoolEmail would otherwise undo the count, and
    // a wrong guess would cost nothing.
    co_await transaction.commit();
    co_return functionError(400, "wrong_code");
  }
  if (co_await takenByOther(transaction, email, userId)) co_return functionError(409, "taken");
  co_await transaction.query({"delete from public.school_email_codes where user_id = $1::uuid", userId});
  co_await services.codes.forgetWrongGuesses(transaction, userId, CodePurpose::School);
  co_await transaction.query({"update public.profiles set university_verified_at = now() where id = $1::uuid", userId});
  // One address per user: verifying a second one replaces the first, which frees the old address
  // for others.
  co_await transaction.query(
      {"insert into public.verified_school_emails (email, user_id, university_id) values ($2, $1::uuid, $3::uuid) "
       "on conflict (user_id) do update set email = excluded.email, university_id = excluded.university_id, "
       "verified_at = now()",
       userId, email, schoolId});
  co_await transaction.commit();
  co_return HttpResponse::json(200, nlohmann::json{{"status", "verified"}});
}

}  // namespace

// Checks the caller, address and action before a transaction begins, then runs one of the two
// steps inside it.
asio::awaitable<HttpResponse> verifySchoolEmail(EdgeServices& services, const FunctionCall& call) {
  if (!call.identity.signedIn()) co_return functionError(401, "not_signed_in");
  std::string action = call.text("action");
  std::string email = call.text("email");
  // Lower case first, as the domain match, the taken check and the code hash all depend on exact
  // text. The cast keeps tolower defined for negative chars.
  for (char& c : email) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!validEmail(email)) co_return functionError(400, "invalid_email");
  if (action != "send" && action != "confirm") co_return functionError(400, "unknown_action");
  auto transaction = co_await Transaction::beginAsService(services.pool);
  std::string userId = call.identity.userId();
  HttpResponse reply;
  if (action == "send") reply = co_await send(services, transaction, userId, email);
  else reply = co_await confirm(services, transaction, userId, email, call.text("code"));
  // A refusal that did not commit rolls back here, at once: a transaction left
  // open keeps the profile locked until its connection is leased again.
  co_await transaction.rollback();
  co_return reply;
}

}  // namespace quorvel::server
