#pragma once
// What the app of a home answers on its socket (`AppSocket`), to the programs of the same
// user: "open URL" routes a quorvel:// link as a deep link, "activate" brings the app
// forward as an open intent does (its window, when one is shown, becomes active again:
// the pending route is taken and the widget actions drained), and "host" tells where
// the app's host takes intents, with its token. Anything else is refused.
//
//   AppSocket socket(AppSocket::pathIn(container), appSocketCommands(weakModel, host));

#include <functional>
#include <string>

#include "app/model/weak_app_model.h"
#include "platform/openurl/app_socket.h"

namespace quorvel {

struct AppSocketContext {
  WeakAppModel model;
  // Whether a window of the app is shown now.
  std::function<bool()> hasWindow;
  // The host's address with its token ("http://127.0.0.1:PORT/TOKEN/").
  std::function<std::string()> hostAddress;
};

AppSocket::Handler appSocketCommands(AppSocketContext context);

}  // namespace quorvel
