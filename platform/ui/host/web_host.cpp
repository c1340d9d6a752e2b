#include "platform/ui/host/web_host.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <filesystem>
#include <fstream>
#include <list>
#include <random>
#include <set>
#include <sstream>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include "platform/container/container.h"
#include "platform/http/server_messages.h"
#include "platform/http/transport_stream.h"
#include "platform/image/picture_work.h"
#include "platform/runtime/blocking_call.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/main_queue.h"
#include "platform/runtime/rate_limited_log.h"
#include "platform/runtime/worker_pool.h"
#include "platform/ui/host/frame_message.h"
#include "platform/ui/host/upload_folder.h"
#include "platform/ui/view/memory_images.h"
#include "platform/ui/view/views.h"
#include "platform/websocket/websocket_stream.h"

namespace quorvel {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

struct StaticFile {
  std::string_view name;
  std::string_view contentType;
  // Relative to the web root, or absolute for files of Debian packages.
  std::string_view path;
};

// The page is exactly these files; nothing else is served, so no path can reach further.
constexpr StaticFile staticFiles[] = {
    {"", "text/html; charset=utf-8", "index.html"},
    {"client.js", "text/javascript; charset=utf-8", "client.js"},
    {"style.css", "text/css; charset=utf-8", "style.css"},
    {"morphdom.js", "text/javascript; charset=utf-8", "node_modules/morphdom/dist/morphdom-umd.min.js"},
    {"fonts/sans.ttf", "font/ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    {"fonts/sans-bold.ttf", "font/ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
    {"fonts/mono.ttf", "font/ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"},
    {"fonts/icons.woff2", "font/woff2",
     "/usr/share/fonts/woff/material-design-icons-iconfont/MaterialIcons-Regular.woff2"},
};

constexpr std::size_t maximumTextMessageBytes = 1 << 20;
constexpr std::size_t maximumBinaryMessageBytes = maximumUploadBytes + 64 * 1024;

// The page and its files need a handful of connections; anyone on this machine can open more.
constexpr std::size_t maximumConnections = 64;
// Connections that have not shown the token yet: the newest push out the oldest, so a
// neighbour who holds them cannot keep the student's own browser out.
constexpr std::size_t maximumConnectionsWithoutToken = 16;
// A browser sends its first request at once; a connection that sends none is someone else's.
constexpr double tokenDeadlineSeconds = 5;
// How long the listener rests when no descriptor is left for a new connection: trying again
// at once would only spin.
constexpr double acceptRetrySeconds = 0.25;
// Frames the page has not taken yet, beyond the one being written: a page that falls this
// far behind reads nothing, and its connection is closed rather than its frames kept.
constexpr std::size_t maximumQueuedFrameBytes = 16 << 20;

// Sent with every answer: no other site may show the page inside its own.
void forbidFraming(ServerResponse& response) {
  response.set(http::field::x_frame_options, "DENY");
  response.set("Content-Security-Policy", "frame-ancestors 'none'");
}

std::string_view imageContentType(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  std::string extension(dot == std::string_view::npos ? "" : name.substr(dot + 1));
  for (char& character : extension) character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
  if (extension == "jpg" || extension == "jpeg") return "image/jpeg";
  if (extension == "png") return "image/png";
  if (extension == "gif") return "image/gif";
  if (extension == "webp") return "image/webp";
  return "application/octet-stream";
}

// Decodes %XX escapes; nothing for a malformed escape.
std::optional<std::string> percentDecoded(std::string_view text) {
  std::string decoded;
  for (std::size_t index = 0; index < text.size(); ++index) {
    if (text[index] != '%') {
      decoded += text[index];
      continue;
    }
    if (index + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[index + 1])) ||
        !std::isxdigit(static_cast<unsigned char>(text[index + 2])))
      return std::nullopt;
    decoded += static_cast<char>(std::stoi(std::string(text.substr(index + 1, 2)), nullptr, 16));
    index += 2;
  }
  return decoded;
}

