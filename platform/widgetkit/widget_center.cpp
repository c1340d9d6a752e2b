#include "platform/widgetkit/widget_center.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/container/container.h"
#include "platform/runtime/worker_pool.h"
#include "platform/widgetkit/request_counter.h"

namespace quorvel {

namespace {

// The families by the names the widget program writes.
constexpr std::array<std::pair<WidgetFamily, std::string_view>, 6> familyNames{{
    {WidgetFamily::systemSmall, "systemSmall"},
    {WidgetFamily::systemMedium, "systemMedium"},
    {WidgetFamily::systemLarge, "systemLarge"},
    {WidgetFamily::accessoryCircular, "accessoryCircular"},
    {WidgetFamily::accessoryRectangular, "accessoryRectangular"},
    {WidgetFamily::accessoryInline, "accessoryInline"},
}};

std::string_view familyName(WidgetFamily family) {
  return std::find_if(familyNames.begin(), familyNames.end(), [&](const auto& entry) { return entry.first == family; })->second;
}

WidgetFamily familyNamed(const std::string& name) {
  const auto entry = std::find_if(familyNames.begin(), familyNames.end(), [&](const auto& candidate) { return candidate.second == name; });
  if (entry == familyNames.end()) throw WidgetConfigurationError("unknown widget family \"" + name + "\"");
  return entry->first;
}

std::vector<WidgetInfo> readConfigurations(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::exists(file, error) && !error) return {};
  const std::optional<std::string> contents = container::readFile(file);
  if (!contents) throw WidgetConfigurationError("could not read " + file.string());
  const nlohmann::json list = nlohmann::json::parse(*contents, nullptr, false);
  if (!list.is_array()) throw WidgetConfigurationError(file.string() + " holds no list of widgets");
  std::vector<WidgetInfo> configurations;
  for (const nlohmann::json& entry : list) {
    const auto kind = entry.find("kind");
    const auto family = entry.find("family");
    if (!entry.is_object() || kind == entry.end() || !kind->is_string() || family == entry.end() || !family->is_string())
      throw WidgetConfigurationError(file.string() + " holds a widget without a kind or a family");
    configurations.push_back({.kind = kind->get<std::string>(), .family = familyNamed(family->get<std::string>())});
  }
  return configurations;
}

}  // namespace

WidgetCenter& WidgetCenter::shared() {
  static WidgetCenter center;
  return center;
}

std::filesystem::path WidgetCenter::reloadRequestFile() const {
  return container::appGroupContainer() / "widgetkit" / "reload-requests";
}

std::uint64_t WidgetCenter::reloadRequestCount() const { return requestCount(reloadRequestFile()); }

void WidgetCenter::reloadAllTimelines() { bumpRequestCounter(reloadRequestFile()); }

std::filesystem::path WidgetCenter::configurationsFile() const {
  return container::appGroupContainer() / "widgetkit" / "configurations.json";
}

void WidgetCenter::setCurrentConfigurations(const std::vector<WidgetInfo>& configurations) {
  const std::filesystem::path file = configurationsFile();
  nlohmann::json list = nlohmann::json::array();
  for (const WidgetInfo& widget : configurations) list.push_back({{"kind", widget.kind}, {"family", familyName(widget.family)}});
  std::string text;
  try {
    text = list.dump();
  } catch (const nlohmann::json::exception& failure) {
    throw WidgetConfigurationError(std::string("a widget kind is not UTF-8 text: ") + failure.what());
  }
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  // The whole list is replaced at once, so concurrent writers need no lock: the last one wins whole.
  if (error || !container::writeFileAtomically(file, text)) throw WidgetConfigurationError("could not store " + file.string());
}

Awaitable<std::vector<WidgetInfo>> WidgetCenter::getCurrentConfigurations() const {
  // The container is found on the main queue, where tests point it elsewhere.
  std::function<std::vector<WidgetInfo>()> read = [file = configurationsFile()] { return readConfigurations(file); };
  std::vector<WidgetInfo> configurations = co_await WorkerPool::shared().run(std::move(read));
  co_return configurations;
}

}  // namespace quorvel
