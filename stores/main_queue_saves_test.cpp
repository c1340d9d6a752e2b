// The stores' saves to the shared suite, made in the main queue's work as the screens make
// them: none of them writes the file there, and the newest of a burst is what the file holds
// once the worker pool has written them, as the widget process reads it.

#include <functional>
#include <future>
#include <optional>
#include <string>

#include "platform/runtime/blocking_call.h"
#include "platform/runtime/main_queue.h"
#include "platform/runtime/worker_pool.h"
#include "stores/card_store.h"
#include "stores/notification_prefs_store.h"
#include "stores/onboarding_store.h"
#include "stores/scan_consent.h"
#include "stores/testing/store_test_fixture.h"

namespace quorvel {
namespace {

using Json = nlohmann::ordered_json;

class MainQueueSavesTest : public StoreTest {};

TEST_F(MainQueueSavesTest, EveryStoresSaveIsWrittenOffTheMainQueueAndTheNewestWins) {
  OnboardingStore onboarding;
  NotificationPrefsStore prefs;
  ScanConsent consent;
  CardStore card;
  const auto odd = [](int version) { return version % 2 == 1; };
  // The part of a stored record the case changes, as the file holds it.
  const auto member = [](std::string_view key, const std::function<Json(const Json&)>& part) {
    const std::optional<Json> record = stored(key);
    return record ? std::optional<Json>(part(*record)) : std::nullopt;
  };
  const struct {
    const char* what;
    // Save number `version` of a burst, as the store's user makes it.
    std::function<void(int version)> save;
    // What the file holds once the saves have landed.
    std::function<std::optional<Json>()> written;
    // What it must hold after a burst whose last save was `last`, written out by hand.
    std::function<std::optional<Json>(int last)> expected;
  } cases[] = {
      {"the session flag", [&](int version) { onboarding.setSession(odd(version)); },
       [&] { return storedEntry("quorvel.session.v1"); }, [&](int last) { return Json{{"bool", odd(last)}}; }},
      {"the owner, set and removed in turn",
       [&](int version) {
         onboarding.setOwner(odd(version) ? std::optional("owner-" + std::to_string(version)) : std::nullopt);
       },
       [&] { return storedEntry("quorvel.owner.v1"); },
       [&](int last) {
         return odd(last) ? std::optional(Json{{"string", "owner-" + std::to_string(last)}}) : std::nullopt;
       }},
      {"the onboarding state",
       [&](int version) {
         OnboardingState state;
         state.aboutSkipped = odd(version);
         onboarding.setState(state);
       },
       [&] { return member("quorvel.onboarding.v1", [](const Json& state) { return state["aboutSkipped"]; }); },
       [&](int last) { return Json(odd(last)); }},
      {"the notification settings",
       [&](int version) {
         NotificationPrefs changed;
         changed.chat = odd(version);
         prefs.setPrefs(changed);
       },
       [&] { return member("quorvel.notifprefs.v1", [](const Json& saved) { return saved["chat"]; }); },
       [&](int last) { return Json(odd(last)); }},
      {"the scan consent, exams first and then events",
       [&](int version) { consent.grant(odd(version) ? ScanConsent::Kind::exams : ScanConsent::Kind::event); },
       [&] { return member("quorvel.scanconsent.v1", [](const Json& dates) { return Json(dates.size()); }); },
       [&](int last) { return Json(last == 1 ? 1 : 2); }},
      {"the card's details", [&](int version) { card.setDetails(CardDetails{"Ana", std::to_string(version), ""}); },
       [&] { return member("quorvel.card.v1", [](const Json& saved) { return saved["details"]["number"]; }); },
       [&](int last) { return Json(std::to_string(last)); }},
  };

  for (const int burst : {1, 2, 50}) {
    for (const auto& each : cases) {
      SCOPED_TRACE(std::string(each.what) + ", a burst of " + std::to_string(burst));
      // Both workers wait until the whole burst is made, so none of it can have been written.
      std::promise<void> release;
      const std::shared_future<void> released = release.get_future().share();
      for (int worker = 0; worker < 2; ++worker) WorkerPool::shared().post([released] { released.wait(); });
      const std::size_t before = blockingCallsInMainQueueWork();
      {
        const MainQueue::WorkScope screenWork;
        for (int version = 1; version <= burst; ++version) each.save(version);
      }
      EXPECT_EQ(blockingCallsInMainQueueWork(), before) << "written in the main queue's own work";
      release.set_value();
      EXPECT_EQ(each.written(), each.expected(burst));
    }
  }
}

}  // namespace
}  // namespace quorvel