// The "device" parameter of the page connection's address, decoded; none without one.
std::optional<std::string> deviceReportInAddress(std::string_view target) {
  const std::size_t query = target.find('?');
  if (query == std::string_view::npos) return std::nullopt;
  for (std::string_view rest = target.substr(query + 1); !rest.empty();) {
    const std::string_view parameter = rest.substr(0, rest.find('&'));
    rest.remove_prefix(std::min(rest.size(), parameter.size() + 1));
    if (!parameter.starts_with("device=")) continue;
    std::string spaced(parameter.substr(7));
    // A form-encoded address writes spaces as '+'; a literal '+' comes as "%2B".
    std::ranges::replace(spaced, '+', ' ');
    return percentDecoded(spaced);
  }
  return std::nullopt;
}

std::string randomToken() {
  std::random_device device;
  std::uniform_int_distribution<int> digit(0, 15);
  std::string token;
  for (int index = 0; index < 32; ++index) token += "0123456789abcdef"[digit(device)];
  return token;
}

// A file as a GET answers it.
struct FileRead {
  bool found = false;
  // The file's version, as a quoted entity tag: its size and time of change.
  std::string validator;
  // None when the browser already holds this version.
  std::optional<std::string> content;
};

// Without following links only a plain file is served, never what a link points at.
enum class Links { followed, refused };

FileRead readServedFile(const std::filesystem::path& path, Links links) {
  const ScopedBlockingCall blocking("reading a served file");
  FileRead read;
  std::error_code error;
  const std::filesystem::file_status status =
      links == Links::followed ? std::filesystem::status(path, error) : std::filesystem::symlink_status(path, error);
  if (error || status.type() != std::filesystem::file_type::regular) return read;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  const auto changed = std::filesystem::last_write_time(path, error);
  if (error) return read;
  std::ostringstream validator;
  validator << '"' << std::hex << size << '-' << changed.time_since_epoch().count() << '"';
  read.validator = validator.str();
  // In one read of the file's own size.
  std::ifstream file(path, std::ios::binary);
  std::string content(static_cast<std::size_t>(size), '\0');
  if (!file || !file.read(content.data(), static_cast<std::streamsize>(size))) return read;
  read.found = true;
  read.content = std::move(content);
  return read;
}

Awaitable<FileRead> servedFile(std::filesystem::path path, Links links) {
  std::function<FileRead()> reading = [path = std::move(path), links] { return readServedFile(path, links); };
  co_return co_await WorkerPool::shared().run(std::move(reading));
}

// The answer for a file read: its content, or "not modified" for the version the
// browser holds. `caching` is the Cache-Control the file is served with.
void answerWithFile(ServerResponse& response, FileRead read, std::string_view contentType, std::string_view caching) {
  response.set(http::field::cache_control, caching);
  response.set(http::field::etag, read.validator);
  response.set(http::field::content_type, contentType);
  if (!read.content) {
    response.result(http::status::not_modified);
    return;
  }
  response.result(http::status::ok);
  response.body() = std::move(*read.content);
}

}  // namespace

struct WebHost::Impl : std::enable_shared_from_this<WebHost::Impl> {
  Impl(ViewSession::RootBody root, WebHostSettings settings)
      : root(std::move(root)), settings(std::move(settings)), acceptor(MainQueue::shared().context()) {
    if (this->settings.token.empty()) this->settings.token = randomToken();
  }

  struct Connection;
  // A connection that has not shown the token yet, and its deadline to do so.
  struct Stranger {
    TransportStream* stream = nullptr;
    ScheduledWork deadline;
  };
  // Holds one accepted connection's places in the counts while it is served.
  class Admission;

  ViewSession::RootBody root;
  WebHostSettings settings;
  tcp::acceptor acceptor;
  std::set<std::shared_ptr<Connection>> connections;
  std::list<Stranger> strangers;
  std::size_t openConnections = 0;
  std::uint16_t boundPort = 0;
  bool running = false;
  Log log{"app.quorvel", "WebHost"};
  // Anyone on this machine can send refused requests as fast as they like.
  RateLimitedLog refusals{log, {.linesPerWindow = 20, .windowSeconds = 10}};

  // The page's files, in the order of `staticFiles`, read once as the host starts: served
  // from memory, a request waits neither for the disk nor for the worker pool, where the
  // app's start decodes its photos.
  std::vector<FileRead> pageFiles;

  void refuse(const std::string& why) { refusals.error("refused: " + why); }

  std::string pathOf(const StaticFile& file) const {
    return file.path.front() == '/' ? std::string(file.path) : settings.webRoot + "/" + std::string(file.path);
  }

