/*
 * Passes widget state between processes through two files in the app group container: a counter of
 * reload requests and a JSON list of placed widgets. Storing the list turns it into text
 * completely before touching the disk; reading parses and checks that text entry by entry, and the
 * blocking and the awaitable read share one function. No placement is cached in memory, so each
 * read reflects the file as it is then.
 */
#include "platform/widgetkit/widget_center.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/container/container.h"
#include "platform/foundation/json.h"
#include "platform/runtime/worker_pool.h"
#include "platform/widgetkit/request_counter.h"

namespace quorvel {

namespace {

WidgetFamily familyOfRecord(const std::string& name) {
  const std::optional<WidgetFamily> family = familyNamed(name);
  if (!family) throw WidgetConfigurationError("unknown widget family \"" + name + "\"");
  return *family;
}

std::vector<WidgetInfo> readConfigurations(const std::filesystem::path& file) {
  std::error_code error;
  // Only a definite absence counts as "no widgets". When the check itself fails, `error` is set
  // and control goes on to the read, which then decides.
  if (!std::filesystem::exists(file, error) && !error) return {};
  const std::optional<std::string> contents = container::readFile(file);
  if (!contents) throw WidgetConfigurationError("could not read " + file.string());
  // With exceptions off, malformed text parses to a discarded value, which is not an array, so the
  // next check catches broken JSON too.
  const nlohmann::json list = nlohmann::json::parse(*contents, nullptr, false);
  if (!list.is_array()) throw WidgetConfigurationError(file.string() + " holds no list of widgets");
  std::vector<WidgetInfo> configurations;
  for (const nlohmann::json& entry : list) {
    const auto kind = entry.find("kind");
    const auto family = entry.find("family");
    // `find` on a non-object gives `end()`, so an entry such as a bare string is rejected here.
    // One bad entry rejects the whole list.
    if (!entry.is_object() || kind == entry.end() || !kind->is_string() || family == entry.end() ||
        !family->is_string())
      throw WidgetConfigurationError(file.string() + " holds a widget without a kind or a family");
    WidgetInfo widget{.kind = kind->get<std::string>(), .family = familyOfRecord(family->get<std::string>())};
    // An id that is missing or not a string leaves the default, whereas a configuration of the
    // wrong type is an error.
    if (const auto id = entry.find("id"); id != entry.end() && id->is_string()) widget.id = id->get<std::string>();
    if (const auto configuration = entry.find("configuration"); configuration != entry.end()) {
      if (!configuration->is_object())
        throw WidgetConfigurationError(file.string() + " holds a configuration that is no object");
      widget.configuration = configuration->dump();
    }
    configurations.push_back(std::move(widget));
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

// The app and the widget process may both ask; the counter keeps every request.
void WidgetCenter::reloadAllTimelines() { bumpRequestCounter(reloadRequestFile()); }

std::filesystem::path WidgetCenter::configurationsFile() const {
  return container::appGroupContainer() / "widgetkit" / "configurations.json";
}

void WidgetCenter::setCurrentConfigurations(const std::vector<WidgetInfo>& configurations) {
  const std::filesystem::path file = configurationsFile();
  nlohmann::json list = nlohmann::json::array();
  std::string text;
  try {
    for (const WidgetInfo& widget : configurations) {
      nlohmann::json entry{{"kind", widget.kind}, {"family", familyName(widget.family)}};
      if (!widget.id.empty()) entry["id"] = widget.id;
      // Broken text parses to a discarded value, so it fails the same check as a non-object such
      // as [1]. The error thrown there is no `json::exception` and passes the catch below
      // unchanged.
      const nlohmann::json configuration = nlohmann::json::parse(widget.configuration, nullptr, false);
      if (!configuration.is_object())
        throw WidgetConfigurationError("the configuration of a " + widget.kind + " widget is no JSON object");
      // An empty object is left out of the record; the default "{}" in `WidgetInfo` restores it on
      // reading.
      if (!configuration.empty()) entry["configuration"] = configuration;
      list.push_back(std::move(entry));
    }
    // `dump` throws on a string that is not valid UTF-8. Doing it before any file access leaves
    // the stored record as it was.
    text = list.dump();
  } catch (const nlohmann::json::exception& failure) {
    throw WidgetConfigurationError(std::string("a widget kind is not UTF-8 text: ") + failure.what());
  }
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  // The whole list is replaced at once, so concurrent writers need no lock: the last one wins whole.
  if (error || !container::writeFileAtomically(file, text))
    throw WidgetConfigurationError("could not store " + file.string());
}

Awaitable<std::vector<WidgetInfo>> WidgetCenter::getCurrentConfigurations() const {
  // The container is found on the main queue, where tests point it elsewhere.
  std::function<std::vector<WidgetInfo>()> read = [file = configurationsFile()] { return readConfigurations(file); };
  // The job owns its copy of the path, so it needs nothing from the center while it runs on the
  // pool.
  std::vector<WidgetInfo> configurations = co_await WorkerPool::shared().run(std::move(read));
  co_return configurations;
}

std::vector<WidgetInfo> WidgetCenter::currentConfigurations() const { return readConfigurations(configurationsFile()); }

}  // namespace quorvel
