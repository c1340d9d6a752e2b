/*
 * Drives a CardStore through saving, editing, clearing, reopening and racing, and checks the
 * observed values, the stored record and the two photo files. A restart is played by building a
 * second CardStore, which reads the same storage. Files are looked at through sharedFile, which
 * first lets the worker pool finish, because the writes land there and not in the calling turn.
 */
#include "stores/card_store.h"

#include <future>

#include "platform/container/container.h"
#include "platform/image/test_bitmap.h"
#include "platform/runtime/blocking_call.h"
#include "platform/runtime/testing/run_task.h"
#include "platform/runtime/worker_pool.h"
#include "stores/testing/store_test_fixture.h"

namespace quorvel {
namespace {

using Json = nlohmann::ordered_json;

ImageRef photo(int width = 32, int height = 20) { return Image::decode(testing::patternBitmap(width, height)); }

// Once the writes handed to the worker pool have landed.
std::optional<std::string> sharedFile(std::string_view name) {
  runMainQueueUntil([] { return WorkerPool::shared().workInFlight() == 0; });
  return container::readFile(appGroupFolderURL() / std::string(name));
}

class CardStoreTest : public StoreTest {
protected:
  CardStoreTest() {
    // Set once the store is built, so the list holds only reports caused by what a test does
    // afterwards.
    card.onDetailsChange = [this](const CardDetails& details) { reported.push_back(details); };
  }
  CardStore card;
  std::vector<CardDetails> reported;
};

TEST_F(CardStoreTest, SavingACardWritesPhotosAndTheRecordTheWidgetsRead) {
  // 40 by 25 differs from the default 32 by 20 used for the back, so the width read from the file
  // shows that the front landed in the front's file.
  const ImageRef front = photo(40, 25);
  runTask(card.saveImages(front, photo(), CardDetails{"Ana Lopes", "12345", "2026-09-30"}));
  EXPECT_EQ(card.front(), front);
  EXPECT_TRUE(card.hasCardFlag());
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(*stored("quorvel.card.v1"),
            Json::parse(R"({"hasCard":true,"details":{"name":"Ana Lopes","number":"12345","expires":"2026-09-30"}})"));
  const ImageRef written = Image::decode(*sharedFile("card-front.jpg"));
  ASSERT_NE(written, nullptr);
  EXPECT_EQ(written->width(), 40);
  EXPECT_TRUE(sharedFile("card-back.jpg").has_value());

  // A new card without a back photo removes the old back.
  runTask(card.saveImages(photo()));
  EXPECT_EQ(card.back(), nullptr);
  EXPECT_FALSE(sharedFile("card-back.jpg").has_value());
  // The details were left out of the second save, so the earlier ones stay.
  EXPECT_EQ(card.details().number, "12345");
}

TEST_F(CardStoreTest, ReportsOnlyRealDetailChangesOfAStoredCard) {
  card.setDetails(CardDetails{"Before", "1", ""});
  EXPECT_TRUE(reported.empty());  // no card yet: saved, not reported
  EXPECT_EQ((*stored("quorvel.card.v1"))["details"]["name"], "Before");

  // Gives the store a card without passing details: they stay as "Before" and nothing is reported.
  // The edit below is then the first reported change.
  runTask(card.saveImages(photo()));
  CardDetails edited = card.details();
  edited.expires = "2027-01-31";
  card.setDetails(edited);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].expires, "2027-01-31");

  // With the record gone, setting the same details again must bring it back, although an unchanged
  // value is not reported.
  sharedDefaults().remove("quorvel.card.v1");
  card.setDetails(edited);
  EXPECT_EQ(reported.size(), 1u);
  EXPECT_TRUE(stored("quorvel.card.v1").has_value());
  EXPECT_FALSE(card.syncSuppressed());
}

TEST_F(CardStoreTest, ClearingRemovesTheCardSilentlyAndKeepsTheKey) {
  bool removedReported = false;
  card.onRemoved = [&] { removedReported = true; };
  runTask(card.saveImages(photo(), photo(), CardDetails{"Ana", "1", "2026-01-01"}));
  // Emptying the details is a real change, yet nothing is reported: suppression is on and the card
  // flag has already dropped.
  card.clear();
  EXPECT_EQ(card.front(), nullptr);
  EXPECT_EQ(card.back(), nullptr);
  EXPECT_FALSE(removedReported);
  EXPECT_TRUE(reported.empty());
  EXPECT_FALSE(sharedFile("card-front.jpg").has_value());
  EXPECT_FALSE(sharedFile("card-back.jpg").has_value());
  EXPECT_EQ(*stored("quorvel.card.v1"),
            Json::parse(R"({"hasCard":false,"details":{"name":"","number":"","expires":""}})"));
}

