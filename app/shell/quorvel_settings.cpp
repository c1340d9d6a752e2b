/*
 * Turns the argument list into settings by looking up each option's name in a table of functions
 * that store and judge its value. The first bad pair ends the parse with a message, so the caller
 * gets finished settings or a text.
 */
#include "app/shell/quorvel_settings.h"

#include <charconv>
#include <functional>
#include <map>

#include "platform/time/iso8601.h"

namespace quorvel {

namespace {

template <class Number>
std::optional<Number> number(const std::string& text) {
  Number value{};
  // The whole text has to be consumed: "80a" stops at the a and 70000 overflows 16 bits, so as a
  // port both give nullopt, as does an empty text.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::variant<QuorvelSettings, std::string> parseQuorvelSettings(const std::vector<std::string>& arguments) {
  QuorvelSettings settings;
  // Each option takes one value; the function says whether the value is usable.
  const std::map<std::string, std::function<bool(const std::string&)>> options{
      {"--home",
       [&](const std::string& value) {
         settings.home = value;
         return !value.empty();
       }},
      {"--backend-url",
       [&](const std::string& value) {
         settings.backendURL = value;
         return !value.empty();
       }},
      {"--publishable-key",
       [&](const std::string& value) {
         settings.publishableKey = value;
         return !value.empty();
       }},
      {"--port",
       [&](const std::string& value) {
         const std::optional<std::uint16_t> port = number<std::uint16_t>(value);
         if (port) settings.port = *port;
         return port.has_value();
       }},
      {"--system-version",
       [&](const std::string& value) {
         const std::optional<int> version = number<int>(value);
         if (version) settings.systemVersion = *version;
         // A refused version such as 16 is already stored here, but the parse then returns the
         // message and the settings are dropped.
         return version && *version >= 17;
       }},
      {"--now",
       [&](const std::string& value) {
         settings.pinnedNow = iso8601::parsePlain(value);
         return settings.pinnedNow.has_value();
       }},
      {"--test-owner-password",
       [&](const std::string& value) {
         settings.testOwnerPassword = value;
         return !value.empty();
       }},
  };
  // Names sit at even indexes with their values after them; a repeated option overwrites its
  // earlier value.
  for (std::size_t index = 0; index < arguments.size(); index += 2) {
    const auto option = options.find(arguments[index]);
    // The name is checked first, so a lone unknown option is reported as unknown, not as lacking a
    // value.
    if (option == options.end()) return "unknown option " + arguments[index];
    if (index + 1 >= arguments.size()) return arguments[index] + " needs a value";
    if (!option->second(arguments[index + 1]))
      return "unusable value for " + arguments[index] + ": " + arguments[index + 1];
  }
  return settings;
}

}  // namespace quorvel
