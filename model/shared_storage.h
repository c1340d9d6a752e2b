#pragma once
// The app's local storage, shared with its extensions: every store keeps its value as
// one JSON document under a "quorvel.<name>.v1" key of the app-group defaults suite,
// and a few files in the folder "Quorvel" of the app-group container. Every save asks
// for one widget-timeline reload 0.4 s after the last save of a burst. Nothing here
// reports a failure: a value that cannot be encoded is not saved, and one that does not
// decode loads as none (the caller starts from its default; the bad data stays until
// the next save replaces it).
//
//   saveStoredArray(classes, "quorvel.schedule.v1");
//   std::vector<ClassItem> loaded = loadStoredArray<ClassItem>("quorvel.schedule.v1").value_or({});

#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/defaults/defaults.h"
#include "platform/foundation/json.h"

namespace quorvel {

// The app-group suite (the platform falls back to the standard suite when it cannot be opened).
Defaults& sharedDefaults();

// Asks for a reload of all widget timelines 0.4 s from now, replacing any reload still
// pending. Safe on any thread: off the main queue (a write landing on the worker pool) it is
// asked for there, where the clock is read; the reload itself runs on the main queue.
void scheduleWidgetReload();
// The body of the pending reload.
void reloadAllWidgetTimelines();

// The folder "Quorvel" of the app-group container, created (with its parents) on every call
// made off the main queue's work; there it is only named, since every write into it runs on
// the worker pool.
std::filesystem::path appGroupFolderURL();
// Replaces the named file of the folder atomically, or removes it when there is no data: a
// blocking call, made on the worker pool (`SharedFileWrites`).
// A name that is not a plain file name (empty, ".", "..", or with a "/") is refused, so
// no caller can write outside the folder.
void writeSharedFile(const std::optional<std::string>& data, std::string_view fileName);
// Sign-out: removes every "quorvel." key of the shared suite and, on the worker pool, the
// folder with all its files.
void wipeLocalData();

// `Defaults::modifyData` of the shared suite, then the widget reload once it is written: the
// widget program changes the same keys, so the change is made again on the file as it is
// when written, and must be a pure function of the stored bytes (it owns what it uses) that
// changes nothing when given its own answer.
void modifySharedData(std::string_view key,
                      const std::function<std::optional<std::string>(const std::optional<std::string>&)>& change);

// The value as it is stored; none when it cannot be encoded (text that is not UTF-8).
template <class Value>
std::optional<std::string> storedBytes(const Value& value) {
  try {
    return nlohmann::ordered_json(value).dump();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// `saveStored` of a value encoded already (`storedBytes`): a large one is encoded on the
// worker pool, and only saved on the main queue.
void saveStoredBytes(std::string_view bytes, std::string_view key);

// Made in the main queue's work, the save reaches the file on the worker pool (the suite
// says how); the widgets are asked to reload once it has.
template <class Value>
void saveStored(const Value& value, std::string_view key) {
  const std::optional<std::string> bytes = storedBytes(value);
  if (!bytes) return;  // the stored value stays as it was
  saveStoredBytes(*bytes, key);
}

template <class Record>
void saveStoredArray(const std::vector<Record>& list, std::string_view key) {
  saveStored(list, key);
}

template <class Value>
std::optional<Value> loadStored(std::string_view key) {
  const std::optional<std::string> bytes = sharedDefaults().data(key);
  if (!bytes) return std::nullopt;
  try {
    return nlohmann::ordered_json::parse(*bytes).get<Value>();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

template <class Record>
std::optional<std::vector<Record>> loadStoredArray(std::string_view key) {
  return loadStored<std::vector<Record>>(key);
}

}  // namespace quorvel
