/*
 * Decides for a batch of rows which subscribers may see them, choosing between two paths per role.
 * When ownerColumns recognises the policies, the subscriber's "sub" claim is compared with the
 * row's values in memory. Otherwise subscribers are grouped by role and claims, the groups are cut
 * into chunks of one role, and each chunk runs visibilityQuery once per group inside one
 * transaction. Answers come back as positions in a group's row list and are mapped back through it
 * to positions in the caller's rows.
 */
#include "server/gateway/row_visibility.h"

#include "server/gateway/bounded_for_each.h"
#include "server/gateway/log.h"
#include "server/gateway/pg_error.h"
#include "server/gateway/transaction.h"

#include <algorithm>
#include <exception>
#include <map>
#include <regex>

namespace quorvel::server {

namespace asio = boost::asio;

namespace {

// Subscribers whose claims differ only here are asked in one round trip.
constexpr size_t subscribersPerRoundTrip = 64;

// "public" is PostgreSQL's name for every role, so such a policy counts whatever the subscriber's
// role is.
bool appliesTo(const PolicyInfo& policy, const std::string& role) {
  return std::any_of(policy.roles.begin(), policy.roles.end(),
                     [&](const std::string& name) { return name == role || name == "public"; });
}

// Each condition gets its own parentheses, and the permissive ones another pair around them,
// because "and" binds tighter than "or". Permissive A and B with restrictive C give "((A) or (B))
// and (C)".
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

// The owner columns of one condition as PostgreSQL renders it:
// "(( SELECT auth.uid() AS uid) = user_id)", or such comparisons joined by OR.
std::optional<std::vector<std::string>> ownersOf(std::string condition, const TableInfo& table) {
  static const std::regex comparison(R"(\(\( SELECT auth\.uid\(\) AS uid\) = ([a-z_][a-z0-9_]*)\))");
  // PostgreSQL puts one more pair of parentheses around an OR of comparisons. It is taken off here
  // so that the loop meets the same form for each comparison; a single comparison contains no " OR
  // " and stays as it is.
  if (condition.size() >= 2 && condition.starts_with("((") && condition.ends_with("))") &&
      condition.find(" OR ") != std::string::npos)
    condition = condition.substr(1, condition.size() - 2);
  std::vector<std::string> columns;
  size_t at = 0;
  while (true) {
    std::smatch match;
    std::string rest = condition.substr(at);
    // match_continuous ties the match to the current position, so text the pattern does not cover
    // gives no owners instead of being skipped. That keeps a policy with a further test off the
    // in-memory path.
    if (!std::regex_search(rest, match, comparison, std::regex_constants::match_continuous)) return std::nullopt;
    const ColumnInfo* column = table.column(match[1]);
    if (!column || column->type != "uuid") return std::nullopt;
    columns.push_back(match[1]);
    at += static_cast<size_t>(match.length(0));
    if (at == condition.size()) return columns;
    if (condition.compare(at, 4, " OR ") != 0) return std::nullopt;
    at += 4;
  }
}

// One matching column is enough, as the comparisons are joined by OR. A missing or null value
// matches nobody, just as a comparison with null admits no row in SQL.
bool ownedBy(const nlohmann::json& row, const std::vector<std::string>& columns, const std::string& user) {
  return std::any_of(columns.begin(), columns.end(), [&](const std::string& column) {
    auto value = row.find(column);
    return value != row.end() && value->is_string() && value->get<std::string>() == user;
  });
}

}  // namespace

// Permissive policies widen each other, so their owner columns are simply collected in one list. A
// restrictive policy would narrow the result, which such a list cannot express, so it sends the
// table to the database, as does one unrecognised condition.
std::optional<std::vector<std::string>> ownerColumns(const TableInfo& table, const std::string& role) {
  if (!table.rowSecurity || !table.selectGranted) return std::nullopt;
  std::vector<std::string> columns;
  for (const PolicyInfo& policy : table.selectPolicies) {
    if (!appliesTo(policy, role)) continue;
    if (!policy.permissive) return std::nullopt;
    auto owners = ownersOf(policy.condition, table);
    if (!owners) return std::nullopt;
    columns.insert(columns.end(), owners->begin(), owners->end());
  }
  if (columns.empty()) return std::nullopt;
  return columns;
}

std::string visibilityQuery(const TableInfo& table, const std::string& role) {
  std::string condition = "true";
  if (table.rowSecurity) {
    std::string name = quoteIdentifier(table.name);
    // The JSON object becomes a typed row under the table's own name, so that column references in
    // the policy text resolve as they would in a select on the table.
    condition = "exists (select from jsonb_populate_record(null::public." + name + ", r.value) as " + name + " where " +
                policyCondition(table, role) + ")";
  }
  // Ordinality counts from 1, hence the minus 1 for positions in the array. json_agg over no rows
  // is null, which coalesce turns into an empty array the caller can parse.
  return "select coalesce(json_agg(r.ordinality - 1), '[]')::text from jsonb_array_elements($1::jsonb) "
         "with ordinality r where has_table_privilege($2, 'select') and jsonb_typeof(r.value) = 'object' and " +
         condition;
}

asio::awaitable<std::vector<std::vector<bool>>> RowVisibility::visibleTo(const std::vector<VisibilityAsk>& asks,
                                                                         const TableInfo& table,
                                                                         const std::vector<nlohmann::json>& rows) {
  // Everything starts as hidden, so a row is shown only where a check has said so.
  std::vector<std::vector<bool>> shown(asks.size(), std::vector<bool>(rows.size(), false));
  std::map<std::string, std::optional<std::vector<std::string>>> ownersByRole;
  // Alike subscribers (several channels of one token) share one answer, for all the rows any of them asked for.
  struct Group {
    const Identity* identity;
    std::vector<size_t> members;
    std::vector<size_t> rows;
  };
  std::map<std::pair<std::string, std::string>, Group> alike;
  for (size_t index = 0; index < asks.size(); ++index) {
    const Identity& identity = *asks[index].identity;
    auto known = ownersByRole.find(identity.role);
    if (known == ownersByRole.end())
      known = ownersByRole.emplace(identity.role, ownerColumns(table, identity.role)).first;
    if (const auto& owners = known->second) {
      auto subject = identity.claims.find("sub");
      // Without a user id no owner column can match, so this subscriber's rows stay hidden and no
      // query is needed.
      if (subject == identity.claims.end() || !subject->is_string()) continue;
      const std::string& user = subject->get_ref<const std::string&>();
      for (size_t row : asks[index].rows)
        shown[index][row] = !user.empty() && rows[row].is_object() && ownedBy(rows[row], *owners, user);
      continue;
    }
    Group& group = alike.try_emplace({identity.role, identity.claims.dump()}, Group{&identity, {}, {}}).first->second;
    group.members.push_back(index);
    group.rows.insert(group.rows.end(), asks[index].rows.begin(), asks[index].rows.end());
  }
  if (alike.empty()) co_return shown;

  std::map<std::string, std::vector<Group*>> byRole;
  for (auto& [key, group] : alike) {
    // Members may ask for the same row; {0, 2} and {2, 1} become {0, 1, 2}, and each row is sent
    // once.
    std::sort(group.rows.begin(), group.rows.end());
    group.rows.erase(std::unique(group.rows.begin(), group.rows.end()), group.rows.end());
    // The check's text depends on the role, so a chunk must not mix roles. The pointers stay valid
    // because the map of groups no longer changes.
    byRole[group.identity->role].push_back(&group);
  }
  std::vector<std::vector<const Group*>> chunks;
  // With 130 groups of one role the chunks hold 64, 64 and 2.
  for (const auto& [role, groups] : byRole)
    for (size_t first = 0; first < groups.size(); first += subscribersPerRoundTrip) {
      chunks.emplace_back();
      for (size_t at = first; at < std::min(groups.size(), first + subscribersPerRoundTrip); ++at)
        chunks.back().push_back(groups[at]);
    }
  const std::string qualified = "public." + quoteIdentifier(table.name);
  // A database that is away hides no row: the caller decides the rows again once it answers.
  std::exception_ptr unanswered;
  co_await boundedForEach(chunks.size(), parallelChecks, [&](size_t index) -> asio::awaitable<void> {
    const std::vector<const Group*>& chunk = chunks[index];
    const std::string check = visibilityQuery(table, chunk.front()->identity->role);
    // The first subscriber's claims come with the opening; each later one switches them.
    std::vector<PgStatement> statements;
    for (const Group* group : chunk) {
      if (group != chunk.front())
        statements.emplace_back("select set_config('request.jwt.claims', $1, true)", group->identity->claims.dump());
      // The order of this array matters: position p in the answer means group->rows[p]. For rows
      // {1, 4}, an answer of [1] shows row 4.
      nlohmann::json asked = nlohmann::json::array();
      for (size_t row : group->rows) asked.push_back(rows[row]);
      statements.emplace_back(check, asked.dump(), qualified);
    }
    try {
      RequestContext context{"GET", "/realtime/v1/websocket"};
      auto transaction = co_await Transaction::begin(pool, *chunk.front()->identity, AccessMode::ReadOnly, context);
      std::vector<PgResult> results = co_await transaction.queryAllAndCommit(std::move(statements));
      // Each subscriber's check follows the switch to its claims: the answers stand at 0, 2, 4, …
      for (size_t at = 0; at < chunk.size(); ++at)
        for (size_t position : nlohmann::json::parse(results[2 * at].text(0, 0)).get<std::vector<size_t>>())
          if (position < chunk[at]->rows.size())
            for (size_t member : chunk[at]->members) shown[member][chunk[at]->rows[position]] = true;
    } catch (const DatabaseUnavailable&) {
      unanswered = std::current_exception();
    } catch (const PoolBusy&) {
      // The failure is kept and thrown after the loop. Other errors are only logged, leaving that
      // chunk's rows hidden while the remaining chunks still count.
      unanswered = std::current_exception();
    } catch (const std::exception& failure) {
      logLine("[realtime] could not check " + table.name + " rows: " + failure.what());
    }
  });
  if (unanswered) std::rethrow_exception(unanswered);
  // A member sees only what it asked for, though its group asked for more.
  for (const auto& [key, group] : alike)
    for (size_t member : group.members) {
      // With members asking for {0, 2} and {1}, the group's answer covers 0 to 2, and the first
      // member's entry for 1 is dropped here.
      std::vector<bool> own(rows.size(), false);
      for (size_t row : asks[member].rows) own[row] = shown[member][row];
      shown[member] = std::move(own);
    }
  co_return shown;
}

}  // namespace quorvel::server
