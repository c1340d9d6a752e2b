#pragma once
// A real backend for one integration suite: a fresh database in the local
// PostgreSQL cluster (started when none runs), migrated by its owner, and a
// quorvel-backend process logged in as the gateway's own role, on a free port
// of 127.0.0.1, stopped and dropped when the fixture ends (and stopped by the
// kernel should the test process die first).
//
//   Backend& backend = Backend::shared();
//   auto alice = backend.signIn("alice@example.com");
//   auto reply = backend.client().send("GET", "/rest/v1/profiles", backend.as(alice));

#include "server/gateway/testing/http_client.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::server::testing {

struct Session {
  std::string userId;
  std::string email;
  std::string accessToken;
  std::string refreshToken;
};

using Rows = std::vector<std::vector<std::optional<std::string>>>;

// The descriptor limit (`ulimit -n`) the gateway process starts under.
struct DescriptorLimit {
  unsigned long soft = 0;
  unsigned long hard = 0;
};

// How a stopped gateway ended.
struct GatewayEnd {
  int status = 0;       // the wait status
  bool killed = false;  // it was still running when its grace period after SIGTERM ran out

  // Exited by itself, with status 0.
  bool clean() const;
};

class Backend {
public:
  // `setupSql` runs as the database owner after the migrations and before the gateway starts.
  explicit Backend(std::vector<std::string> extraArguments = {}, const std::string& setupSql = {},
                   std::optional<DescriptorLimit> descriptorLimit = std::nullopt);
  ~Backend();
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;

  // One backend per test program, made on first use.
  static Backend& shared();

  unsigned short port() const { return gatewayPort; }
  // Starts another gateway process on the same database and data folder (so the
  // same secrets), as a second server behind one address would run, and returns
  // its port; it stops with the backend.
  unsigned short addGateway();
  // The processes addGateway started, in order.
  const std::vector<int>& otherProcessIds() const { return otherGateways; }
  // The gateway's process, for what /proc tells of it.
  int processId() const { return gatewayProcess; }
  HttpClient client() const { return HttpClient(gatewayPort); }
  const std::filesystem::path& dataFolder() const { return folder; }
  // The database as the gateway logs in to it, for clients that talk to it directly.
  const std::string& url() const { return databaseUrl; }
  // Stops the gateway as the system does, with SIGTERM, and waits for it to end; past
  // `grace` it is killed, so that a hung shutdown fails its test instead of the whole run.
  GatewayEnd stopGateway(std::chrono::seconds grace);
  // Stops and starts the shared local cluster, as an operator restarting
  // PostgreSQL would; only for suites that run alone (RUN_SERIAL).
  static void stopDatabase();
  static void startDatabase();

  // The database as its owner, a superuser.
  const std::string& ownerDatabaseUrl() const { return ownerUrl; }

  // Statements as the database owner, behind the API's back, for set-up and checks.
  Rows sql(const std::string& statement, const std::vector<std::optional<std::string>>& parameters = {}) const;

  std::string latestMailTo(const std::string& address) const;
  // The six-digit code of the latest mail to the address.
  std::string latestCodeFor(const std::string& address) const;
  Session signIn(const std::string& email) const;
  // An access token with these claims, signed with the service's own secret.
  std::string signToken(const nlohmann::json& claims) const;

  static Headers anonymous();
  static Headers as(const Session& session);
  static const std::string& publishableKey();

private:
  std::string maintenanceUrl;
  std::string databaseName;
  std::string ownerUrl;
  std::string databaseUrl;
  std::filesystem::path folder;
  std::vector<std::string> gatewayArguments;
  std::optional<DescriptorLimit> gatewayDescriptorLimit;
  int gatewayProcess = -1;
  unsigned short gatewayPort = 0;
  std::vector<int> otherGateways;
};

}  // namespace quorvel::server::testing
