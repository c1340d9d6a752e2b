/*
 * Reads the body of an intent request into named texts and has the shared registry perform the
 * intent with them. A body it cannot use, or an intent error, comes back as the reason for
 * refusal.
 */
#include "app/shell/intent_route.h"

#include "platform/foundation/json.h"
#include "platform/intents/intent_registry.h"

namespace quorvel {

namespace {

std::optional<IntentArguments> argumentsIn(const std::string& body) {
  // With exceptions turned off, malformed text gives a discarded value, which the object check
  // refuses too.
  const nlohmann::ordered_json object = nlohmann::ordered_json::parse(body, nullptr, false);
  if (!object.is_object()) return std::nullopt;
  IntentArguments arguments;
  for (const auto& [name, value] : object.items()) {
    // One other value refuses the whole body: {"a":"x","b":1} gives none.
    if (!value.is_string()) return std::nullopt;
    arguments.emplace_back(name, value.get<std::string>());
  }
  return arguments;
}

}  // namespace

Awaitable<std::optional<std::string>> performIntentInApp(std::string name, std::string body) {
  std::optional<IntentArguments> arguments = argumentsIn(body);
  if (!arguments) co_return "the parameters are not a JSON object of texts";
  try {
    co_await IntentRegistry::shared().perform(std::move(name), std::move(*arguments));
  } catch (const IntentError& error) {
    co_return std::string(error.what());
  }
  co_return std::nullopt;
}

}  // namespace quorvel
