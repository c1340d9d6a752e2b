#pragma once
// Sign-in codes and token hashes. A six-digit code is kept only as an HMAC
// of the user and the code under the service secret, is compared in constant
// time, expires, and dies after five wrong tries. A token hash (the review
// login's) is a long random value kept as its SHA-256.

#include "server/gateway/transaction.h"

#include <boost/asio/awaitable.hpp>

#include <chrono>
#include <optional>
#include <string>

namespace quorvel::server {

class OneTimeCodes {
public:
    static constexpr int allowedAttempts = 5;

    OneTimeCodes(std::string secret, std::chrono::seconds lifetime) : secret(std::move(secret)), lifetime(lifetime) {}

    // Replaces the user's pending code with a new one and returns it.
    boost::asio::awaitable<std::string> issueCode(Transaction& transaction, const std::string& userId) const;
    // Seconds since the user's pending code was sent, if there is one.
    boost::asio::awaitable<std::optional<long>> secondsSinceLastCode(Transaction& transaction,
                                                                     const std::string& userId) const;
    // True when `code` is the user's pending, unexpired code; that code is then
    // used up. A wrong code counts against the pending one.
    boost::asio::awaitable<bool> redeemCode(Transaction& transaction, const std::string& userId,
                                            const std::string& code) const;

    boost::asio::awaitable<std::string> issueTokenHash(Transaction& transaction, const std::string& userId) const;
    // The user the token hash signs in, once.
    boost::asio::awaitable<std::optional<std::string>> redeemTokenHash(Transaction& transaction,
                                                                       const std::string& tokenHash) const;

    std::string codeHash(const std::string& userId, const std::string& code) const;

private:
    std::string secret;
    std::chrono::seconds lifetime;
};

} // namespace quorvel::server
