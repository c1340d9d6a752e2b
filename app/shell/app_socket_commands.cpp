#include "app/shell/app_socket_commands.h"

#include "app/model/app_model.h"
#include "app/shell/quorvel_window.h"
#include "model/shared_storage.h"
#include "platform/url/url.h"

namespace quorvel {

namespace {

constexpr std::string_view openPrefix = "open ";

std::string answer(const AppSocketContext& context, const std::string& line) {
  const std::shared_ptr<AppModel> model = context.model.lock();
  if (!model) return "error: the app is closing";
  if (line.starts_with(openPrefix)) {
    const std::optional<Url> url = Url::parse(line.substr(openPrefix.size()));
    // A link from outside is only ever a link of the app's own scheme; the router checks the rest.
    if (!url || url->scheme() != "quorvel") return "error: not a quorvel:// link";
    model->handleDeepLink(*url);
    return "opened";
  }
  if (line == "activate") {
    if (context.hasWindow()) sceneBecameActive(context.model);
    return "activated";
  }
  if (line == "host") return context.hostAddress();
  return "error: unknown command";
}

}  // namespace

AppSocket::Handler appSocketCommands(AppSocketContext context) {
  return [context = std::move(context)](std::string line) -> Awaitable<std::string> {
    // What the program that speaks wrote for the app (a route, widget actions) is read first.
    co_await sharedDefaults().reread();
    co_return answer(context, line);
  };
}

}  // namespace quorvel
