#include "server/gateway/gateway.h"

#include "server/gateway/auth_api.h"
#include "server/gateway/catalogue.h"
#include "server/gateway/change_feed.h"
#include "server/gateway/http_server.h"
#include "server/gateway/log.h"
#include "server/gateway/migrations.h"
#include "server/gateway/pg_error.h"
#include "server/gateway/realtime_service.h"
#include "server/gateway/rest_api.h"
#include "server/gateway/storage_api.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <sys/resource.h>

namespace quorvel::server {

namespace asio = boost::asio;

namespace {

// Descriptors the service needs besides its client connections: the database
// connections, the change feed, and the files being read and written.
constexpr rlim_t descriptorsBesideConnections = 64;
// One for each of the change feed's users at once (its catch-up reads, its records, the log's purge),
// so a catch-up never waits behind a long purge and times out while its notifications wait unread.
constexpr size_t feedConnections = 3;

// Raises the descriptor limit as far as the system lets this process, then
// keeps the connection cap inside it, so that the database pool and the files
// never run out of descriptors because clients took them all.
Settings withinDescriptorLimit(Settings settings) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return settings;
  if (limit.rlim_cur < limit.rlim_max) {
    rlimit raised{limit.rlim_max, limit.rlim_max};
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  rlim_t reserved = descriptorsBesideConnections + settings.databaseConnections + settings.realtimeParallelChecks;
  size_t fitting = limit.rlim_cur > reserved + 1 ? static_cast<size_t>(limit.rlim_cur - reserved) : 1;
  if (settings.maxConnections > fitting) {
    logLine("[gateway] " + std::to_string(limit.rlim_cur) + " descriptors leave room for " + std::to_string(fitting) +
            " connections");
    settings.maxConnections = fitting;
  }
  return settings;
}

HttpResponse busy(const PoolBusy& failure) {
  HttpResponse response = HttpResponse::json(
      503, nlohmann::json{{"code", "PGRST003"},
                          {"message", "The service is busy: " + std::string(failure.what()) + ". Try again shortly."},
                          {"details", nullptr},
                          {"hint", nullptr}});
  response.headers.emplace_back("Retry-After", "1");
  return response;
}

// The database restarted or is down: the request did not happen, and may be sent again.
HttpResponse unavailable(const DatabaseUnavailable& failure) {
  logLine(std::string("[gateway] the database is unavailable: ") + failure.what());
  HttpResponse response =
      HttpResponse::json(503, nlohmann::json{{"code", "PGRST001"},
                                             {"message", "The database is unavailable. Try again shortly."},
                                             {"details", nullptr},
                                             {"hint", nullptr}});
  response.headers.emplace_back("Retry-After", "1");
  return response;
}

}  // namespace

struct Gateway::Impl {
  Impl(asio::io_context& context, Settings givenSettings, const ExtensionFactory& makeExtension)
      : settings(withinDescriptorLimit(std::move(givenSettings))),
        threads(settings.ioThreads.value_or(defaultIoThreads())),
        // With connections spread over threads, the realtime side gets a thread of its own too.
        realtimeThread(settings.ioThreads.value_or(defaultIoThreads()) > 0 ? 1 : 0),
        home(context.get_executor()),
        realtimeLoop(realtimeThread.next(home)),
        catalogue(Catalogue::load(settings.databaseUrl)),
        pool(settings.databaseUrl, settings.databaseConnections, settings.databaseWaitTimeout,
             settings.databaseConnectionsPerAccount),
        realtimePool(settings.databaseUrl, settings.realtimeParallelChecks, settings.databaseWaitTimeout),
        feedPool(settings.databaseUrl, feedConnections, settings.databaseWaitTimeout),
        codec(settings.jwtSecret),
        liveSessions(pool, settings.sessionCacheLifetime),
        realtimeSessions(realtimePool, settings.sessionCacheLifetime),
        gatekeeper(codec, settings.publishableKey, liveSessions),
        realtimeGatekeeper(codec, settings.publishableKey, realtimeSessions),
        sessions(codec, settings.accessTokenLifetime, liveSessions),
        codes(settings.jwtSecret, settings.codeLifetime),
        outbox(settings.outboxFolder(), settings.printCodes),
        auth(pool, settings, gatekeeper, sessions, liveSessions, codes, outbox),
        rest(pool, catalogue, gatekeeper, settings.replyLimit),
        links(settings.linkSecret),
        storage(pool, gatekeeper, links, settings.storageFolder()),
        undecided(settings.realtimeQueueLimit),
        hub(realtimeLoop, threads, realtimePool, catalogue, realtimeSessions, undecided,
            RealtimeLimits{settings.realtimeBatchRows, settings.realtimeParallelChecks}),
        channelLocks(realtimeLoop, settings.databaseUrl, settings.realtimeChannelsPerUser),
        realtime(hub, channelLocks, catalogue, realtimeGatekeeper, ChannelCaps{settings.realtimeChannelsPerSocket}),
        extension(makeExtension(ServiceParts{
            .executor = context.get_executor(),
            .pool = pool,
            .settings = settings,
            .gatekeeper = gatekeeper,
            .codes = codes,
            .outbox = outbox,
            .links = links,
            .baseUrl =
                [this] {
                  return this->settings.publicUrl.value_or("http://" + this->settings.listenHost + ":" +
                                                           std::to_string(server.port()));
                },
        })),
        feed(realtimeLoop, settings.databaseUrl, feedPool, undecided,
             [this](RowChange change) {
               // The extension lives on the gateway's loop, the hub on the realtime one; posts keep the order.
               asio::post(home, [this, change = std::move(change)]() mutable {
                 if (extension->take(change)) return undecided.decided();
                 asio::post(realtimeLoop,
                            [this, change = std::move(change)]() mutable { hub.publish(std::move(change)); });
               });
             }),
        server(
            context, threads, settings, [this](const HttpRequest& head) { return bodyLimitFor(head); },
            [this](const HttpRequest& request) { return route(request); }, webSocketPaths(),
            [this](std::shared_ptr<WebSocketConnection> connection, const HttpRequest& upgrade) {
              // On the connection's own thread: realtime sessions use the machine's cores, not one loop for all.
              if (upgrade.path() == realtimePath) {
                const asio::any_io_executor loop = connection->executor();
                return asio::co_spawn(loop, realtime.serve(std::move(connection), upgrade), asio::use_awaitable);
              }
              return extension->serve(std::move(connection), upgrade);
            }) {}

