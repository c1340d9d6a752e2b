// The stores start and change their values when the container's folder cannot be
// made (a file stands where it would go): storage logs and never throws to them.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "model/exam_store.h"
#include "model/friends_store.h"
#include "model/schedule_store.h"
#include "stores/card_store.h"
#include "stores/meetup_reminder_store.h"
#include "stores/notification_feed_store.h"
#include "stores/notification_prefs_store.h"
#include "stores/onboarding_store.h"
#include "stores/scan_consent.h"
#include "stores/testing/store_test_fixture.h"

namespace quorvel {
namespace {

class UnwritableContainer : public StoreTest {
protected:
  UnwritableContainer() {
    std::ofstream(container.path() / "occupied") << "a file, not a folder";
    ::setenv("QUORVEL_HOME", (container.path() / "occupied" / "home").c_str(), 1);
  }
};

TEST_F(UnwritableContainer, StoresStartAndChangeWithoutThrowing) {
  EXPECT_NO_THROW({
    ScheduleStore schedule;
    ExamStore exams;
    FriendsStore friends;
    CardStore card;
    MeetupReminderStore reminders;
    NotificationFeedStore feed;
    NotificationPrefsStore prefs;
    OnboardingStore onboarding;
    ScanConsent consent;
    reminders.setLeadsForMeetup(std::vector<std::int64_t>{30}, "meet-1");
    onboarding.setSession(true);
    consent.grant(ScanConsent::Kind::schedule);
    EXPECT_EQ(reminders.leadsForMeetup("meet-1"), (std::vector<std::int64_t>{30})) << "the value lives on in memory";
  });
  EXPECT_TRUE(sharedDefaults().keys().empty());
}

}  // namespace
}  // namespace quorvel
