#pragma once
// What the service is told when it starts: from the command line, then the
// environment. Secrets have no built-in value: the token secret, when not
// given, is generated once into the data folder and kept there.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::server {

// Whether other processes may listen on the same port, the kernel sharing the connections out.
enum class PortSharing { Exclusive, Shared };

struct Settings {
  std::string databaseUrl;
  std::string listenHost = "127.0.0.1";
  unsigned short listenPort = 54321;
  std::filesystem::path dataFolder;
  std::string jwtSecret;
  // Signs the storage links (the photo links of chat pushes among them); generated like the token secret.
  std::string linkSecret;
  std::chrono::seconds avatarLinkLifetime{86400};
  // The address devices reach the service at; the listening address when not given.
  std::optional<std::string> publicUrl;
  std::string publishableKey;
  std::optional<std::string> reviewEmail;
  std::optional<std::string> reviewCode;
  std::optional<std::string> fastTrackUrl;
  std::chrono::seconds accessTokenLifetime{3600};
  // How long a request trusts an earlier answer to "does this token's session still exist".
  std::chrono::seconds sessionCacheLifetime{5};
  std::chrono::seconds codeLifetime{600};
  std::chrono::seconds codeResendInterval{60};
  size_t authRequestsPerMinute = 30;
  // Refreshes have a limit of their own: a campus behind one address refreshes
  // many sessions an hour, and a refusal must not cost anyone a sign-in.
  size_t refreshRequestsPerMinute = 600;
  // Only storage uploads and scans of a signed-in caller carry megabytes;
  // every other request is a small JSON body, and so is every WebSocket message.
  size_t bodyLimit = 32 * 1024 * 1024;
  size_t jsonBodyLimit = 1024 * 1024;
  size_t webSocketMessageLimit = 64 * 1024;
  // The bytes waiting to be sent on one WebSocket: a peer that falls further behind is closed.
  size_t webSocketSendQueueLimit = 4 * 1024 * 1024;
  // Connections in all and from one address; how long a connection may take
  // to send the headers of its next request, and the whole request.
  size_t maxConnections = 1024;
  size_t maxConnectionsPerAddress = 64;
  std::chrono::seconds headerTimeout{60};
  std::chrono::seconds requestTimeout{210};
  size_t databaseConnections = 16;
  // How many of them one signed-in account's requests may hold at once.
  size_t databaseConnectionsPerAccount = 4;
  // How long a request waits for a free database connection before it is
  // answered 503, and the largest REST reply.
  std::chrono::seconds databaseWaitTimeout{10};
  size_t replyLimit = 16 * 1024 * 1024;
  // Realtime: the channels one connection, and one user through this gateway, may
  // join; the most row changes decided together; visibility round trips at once.
  size_t realtimeChannelsPerSocket = 100;
  size_t realtimeChannelsPerUser = 200;
  size_t realtimeBatchRows = 100;
  size_t realtimeParallelChecks = 8;
  size_t realtimeQueueLimit = 10000;
  // How often pushes older than their lifetime are dropped.
  std::chrono::seconds pushSweepInterval{300};
  // The scan functions: body size, exam pages, readings per user and day, reader
  // threads, and the address space of the reader process (0: no limit). Its readings
  // peak near 1.7 GiB of address space, most of it reserved by its threads and not
  // used; 4 GiB leaves room, and a reading that runs away fails there instead of
  // drawing the machine's memory from everyone.
  size_t scanBodyLimit = 30 * 1024 * 1024;
  size_t scanMaxPages = 8;
  int scanScheduleDailyLimit = 5;
  int scanEventDailyLimit = 15;
  int scanExamsDailyLimit = 5;
  size_t scanWorkers = 2;
#if defined(__SANITIZE_ADDRESS__)
  // The address sanitizer reserves terabytes of address space for its shadow memory.
  size_t scanReaderMemoryLimit = 0;
#else
  size_t scanReaderMemoryLimit = size_t(4) << 30;
#endif
  // Threads the client connections are spread over, besides the gateway's own loop
  // (0: all on that loop); one per further core when not given.
  std::optional<size_t> ioThreads;
  // Gateway processes serving the one port, this one among them; each has its own
  // database connections, realtime hub and change feed.
  size_t processes = 1;
  PortSharing portSharing = PortSharing::Exclusive;
  bool migrateOnly = false;
  // Local development: sign-in and school codes also appear on the console.
  bool printCodes = false;

  std::filesystem::path outboxFolder() const { return dataFolder / "outbox"; }
  std::filesystem::path storageFolder() const { return dataFolder / "storage"; }
};

// Throws std::invalid_argument with a message naming the faulty option.
Settings parseSettings(const std::vector<std::string>& arguments);

}  // namespace quorvel::server