  std::vector<std::string> webSocketPaths() const {
    std::vector<std::string> paths = extension->webSocketPaths();
    paths.emplace_back(realtimePath);
    return paths;
  }

  // Megabytes only for a signed-in caller's storage upload or scan; a small JSON body for everything else.
  size_t bodyLimitFor(const HttpRequest& head) const {
    const auto& segments = head.segments;
    bool upload = segments.size() >= 5 && segments[0] == "storage" && segments[1] == "v1" && segments[2] == "object" &&
                  segments[3] != "list" && segments[3] != "sign" && (head.method == "POST" || head.method == "PUT");
    bool scan =
        segments.size() == 3 && segments[0] == "functions" && segments[1] == "v1" && segments[2].starts_with("scan-");
    if (!upload && !scan) return settings.jsonBodyLimit;
    // Only the token is checked here; whether its session lives is asked when the request is handled.
    Admission admission = gatekeeper.checkHeaders(head);
    bool signedIn = admission.identity && admission.identity->signedIn();
    return signedIn ? std::max(settings.bodyLimit, settings.jsonBodyLimit) : settings.jsonBodyLimit;
  }

  asio::awaitable<HttpResponse> route(const HttpRequest& request) {
    try {
      co_return co_await routeToFamily(request);
    } catch (const PoolBusy& failure) {
      co_return busy(failure);
    } catch (const DatabaseUnavailable& failure) {
      co_return unavailable(failure);
    }
  }

  asio::awaitable<HttpResponse> routeToFamily(const HttpRequest& request) {
    if (auto remainder = request.segmentsAfter({"auth", "v1"})) co_return co_await auth.handle(request, *remainder);
    if (auto remainder = request.segmentsAfter({"rest", "v1"})) co_return co_await rest.handle(request, *remainder);
    if (auto remainder = request.segmentsAfter({"storage", "v1"}))
      co_return co_await storage.handle(request, *remainder);
    if (std::optional<HttpResponse> answer = co_await extension->handle(request)) co_return std::move(*answer);
    co_return HttpResponse::json(404, nlohmann::json{{"message", "No such path: " + request.path()}});
  }