  // Closes the oldest connections without the token until `keeping` are left.
  void closeOldestStrangers(std::size_t keeping) {
    while (strangers.size() > keeping) {
      Stranger oldest = std::move(strangers.front());
      strangers.pop_front();
      oldest.deadline.cancel();
      oldest.stream->close();
    }
  }

  bool hostIsOurs(std::string_view host) const {
    const std::string port = std::to_string(boundPort);
    return host == "127.0.0.1:" + port || host == "localhost:" + port;
  }

  bool originIsOurs(std::string_view origin) const {
    const std::string port = std::to_string(boundPort);
    return origin == "http://127.0.0.1:" + port || origin == "http://localhost:" + port;
  }

  // `self` keeps the host alive from the loop's creation, before it first runs.
  Awaitable<void> acceptLoop(std::shared_ptr<Impl> self);
  Awaitable<void> serve(tcp::socket socket);
  // The page may send its device report in the address ("ws?device=…"), so the first frame
  // is rendered as the connection opens, without waiting for the page to send it.
  Awaitable<void> serveWebSocket(tcp::socket socket, ServerRequest request);
  // From the page's files as `start` read them.
  ServerResponse fileResponse(const ServerRequest& request, std::string_view name);
  // Reads the file on the worker pool.
  Awaitable<ServerResponse> appGroupResponse(const ServerRequest& request, std::string encodedName);
  // The picture is encoded on the worker pool while the page's other work goes on.
  static Awaitable<ServerResponse> memoryImageResponse(unsigned version, std::string name);
};

struct WebHost::Impl::Connection : std::enable_shared_from_this<Connection> {
  explicit Connection(tcp::socket accepted) : socket(std::move(accepted)) {}

  WebSocketStream socket;
  std::unique_ptr<ViewSession> session;
  std::deque<std::string> outbox;
  // Bytes of `outbox` not yet handed to the socket.
  std::size_t queuedBytes = 0;
  bool writing = false;
  bool closed = false;
  std::function<void()> onFellBehind;

  void send(std::string message) {
    if (closed) return;
    queuedBytes += message.size();
    outbox.push_back(std::move(message));
    if (!writing) {
      writeNext();
    } else if (queuedBytes > maximumQueuedFrameBytes) {
      close();
      if (onFellBehind) onFellBehind();
    }
  }

  void close() {
    closed = true;
    outbox.clear();
    queuedBytes = 0;
    socket.transport().close();
  }

  void writeNext() {
    if (outbox.empty() || closed) {
      writing = false;
      return;
    }
    writing = true;
    queuedBytes -= outbox.front().size();
    asio::co_spawn(socket.transport().get_executor(), writeFront(shared_from_this()), asio::detached);
  }

  static Awaitable<void> writeFront(std::shared_ptr<Connection> self) {
    beast::error_code error;
    co_await self->socket.writeText(asio::buffer(self->outbox.front()), error);
    if (!self->outbox.empty()) self->outbox.pop_front();
    if (error) {
      self->closed = true;
      self->writing = false;
      co_return;
    }
    self->writeNext();
  }
};

class WebHost::Impl::Admission {
public:
  Admission(Impl& host, TransportStream& stream) : host(host), stream(&stream) {
    ++host.openConnections;
    host.closeOldestStrangers(maximumConnectionsWithoutToken - 1);
    host.strangers.push_back(Stranger{
        .stream = &stream, .deadline = Clock::shared().schedule(tokenDeadlineSeconds, [&stream] { stream.close(); })});
  }
  ~Admission() {
    showedToken();
    --host.openConnections;
  }
  Admission(const Admission&) = delete;
  Admission& operator=(const Admission&) = delete;

  // Out of the strangers, so never pushed out or timed out for want of the token; a
  // stranger pushed out already is no longer in the list.
  void showedToken() {
    if (auto place = std::ranges::find(host.strangers, stream, &Stranger::stream); place != host.strangers.end()) {
      place->deadline.cancel();
      host.strangers.erase(place);
    }
  }

private:
  Impl& host;
  TransportStream* stream;
};

