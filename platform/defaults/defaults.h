#pragma once
// Named defaults suites: the app-group suite shared with the extensions
// (`Defaults::shared()`) and the process's standard suite (`Defaults::standard()`).
// Values are data, text, flags, numbers and dictionaries. A value of another kind
// than the one asked for reads as absent.
//
// Each suite is one JSON file in the container. Every write re-reads the file under
// an advisory lock, changes its key and renames a new file over the old one, so the
// app and the widget process do not lose each other's keys and a crash mid-save
// loses nothing; a write that changes no value leaves the file alone. Every write is made
// in memory at once, where every read sees it, and joins the writes not yet in the file
// behind them, so the newest value of a key is the one the file keeps. In the main queue's
// work the worker pool writes them, together with the other writes made before it starts
// (the page never waits for the disk); `WorkerPool::finish` lets the last ones land before
// the program ends. Elsewhere (a start, a tool, a thread of its own) the write returns once
// it and those before it are in the file.
// Reads see another process's writes: the file is read again when it changed, at once
// off the main queue; in the main queue's work the values read last answer while the
// worker pool reads it, and code that another process has just told to look (a reload
// request, a command on the app's socket) awaits `reread` first. A file that is not
// valid JSON is moved aside, never overwritten; one that cannot be read at the moment
// (no file descriptor left) is tried again at the next use, and a write that cannot
// read it first is dropped. Nothing here throws.
//
//   Defaults::shared().setData("quorvel.schedule.v1", json.dump());
//   std::optional<std::string> stored = Defaults::shared().data("quorvel.schedule.v1");

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/runtime/awaitable.h"

namespace quorvel {

class Defaults {
public:
  // The suite named by the app-group identifier, shared with the extensions.
  static Defaults& shared();
  // The process's own standard suite.
  static Defaults& standard();

  explicit Defaults(std::string suiteName);
  ~Defaults();
  Defaults(const Defaults&) = delete;
  Defaults& operator=(const Defaults&) = delete;

  std::optional<std::string> data(std::string_view key) const;
  std::optional<std::string> string(std::string_view key) const;
  bool boolean(std::string_view key) const;  // a missing key reads false
  std::optional<bool> optionalBoolean(std::string_view key) const;
  std::optional<double> number(std::string_view key) const;
  std::optional<nlohmann::ordered_json> dictionary(std::string_view key) const;  // a JSON object

  // A number that changes whenever the values do, by a write here or by a file another
  // process wrote: readers that decode the same values again and again decode them once.
  std::uint64_t revision() const;

  void setData(std::string_view key, std::string_view bytes);
  void setString(std::string_view key, std::string_view text);
  void setBoolean(std::string_view key, bool value);
  void setNumber(std::string_view key, double value);
  void setDictionary(std::string_view key, const nlohmann::ordered_json& object);
  void remove(std::string_view key);
  // One read-modify-write of a data value under the suite's lock, so a writer in another
  // process cannot slip in between: `change` gets the stored bytes (none when absent or
  // not data) and answers the new ones, or none to remove the key. It is made in memory at
  // once and made again on the file as it is when written, like every write: `change` is a
  // pure function of the bytes it gets, kept until then, and in the main queue's work one
  // that changes nothing when given its own answer.
  void modifyData(std::string_view key,
                  const std::function<std::optional<std::string>(const std::optional<std::string>&)>& change);

  std::vector<std::string> keys() const;

  // Reads the file, unless it was read and not replaced since: what a program does for its
  // suites as it starts, before its main queue runs, since in the main queue's work a first
  // read has nothing to answer with and would hold the page up.
  void load() const;

  // Reads the file again on the worker pool when another process replaced it, and resumes
  // once the values read are the ones every read answers with.
  Awaitable<void> reread();

  // Runs `work` once every change made so far has reached the file: at once when none is
  // waiting, else on the worker pool right after the write (what tells another process
  // to read the file again).
  void afterWrites(std::function<void()> work);
  // Waits until every change made so far has reached the file: before another process is
  // told to read it. Never in the main queue's work, which it would hold up, nor on a worker
  // of the pool, which the writes may need.
  void waitUntilWritten();

  // Where this suite's file lives in the current container.
  std::string filePath() const;

private:
  struct Impl;
  // Shared with its writes under way on the worker pool, which may outlive the suite.
  std::shared_ptr<Impl> impl;
};

}  // namespace quorvel
