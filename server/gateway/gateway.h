#pragma once
// The whole service: the database pool, the catalogue, the protocol families
// and the listener on the given event loop; the client connections spread over
// threads of their own (see IoThreads), each request handled on its
// connection's thread, realtime sessions and the hub's decisions too, and the
// realtime side's change feed, order of deliveries and channel locks on one
// more. `stop`
// drains the loop: the listener stops accepting, every connection closes,
// waits for the database end, the realtime side closes its feed and its
// database connections, and `run()` returns once the last request has unwound;
// only then may the gateway be destroyed, which first joins the realtime
// thread and the connections' threads, and only then lets go of what they use.
// What the app adds (its edge functions, the push relay) comes from the extension.
//
//   Gateway gateway(context, settings, makeExtension);
//   signals.async_wait([&](auto, int) { gateway.stop(); });
//   context.run();

#include "server/gateway/gateway_extension.h"
#include "server/gateway/settings.h"

#include <boost/asio/io_context.hpp>

#include <memory>

namespace quorvel::server {

class Gateway {
public:
  // Checks the database (migrated, a login without superuser rights), reads
  // the catalogue, makes the extension and binds the listener.
  Gateway(boost::asio::io_context& context, Settings settings, const ExtensionFactory& makeExtension);
  ~Gateway();

  unsigned short port() const;
  void start();
  void stop();

private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace quorvel::server