TEST_F(CardStoreTest, ACardSurvivesARestart) {
  // The sizes differ so that a swap of the two files would show: the front must come back 30 wide
  // and the back 8 high.
  runTask(card.saveImages(photo(30, 18), photo(12, 8), CardDetails{"Ana", "9", ""}));
  CardStore reopened;
  runTask(reopened.loadPhotos());
  EXPECT_TRUE(reopened.hasCardFlag());
  EXPECT_EQ(reopened.details(), (CardDetails{"Ana", "9", ""}));
  ASSERT_NE(reopened.front(), nullptr);
  EXPECT_EQ(reopened.front()->width(), 30);
  ASSERT_NE(reopened.back(), nullptr);
  EXPECT_EQ(reopened.back()->height(), 8);
}

TEST_F(CardStoreTest, AnUnreadableRecordStillLoadsThePhotosAndStaysUntilTheNextSave) {
  runTask(card.saveImages(photo(), photo()));
  // In turn: no details, details without expires, and a flag that is text. Any one of these makes
  // the whole record undecodable.
  for (const std::string& bad :
       {std::string(R"({"hasCard":true})"), std::string(R"({"hasCard":true,"details":{"name":"A","number":"1"}})"),
        std::string(R"({"hasCard":"yes","details":{"name":"","number":"","expires":""}})")}) {
    SCOPED_TRACE(bad);
    store("quorvel.card.v1", bad);
    CardStore reopened;
    runTask(reopened.loadPhotos());
    EXPECT_FALSE(reopened.hasCardFlag());
    EXPECT_EQ(reopened.details(), CardDetails{});
    EXPECT_NE(reopened.front(), nullptr);
    EXPECT_NE(reopened.back(), nullptr);
    // The constructor writes back only a record it could read, so the stored bytes are unchanged.
    EXPECT_EQ(sharedDefaults().data("quorvel.card.v1"), bad);
  }
}

TEST_F(CardStoreTest, AnUnreadablePhotoShowsNoPhotoAndKeepsTheRest) {
  runTask(card.saveImages(photo(), photo(), CardDetails{"Ana", "1", ""}));
  writeSharedFile(std::string("not a picture"), "card-front.jpg");
  writeSharedFile(std::nullopt, "card-back.jpg");
  CardStore reopened;
  runTask(reopened.loadPhotos());
  EXPECT_EQ(reopened.front(), nullptr);
  EXPECT_EQ(reopened.back(), nullptr);
  EXPECT_TRUE(reopened.hasCardFlag());
  EXPECT_EQ(reopened.details().name, "Ana");
}

TEST_F(CardStoreTest, ExpiryHelpersCountCalendarDaysFromToday) {
  // Today is 2025-03-10 on the test clock. To 2025-04-10 there are 21 days left in March and 10 in
  // April, 31 in all. Berlin's clock change on 30 March makes that span an hour short of 31 full
  // days, so whole days cut from the elapsed seconds would give 30.
  const struct {
    std::string expires;
    std::optional<int> daysLeft;
  } cases[] = {
      {"2025-03-10", 0},
      {"2025-03-11", 1},
      {"2025-03-09", -1},
      {"2025-04-10", 31},
      {"", std::nullopt},
      {"10/03/2025", std::nullopt},
      {"2025-3-10x", std::nullopt},
  };
  for (const auto& each : cases) EXPECT_EQ(CardDetails::daysLeft(each.expires), each.daysLeft) << each.expires;
  // This is 23:00 UTC on 10 March, as Berlin is then one hour ahead of UTC.
  EXPECT_EQ((CardDetails{"", "", "2025-03-11"}).expiryDate(), Date::fromUnixSeconds(1741647600));  // Berlin midnight
  EXPECT_EQ(CardDetails::dayKey(0), "2025-03-10");
  EXPECT_EQ(CardDetails::dayKey(365), "2026-03-10");
  // Ten days back from the 10th is the last day of February, the 28th in 2025.
  EXPECT_EQ(CardDetails::dayKey(-10), "2025-02-28");
}

