/*
 * Reads the command line in one pass, taking pairs of option and value up to the first word
 * without leading dashes and the rest as the command. The first problem ends the parse with a
 * message instead of settings, so partly filled settings are not returned.
 */
#include "widgets/widgets_settings.h"

#include <charconv>

#include "platform/container/container.h"
#include "platform/time/iso8601.h"

namespace quorvel {

namespace {

template <class Number>
std::optional<Number> wholeNumber(const std::string& text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text has to be a number that fits the type: 80a leaves a rest, an empty text has no
  // digits, and 70000 overflows 16 bits.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Applies one option's value; false when the value is unusable.
bool apply(WidgetsSettings& settings, const std::string& option, const std::string& value) {
  if (option == "--home") {
    settings.home = value;
    return !value.empty();
  }
  if (option == "--port") {
    const std::optional<std::uint16_t> port = wholeNumber<std::uint16_t>(value);
    // The fallback stored for a bad value is never seen, as the parser drops the settings when
    // this returns false.
    settings.port = port.value_or(0);
    return port.has_value();
  }
  if (option == "--system-version") {
    const std::optional<int> version = wholeNumber<int>(value);
    settings.systemVersion = version.value_or(defaultSystemVersion);
    return version && *version >= 17;
  }
  // Reached for --now alone, because the parser checks names first. A new option needs a branch
  // above as well as a place in that check, or its value is read as a date.
  settings.startsAt = iso8601::parsePlain(value);
  return settings.startsAt.has_value();
}

}  // namespace

std::variant<WidgetsSettings, std::string> parseWidgetsSettings(const std::vector<std::string>& arguments) {
  WidgetsSettings settings;
  std::size_t index = 0;
  // Steps over option and value together, so a value may itself begin with dashes, and a repeated
  // option overwrites the earlier one.
  for (; index < arguments.size() && arguments[index].starts_with("--"); index += 2) {
    const std::string& option = arguments[index];
    if (option != "--home" && option != "--port" && option != "--system-version" && option != "--now")
      return "unknown option " + option;
    if (index + 1 >= arguments.size()) return option + " needs a value";
    if (!apply(settings, option, arguments[index + 1]))
      return "unusable value for " + option + ": " + arguments[index + 1];
  }
  settings.command.assign(arguments.begin() + static_cast<std::ptrdiff_t>(index), arguments.end());
  if (!settings.command.empty() && settings.command.front() != "intent")
    return "unknown command " + settings.command.front();
  return settings;
}

void pointAtHome(const WidgetsSettings& settings) {
  container::pointAt(settings.home.value_or(container::appGroupContainer()));
}

}  // namespace quorvel
