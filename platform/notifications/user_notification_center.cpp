/*
 * Keeps notification requests, delivered notifications, the badge and the permission in memory and
 * stores all of it as one JSON text after a change. A request with a trigger gets an entry in
 * `dueDates`; one timer runs for the earliest entry, and when it fires, `deliverDue` moves what is
 * due through `deliver`, which stores it, to `present`, which asks the delegate and shows a
 * banner. Pending requests and their due dates are separate lists joined by identifier, so code
 * that changes one has to keep the other in step and then call `scheduleDue`.
 */
#include "platform/notifications/user_notification_center.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <stdexcept>
#include <utility>

#include <boost/asio/post.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include "platform/container/container.h"
#include "platform/notifications/desktop_notification.h"
#include "platform/runtime/blocking_call.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/log.h"
#include "platform/runtime/main_queue.h"
#include "platform/runtime/task.h"

namespace quorvel {

namespace {

// Drops the oldest notifications beyond the kept number.
void keepNewest(std::vector<DeliveredNotification>& list) {
  const std::size_t limit = UserNotificationCenter::deliveredLimit;
  // The size check comes first because `end() - limit` would lie before `begin()` in a shorter
  // list. With 103 entries and a limit of 100 the first 3 go, which are the oldest since
  // deliveries are appended.
  if (list.size() > limit) list.erase(list.begin(), list.end() - static_cast<std::ptrdiff_t>(limit));
}

// How long a banner stays in the page unless it is tapped or closed.
constexpr double bannerSeconds = 6;

// Not owned: whoever installs a centre keeps it alive until another pointer is installed. Null
// means the process's own centre is used.
std::atomic<UserNotificationCenter*> installedCenter = nullptr;

const Log notificationsLog{"app.quorvel", "Notifications"};

// Denied and not yet determined both count as not allowed.
bool isAllowedStatus(AuthorizationStatus status) {
  return status == AuthorizationStatus::authorized || status == AuthorizationStatus::provisional ||
         status == AuthorizationStatus::ephemeral;
}

}  // namespace

// The timers of the centre: the next due request, the banners' hiding, and the tasks
// waiting for the prompt's answer.
struct UserNotificationCenter::Wait {
  // One timer serves all requests: it is set for the earliest due date and set again after each
  // delivery.
  ScheduledWork nextDue;
  // Keyed by the request's identifier, so there is at most one running timer per banner.
  std::map<std::string, ScheduledWork> bannerHides;
  // Weak, because the waiting coroutine owns its timer: when that task is cancelled the timer goes
  // with it and the entry here simply no longer locks.
  std::vector<std::weak_ptr<boost::asio::steady_timer>> promptWaiters;
};

UserNotificationCenter::UserNotificationCenter(std::filesystem::path storeFile)
    : file(std::move(storeFile)), wait(std::make_unique<Wait>()) {
  // Loading has to come first, since `scheduleDue` looks only at `dueDates`. Dates already past
  // are scheduled with a delay of 0.
  load();
  scheduleDue();
}

// The scheduled callbacks capture `this`, so they are cancelled before the members they use are
// destroyed.
UserNotificationCenter::~UserNotificationCenter() {
  wait->nextDue.cancel();
  for (auto& [identifier, hide] : wait->bannerHides) hide.cancel();
}

UserNotificationCenter& UserNotificationCenter::current() {
  if (UserNotificationCenter* installed = installedCenter.load()) return *installed;
  // Built on the first call that finds no installed centre, so a test that installs its own
  // beforehand does not open the container's file here.
  static UserNotificationCenter processCenter(container::appGroupContainer() / "notifications.json");
  return processCenter;
}

void UserNotificationCenter::install(UserNotificationCenter* center) { installedCenter = center; }

void UserNotificationCenter::setAuthorizationStatus(AuthorizationStatus newStatus) {
  assertOnMainQueue();
  status.set(newStatus);
  save();
}

// The result is read from `status` after the wait, not carried by the wake-up itself. Several
// tasks may wait at once; they share one prompt and get the same answer.
Awaitable<bool> UserNotificationCenter::requestAuthorization() {
  assertOnMainQueue();
  if (status.get() == AuthorizationStatus::notDetermined) {
    asking.set(true);
    // Woken by the prompt's answer; a cancelled wait leaves the prompt up for the next asker.
    auto answered = std::make_shared<boost::asio::steady_timer>(co_await boost::asio::this_coro::executor,
                                                                boost::asio::steady_timer::time_point::max());
    wait->promptWaiters.push_back(answered);
    // The timer never expires on its own, so it ends only by being cancelled, and that error is
    // caught in `woken` instead of being thrown. An answer and a cancelled task look alike here;
    // the status tells them apart in the next check.
    boost::system::error_code woken;
    co_await answered->async_wait(boost::asio::redirect_error(boost::asio::use_awaitable, woken));
    if (status.get() == AuthorizationStatus::notDetermined) throw CancellationError();
  }
  co_return isAllowedStatus(status.get());
}

void UserNotificationCenter::answerAuthorizationPrompt(bool allow) {
  assertOnMainQueue();
  // An answer with no prompt up, such as a second click, must not overwrite the stored status.
  if (!asking.get()) return;
  asking.set(false);
  // The status is set before the waiters are woken, because each of them reads it as soon as it
  // resumes.
  setAuthorizationStatus(allow ? AuthorizationStatus::authorized : AuthorizationStatus::denied);
  // The list is swapped for an empty one before the loop, so a task that asks again while being
  // woken cannot change the vector being walked.
  for (const auto& waiter : std::exchange(wait->promptWaiters, {}))
    if (const auto timer = waiter.lock()) timer->cancel();
}

Awaitable<void> UserNotificationCenter::add(NotificationRequest request) {
  assertOnMainQueue();
  if (!request.trigger) {
    // Without a trigger a request falls due at once.
    deliver(std::move(request));
  } else {
    const std::string identifier = request.identifier;
    // The old date goes even when the new trigger has none; otherwise a replaced request would
    // still fire at its former minute. A request without a date stays pending and is skipped by
    // `deliverDue`.
    std::erase_if(dueDates, [&](const auto& entry) { return entry.first == identifier; });
    if (const std::optional<Date> due = request.trigger->nextTriggerDate()) dueDates.emplace_back(identifier, *due);
    pending.mutate([&](std::vector<NotificationRequest>& requests) {
      const auto same = std::find_if(requests.begin(), requests.end(),
                                     [&](const NotificationRequest& held) { return held.identifier == identifier; });
      if (same != requests.end()) *same = std::move(request);
      else requests.push_back(std::move(request));
    });
    scheduleDue();
    // The JSON text is made here, before the coroutine suspends, so it holds the state with this
    // request in it whatever changes during the wait.
    std::function<bool()> writing = stateWriting();
    const bool stored = co_await writes.write(std::move(writing), writes.decide());
    // Nothing is rolled back: the request is already in `pending` and its timer is set.
    if (!stored) throw std::runtime_error("the notification request could not be stored");
  }
  // Gives the path without a trigger a suspension too, so callers see the same timing on both.
  co_await boost::asio::post(co_await boost::asio::this_coro::executor, boost::asio::use_awaitable);
}

void UserNotificationCenter::removePendingNotificationRequests(const std::vector<std::string>& identifiers) {
  assertOnMainQueue();
  auto listed = [&](const std::string& identifier) {
    return std::find(identifiers.begin(), identifiers.end(), identifier) != identifiers.end();
  };
  std::erase_if(dueDates, [&](const auto& entry) { return listed(entry.first); });
  // Checked beforehand so that unknown or empty identifiers neither touch the observed list nor
  // cause a write.
  const bool any = std::any_of(pending.get().begin(), pending.get().end(),
                               [&](const NotificationRequest& request) { return listed(request.identifier); });
  if (!any) return;
  pending.mutate([&](std::vector<NotificationRequest>& requests) {
    std::erase_if(requests, [&](const NotificationRequest& request) { return listed(request.identifier); });
  });
  save();
  scheduleDue();
}

void UserNotificationCenter::removeAllPendingNotificationRequests() {
  assertOnMainQueue();
  dueDates.clear();
  pending.set({});
  save();
  // With no dates left this only cancels the running timer.
  scheduleDue();
}

void UserNotificationCenter::removeAllDeliveredNotifications() {
  assertOnMainQueue();
  delivered.set({});
  // The hide timers are left running; `dismissBanner` then finds no banner and just drops its
  // timer.
  shownBanners.set({});
  save();
}

void UserNotificationCenter::setBadgeCount(int count) {
  assertOnMainQueue();
  if (count < 0) throw std::invalid_argument("a badge count is never negative");
  badge.set(count);
  save();
}

void UserNotificationCenter::deliver(NotificationRequest request) {
  assertOnMainQueue();
  // The date is the moment of delivery, not the trigger's minute: a request for 12:05 found at a
  // start at 12:10 is dated 12:10.
  DeliveredNotification notification{std::move(request), Clock::shared().now()};
  delivered.mutate([&](std::vector<DeliveredNotification>& list) {
    list.push_back(notification);
    keepNewest(list);
  });
  // Stored before the delegate is asked, and whether or not anything may be presented.
  save();
  present(notification);
}

void UserNotificationCenter::present(const DeliveredNotification& notification) {
  // Permission is checked before the delegate is called, so `willPresent` does not run for a
  // notification the user has not allowed.
  if (!isAllowedStatus(status.get()) || !delegate) return;
  const PresentationOptions options = delegate->willPresent(notification);
  if (!options.contains(PresentationOptions::banner)) return;
  const std::string identifier = notification.request.identifier;
  shownBanners.mutate([&](std::vector<DeliveredNotification>& list) {
    // A banner with the same identifier is replaced and moves to the front, so identifiers stay
    // unique among the banners.
    std::erase_if(list, [&](const DeliveredNotification& shown) { return shown.request.identifier == identifier; });
    list.insert(list.begin(), notification);
  });
  // The earlier timer must not take the new banner down: shown at second 0 and again at second 4,
  // it stays until second 10, not 6.
  wait->bannerHides[identifier].cancel();
  wait->bannerHides[identifier] =
      Clock::shared().schedule(bannerSeconds, [this, identifier] { dismissBanner(identifier); });
  const NotificationContent& content = notification.request.content;
  // The desktop's popup has a summary and a body: the subtitle leads the body.
  showDesktopNotification(content.title,
                          content.subtitle.empty() ? content.body : content.subtitle + "\n" + content.body);
}

void UserNotificationCenter::tapBanner(const std::string& identifier) {
  assertOnMainQueue();
  const auto& list = shownBanners.get();
  const auto tapped =
      std::find_if(list.begin(), list.end(), [&](const auto& shown) { return shown.request.identifier == identifier; });
  if (tapped == list.end()) return;
  // A copy, since dismissing removes the element `tapped` points to. The banner is gone by the
  // time the delegate runs.
  const DeliveredNotification notification = *tapped;
  dismissBanner(identifier);
  if (delegate) delegate->didReceive(NotificationResponse{notification});
}

void UserNotificationCenter::dismissBanner(const std::string& identifier) {
  assertOnMainQueue();
  // The timer is dropped even when no banner is left, so the map does not keep entries for banners
  // removed in another way.
  if (auto hide = wait->bannerHides.find(identifier); hide != wait->bannerHides.end()) {
    hide->second.cancel();
    wait->bannerHides.erase(hide);
  }
  const auto& list = shownBanners.get();
  if (std::none_of(list.begin(), list.end(), [&](const auto& shown) { return shown.request.identifier == identifier; }))
    return;
  shownBanners.mutate([&](std::vector<DeliveredNotification>& banners) {
    std::erase_if(banners, [&](const DeliveredNotification& shown) { return shown.request.identifier == identifier; });
  });
}

void UserNotificationCenter::openSettings(const std::string& identifier) {
  assertOnMainQueue();
  if (!delegate) return;
  // Stays empty when no banner has the identifier; the delegate is called all the same.
  std::optional<DeliveredNotification> from;
  for (const DeliveredNotification& shown : shownBanners.get())
    if (shown.request.identifier == identifier) from = shown;
  delegate->openSettings(from);
}

void UserNotificationCenter::scheduleDue() {
  wait->nextDue.cancel();
  if (dueDates.empty()) return;
  const Date next = std::min_element(dueDates.begin(), dueDates.end(), [](const auto& first, const auto& second) {
                      return first.second < second.second;
                    })->second;
  // An overdue date gives a negative difference, which is raised to 0: due at 12:05 and seen at
  // 12:10, -300 seconds becomes 0.
  wait->nextDue = Clock::shared().schedule(std::max(0.0, next - Clock::shared().now()), [this] { deliverDue(); });
}

void UserNotificationCenter::deliverDue() {
  const Date now = Clock::shared().now();
  // Copies are collected first because the removal below changes the list being read. They are
  // delivered in the order of `pending`, not by date.
  std::vector<NotificationRequest> due;
  for (const NotificationRequest& request : pending.get())
    for (const auto& [identifier, date] : dueDates)
      if (identifier == request.identifier && date <= now) due.push_back(request);
  std::vector<std::string> identifiers;
  for (const NotificationRequest& request : due) identifiers.push_back(request.identifier);
  // Removed before delivery, so a delegate called from `deliver` no longer sees them pending, and
  // a request it adds under the same identifier is not removed again.
  removePendingNotificationRequests(identifiers);
  for (NotificationRequest& request : due) deliver(std::move(request));
  // Needed when nothing was due yet: the removal then returns early without setting the timer
  // again.
  scheduleDue();
}

// Takes a snapshot: the returned work holds copies of the path and the text and does not use
// `this`, so it can run on a worker while the members change.
std::function<bool()> UserNotificationCenter::stateWriting() const {
  nlohmann::json state = {{"authorizationStatus", static_cast<int>(status.get())}, {"badge", badge.get()}};
  nlohmann::json& pendingList = state["pending"] = nlohmann::json::array();
  for (const NotificationRequest& request : pending.get()) {
    nlohmann::json entry = request;
    // A request without a due date gets no "due" entry, so after a restart it still does not fire.
    for (const auto& [identifier, date] : dueDates)
      if (identifier == request.identifier) entry["due"] = date.secondsSinceReferenceDate;
    pendingList.push_back(std::move(entry));
  }
  nlohmann::json& deliveredList = state["delivered"] = nlohmann::json::array();
  for (const DeliveredNotification& notification : delivered.get()) {
    nlohmann::json entry = notification.request;
    entry["date"] = notification.date.secondsSinceReferenceDate;
    deliveredList.push_back(std::move(entry));
  }
  return [file = file, text = state.dump()] {
    if (container::writeFileAtomically(file, text)) return true;
    // The centre goes on from memory; the next change tries to store everything again.
    notificationsLog.error("the notification centre could not be stored");
    return false;
  };
}

// A failed write is only logged here, whereas `add` waits for the result and throws.
void UserNotificationCenter::save() const {
  const std::uint64_t decision = writes.decide();
  if (blockingHoldsUpTheMainQueue()) writes.post(stateWriting(), decision);
  else writes.writeHere(stateWriting(), decision);
}

// Everything is read into locals and assigned at the end, so a missing key or wrong type halfway
// through leaves the centre in its initial state, not half loaded.
void UserNotificationCenter::load() {
  const ScopedBlockingCall blocking("reading the notification centre");
  const std::optional<std::string> bytes = container::readFile(file);
  if (!bytes) return;
  try {
    const nlohmann::json state = nlohmann::json::parse(*bytes);
    const int storedStatus = state.at("authorizationStatus").get<int>();
    // Checked before the cast to the enum; the upper bound relies on `ephemeral` having the
    // highest value.
    if (storedStatus < 0 || storedStatus > static_cast<int>(AuthorizationStatus::ephemeral)) return;
    std::vector<NotificationRequest> requests;
    std::vector<std::pair<std::string, Date>> dates;
    for (const nlohmann::json& entry : state.at("pending")) {
      requests.push_back(entry.get<NotificationRequest>());
      if (const auto due = entry.find("due"); due != entry.end())
        dates.emplace_back(requests.back().identifier, Date{due->get<double>()});
    }
    std::vector<DeliveredNotification> notifications;
    for (const nlohmann::json& entry : state.at("delivered"))
      notifications.push_back({entry.get<NotificationRequest>(), Date{entry.at("date").get<double>()}});
    // The limit holds for a longer stored list as well.
    keepNewest(notifications);
    const int storedBadge = state.at("badge").get<int>();
    status.set(static_cast<AuthorizationStatus>(storedStatus));
    // Keeps the rule of `setBadgeCount` for a stored value: -3 becomes 0.
    badge.set(std::max(0, storedBadge));
    pending.set(std::move(requests));
    dueDates = std::move(dates);
    delivered.set(std::move(notifications));
  } catch (const std::exception&) {
    // A damaged file starts the centre empty; the next change replaces it.
  }
}

}  // namespace quorvel
