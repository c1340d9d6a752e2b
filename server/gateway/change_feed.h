#pragma once
// Listens for the row changes of the published tables: attaches the change
// trigger to each of them when it starts, then hands every committed change
// to the callback, in commit order. A lost connection is reopened.

#include "server/gateway/catalogue.h"
#include "server/gateway/row_change.h"

#include <boost/asio/any_io_executor.hpp>

#include <functional>
#include <memory>
#include <string>

namespace quorvel::server {

class ChangeFeed {
public:
    // Attaches the triggers (blocking; the database is local).
    ChangeFeed(boost::asio::any_io_executor executor, std::string databaseUrl, const Catalogue& catalogue,
               std::function<void(RowChange)> onChange);
    ~ChangeFeed();

    void start();
    void stop();

private:
    struct Impl;
    std::shared_ptr<Impl> impl;
};

} // namespace quorvel::server
