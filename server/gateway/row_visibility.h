#pragma once
// Decides whether a subscriber may see one changed row: the table's select
// policies for the subscriber's role are evaluated against the row's values,
// in a transaction as that role with the subscriber's claims, exactly as a
// select would apply them. This works for deleted rows too, which a select by
// primary key could no longer find.
//
//   bool shown = co_await visibility.visibleTo(identity, *catalogue.table("classes"), change.record);

#include "server/gateway/catalogue.h"
#include "server/gateway/identity.h"
#include "server/gateway/pg_pool.h"

#include <boost/asio/awaitable.hpp>

#include <nlohmann/json.hpp>

namespace quorvel::server {

class RowVisibility {
public:
  RowVisibility(PgPool& pool) : pool(pool) {}

  // False for a null record: a row whose values are unknown is never shown.
  boost::asio::awaitable<bool> visibleTo(const Identity& identity, const TableInfo& table,
                                         const nlohmann::json& record);

private:
  PgPool& pool;
};

// The check as SQL for one role; $1 is the row as JSON, $2 the qualified table name.
// Policy texts come from the catalogue (the database's own rendering), never from a request.
std::string visibilityQuery(const TableInfo& table, const std::string& role);

}  // namespace quorvel::server