Awaitable<void> WebHost::Impl::acceptLoop(std::shared_ptr<Impl> self) {
  while (self->running) {
    beast::error_code error;
    tcp::socket socket = co_await acceptor.async_accept(asio::redirect_error(asio::use_awaitable, error));
    if (!running) co_return;
    if (error) {
      // Out of descriptors (or memory): the waiting connection stays in the backlog and the
      // next try fails alike until something is closed.
      refusals.error("could not take a connection: " + error.message());
      co_await Clock::shared().sleep(acceptRetrySeconds);
      continue;
    }
    if (openConnections >= maximumConnections) {
      refuse("a connection beyond the " + std::to_string(maximumConnections) + " this host serves at once");
      socket.close(error);
      continue;
    }
    // Frames and events are small; waiting to batch them would only add latency.
    socket.set_option(tcp::no_delay(true), error);
    asio::co_spawn(acceptor.get_executor(), serve(std::move(socket)), asio::detached);
  }
}

ServerResponse WebHost::Impl::fileResponse(const ServerRequest& request, std::string_view name) {
  ServerResponse response{http::status::not_found, request.version()};
  response.set(http::field::cache_control, "no-store");
  const auto file = std::ranges::find(staticFiles, name, &StaticFile::name);
  if (file == std::end(staticFiles)) {
    refuse("a request for an unknown file \"" + std::string(name) + "\"");
  } else if (const FileRead& kept = pageFiles[static_cast<std::size_t>(file - std::begin(staticFiles))]; kept.found) {
    FileRead answer{.found = true, .validator = kept.validator};
    if (request[http::field::if_none_match] != kept.validator) answer.content = kept.content;
    // The address holds this run's token, so a later run never finds these in the browser's
    // cache; within a run the files of Debian's packages do not change, and the browser asks
    // again for the page's own at each use, which a reload answers with "not modified".
    answerWithFile(response, std::move(answer), file->contentType,
                   file->path.front() == '/' ? "max-age=31536000, immutable" : "no-cache");
  } else {
    log.error("the page file " + pathOf(*file) + " is missing");
    response.body() = "missing " + std::string(name);
  }
  response.prepare_payload();
  return response;
}

Awaitable<ServerResponse> WebHost::Impl::appGroupResponse(const ServerRequest& request, std::string encodedName) {
  ServerResponse response{http::status::not_found, request.version()};
  response.set(http::field::cache_control, "no-store");
  const std::string_view withoutQuery = std::string_view(encodedName).substr(0, encodedName.find('?'));
  const std::optional<std::string> name = percentDecoded(withoutQuery);
  if (!name || !container::isPlainFileName(*name)) {
    refuse("a request for the app-group file \"" + std::string(withoutQuery) + "\", which is not a plain file name");
  } else if (settings.appGroupFolder.empty()) {
    refuse("a request for an app-group file, but this host serves none");
  } else {
    // A link could point anywhere; only plain files of the folder itself are served. The
    // pictures change under the same name, so the browser keeps none of them.
    std::filesystem::path path = std::filesystem::path(settings.appGroupFolder) / *name;
    FileRead read = co_await servedFile(std::move(path), Links::refused);
    if (read.found) answerWithFile(response, std::move(read), imageContentType(*name), "no-store");
    else refuse("a request for the app-group file \"" + *name + "\", which is not there");
  }
  response.prepare_payload();
  co_return response;
}

Awaitable<ServerResponse> WebHost::Impl::memoryImageResponse(unsigned version, std::string name) {
  ServerResponse response{http::status::not_found, version};
  response.set(http::field::cache_control, "no-store");
  ImageRef image = memoryImage(std::string_view(name).substr(0, name.find('?')));
  std::optional<std::string> jpeg = co_await jpegOf(std::move(image), 0.9);
  if (jpeg) {
    response.result(http::status::ok);
    response.set(http::field::content_type, "image/jpeg");
    response.body() = std::move(*jpeg);
  } else {
    // A picture released between the render and the request: the next render names its successor.
    response.body() = "gone";
  }
  response.prepare_payload();
  co_return response;
}

