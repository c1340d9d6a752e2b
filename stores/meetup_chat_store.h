#pragma once
// The live state of the meetup chats: per meetup the messages loaded so far (in thread
// order), the unread count, whether the newest page is loaded and whether older
// messages may exist, and which chat is on screen. The app model is its only writer.
// Messages are never stored; after every change of `threads` or `unread` the store
// writes each meetup's chat summary under "quorvel.chatsummary.v1" for the widgets,
// but only when the summary changed. Main queue only.
//
//   chat.append(meetupID, localMessage);                 // shown at once, "sending"
//   chat.confirm(meetupID, localMessage.id, fromBackend); // replaced by the backend's copy
//
// The app model names the operations after the messages: `setLatestPage` (replacePage),
// `prependOlderPage` (prependOlder), `mergeMessages` (merge), `appendMessage` (append),
// `replaceMessage` (confirm), `removeMessage` (remove), `setMessageState` (setState)
// and `reset` (clear).

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/observation/observed.h"
#include "stores/chat_message.h"
#include "stores/w_chat_summary.h"

namespace quorvel {

// Whether the service may hold messages older than those loaded: a full page says it may.
enum class OlderMessages { mayExist, none };

class MeetupChatStore final {
public:
  using Threads = std::map<std::string, std::vector<ChatMessage>>;
  using Counts = std::map<std::string, int>;

  // Empty; the summary of an earlier run stays stored until the first change.
  MeetupChatStore() = default;
  MeetupChatStore(const MeetupChatStore&) = delete;
  MeetupChatStore& operator=(const MeetupChatStore&) = delete;

  // Observed reads.
  const Threads& threads() const { return storedThreads.get(); }
  const Counts& unread() const { return storedUnread.get(); }
  const std::set<std::string>& loaded() const { return storedLoaded.get(); }
  const std::set<std::string>& hasOlder() const { return storedHasOlder.get(); }
  const std::optional<std::string>& openMeetup() const { return storedOpenMeetup.get(); }
  int totalUnread() const;

  // Whole assignments: observers are told only of a difference.
  void setThreads(Threads threads);
  void setOpenMeetup(std::optional<std::string> meetupID) { storedOpenMeetup.set(std::move(meetupID)); }
  // Keeps the counts above zero, leaving out the open chat.
  void setUnread(const Counts& counts);

  // The newest page in place of the thread, keeping local messages not in the page.
  void replacePage(const std::string& meetupID, const std::vector<ChatMessage>& page, OlderMessages older);
  void prependOlder(const std::string& meetupID, const std::vector<ChatMessage>& page, OlderMessages older);
  // Adds the messages whose id the thread does not hold, then sorts.
  void merge(const std::string& meetupID, const std::vector<ChatMessage>& messages);
  // At the end, unsorted, without a duplicate check.
  void append(const std::string& meetupID, const ChatMessage& message);
  // The backend's copy in place of the local message, or the local message dropped when
  // the copy is already there.
  void confirm(const std::string& meetupID, const std::string& localID, const ChatMessage& message);
  void setState(const std::string& meetupID, const std::string& messageID, ChatMessage::State state);
  void markSending(const std::string& meetupID, const std::string& messageID) {
    setState(meetupID, messageID, ChatMessage::State::sending);
  }
  void markFailed(const std::string& meetupID, const std::string& messageID) {
    setState(meetupID, messageID, ChatMessage::State::failed);
  }
  void remove(const std::string& meetupID, const std::string& messageID);
  void bumpUnread(const std::string& meetupID);
  void clearUnread(const std::string& meetupID);
  // Sign-out: empties everything and removes the stored summary.
  void clear();
  void writeSummary() const;

private:
  void setOlderFlag(const std::string& meetupID, OlderMessages older);
  // An in-place change of one thread: always notifies, then the summary follows.
  template <class Change>
  void changeThread(const std::string& meetupID, Change&& change);

  Observed<Threads> storedThreads;
  Observed<Counts> storedUnread;
  Observed<std::set<std::string>> storedLoaded;
  Observed<std::set<std::string>> storedHasOlder;
  Observed<std::optional<std::string>> storedOpenMeetup;
};

}  // namespace quorvel
