/*
 * Holds the chat threads and unread counts in observed values and derives from them a stored
 * summary per meetup. Edits to a single thread mostly go through `changeThread`, which notifies
 * observers and then refreshes the summary; the paths that bypass it call `writeSummary`
 * themselves. The summary is built on top of the stored one, so meetups whose chats are not loaded
 * keep their last message. Any new change to threads or counts has to end in `writeSummary`, or
 * the stored summary falls behind.
 */
#include "stores/meetup_chat_store.h"

#include <algorithm>
#include <numeric>
#include <unordered_set>

#include "model/shared_storage.h"
#include "platform/runtime/main_queue.h"

namespace quorvel {

namespace {

constexpr std::string_view summaryKey = "quorvel.chatsummary.v1";

using Summaries = std::map<std::string, WChatSummary>;

std::unordered_set<std::string> idsOf(const std::vector<ChatMessage>& messages) {
  std::unordered_set<std::string> ids;
  for (const ChatMessage& message : messages) ids.insert(message.id);
  return ids;
}

bool holds(const std::vector<ChatMessage>& thread, const std::string& id) {
  return std::any_of(thread.begin(), thread.end(), [&](const ChatMessage& message) { return message.id == id; });
}

}  // namespace

// The summary is written after `mutate` returns, so it sees the finished thread. Indexing the map
// creates an empty thread for an unknown meetup, so a caller that must not create one has to check
// first, as `setState` does.
template <class Change>
void MeetupChatStore::changeThread(const std::string& meetupID, Change&& change) {
  storedThreads.mutate([&](Threads& threads) { change(threads[meetupID]); });
  writeSummary();
}

int MeetupChatStore::totalUnread() const {
  const Counts& counts = unread();
  return std::accumulate(counts.begin(), counts.end(), 0,
                         [](int sum, const auto& entry) { return sum + entry.second; });
}

void MeetupChatStore::setThreads(Threads threads) {
  assertOnMainQueue();
  storedThreads.set(std::move(threads));
  writeSummary();
}

void MeetupChatStore::setUnread(const Counts& counts) {
  assertOnMainQueue();
  // With a = 2, b = 0 and c = 3 while c is open, only a = 2 is kept. The result replaces the old
  // counts, so a meetup absent from the input loses its count.
  Counts kept;
  for (const auto& [meetupID, count] : counts)
    if (count > 0 && meetupID != storedOpenMeetup.get()) kept.emplace(meetupID, count);
  storedUnread.set(std::move(kept));
  writeSummary();
}

void MeetupChatStore::replacePage(const std::string& meetupID, const std::vector<ChatMessage>& page,
                                  OlderMessages older) {
  assertOnMainQueue();
  changeThread(meetupID, [&](std::vector<ChatMessage>& thread) {
    // Messages already delivered but not in the page are dropped, while sending and failed ones
    // survive. A thread of m1, m2 and a sending tmp-1, replaced by the page m2, m3, holds m2, m3
    // and tmp-1. Failing to carry tmp-1 over would lose text that exists only here.
    const std::unordered_set<std::string> pageIDs = idsOf(page);
    std::vector<ChatMessage> fresh = page;
    for (const ChatMessage& message : thread)
      if (message.state != ChatMessage::State::sent && !pageIDs.contains(message.id)) fresh.push_back(message);
    sortIntoThreadOrder(fresh);
    thread = std::move(fresh);
  });
  // Marked as loaded even when the page is empty, so an empty chat can be told from one not
  // fetched yet.
  storedLoaded.mutate([&](std::set<std::string>& loaded) { loaded.insert(meetupID); });
  setOlderFlag(meetupID, older);
}

void MeetupChatStore::prependOlder(const std::string& meetupID, const std::vector<ChatMessage>& page,
                                   OlderMessages older) {
  // The merge sorts by time and skips ids already held, so the page may arrive in any order or
  // overlap the thread. It leaves the loaded set alone.
  merge(meetupID, page);
  setOlderFlag(meetupID, older);
}

void MeetupChatStore::setOlderFlag(const std::string& meetupID, OlderMessages older) {
  storedHasOlder.mutate([&](std::set<std::string>& withOlder) {
    if (older == OlderMessages::mayExist) withOlder.insert(meetupID);
    else withOlder.erase(meetupID);
  });
}

void MeetupChatStore::merge(const std::string& meetupID, const std::vector<ChatMessage>& messages) {
  assertOnMainQueue();
  changeThread(meetupID, [&](std::vector<ChatMessage>& thread) {
    // Held before the merge only: two new messages with one id in one call are both added.
    const std::unordered_set<std::string> held = idsOf(thread);
    for (const ChatMessage& message : messages)
      if (!held.contains(message.id)) thread.push_back(message);
    sortIntoThreadOrder(thread);
  });
}

void MeetupChatStore::append(const std::string& meetupID, const ChatMessage& message) {
  assertOnMainQueue();
  changeThread(meetupID, [&](std::vector<ChatMessage>& thread) { thread.push_back(message); });
}

void MeetupChatStore::confirm(const std::string& meetupID, const std::string& localID, const ChatMessage& message) {
  assertOnMainQueue();
  changeThread(meetupID, [&](std::vector<ChatMessage>& thread) {
    // The backend's copy may have come in through the live channel first.
    const bool copyHeld = holds(thread, message.id);
    const auto local =
        std::find_if(thread.begin(), thread.end(), [&](const ChatMessage& held) { return held.id == localID; });
    if (local != thread.end()) {
      if (copyHeld) thread.erase(local);
      else *local = message;
    } else if (!copyHeld) {
      thread.push_back(message);
    }
    // The backend's copy can carry another creation time than the local message, so its place may
    // change.
    sortIntoThreadOrder(thread);
  });
}

void MeetupChatStore::setState(const std::string& meetupID, const std::string& messageID, ChatMessage::State state) {
  assertOnMainQueue();
  const Threads& threads = storedThreads.get();
  const auto thread = threads.find(meetupID);
  // Returning early avoids creating an empty thread and notifying observers for nothing. It also
  // guarantees that the search below finds a message, whose result is dereferenced without a
  // check.
  if (thread == threads.end() || !holds(thread->second, messageID)) return;
  changeThread(meetupID, [&](std::vector<ChatMessage>& messages) {
    std::find_if(messages.begin(), messages.end(), [&](const ChatMessage& held) {
      return held.id == messageID;
    })->state = state;
  });
}

void MeetupChatStore::remove(const std::string& meetupID, const std::string& messageID) {
  assertOnMainQueue();
  // Tested first because indexing inside `mutate` would add an empty thread for an unknown meetup.
  if (storedThreads.get().contains(meetupID))
    storedThreads.mutate([&](Threads& threads) {
      std::erase_if(threads[meetupID], [&](const ChatMessage& message) { return message.id == messageID; });
    });
  writeSummary();
}

void MeetupChatStore::bumpUnread(const std::string& meetupID) {
  assertOnMainQueue();
  // A meetup without an entry starts from zero, so its first bump gives 1.
  storedUnread.mutate([&](Counts& counts) { ++counts[meetupID]; });
  writeSummary();
}

void MeetupChatStore::clearUnread(const std::string& meetupID) {
  assertOnMainQueue();
  // The entry is erased rather than set to zero; `writeSummary` then writes 0 for the meetup
  // because it finds no count.
  storedUnread.mutate([&](Counts& counts) { counts.erase(meetupID); });
  writeSummary();
}

void MeetupChatStore::clear() {
  assertOnMainQueue();
  setThreads({});
  storedUnread.set({});
  writeSummary();
  storedLoaded.set({});
  storedHasOlder.set({});
  storedOpenMeetup.set(std::nullopt);
  // This must come after the calls that write the summary. They never drop a stored meetup, so
  // emptying the threads and counts alone would leave the old last messages in storage, and a
  // later write could save them again.
  sharedDefaults().remove(summaryKey);
}

void MeetupChatStore::writeSummary() const {
  const Summaries stored = loadStored<Summaries>(summaryKey).value_or(Summaries{});
  Summaries summaries = stored;
  const Threads& threads = storedThreads.get();
  const Counts& counts = storedUnread.get();
  // `try_emplace` adds a blank summary only where none is stored, so an existing last message is
  // not overwritten.
  for (const auto& [meetupID, thread] : threads) summaries.try_emplace(meetupID);
  for (const auto& [meetupID, count] : counts) summaries.try_emplace(meetupID);
  for (auto& [meetupID, summary] : summaries) {
    const auto count = counts.find(meetupID);
    // Reset for every stored meetup, including those with no thread in memory, so an old count
    // does not outlive an earlier run.
    summary.unread = count == counts.end() ? 0 : count->second;
    const auto thread = threads.find(meetupID);
    if (thread == threads.end()) continue;
    // The search runs from the end, so it finds the last delivered message by position. With "Hi"
    // sent and "On my way" still sending, the summary shows "Hi".
    const auto lastSent = std::find_if(thread->second.rbegin(), thread->second.rend(), [](const ChatMessage& message) {
      return message.state == ChatMessage::State::sent;
    });
    if (lastSent == thread->second.rend()) continue;  // only local messages: keep the last delivered one
    summary.lastBody = lastSent->body;
    summary.lastSender = lastSent->senderID;
    summary.lastAt = lastSent->createdAt;
  }
  // Unchanged summaries cost no write and no widget reload.
  if (summaries != stored) saveStored(summaries, summaryKey);
}

}  // namespace quorvel