Awaitable<void> WebHost::Impl::serve(tcp::socket socket) {
  auto self = shared_from_this();
  TransportStream stream(std::move(socket));
  Admission admission(*this, stream);
  beast::flat_buffer buffer;
  try {
    for (;;) {
      ServerRequest request;
      beast::error_code error;
      stream.tcp().expires_after(std::chrono::seconds(30));
      co_await readRequest(stream, buffer, request, error);
      if (error) throw boost::system::system_error(error);
      // A peer that never reads its answer does not hold the connection for ever.
      stream.tcp().expires_after(std::chrono::seconds(30));
      auto respond = [&](http::status status, std::string body) -> Awaitable<void> {
        ServerResponse response{status, request.version()};
        response.set(http::field::content_type, "text/plain; charset=utf-8");
        forbidFraming(response);
        response.body() = std::move(body);
        response.keep_alive(false);
        response.prepare_payload();
        co_await writeResponse(stream, response, ReplyPart::whole, error);
        if (error) throw boost::system::system_error(error);
      };
      if (!hostIsOurs(request[http::field::host])) {
        refuse("a request for the foreign host \"" + std::string(request[http::field::host]) + "\"");
        co_await respond(http::status::forbidden, "forbidden");
        co_return;
      }
      const std::string prefix = "/" + settings.token + "/";
      const std::string_view target = request.target();
      if (!target.starts_with(prefix)) {
        refuse("a request without the token of this run");
        co_await respond(http::status::not_found, "not found");
        co_return;
      }
      admission.showedToken();
      const std::string_view name = target.substr(prefix.size());
      if (name.substr(0, name.find('?')) == "ws" && websocket::is_upgrade(request)) {
        if (!originIsOurs(request[http::field::origin])) {
          refuse("a page connection from the foreign origin \"" + std::string(request[http::field::origin]) + "\"");
          co_await respond(http::status::forbidden, "forbidden");
          co_return;
        }
        co_await serveWebSocket(stream.tcp().release_socket(), std::move(request));
        co_return;
      }
      if (name.starts_with("intent/") && request.method() == http::verb::post && settings.performIntent) {
        // Another program of this user knows the token; a page, whatever its origin, has no business here.
        if (request.count(http::field::origin) != 0) {
          refuse("an intent sent by a page");
          co_await respond(http::status::forbidden, "forbidden");
          co_return;
        }
        const auto run = settings.performIntent;
        const std::optional<std::string> refusal = co_await run(std::string(name.substr(7)), request.body());
        co_await respond(refusal ? http::status::bad_request : http::status::ok, refusal.value_or("done"));
        co_return;
      }
      if (request.method() != http::verb::get) {
        refuse("a " + std::string(request.method_string()) + " request");
        co_await respond(http::status::method_not_allowed, "method not allowed");
        co_return;
      }
      ServerResponse response;
      if (name.starts_with("memory-image/"))
        response = co_await memoryImageResponse(request.version(), std::string(name));
      else if (name.starts_with("app-group/"))
        response = co_await appGroupResponse(request, std::string(name.substr(10)));
      else response = fileResponse(request, name);
      response.keep_alive(request.keep_alive());
      forbidFraming(response);
      co_await writeResponse(stream, response, ReplyPart::whole, error);
      if (error) throw boost::system::system_error(error);
      if (!request.keep_alive()) co_return;
    }
  } catch (const std::exception&) {
    // The browser closed the connection or sent something that is not HTTP; either ends it.
  }
}

