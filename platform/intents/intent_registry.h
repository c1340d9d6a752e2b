#pragma once
// The intents this process offers, by name: each one's metadata, its parameters and a
// way to run it from text, so the command line, the app's host and the widget board
// all reach the same `perform`. An intent is a struct with `intentName`, `metadata()`,
// `parameters()` (a tuple of references to its `IntentParameter`s, in order) and, unless
// it only holds settings, `Awaitable<void> perform()`; one with a conditional parameter
// summary also has `parameterSummary()`.
//
//   IntentRegistry::shared().add<OpenShortcutIntent>();
//   co_await IntentRegistry::shared().perform("OpenShortcutIntent", {{"target", "presentCard"}});

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/intents/intent_parameter.h"
#include "platform/runtime/awaitable.h"

namespace quorvel {

enum class Discoverability { discoverable, hidden };
enum class OpensApp { opensApp, staysInBackground };
// An intent that may run in the app's process (a live-activity intent) goes to the app
// when it is up; every other intent runs where it was started.
enum class RunsIn { startingProcess, appWhenRunning };

struct IntentMetadata {
  std::string title;
  std::optional<std::string> description;
  Discoverability discoverability = Discoverability::discoverable;
  OpensApp opensApp = OpensApp::staysInBackground;
  RunsIn runsIn = RunsIn::startingProcess;
};

// A summary sentence of parameter values joined by `sentenceSeparator`, then the further
// parameters the settings present, in order; the intent's other parameters are not shown.
struct ParameterSummary {
  static constexpr std::string_view sentenceSeparator = " \u00B7 ";
  std::vector<std::string> sentence;
  std::vector<std::string> listed;
  friend bool operator==(const ParameterSummary&, const ParameterSummary&) = default;
};

// Parameter name and value text, in the order given.
using IntentArguments = std::vector<std::pair<std::string, std::string>>;

struct IntentDefinition {
  std::string name;
  IntentMetadata metadata;
  std::vector<ParameterDefinition> parameters;
  // Throws `IntentError` for arguments the intent cannot take or a needed value that is missing.
  std::function<Awaitable<void>(IntentArguments)> perform;
  // The summary of an intent holding these arguments; none when it keeps the framework's default.
  std::function<Awaitable<std::optional<ParameterSummary>>(IntentArguments)> summary;
};

namespace intent_detail {

template <class Intent>
concept Performs = requires(Intent intent) {
  { intent.perform() } -> std::same_as<Awaitable<void>>;
};
template <class Intent>
concept Summarises = requires(const Intent intent) {
  { intent.parameterSummary() } -> std::same_as<ParameterSummary>;
};

template <class Intent>
std::vector<ParameterDefinition> describeIntent() {
  // On the heap: g++ 12 takes an absent optional text of a local intent for an uninitialised one.
  const auto intent = std::make_unique<Intent>();
  std::vector<ParameterDefinition> definitions;
  std::apply([&](auto&... parameter) { (definitions.push_back(describeParameter(parameter)), ...); },
             intent->parameters());
  return definitions;
}

template <class Intent>
Awaitable<Intent> makeIntent(IntentArguments arguments) {
  Intent intent;
  auto parameters = intent.parameters();
  std::map<std::string, std::function<Awaitable<void>(std::string)>, std::less<>> setters;
  std::apply(
      [&](auto&... parameter) {
        (setters.emplace(std::string(parameter.name),
                         [&parameter](std::string text) { return assignParameter(parameter, std::move(text)); }),
         ...);
      },
      parameters);
  for (const auto& [name, text] : arguments) {
    const auto setter = setters.find(name);
    if (setter == setters.end())
      throw IntentError(std::string(Intent::intentName) + " has no parameter \"" + name + "\"");
    co_await setter->second(text);
  }
  std::apply(
      [&](const auto&... parameter) {
        const auto check = [&](const auto& one) {
          using Value = std::remove_cvref_t<decltype(one.value)>;
          if constexpr (isOptional<Value> && !EntityList<Value>)
            if (!one.value)
              throw IntentError(std::string(Intent::intentName) + " needs a value for \"" + std::string(one.name) +
                                "\"");
        };
        (check(parameter), ...);
      },
      parameters);
  co_return intent;
}

}  // namespace intent_detail

class IntentRegistry {
public:
  static IntentRegistry& shared();

  template <class Intent>
  void add() {
    using namespace intent_detail;
    IntentDefinition definition{.name = std::string(Intent::intentName),
                                .metadata = Intent::metadata(),
                                .parameters = describeIntent<Intent>()};
    definition.perform = [](IntentArguments arguments) -> Awaitable<void> {
      Intent intent = co_await makeIntent<Intent>(std::move(arguments));
      if constexpr (Performs<Intent>) co_await intent.perform();
    };
    definition.summary = [](IntentArguments arguments) -> Awaitable<std::optional<ParameterSummary>> {
      if constexpr (Summarises<Intent>) {
        const Intent intent = co_await makeIntent<Intent>(std::move(arguments));
        co_return intent.parameterSummary();
      } else {
        co_return std::nullopt;
      }
    };
    add(std::move(definition));
  }
  // Replaces an intent of the same name.
  void add(IntentDefinition definition);

  const IntentDefinition* find(std::string_view name) const;
  // In the order of registration.
  std::vector<const IntentDefinition*> all() const;

  // Runs the named intent on the main queue; throws `IntentError` for an unknown name
  // or arguments it cannot take.
  Awaitable<void> perform(std::string name, IntentArguments arguments) const;

private:
  std::vector<IntentDefinition> definitions;
};

// "key=value" words of a command line as arguments; throws `IntentError` for a word without "=".
IntentArguments parseIntentArguments(const std::vector<std::string>& words);

}  // namespace quorvel
