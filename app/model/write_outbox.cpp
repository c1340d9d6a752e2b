/*
 * Keeps each account's waiting changes in memory and mirrors them to one JSON file per account.
 * The constructor reads the files back; append and remove edit the list in memory, then store
 * hands the whole list to inOrder, which writes at once or posts to the worker pool. As each write
 * holds the full list, a newer one can take the place of one still waiting. Records of who to tell
 * travel with the writes, so a failure can still be told after a replacement.
 */
#include "app/model/write_outbox.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/container/container.h"
#include "platform/foundation/json.h"
#include "platform/runtime/blocking_call.h"
#include "platform/runtime/log.h"
#include "platform/runtime/main_queue.h"

namespace quorvel {

namespace {

const Log outboxLog{"app.quorvel", "Sync"};

// The next number is saved beside the entries so that a removed change's number is not reused:
// after appending 1 to 3 and removing 3, the file still says 4.
nlohmann::ordered_json documentOf(std::int64_t nextSequence, const std::vector<WriteOutbox::Entry>& entries) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const WriteOutbox::Entry& entry : entries)
    list.push_back({{"sequence", entry.sequence}, {"change", entry.change}});
  return {{"next", nextSequence}, {"entries", std::move(list)}};
}

}  // namespace

WriteOutbox::WriteOutbox(std::filesystem::path folder) : folder(std::move(folder)) {
  const ScopedBlockingCall blocking("reading the waiting changes");
  std::error_code missing;
  // A folder that does not exist yet sets the error code and yields no files. The member is named
  // through this-> because the parameter of the same name has been moved from.
  for (const std::filesystem::directory_entry& file : std::filesystem::directory_iterator(this->folder, missing))
    if (file.path().extension() == ".json" && file.is_regular_file(missing)) read(file.path().stem().string());
}

// Does not check the name itself; read, forget and store do so before they use the path.
std::filesystem::path WriteOutbox::fileOf(const std::string& account) const { return folder / (account + ".json"); }

// An unknown account gets an empty record whose numbers start at 1.
WriteOutbox::Pending& WriteOutbox::pendingOf(const std::string& account) { return accounts[account]; }

void WriteOutbox::read(const std::string& account) {
  if (!container::isPlainFileName(account)) return;
  const std::optional<std::string> bytes = container::readFile(fileOf(account));
  if (!bytes) return;
  Pending& pending = accounts[account];
  try {
    const nlohmann::ordered_json document = nlohmann::ordered_json::parse(*bytes);
    for (const nlohmann::ordered_json& item : document.at("entries"))
      pending.entries.push_back(
          {.sequence = item.at("sequence").get<std::int64_t>(), .change = plannerChangeFromJson(item.at("change"))});
    pending.nextSequence = document.at("next").get<std::int64_t>();
    // A file that says next is 3 but holds entry 5 continues at 6, so no number is given twice.
    for (const Entry& entry : pending.entries)
      pending.nextSequence = std::max(pending.nextSequence, entry.sequence + 1);
  } catch (const std::exception& error) {
    // Kept aside rather than overwritten, so what it held can still be looked at.
    std::error_code ignored;
    // The new name no longer ends in ".json", so the next start does not read it again.
    std::filesystem::rename(fileOf(account), fileOf(account).string() + ".unreadable", ignored);
    outboxLog.error(std::string("[Sync] the waiting changes could not be read and were set aside: ") + error.what());
    // Drops entries parsed before the failure, so half a file is never taken for the whole.
    pending = Pending{};
  }
}

const std::vector<WriteOutbox::Entry>& WriteOutbox::entries(const std::string& account) {
  return pendingOf(account).entries;
}

// Returns a copy, which stays valid when the list changes while the change is being sent.
std::optional<WriteOutbox::Entry> WriteOutbox::first(const std::string& account, WriteQueueKind queue) {
  for (const Entry& entry : pendingOf(account).entries)
    if (entry.change.queue() == queue) return entry;
  return std::nullopt;
}

WriteOutbox::Appended WriteOutbox::append(const std::string& account, PlannerChange change,
                                          std::function<void()> notStored) {
  Pending& pending = pendingOf(account);
  const std::int64_t sequence = pending.nextSequence++;
  pending.entries.push_back({.sequence = sequence, .change = std::move(change)});
  // Told on the main queue only for a write handed to the worker pool; one made here is answered.
  if (notStored && blockingHoldsUpTheMainQueue() && container::isPlainFileName(account))
    pending.unsaved[sequence] = std::make_shared<Unsaved>(std::move(notStored));
  return {.sequence = sequence, .durability = store(account, pending)};
}

// An unknown sequence removes nothing, but the list is written all the same.
WriteOutbox::Durability WriteOutbox::remove(const std::string& account, std::int64_t sequence) {
  Pending& pending = pendingOf(account);
  std::erase_if(pending.entries, [&](const Entry& entry) { return entry.sequence == sequence; });
  return store(account, pending);
}

void WriteOutbox::forget(const std::string& account) {
  accounts.erase(account);
  if (!container::isPlainFileName(account)) return;
  // Goes through the same order as the writes, so one decided earlier cannot bring the file back
  // afterwards.
  inOrder(account, [file = fileOf(account)] {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return true;
  });
}

std::optional<bool> WriteOutbox::inOrder(const std::string& account, std::function<bool()> write) {
  LatestWrites& order = writes.try_emplace(account, "writing the waiting changes").first->second;
  // The place in the order is taken now, not when the write runs, and both paths below use it.
  const std::uint64_t decision = order.decide();
  if (!blockingHoldsUpTheMainQueue()) return order.writeHere(std::move(write), decision);
  order.post(std::move(write), decision);
  return std::nullopt;
}

WriteOutbox::Durability WriteOutbox::store(const std::string& account, Pending& pending) {
  // An account id that is no plain name never names a file; its changes wait in memory.
  if (!container::isPlainFileName(account)) return Durability::inMemoryOnly;
  // This write replaces those still waiting, so it carries the changes they would have told
  // about; a change no longer waiting (the backend took it) has nothing left to lose.
  std::vector<std::shared_ptr<Unsaved>> carried;
  // With 1 and 2 unsaved and 1 just removed, the record of 1 is dropped and this write carries
  // that of 2.
  std::erase_if(pending.unsaved, [&](const auto& each) {
    const bool waiting = std::any_of(pending.entries.begin(), pending.entries.end(),
                                     [&](const Entry& entry) { return entry.sequence == each.first; });
    if (!waiting || each.second->settled.load()) return true;
    carried.push_back(each.second);
    return false;
  });
  // The write owns copies of the paths and the text, as it may run on a worker while the list goes
  // on changing.
  const std::optional<bool> written = inOrder(
      account, [folder = folder, file = fileOf(account),
                bytes = documentOf(pending.nextSequence, pending.entries).dump(), carried = std::move(carried)] {
        std::error_code created;
        std::filesystem::create_directories(folder, created);
        const bool stored = !created && container::writeFileAtomically(file, bytes);
        if (!stored) {
          // Taken first, because building the message could change errno.
          const int error = errno;
          outboxLog.error("[Sync] the waiting changes could not be saved on this device: " +
                          (created ? created.message() : std::string(std::strerror(error))));
        }
        // The exchange lets only the first write to finish settle a record; a stored one settles
        // it silently.
        for (const std::shared_ptr<Unsaved>& unsaved : carried)
          if (!unsaved->settled.exchange(true) && !stored) MainQueue::shared().post(unsaved->notStored);
        return stored;
      });
  if (!written) return Durability::writing;
  return *written ? Durability::stored : Durability::inMemoryOnly;
}

}  // namespace quorvel