Awaitable<void> WebHost::Impl::serveWebSocket(tcp::socket socket, ServerRequest request) {
  auto self = shared_from_this();
  auto connection = std::make_shared<Connection>(std::move(socket));
  connections.insert(connection);
  try {
    beast::error_code error;
    connection->socket.useServerTimeouts();
    // Message sizes are checked while reading, so an oversized one is dropped, not the connection.
    connection->socket.limitMessages(0);
    // A frame goes as one message in one write: split into the default 4 KB pieces, a sheet's
    // frame waited for the main queue between pieces, behind whatever render came next.
    connection->socket.writeMessagesWhole();
    connection->socket.decorateAnswer(forbidFraming);
    co_await connection->socket.accept(request, error);
    if (error) throw boost::system::system_error(error);
    std::weak_ptr<Connection> weakConnection = connection;
    connection->onFellBehind = [this] {
      refuse("more frames for a page that left " + std::to_string(maximumQueuedFrameBytes >> 20) +
             " MB of them unread; its connection is closed");
    };
    Environment environment;
    environment.systemVersion = settings.systemVersion;
    environment.openURL = [weakConnection, openAppURL = settings.openAppURL, log = log](const std::string& url) {
      if (!views::opensInApp(url)) {
        if (auto live = weakConnection.lock(); live && live->session) live->session->openInBrowser(url);
      } else if (openAppURL) {
        openAppURL(url);
      } else {
        log.error("no one opens the app route \"" + url + "\"");
      }
    };
    connection->session = std::make_unique<ViewSession>(root, environment);
    connection->session->onFrame = [weakConnection](const ViewFrame& frame) {
      if (auto live = weakConnection.lock()) live->send(frameMessage(frame));
    };
    auto take = [&](const UiEvent& event) {
      // The first render waits for the device report, so it has the real window size.
      if (event.kind == UiEventKind::device && connection->session->renderCount() == 0) {
        connection->session->handle(event);
        connection->session->render();
        return;
      }
      if (connection->session->renderCount() == 0) {
        refuse("an event before the page reported its device");
        return;
      }
      ViewSession::Outcome outcome = connection->session->handle(event);
      if (!outcome.accepted) refuse(outcome.refusal);
    };
    if (const std::optional<std::string> report = deviceReportInAddress(request.target())) {
      std::string error;
      if (const auto event = parseUiEvent(*report, error); event && event->kind == UiEventKind::device) take(*event);
      else refuse("a device report in the address that is none: " + (event ? std::string("another event") : error));
    }
    beast::flat_buffer buffer;
    for (;;) {
      buffer.clear();
      bool oversized = false;
      do {
        co_await connection->socket.readSome(buffer, 64 * 1024, error);
        if (error) throw boost::system::system_error(error);
        const std::size_t limit = connection->socket.gotBinary() ? maximumBinaryMessageBytes : maximumTextMessageBytes;
        if (buffer.size() > limit) {
          oversized = true;
          buffer.clear();
        }
      } while (!connection->socket.messageDone());
      if (oversized) {
        refuse(connection->socket.gotBinary() ? "files larger than the limit" : "a message larger than the limit");
        continue;
      }
      const std::string message = beast::buffers_to_string(buffer.data());
      std::string error;
      auto event = connection->socket.gotBinary() ? parseFileUpload(message, error) : parseUiEvent(message, error);
      if (!event) {
        refuse("a malformed message from the page: " + error);
        continue;
      }
      take(*event);
    }
  } catch (const std::exception&) {
    // The page went away; its session ends with it.
  }
  connection->closed = true;
  connections.erase(connection);
}

WebHost::WebHost(ViewSession::RootBody root, WebHostSettings settings)
    : impl(std::make_shared<Impl>(std::move(root), std::move(settings))) {}

WebHost::~WebHost() { stop(); }

void WebHost::start() {
  tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), impl->settings.port);
  impl->acceptor.open(endpoint.protocol());
  impl->acceptor.set_option(asio::socket_base::reuse_address(true));
  impl->acceptor.bind(endpoint);
  impl->acceptor.listen();
  impl->boundPort = impl->acceptor.local_endpoint().port();
  impl->running = true;
  impl->pageFiles.clear();
  for (const StaticFile& file : staticFiles)
    impl->pageFiles.push_back(readServedFile(impl->pathOf(file), Links::followed));
  asio::co_spawn(MainQueue::shared().context(), impl->acceptLoop(impl), asio::detached);
}

void WebHost::stop() {
  if (!impl->running) return;
  impl->running = false;
  beast::error_code ignored;
  impl->acceptor.close(ignored);
  impl->closeOldestStrangers(0);
  for (const auto& connection : impl->connections) {
    connection->closed = true;
    connection->socket.transport().close();
  }
}

void WebHost::openInBrowser(const std::string& url) {
  for (const auto& connection : impl->connections)
    if (connection->session) connection->session->openInBrowser(url);
}

bool WebHost::hasConnectedPage() const {
  for (const auto& connection : impl->connections)
    if (connection->session && !connection->closed) return true;
  return false;
}

std::uint16_t WebHost::port() const { return impl->boundPort; }
const std::string& WebHost::token() const { return impl->settings.token; }
std::string WebHost::address() const { return "http://127.0.0.1:" + std::to_string(port()) + "/" + token() + "/"; }

}  // namespace quorvel
