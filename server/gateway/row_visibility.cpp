#include "server/gateway/row_visibility.h"

#include "server/gateway/log.h"
#include "server/gateway/pg_error.h"
#include "server/gateway/transaction.h"

#include <algorithm>

namespace quorvel::server {

namespace asio = boost::asio;

namespace {

bool appliesTo(const PolicyInfo& policy, const std::string& role) {
  return std::any_of(policy.roles.begin(), policy.roles.end(),
                     [&](const std::string& name) { return name == role || name == "public"; });
}

std::string policyCondition(const TableInfo& table, const std::string& role) {
  // As PostgreSQL combines them: any permissive policy admits the row, and
  // every restrictive one must agree; without a permissive one, nothing shows.
  std::string permissive, restrictive;
  for (const PolicyInfo& policy : table.selectPolicies) {
    if (!appliesTo(policy, role)) continue;
    std::string& joined = policy.permissive ? permissive : restrictive;
    joined += (joined.empty() ? "(" : (policy.permissive ? " or (" : " and (")) + policy.condition + ")";
  }
  if (permissive.empty()) return "false";
  return restrictive.empty() ? permissive : "(" + permissive + ") and " + restrictive;
}

}  // namespace

std::string visibilityQuery(const TableInfo& table, const std::string& role) {
  std::string privilege = "has_table_privilege($2, 'select')";
  if (!table.rowSecurity) return "select " + privilege + " and $1::jsonb is not null";
  std::string name = quoteIdentifier(table.name);
  return "select " + privilege + " and exists (select from jsonb_populate_record(null::public." + name +
         ", $1::jsonb) as " + name + " where " + policyCondition(table, role) + ")";
}

asio::awaitable<bool> RowVisibility::visibleTo(const Identity& identity, const TableInfo& table,
                                               const nlohmann::json& record) {
  if (!record.is_object()) co_return false;
  // Locals, not temporaries: g++ 12 mishandles temporaries inside co_await expressions.
  RequestContext context{"GET", "/realtime/v1/websocket"};
  PgStatement check(visibilityQuery(table, identity.role), record.dump(), "public." + quoteIdentifier(table.name));
  try {
    auto transaction = co_await Transaction::begin(pool, identity, AccessMode::ReadOnly, context);
    auto result = co_await transaction.queryAndCommit(std::move(check));
    co_return result.rows() == 1 && result.text(0, 0) == "t";
  } catch (const PgError& failure) {
    logLine("[realtime] could not check a " + table.name + " row: " + failure.what());
    co_return false;
  }
}

}  // namespace quorvel::server