// The photos are decoded when read and encoded when saved on the worker pool; what comes
// back applies only when nothing newer was set meanwhile.
TEST_F(CardStoreTest, PhotosAreReadAndWrittenOffTheMainQueueAndNewerOnesWin) {
  const std::size_t before = blockingCallsInMainQueueWork();
  runTask(card.saveImages(photo(30, 18), photo(12, 8)));
  CardStore reopened;
  runTask(reopened.loadPhotos());
  EXPECT_EQ(blockingCallsInMainQueueWork(), before) << "picture work in the main queue's own turns";
  ASSERT_NE(reopened.front(), nullptr);

  // Photos taken while the files are read stay; photos cleared while a save encodes leave no file.
  CardStore racing;
  // Only the front is set during the read, but its new decision drops both pictures read from the
  // files. Without that check the 30-wide front on disk would replace this one.
  const ImageRef taken = photo(50, 30);
  // Queued behind the read's start, so it runs while the files are read.
  bool read = false;
  (void)Task::start(racing.loadPhotos(), [&](std::exception_ptr) { read = true; });
  MainQueue::shared().post([&] { racing.setFront(taken); });
  runMainQueueUntil([&] { return read; });
  EXPECT_EQ(racing.front(), taken);
  // The clear comes between the save and its awaiting, so the save's decision is no longer the
  // latest and writtenPhotos ends without leaving files.
  Awaitable<void> writing = racing.saveImages(photo(60, 40), photo(60, 40));
  racing.clear();
  runTask(std::move(writing));
  EXPECT_FALSE(sharedFile("card-front.jpg").has_value());
  EXPECT_FALSE(sharedFile("card-back.jpg").has_value());
}

// As a coroutine this can be handed to runTask, so the edits run as a task. Each setDetails saves
// once and clear twice, so 1 edit makes 4 saves and 400 edits make 403.
Awaitable<void> editedAndCleared(CardStore& card, int edits) {
  for (int edit = 1; edit <= edits; ++edit) card.setDetails(CardDetails{"Ana", std::to_string(edit), "2026-01-01"});
  card.clear();
  card.setDetails(CardDetails{"After", "9", ""});
  co_return;
}

// The record is saved and the photo files are removed on the worker pool; saves made
// faster than they land, both workers taking them at once, keep their order.
TEST_F(CardStoreTest, TheRecordIsSavedOffTheMainQueueAndTheNewestSaveWins) {
  runTask(card.saveImages(photo(), photo(), CardDetails{"Ana", "0", "2026-01-01"}));
  for (const int edits : {1, 2, 50, 400}) {
    // Both workers wait until every save is queued, then take them together.
    std::promise<void> release;
    // Both workers block on this one result, each through its own copy of the future, until
    // release is set.
    const std::shared_future<void> released = release.get_future().share();
    for (int worker = 0; worker < 2; ++worker) WorkerPool::shared().post([released] { released.wait(); });
    const std::size_t before = blockingCallsInMainQueueWork();
    runTask(editedAndCleared(card, edits));
    EXPECT_EQ(blockingCallsInMainQueueWork(), before) << "saved in the main queue's own work";
    // From here the held saves can run side by side, but the last one made, "After", must be what
    // remains.
    release.set_value();
    EXPECT_EQ(*stored("quorvel.card.v1"),
              Json::parse(R"({"hasCard":false,"details":{"name":"After","number":"9","expires":""}})"))
        << edits;
    EXPECT_FALSE(sharedFile("card-front.jpg").has_value()) << edits;
    EXPECT_FALSE(sharedFile("card-back.jpg").has_value()) << edits;
    // Puts a card with a front file back, so the next round again has something to clear.
    runTask(card.saveImages(photo(), nullptr, CardDetails{"Ana", std::to_string(edits), ""}));
    EXPECT_EQ((*stored("quorvel.card.v1"))["details"]["number"], std::to_string(edits));
    EXPECT_TRUE(sharedFile("card-front.jpg").has_value());
  }
}

TEST_F(CardStoreTest, HostilePhotoFilesShowNoPhoto) {
  const std::string whole = testing::patternBitmap(64, 48);
  // Two pictures one pixel wide or high, one made for 32768 by 32768, and the first half of a 64
  // by 48 bitmap. The same bytes go into both files, and each must read as no photo.
  for (const std::string& bytes : {testing::patternBitmap(1, 4000), testing::patternBitmap(4000, 1),
                                   testing::forgedBitmap(32768, 32768), whole.substr(0, whole.size() / 2)}) {
    writeSharedFile(bytes, "card-front.jpg");
    writeSharedFile(bytes, "card-back.jpg");
    CardStore reopened;
    runTask(reopened.loadPhotos());
    EXPECT_EQ(reopened.front(), nullptr) << bytes.size() << " bytes";
    EXPECT_EQ(reopened.back(), nullptr) << bytes.size() << " bytes";
  }
}

}  // namespace
}  // namespace quorvel