  Settings settings;
  // Outlive the listener, whose connections run on these threads.
  IoThreads threads;
  // The change feed, the hub's order of deliveries and the channel locks run on this one, so
  // that deliveries never wait behind requests' turns; the realtime sessions, and the hub's
  // decisions of each batch, run on the connections' threads. What they share (the hub's
  // index, the locks' queue, the catalogue, the token checks) is read-only or locked.
  IoThreads realtimeThread;
  asio::any_io_executor home;
  asio::any_io_executor realtimeLoop;
  Catalogue catalogue;
  PgPool pool;
  // The realtime side's own connections: the hub's checks, and the sessions its joins and deliveries ask after.
  PgPool realtimePool;
  // The change feed's own: how far it has read is written down even while every check of the
  // hub waits for the database, or the log's purge would take an overloaded gateway for gone.
  PgPool feedPool;
  JwtCodec codec;
  LiveSessions liveSessions;
  // The realtime side's: sessions that end here are forgotten there too.
  LiveSessions realtimeSessions;
  Gatekeeper gatekeeper;
  Gatekeeper realtimeGatekeeper;
  Sessions sessions;
  OneTimeCodes codes;
  Outbox outbox;
  AuthApi auth;
  RestApi rest;
  SignedLinks links;
  StorageApi storage;
  // The changes the feed handed on that the extension or the hub has not decided yet.
  UndecidedChanges undecided;
  RealtimeHub hub;
  ChannelLocks channelLocks;
  RealtimeService realtime;
  std::unique_ptr<GatewayExtension> extension;
  ChangeFeed feed;
  HttpServer server;
  bool stopped = false;
};

Gateway::Gateway(asio::io_context& context, Settings settings, const ExtensionFactory& makeExtension) {
  checkServingDatabase(settings.databaseUrl, embeddedMigrations());
  impl = std::make_unique<Impl>(context, std::move(settings), makeExtension);
}

Gateway::~Gateway() {
  if (!impl->stopped) stop();
  // The gateway's loop has run dry, so every connection's handling has ended; what is left on
  // the other threads unwinds there before anything it uses goes. The realtime thread first: its
  // last decisions and deliveries run on the connections' loops, which are let go only after it.
  impl->realtimeThread.join();
  impl->threads.join();
}

unsigned short Gateway::port() const { return impl->server.port(); }

void Gateway::start() {
  impl->liveSessions.whenEnded([impl = impl.get()](const std::vector<std::string>& sessionIds) {
    asio::post(impl->realtimeLoop, [impl, sessionIds] { impl->realtimeSessions.ended(sessionIds); });
  });
  impl->feed.start();
  // Served means live: a change committed before the feed listens would reach no subscriber and
  // no device. Without a thread of its own the feed runs on this loop, which runs only later.
  if (impl->realtimeLoop != impl->home && !impl->feed.waitUntilListening(impl->settings.databaseWaitTimeout))
    logLine("[realtime] the change feed is not listening yet; changes committed until it does reach nobody");
  impl->extension->start();
  impl->server.start();
}

void Gateway::stop() {
  impl->stopped = true;
  // No new connections, and every open one closes on its own loop.
  impl->server.stop();
  // Requests waiting for the database, or for a connection to it, end now rather than when it answers.
  impl->extension->stop();
  impl->pool.close();
  // The realtime side closes its own parts on its own thread, where nothing uses them meanwhile.
  asio::post(impl->realtimeLoop, [impl = impl.get()] {
    impl->feed.stop();
    impl->hub.close();
    impl->channelLocks.close();
    impl->realtimePool.close();
    impl->feedPool.close();
  });
  // The realtime loop ends once what is left on it has unwound; the destructor waits for that. The
  // connections' loops run on until then: the hub decides its last batches on them.
  impl->realtimeThread.release();
}

}  // namespace quorvel::server
