#pragma once
// Decides which changed rows each subscriber may see: the table's select
// policies for the subscriber's role, evaluated against the rows' values
// exactly as a select would apply them. This works for deleted rows too, which
// a select by primary key could no longer find.
//
// All subscribers of a batch of changes are decided at once, each only for the
// rows it asked for. Tables whose policies only compare the signed-in user
// with owner columns are decided in process. For the others, subscribers with
// the same claims are asked once, and the rest go to the database in chunks,
// each one transaction and one round trip that switches the claims between
// subscribers, a bounded number of chunks at a time.
//
//   auto shown = co_await visibility.visibleTo({{&identity, {0, 2}}}, *catalogue.table("classes"), rows);
//   if (shown[subscriber][row]) ...

#include "platform/foundation/json.h"
#include "server/gateway/catalogue.h"
#include "server/gateway/identity.h"
#include "server/gateway/pg_pool.h"

#include <boost/asio/awaitable.hpp>

#include <optional>
#include <vector>

namespace quorvel::server {

// One subscriber, and the positions of the rows it asked for.
struct VisibilityAsk {
  const Identity* identity;
  std::vector<size_t> rows;
};

class RowVisibility {
public:
  RowVisibility(PgPool& pool, size_t parallelChecks)
      : pool(pool), parallelChecks(std::max<size_t>(1, parallelChecks)) {}

  // shown[s][r]: whether asks[s] asked for rows[r] and may see it. A row that is not
  // an object (its values unknown) is never shown, nor is a row whose check failed; a
  // database that could not be asked (DatabaseUnavailable, PoolBusy) fails the whole call.
  // The identities must outlive the call.
  boost::asio::awaitable<std::vector<std::vector<bool>>> visibleTo(const std::vector<VisibilityAsk>& asks,
                                                                   const TableInfo& table,
                                                                   const std::vector<nlohmann::json>& rows);

private:
  PgPool& pool;
  size_t parallelChecks;
};

// The columns that name a row's owner when the table's select policies for the
// role admit exactly the rows where the signed-in user is in one of them; none
// when the policies ask anything else, which only the database can answer.
std::optional<std::vector<std::string>> ownerColumns(const TableInfo& table, const std::string& role);

// The check as SQL for one role: $1 is a JSON array of rows, $2 the qualified
// table name; the answer is the JSON array of the positions of the rows shown.
// Policy texts come from the catalogue (the database's own rendering), never from a request.
std::string visibilityQuery(const TableInfo& table, const std::string& role);

}  // namespace quorvel::server
