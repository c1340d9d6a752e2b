/*
 * Builds the start-up settings from the environment and the command line, and reports a bad option
 * as std::invalid_argument. Environment values are read first, so an argument overwrites them, and
 * a repeated option keeps its last value. Once all arguments are read, required values are
 * checked, the folders are made, and secrets that were not given are read from or generated into
 * the data folder. Parsing therefore writes to disk, and the order of these last steps matters.
 */
#include "server/gateway/settings.h"

#include "server/gateway/crypto.h"
#include "server/gateway/private_files.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace quorvel::server {

namespace fs = std::filesystem;

namespace {

// A variable set to nothing counts as not set, so an empty QUORVEL_JWT_SECRET leads to the secret
// file instead of failing the length check.
std::optional<std::string> environment(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  return std::string(value);
}

// Keeps a secret the same across restarts: the first call generates and writes it, later calls
// read it back. Only the first line counts, so the newline written after the secret does not
// become part of it.
std::string readOrCreateSecret(const fs::path& file) {
  if (fs::exists(file)) {
    std::ifstream input(file);
    std::string secret;
    std::getline(input, secret);
    if (secret.size() < 32)
      throw std::invalid_argument("The token secret in " + file.string() + " is shorter than 32 characters");
    return secret;
  }
  std::string secret = randomHex(32);
  // A failed write becomes the exception type that callers of `parseSettings` are told to expect.
  try {
    writePrivateFile(file, secret + '\n');
  } catch (const std::runtime_error& failure) {
    throw std::invalid_argument(failure.what());
  }
  return secret;
}

// The whole text has to be the number. For "12abc" `stoul` returns 12 but uses 2 of 5 characters,
// so it is refused; text it cannot read, or a number too large for it, leaves `used` at 0.
unsigned long number(const std::string& option, const std::string& text) {
  size_t used = 0;
  unsigned long value = 0;
  try {
    value = std::stoul(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // The test for empty text is needed on its own: there `used` and the size are both 0 and would
  // match.
  if (used != text.size() || text.empty())
    throw std::invalid_argument(option + " needs a whole number, not \"" + text + "\"");
  return value;
}

unsigned long positive(const std::string& option, const std::string& text) {
  unsigned long value = number(option, text);
  if (value == 0) throw std::invalid_argument(option + " needs a number above 0");
  return value;
}

// The bound is checked before the cast, so the value fits an int. 100000 passes and 100001 does
// not; 0 is accepted.
int dailyLimit(const std::string& option, const std::string& text) {
  unsigned long value = number(option, text);
  if (value > 100000) throw std::invalid_argument(option + " allows at most 100000 readings a day");
  return static_cast<int>(value);
}

}  // namespace

Settings parseSettings(const std::vector<std::string>& arguments) {
  Settings settings;
  // Optional, so that "not given" stays distinct from any value until the loop is over; only then
  // are the defaults chosen.
  std::optional<std::string> listen, secret, key, linkSecret;
  settings.reviewEmail = environment("QUORVEL_REVIEW_EMAIL");
  settings.reviewCode = environment("QUORVEL_REVIEW_CODE");
  settings.fastTrackUrl = environment("QUORVEL_FASTTRACK_URL");
  secret = environment("QUORVEL_JWT_SECRET");
  key = environment("QUORVEL_PUBLISHABLE_KEY");
  linkSecret = environment("QUORVEL_LINK_SECRET");
  settings.publicUrl = environment("QUORVEL_PUBLIC_URL");

  for (size_t index = 0; index < arguments.size(); ++index) {
    const std::string& option = arguments[index];
    // Options without a value must be handled before the step that takes the next argument, or
    // they would swallow the option after them.
    if (option == "--migrate-only" || option == "--print-codes") {
      (option == "--migrate-only" ? settings.migrateOnly : settings.printCodes) = true;
      continue;
    }
    if (option == "--reuse-port") {
      settings.portSharing = PortSharing::Shared;
      continue;
    }
    // With the two arguments `--data` and `DIR`, index 0 passes this test, the value is read at 1,
    // and the loop moves on to 2. `--data` as the last argument stops here.
    if (index + 1 >= arguments.size()) throw std::invalid_argument("Unknown option or missing value: " + option);
    const std::string& value = arguments[++index];
    // Options read through `number` accept 0 and those through `positive` refuse it, so the choice
    // between them is part of each option's meaning. `--scan-workers 0` is the exception: it is
    // raised to 1.
    if (option == "--database") settings.databaseUrl = value;
    else if (option == "--listen") listen = value;
    else if (option == "--data") settings.dataFolder = value;
    else if (option == "--jwt-secret-file") secret = readOrCreateSecret(value);
    else if (option == "--link-secret-file") linkSecret = readOrCreateSecret(value);
    else if (option == "--avatar-link-lifetime")
      settings.avatarLinkLifetime = std::chrono::seconds(number(option, value));
    else if (option == "--public-url") settings.publicUrl = value;
    else if (option == "--publishable-key") key = value;
    else if (option == "--review-email") settings.reviewEmail = value;
    else if (option == "--review-code") settings.reviewCode = value;
    else if (option == "--fasttrack-url") settings.fastTrackUrl = value;
    else if (option == "--access-token-lifetime")
      settings.accessTokenLifetime = std::chrono::seconds(number(option, value));
    else if (option == "--session-cache-lifetime")
      settings.sessionCacheLifetime = std::chrono::seconds(number(option, value));
    else if (option == "--auth-requests-per-minute") settings.authRequestsPerMinute = number(option, value);
    else if (option == "--refresh-requests-per-minute") settings.refreshRequestsPerMinute = number(option, value);
    else if (option == "--body-limit") settings.bodyLimit = positive(option, value);
    else if (option == "--json-body-limit") settings.jsonBodyLimit = positive(option, value);
    else if (option == "--websocket-message-limit") settings.webSocketMessageLimit = positive(option, value);
    else if (option == "--websocket-send-queue-limit") settings.webSocketSendQueueLimit = positive(option, value);
    else if (option == "--max-connections") settings.maxConnections = positive(option, value);
    else if (option == "--max-connections-per-address") settings.maxConnectionsPerAddress = positive(option, value);
    else if (option == "--header-timeout") settings.headerTimeout = std::chrono::seconds(positive(option, value));
    else if (option == "--request-timeout") settings.requestTimeout = std::chrono::seconds(positive(option, value));
    else if (option == "--database-connections") settings.databaseConnections = positive(option, value);
    else if (option == "--processes") {
      settings.processes = positive(option, value);
      // Several processes can only listen on one port when it is shared, so `--reuse-port` is
      // implied. Nothing sets it back: a later `--processes 1` leaves the port shared.
      if (settings.processes > 1) settings.portSharing = PortSharing::Shared;
    } else if (option == "--database-connections-per-account")
      settings.databaseConnectionsPerAccount = positive(option, value);
    else if (option == "--database-wait-timeout")
      settings.databaseWaitTimeout = std::chrono::seconds(positive(option, value));
    else if (option == "--reply-limit") settings.replyLimit = positive(option, value);
    else if (option == "--realtime-channels-per-socket") settings.realtimeChannelsPerSocket = positive(option, value);
    else if (option == "--realtime-channels-per-user") settings.realtimeChannelsPerUser = positive(option, value);
    else if (option == "--realtime-batch-rows") settings.realtimeBatchRows = positive(option, value);
    else if (option == "--realtime-parallel-checks") settings.realtimeParallelChecks = positive(option, value);
    else if (option == "--realtime-queue-limit") settings.realtimeQueueLimit = positive(option, value);
    else if (option == "--push-sweep-interval")
      settings.pushSweepInterval = std::chrono::seconds(positive(option, value));
    else if (option == "--scan-body-limit") settings.scanBodyLimit = number(option, value);
    else if (option == "--scan-max-pages") settings.scanMaxPages = number(option, value);
    else if (option == "--scan-schedule-daily-limit") settings.scanScheduleDailyLimit = dailyLimit(option, value);
    else if (option == "--scan-event-daily-limit") settings.scanEventDailyLimit = dailyLimit(option, value);
    else if (option == "--scan-exams-daily-limit") settings.scanExamsDailyLimit = dailyLimit(option, value);
    else if (option == "--io-threads") settings.ioThreads = number(option, value);
    else if (option == "--scan-reader-memory-limit") settings.scanReaderMemoryLimit = number(option, value);
    else if (option == "--scan-workers") settings.scanWorkers = std::max<size_t>(1, number(option, value));
    else throw std::invalid_argument("Unknown option: " + option);
  }

  if (settings.databaseUrl.empty()) throw std::invalid_argument("--database URL is required");
  if (settings.dataFolder.empty()) throw std::invalid_argument("--data DIR is required");
  // Without `--listen` the defaults in Settings stand. The last colon separates the port, so
  // "[::1]:8080" gives the host "[::1]" and the port 8080. "localhost:" leaves an empty port,
  // which `number` refuses.
  if (listen) {
    auto colon = listen->rfind(':');
    if (colon == std::string::npos) throw std::invalid_argument("--listen needs HOST:PORT, not \"" + *listen + "\"");
    settings.listenHost = listen->substr(0, colon);
    unsigned long port = number("--listen", listen->substr(colon + 1));
    // Has to come before the cast, which would quietly turn 70000 into 4464.
    if (port > 65535) throw std::invalid_argument("--listen port " + std::to_string(port) + " is out of range");
    settings.listenPort = static_cast<unsigned short>(port);
  }
  // Also tightens folders an older version made readable to everyone.
  for (const fs::path& folder : {settings.dataFolder, settings.outboxFolder(), settings.storageFolder()}) {
    // The data folder comes first because the other two lie inside it, and all of this must
    // precede the secrets below, whose default files are written there.
    createPrivateFolders(folder);
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
  }
  // The file in the data folder is touched only when no secret was given, so a given one leaves no
  // `jwt_secret` behind.
  settings.jwtSecret = secret ? *secret : readOrCreateSecret(settings.dataFolder / "jwt_secret");
  // Checked again here because a secret from the environment has not passed through
  // `readOrCreateSecret`.
  if (settings.jwtSecret.size() < 32) throw std::invalid_argument("The token secret must have at least 32 characters");
  settings.linkSecret = linkSecret ? *linkSecret : readOrCreateSecret(settings.dataFolder / "link_secret");
  if (settings.linkSecret.size() < 32) throw std::invalid_argument("The link secret must have at least 32 characters");
  // The fallback is a macro, fixed when the program is built.
  settings.publishableKey = key.value_or(QUORVEL_PUBLISHABLE_KEY);
  // Both or neither. The test runs on the merged values, so an email from the environment and a
  // code from the command line make a valid pair.
  if (settings.reviewEmail.has_value() != settings.reviewCode.has_value())
    throw std::invalid_argument("--review-email and --review-code go together");
  return settings;
}

}  // namespace quorvel::server
