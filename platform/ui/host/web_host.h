#pragma once
// Serves the page and one view session per page connection over HTTP and a
// WebSocket on 127.0.0.1. Only requests whose Host names this loopback address,
// whose WebSocket Origin is this page, and whose path starts with the per-run
// secret token get in; anything else is refused and logged, never acted on. Intents
// come in as POSTs under "intent/" from programs, never from a page. Under
// "app-group/" it serves the plain-named files of the app-group folder, nothing
// outside it; files the page uploads come over the WebSocket as binary messages.
//
//   WebHost host([&](ViewContext&) { return RootView(model); }, {.webRoot = "web"});
//   host.start();
//   std::cout << host.address() << '\n';   // http://127.0.0.1:PORT/TOKEN/
//   MainQueue::shared().run();

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/runtime/awaitable.h"
#include "platform/ui/host/view_session.h"

namespace quorvel {

struct WebHostSettings {
  // The folder with index.html, client.js, style.css and node_modules/.
  std::string webRoot;
  // 0 picks a free port.
  std::uint16_t port = 0;
  // Empty makes a new random token.
  std::string token;
  int systemVersion = defaultSystemVersion;
  // The app-group folder whose files `AppGroupImage` shows; empty serves none.
  std::string appGroupFolder;
  // Opens an app route ("quorvel://…"); the environment's `openURL` sends web addresses to the page instead.
  std::function<void(const std::string&)> openAppURL;
  // Runs an intent of this process for another program of the same user: a POST to
  // "TOKEN/intent/NAME" whose body the function reads; it answers none when the intent
  // ran, else why it was refused. Empty serves no intents.
  std::function<Awaitable<std::optional<std::string>>(std::string name, std::string body)> performIntent;
};

class WebHost {
public:
  WebHost(ViewSession::RootBody root, WebHostSettings settings);
  ~WebHost();
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  // Listens on 127.0.0.1; connections are served on the main queue.
  void start();
  // Closes the listener and every connection.
  void stop();
  // Asks the open pages to open a web address in a new browser tab: work that ends after
  // an awaited call can no longer open one from the page's own event.
  void openInBrowser(const std::string& url);
  // Whether a page is connected now: the app has a window.
  bool hasConnectedPage() const;

  std::uint16_t port() const;
  const std::string& token() const;
  std::string address() const;

  struct Impl;

private:
  std::shared_ptr<Impl> impl;
};

}  // namespace quorvel
