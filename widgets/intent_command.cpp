/*
 * Lists the registered intents or runs one of them from command line words. To run one, it parses
 * the PARAMETER=VALUE words, offers the intent to a running app over local HTTP if its metadata
 * asks for that, and otherwise performs it in this process. Asynchronous work goes through
 * runToEnd, which drives the main queue until the task is over. The exit code is 0 on success, 2
 * for wrong input, an IntentError or a refusal by the app, and 1 for other failures of the intent.
 */
#include "widgets/intent_command.h"

#include <iostream>
#include <optional>

#include "model/shared_storage.h"
#include "platform/container/container.h"
#include "platform/foundation/json.h"
#include "platform/http/http_client.h"
#include "platform/intents/intent_registry.h"
#include "platform/openurl/app_socket.h"
#include "platform/runtime/main_queue.h"
#include "platform/runtime/task.h"

namespace quorvel {

namespace {

constexpr std::string_view usage =
    "usage: quorvel-widgets intent list | quorvel-widgets intent NAME [PARAMETER=VALUE ...]";

// A parameter of kind `enumeration` must carry its table, which is read here without a check.
std::string kindText(const ParameterDefinition& parameter) {
  switch (parameter.kind) {
    case ParameterKind::boolean: return "Bool";
    case ParameterKind::text: return "text";
    case ParameterKind::enumeration: return parameter.enumeration->typeTitle;
    case ParameterKind::entities: return "list of " + parameter.entityTypeTitle.value_or("entity");
  }
  return "";
}

void printIntent(const IntentDefinition& intent) {
  const IntentMetadata& metadata = intent.metadata;
  std::cout << intent.name << " \"" << metadata.title << "\""
            << (metadata.discoverability == Discoverability::discoverable ? " discoverable" : " hidden")
            << (metadata.opensApp == OpensApp::opensApp ? ", opens the app" : "")
            << (metadata.runsIn == RunsIn::appWhenRunning ? ", runs in the app when it is running" : "") << '\n';
  for (const ParameterDefinition& parameter : intent.parameters) {
    std::cout << "  " << parameter.name << " \"" << parameter.title << "\" (" << kindText(parameter) << ")";
    if (parameter.defaultText) std::cout << " = " << *parameter.defaultText;
    if (parameter.requirement == ParameterRequirement::needsValue) std::cout << ", needs a value";
    if (parameter.description) std::cout << " — " << *parameter.description;
    std::cout << '\n';
    if (parameter.enumeration)
      for (const EnumDisplayTable::Case& entry : parameter.enumeration->cases)
        std::cout << "    " << entry.rawValue << " \"" << entry.display.title << "\""
                  << (entry.display.subtitle ? " — " + *entry.display.subtitle : "") << '\n';
  }
}

// Runs `work` on this program's main queue to its end; answers its error, if any.
std::exception_ptr runToEnd(Awaitable<void> work) {
  // Stays null when the work succeeds. The callback writes to it by reference, which holds because
  // run() keeps this frame alive until stop() is called. One command may come through here twice,
  // first for the app and then for performHere, so the queue has to run again after a stop.
  std::exception_ptr failure;
  // Let run on its own: it is the program's whole work, and the main queue runs until it ends.
  (void)Task::start(std::move(work), [&](std::exception_ptr error) {
    failure = error;
    MainQueue::shared().stop();
  });
  MainQueue::shared().run();
  return failure;
}

Awaitable<void> postToApp(std::string address, std::string name, IntentArguments arguments,
                          std::optional<HttpResponse>& reply) {
  // The strings and arguments are the coroutine's own copies, while `reply` refers to a variable
  // of performInApp, which waits in runToEnd. The address has to end with a slash, since the path
  // is appended directly.
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  for (const auto& [parameter, value] : arguments) body[parameter] = value;
  HttpRequest request{.method = "POST",
                      .url = address + "intent/" + name,
                      .headers = {{"Content-Type", "application/json"}},
                      .body = body.dump()};
  reply = co_await HttpClient::shared().send(std::move(request));
}

// The app's answer, or none when no app of this home took the intent.
std::optional<HttpResponse> performInApp(const std::string& name, const IntentArguments& arguments) {
  const std::optional<std::string> address = AppSocket::send(AppSocket::pathIn(container::appGroupContainer()), "host");
  // An answer that is not a loopback address with a port counts as no app.
  if (!address || !address->starts_with("http://127.0.0.1:")) return std::nullopt;
  std::optional<HttpResponse> reply;
  // A failed request also counts as no app, and the intent then runs here. A reply with an error
  // status is still returned, so the caller reports it as a refusal and does not run the intent
  // again.
  if (runToEnd(postToApp(*address, name, arguments, reply))) return std::nullopt;
  return reply;
}

int performHere(const IntentDefinition& intent, IntentArguments arguments) {
  if (const std::exception_ptr failure =
          runToEnd(IntentRegistry::shared().perform(intent.name, std::move(arguments)))) {
    try {
      // Rethrown to sort the failure by type: an IntentError gives 2, any other std::exception
      // gives 1.
      std::rethrow_exception(failure);
    } catch (const IntentError& error) {
      std::cerr << "quorvel-widgets: " << error.what() << '\n';
      return 2;
    } catch (const std::exception& error) {
      std::cerr << "quorvel-widgets: " << intent.name << " failed: " << error.what() << '\n';
      return 1;
    }
  }
  // The system brings the app forward after an intent that opens it; a running app then takes
  // the route, from the suite's file once it is written.
  if (intent.metadata.opensApp == OpensApp::opensApp) {
    sharedDefaults().waitUntilWritten();
    // The answer is ignored, so the exit code stays 0 when no app is there to come forward.
    AppSocket::send(AppSocket::pathIn(container::appGroupContainer()), "activate");
  }
  return 0;
}

}  // namespace

int runIntentCommand(const std::vector<std::string>& words) {
  if (words.empty()) {
    std::cerr << usage << '\n';
    return 2;
  }
  // With further words after it, "list" is looked up as the name of an intent.
  if (words.front() == "list" && words.size() == 1) {
    for (const IntentDefinition* intent : IntentRegistry::shared().all()) printIntent(*intent);
    return 0;
  }
  const IntentDefinition* intent = IntentRegistry::shared().find(words.front());
  if (!intent) {
    std::cerr << "quorvel-widgets: there is no intent named \"" << words.front() << "\"\n";
    return 2;
  }
  IntentArguments arguments;
  try {
    // All words are parsed before anything runs, so a bad parameter has no side effects.
    arguments = parseIntentArguments(std::vector<std::string>(words.begin() + 1, words.end()));
  } catch (const IntentError& error) {
    std::cerr << "quorvel-widgets: " << error.what() << '\n';
    return 2;
  }
  if (intent->metadata.runsIn == RunsIn::appWhenRunning) {
    // The arguments are only lent here, because performHere needs them if the app gives no answer.
    if (const std::optional<HttpResponse> reply = performInApp(intent->name, arguments)) {
      if (reply->isSuccess()) return 0;
      std::cerr << "quorvel-widgets: the app refused " << intent->name << ": " << reply->body << '\n';
      return 2;
    }
  }
  return performHere(*intent, std::move(arguments));
}

}  // namespace quorvel
