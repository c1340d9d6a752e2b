/*
 * Runs an update check from start to message box. checkForUpdates fetches the feed on a worker
 * thread, parseUpdateFeed turns the reply into an entry or a problem, and alertFor words the
 * result once control is back on the main run loop. Failures travel as text in UpdateFeedReply, so
 * the worker has one path for success and error. The controller and the queued answer share a
 * State, which the answer holds only weakly.
 */
#include "platform/update/updater_controller.h"

#include <atomic>
#include <cstdlib>
#include <future>
#include <mutex>
#include <sstream>
#include <thread>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/use_future.hpp>

#include "platform/appkit/application.h"
#include "platform/appkit/run_loop.h"
#include "platform/bundle/bundle.h"
#include "platform/foundation/json.h"
#include "platform/http/endpoint.h"
#include "platform/http/http_client.h"
#include "platform/http/transport_error.h"
#include "platform/http/transport_stream.h"

namespace quorvel {

namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

constexpr auto feedTimeout = std::chrono::seconds(10);
// A feed is a few lines; anything longer is not one.
constexpr std::size_t feedBodyLimit = 64 * 1024;

// Each part is read up to its first non-digit, and a part with no leading number counts 0:
// "1.2.0-beta" gives {1, 2, 0}.
std::vector<long> versionParts(const std::string& version) {
  std::vector<long> parts;
  std::istringstream stream(version);
  std::string part;
  while (std::getline(stream, part, '.')) parts.push_back(std::strtol(part.c_str(), nullptr, 10));
  return parts;
}

// The request and its reply through the HTTP code the app's client uses, on a stream whose
// time limit ends whichever of them is under way.
Awaitable<HttpResponse> exchange(TransportStream& stream, Endpoint endpoint, HttpRequest request) {
  // The coroutine holds `stream` by reference, so the caller must keep it alive until the exchange
  // has finished; fetchFeed does so by running the context before it returns.
  tcp::resolver resolver(stream.get_executor());
  co_await stream.tcp().async_connect(
      co_await resolver.async_resolve(endpoint.host, endpoint.port, tcp::resolver::numeric_service,
                                      asio::use_awaitable),
      asio::use_awaitable);
  co_await writeRequest(stream, endpoint, request);
  co_return co_await readResponse(stream, request.maximumResponseBytes);
}

// The feed at `address`, read on the calling thread.
UpdateFeedReply fetchFeed(const std::string& address) {
  Endpoint endpoint;
  try {
    // When parsing throws, the assignment never happens and `endpoint` keeps its default value for
    // the test below.
    endpoint = parseEndpoint(address, "http", "https");
  } catch (const TransportError&) {
  }
  if (endpoint.host.empty() || endpoint.secure) return {.problem = "the update feed is not an http:// address"};
  try {
    asio::io_context context;
    TransportStream stream(context.get_executor());
    stream.tcp().expires_after(feedTimeout);
    const HttpRequest request{.url = address,
                              .headers = {{"User-Agent", "Quorvel/" + Bundle::version()}},
                              .maximumResponseBytes = feedBodyLimit};
    std::future<HttpResponse> reply = asio::co_spawn(context, exchange(stream, endpoint, request), asio::use_future);
    // Runs the coroutine to its end on this thread, so the future is ready afterwards; get() then
    // rethrows what the coroutine threw, and the handler below turns it into a problem text.
    context.run();
    const HttpResponse response = reply.get();
    return parseUpdateFeed(response.status, response.body);
  } catch (const std::exception& error) {
    return {.problem = std::string("the update feed could not be reached: ") + error.what()};
  }
}

// The problem texts carry no full stop because one is added here: "Quorvel could not check: the
// update feed answered 404." The entry is tested first, since the later branches read it.
appkit::Alert alertFor(const UpdateFeedReply& reply, const std::string& current) {
  if (!reply.entry)
    return {.title = "Could not check for updates", .message = "Quorvel could not check: " + reply.problem + "."};
  if (!isNewerVersion(reply.entry->version, current))
    return {.title = "Quorvel is up to date", .message = "You have the newest version, " + current + "."};
  return {.title = "Quorvel " + reply.entry->version + " is available",
          .message =
              "You have " + current + ". Install the new version with your system's package manager or from its page.",
          .linkTitle = "Open the download page",
          .linkURL = reply.entry->url};
}

}  // namespace

