// quorvel-backend --database URL --listen 127.0.0.1:54321 --data DIR
//
// Applies pending migrations, then serves the hosted-service protocols until
// SIGINT or SIGTERM. Started with --reader-process it is instead a gateway's
// reader process (reading_service.h).

#include "server/functions/app_services.h"
#include "server/functions/reading_service.h"
#include "server/functions/sibling_processes.h"
#include "server/gateway/gateway.h"
#include "server/gateway/log.h"
#include "server/gateway/migrations.h"

#include <boost/asio/signal_set.hpp>

#include <algorithm>
#include <iostream>
#include <optional>

int main(int argc, char** argv) {
  using namespace quorvel::server;
  try {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (!arguments.empty() && arguments.front() == readerProcessOption) {
      if (arguments.size() != 2) throw std::invalid_argument("--reader-process needs the number of reader threads");
      serveReadings(readerProcessSocket, std::max<unsigned long>(1, std::stoul(arguments[1])));
    }
    Settings settings = parseSettings(arguments);
    if (settings.migrateOnly) {
      int count = applyMigrations(settings.databaseUrl, embeddedMigrations());
      std::cout << "applied " << count << " migrations" << std::endl;
      return 0;
    }
    boost::asio::io_context context;
    Gateway gateway(context, settings, [](const ServiceParts& parts) { return std::make_unique<AppServices>(parts); });
    // The siblings share the port this process has bound, and stop with it.
    std::optional<SiblingProcesses> siblings;
    if (settings.processes > 1) siblings.emplace(arguments, settings.listenHost, gateway.port(), settings.processes);
    gateway.start();
    std::cout << "quorvel-backend listening on http://" << settings.listenHost << ":" << gateway.port()
              << "\noutbox: " << settings.outboxFolder().string() << std::endl;
    boost::asio::signal_set signals(context, SIGINT, SIGTERM);
    // Requests in flight hold database leases and refer to the gateway: the loop
    // runs until they have unwound, and the gateway goes only after that.
    signals.async_wait([&](const boost::system::error_code&, int) {
      if (siblings) siblings->stop();
      gateway.stop();
    });
    context.run();
    return 0;
  } catch (const std::exception& failure) {
    logLine(std::string("quorvel-backend: ") + failure.what());
    return 1;
  }
}
