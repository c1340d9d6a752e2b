#include "app/model/write_outbox.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/container/container.h"
#include "platform/runtime/log.h"

namespace quorvel {

namespace {

const Log outboxLog{"app.quorvel", "Sync"};

nlohmann::ordered_json documentOf(std::int64_t nextSequence, const std::vector<WriteOutbox::Entry>& entries) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const WriteOutbox::Entry& entry : entries)
    list.push_back({{"sequence", entry.sequence}, {"change", entry.change}});
  return {{"next", nextSequence}, {"entries", std::move(list)}};
}

}  // namespace

WriteOutbox::WriteOutbox(std::filesystem::path folder) : folder(std::move(folder)) {}

std::filesystem::path WriteOutbox::fileOf(const std::string& account) const { return folder / (account + ".json"); }

WriteOutbox::Pending& WriteOutbox::pendingOf(const std::string& account) {
  const auto known = accounts.find(account);
  if (known != accounts.end()) return known->second;
  Pending& pending = accounts[account];
  if (!container::isPlainFileName(account)) return pending;
  const std::optional<std::string> bytes = container::readFile(fileOf(account));
  if (!bytes) return pending;
  try {
    const nlohmann::ordered_json document = nlohmann::ordered_json::parse(*bytes);
    for (const nlohmann::ordered_json& item : document.at("entries"))
      pending.entries.push_back(
          {.sequence = item.at("sequence").get<std::int64_t>(), .change = plannerChangeFromJson(item.at("change"))});
    pending.nextSequence = document.at("next").get<std::int64_t>();
    for (const Entry& entry : pending.entries)
      pending.nextSequence = std::max(pending.nextSequence, entry.sequence + 1);
  } catch (const std::exception& error) {
    // Kept aside rather than overwritten, so what it held can still be looked at.
    std::error_code ignored;
    std::filesystem::rename(fileOf(account), fileOf(account).string() + ".unreadable", ignored);
    outboxLog.error(std::string("[Sync] the waiting changes could not be read and were set aside: ") + error.what());
    pending = Pending{};
  }
  return pending;
}

const std::vector<WriteOutbox::Entry>& WriteOutbox::entries(const std::string& account) {
  return pendingOf(account).entries;
}

std::optional<WriteOutbox::Entry> WriteOutbox::first(const std::string& account, WriteQueueKind queue) {
  for (const Entry& entry : pendingOf(account).entries)
    if (entry.change.queue() == queue) return entry;
  return std::nullopt;
}

WriteOutbox::Appended WriteOutbox::append(const std::string& account, PlannerChange change) {
  Pending& pending = pendingOf(account);
  const std::int64_t sequence = pending.nextSequence++;
  pending.entries.push_back({.sequence = sequence, .change = std::move(change)});
  return {.sequence = sequence, .durability = store(account, pending)};
}

WriteOutbox::Durability WriteOutbox::remove(const std::string& account, std::int64_t sequence) {
  Pending& pending = pendingOf(account);
  std::erase_if(pending.entries, [&](const Entry& entry) { return entry.sequence == sequence; });
  return store(account, pending);
}

void WriteOutbox::forget(const std::string& account) {
  accounts.erase(account);
  if (!container::isPlainFileName(account)) return;
  std::error_code ignored;
  std::filesystem::remove(fileOf(account), ignored);
}

WriteOutbox::Durability WriteOutbox::store(const std::string& account, const Pending& pending) const {
  // An account id that is no plain name never names a file; its changes wait in memory.
  if (!container::isPlainFileName(account)) return Durability::inMemoryOnly;
  std::error_code created;
  std::filesystem::create_directories(folder, created);
  const std::string bytes = documentOf(pending.nextSequence, pending.entries).dump();
  if (!created && container::writeFileAtomically(fileOf(account), bytes)) return Durability::stored;
  const int error = errno;
  outboxLog.error("[Sync] the waiting changes could not be saved on this device: " +
                  (created ? created.message() : std::string(std::strerror(error))));
  return Durability::inMemoryOnly;
}

}  // namespace quorvel
