#pragma once
// The schema as numbered SQL files, applied in order, each once. Two tracks:
// "platform" stands in for what the hosted service itself provides (roles,
// auth, storage, realtime) and runs only locally; "schema" is the app's own
// and deploys unchanged to a hosted project.

#include <string>
#include <string_view>
#include <vector>

namespace quorvel::server {

struct Migration {
  std::string_view track;
  std::string_view name;
  std::string_view sql;
};

const std::vector<Migration>& embeddedMigrations();

// Applies the migrations not yet recorded in the database; returns how many
// ran. Concurrent starts on one database wait for each other. Runs as the
// database owner (`quorvel-backend --migrate-only`), never as the service.
int applyMigrations(const std::string& databaseUrl, const std::vector<Migration>& migrations);

// Throws std::runtime_error unless the service may serve this database: every
// migration applied, and a login without superuser rights or a way around
// row-level security, so no statement can leave the caller's role for more.
void checkServingDatabase(const std::string& databaseUrl, const std::vector<Migration>& migrations);

}  // namespace quorvel::server