// Padding to equal length makes "1.0" equal to "1.0.0"; unpadded, the longer vector would compare
// as greater.
bool isNewerVersion(const std::string& candidate, const std::string& current) {
  std::vector<long> newer = versionParts(candidate);
  std::vector<long> older = versionParts(current);
  const std::size_t length = std::max(newer.size(), older.size());
  newer.resize(length);
  older.resize(length);
  return newer > older;
}

UpdateFeedReply parseUpdateFeed(int status, const std::string& body) {
  if (status != 200) return {.problem = "the update feed answered " + std::to_string(status)};
  // With exceptions off, malformed text gives a discarded value, which is_object() refuses. Each
  // contains() must come before its lookup, as a const lookup needs the key to exist.
  const nlohmann::json feed = nlohmann::json::parse(body, nullptr, false);
  if (!feed.is_object() || !feed.contains("version") || !feed["version"].is_string() || !feed.contains("url") ||
      !feed["url"].is_string())
    return {.problem = "the update feed holds no version and address"};
  return {.entry =
              UpdateFeedEntry{.version = feed["version"].get<std::string>(), .url = feed["url"].get<std::string>()}};
}

std::vector<std::string> installPrefixes() {
  const char* setting = std::getenv("QUORVEL_INSTALL_PREFIXES");
  if (!setting || !*setting) return {"/Applications/"};
  std::vector<std::string> prefixes;
  // Empty pieces are dropped, because an empty prefix would match any path.
  std::istringstream stream(setting);
  std::string prefix;
  while (std::getline(stream, prefix, ':'))
    if (!prefix.empty()) prefixes.push_back(prefix);
  return prefixes;
}

// Nothing is inserted between `home` and the prefix, so "/home/u" and "/Applications/" match
// "/home/u/Applications/X".
bool isInstalledCopy(const std::string& bundlePath, const std::string& home, const std::vector<std::string>& prefixes) {
  for (const std::string& prefix : prefixes)
    if (bundlePath.starts_with(prefix) || (!home.empty() && bundlePath.starts_with(home + prefix))) return true;
  return false;
}

struct UpdaterController::State {
  std::string feedURL;
  std::atomic<bool> checking = false;
  std::mutex threadLock;
  std::thread check;
};

UpdaterController::UpdaterController(std::string feedURL) : state(std::make_shared<State>()) {
  if (feedURL.empty())
    if (const char* setting = std::getenv("QUORVEL_UPDATE_FEED")) feedURL = setting;
  state->feedURL = std::move(feedURL);
}

// Waits for a running fetch, since destroying a joinable std::thread ends the program. An answer
// still queued then finds the state gone and shows nothing.
UpdaterController::~UpdaterController() {
  const std::lock_guard guard(state->threadLock);
  if (state->check.joinable()) state->check.join();
}

bool UpdaterController::canCheckForUpdates() const { return !state->feedURL.empty() && !state->checking; }

void UpdaterController::checkForUpdates() {
  if (!canCheckForUpdates()) return;
  state->checking = true;
  const std::lock_guard guard(state->threadLock);
  // A finished check's thread stays joinable, and assigning over it would end the program. The
  // wait is short: `checking` is cleared by work that thread queued as its last step.
  if (state->check.joinable()) state->check.join();
  state->check = std::thread([weakState = std::weak_ptr<State>(state), feedURL = state->feedURL] {
    const UpdateFeedReply reply = fetchFeed(feedURL);
    appkit::RunLoop::main().async([weakState, reply] {
      const std::shared_ptr<State> live = weakState.lock();
      if (!live) return;
      // Cleared before the alert is presented, so a new check can start while the message shows.
      live->checking = false;
      appkit::Application::shared().presentAlert(alertFor(reply, Bundle::version()));
    });
  });
}

}  // namespace quorvel
