#include "platform/intents/intent_registry.h"

#include <algorithm>

#include "platform/runtime/main_queue.h"

namespace quorvel {

const EnumDisplayTable::Case* EnumDisplayTable::find(std::string_view raw) const {
  const auto found = std::find_if(cases.begin(), cases.end(), [&](const Case& entry) { return entry.rawValue == raw; });
  return found == cases.end() ? nullptr : &*found;
}

namespace intent_detail {

std::vector<std::string> commaSeparated(std::string_view text) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(',', start), text.size());
    if (end > start) pieces.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

}  // namespace intent_detail

IntentRegistry& IntentRegistry::shared() {
  static IntentRegistry registry;
  return registry;
}

void IntentRegistry::add(IntentDefinition definition) {
  const auto same = std::find_if(definitions.begin(), definitions.end(),
                                 [&](const IntentDefinition& known) { return known.name == definition.name; });
  if (same != definitions.end()) *same = std::move(definition);
  else definitions.push_back(std::move(definition));
}

const IntentDefinition* IntentRegistry::find(std::string_view name) const {
  const auto found = std::find_if(definitions.begin(), definitions.end(),
                                  [&](const IntentDefinition& known) { return known.name == name; });
  return found == definitions.end() ? nullptr : &*found;
}

std::vector<const IntentDefinition*> IntentRegistry::all() const {
  std::vector<const IntentDefinition*> listed;
  for (const IntentDefinition& definition : definitions) listed.push_back(&definition);
  return listed;
}

Awaitable<void> IntentRegistry::perform(std::string name, IntentArguments arguments) const {
  assertOnMainQueue();
  const IntentDefinition* definition = find(name);
  if (!definition) throw IntentError("there is no intent named \"" + name + "\"");
  // The definition may be replaced while the intent runs; the run keeps its own copy.
  const std::function<Awaitable<void>(IntentArguments)> run = definition->perform;
  co_await run(std::move(arguments));
}

IntentArguments parseIntentArguments(const std::vector<std::string>& words) {
  IntentArguments arguments;
  for (const std::string& word : words) {
    const std::size_t equals = word.find('=');
    if (equals == std::string::npos || equals == 0) throw IntentError("\"" + word + "\" is not a parameter=value pair");
    arguments.emplace_back(word.substr(0, equals), word.substr(equals + 1));
  }
  return arguments;
}

}  // namespace quorvel
