#pragma once
// Sign-in codes and token hashes. A six-digit code is kept only as an HMAC
// of the user and the code under the service secret, is compared in constant
// time and expires. Wrong guesses are counted per account across codes (a new
// code brings no fresh guesses): past five, each wrong guess locks guessing
// for a minute, then two, four ... up to an hour, and no guess is heard while
// locked. A wrong guess never spends the code, so an attacker's guesses cannot
// kill the owner's code. A token hash (the review login's) is a long random
// value kept as its SHA-256.

#include "server/gateway/transaction.h"

#include <boost/asio/awaitable.hpp>

#include <chrono>
#include <optional>
#include <string>

namespace quorvel::server {

// Whose guesses a count is about: the sign-in codes, or the school e-mail codes.
enum class CodePurpose { SignIn, School };

struct CodeGuess {
  enum class Outcome { Right, Wrong, Locked } outcome = Outcome::Wrong;
  long lockedSeconds = 0;  // with Locked: how long until the account may guess again
};

class OneTimeCodes {
public:
  static constexpr int freeGuesses = 5;

  OneTimeCodes(std::string secret, std::chrono::seconds lifetime) : secret(std::move(secret)), lifetime(lifetime) {}

  // Replaces the user's pending code with a new one and returns it.
  boost::asio::awaitable<std::string> issueCode(Transaction& transaction, const std::string& userId) const;
  // Seconds since the user's pending code was sent, if there is one.
  boost::asio::awaitable<std::optional<long>> secondsSinceLastCode(Transaction& transaction,
                                                                   const std::string& userId) const;
  // Right when `code` is the user's pending, unexpired code, which is then used
  // up; the transaction must be committed whatever the outcome, so a wrong guess counts.
  boost::asio::awaitable<CodeGuess> redeemCode(Transaction& transaction, const std::string& userId,
                                               const std::string& code) const;

  // The guess budget, for codes kept elsewhere. `secondsLocked` holds the
  // account's count until the transaction ends, so guesses sent at once are
  // judged one after another.
  boost::asio::awaitable<long> secondsLocked(Transaction& transaction, const std::string& userId,
                                             CodePurpose purpose) const;
  boost::asio::awaitable<void> countWrongGuess(Transaction& transaction, const std::string& userId,
                                               CodePurpose purpose) const;
  boost::asio::awaitable<void> forgetWrongGuesses(Transaction& transaction, const std::string& userId,
                                                  CodePurpose purpose) const;

  boost::asio::awaitable<std::string> issueTokenHash(Transaction& transaction, const std::string& userId) const;
  // The user the token hash signs in, once.
  boost::asio::awaitable<std::optional<std::string>> redeemTokenHash(Transaction& transaction,
                                                                     const std::string& tokenHash) const;

  std::string codeHash(const std::string& userId, const std::string& code) const;

private:
  std::string secret;
  std::chrono::seconds lifetime;
};

}  // namespace quorvel::server
