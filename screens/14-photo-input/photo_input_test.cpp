/*
 * Drives the photo input modifier through a simulated page: pictures arrive through the importer,
 * by drop or from the camera, and the callbacks note what comes out in fixture fields. The fixture
 * wraps a plain text in the modifier and binds its three requests to observed flags, so a test
 * opens a source by setting a flag and sees it close by reading the flag back. Time moves by hand
 * through the fixture's clock, which lets the repeat guard, the toast and the drag highlight be
 * checked close to their limits. The last tests skip the view and await readPicture directly on
 * files in the test directory.
 */
#include "screens/14-photo-input/photo_input.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "app/model/app_model_key.h"
#include "app/model/testing/app_model_fixture.h"
#include "platform/image/test_bitmap.h"
#include "platform/observation/observed.h"
#include "platform/runtime/main_queue.h"
#include "platform/runtime/testing/run_task.h"
#include "platform/ui/testing/view_tester.h"

namespace quorvel {
namespace {

using namespace views;

class PhotoInputTest : public AppModelTest {
protected:
  void SetUp() override {
    // Has to run first: the environment below takes the model pointer from the base fixture.
    AppModelTest::SetUp();
    Environment environment;
    environment.set<AppModelKey>(model.get());
    tester = std::make_unique<ViewTester>(
        [this](ViewContext&) {
          // The bindings go straight to the fixture's flags, so a close written by the modifier
          // shows up in the same flag the test had set.
          Binding<bool> camera([this] { return cameraShown.get(); }, [this](bool shown) { cameraShown.set(shown); });
          Binding<bool> library([this] { return libraryShown.get(); }, [this](bool shown) { libraryShown.set(shown); });
          Binding<bool> files([this] { return filesShown.get(); }, [this](bool shown) { filesShown.set(shown); });
          return PhotoInputModifier{.showCamera = camera,
                                    .showLibrary = library,
                                    .showFiles = files,
                                    .acceptsDrops = true,
                                    .onStart = [this] { ++starts; },
                                    .onFailure = [this] { ++failures; },
                                    .onProblem = [this](const std::string& message) { problems.push_back(message); },
                                    .onImage = [this](ImageRef photo) { delivered.push_back(photo); }}
              .apply(Text("Drop here"));
        },
        environment);
  }

  // Opens the importer through the library request and hands it one file. The settle in between
  // lets the view take up the flag, so that there is an open importer to choose in.
  void choose(UploadedFile file) {
    libraryShown.set(true);
    tester->settle();
    tester->chooseFiles({std::move(file)});
  }

  static UploadedFile picture(int width, int height) {
    return {"photo.png", "image/png", testing::patternBitmap(width, height)};
  }

  Observed<bool> cameraShown{false};
  Observed<bool> libraryShown{false};
  Observed<bool> filesShown{false};
  int starts = 0;
  int failures = 0;
  std::vector<std::string> problems;
  std::vector<ImageRef> delivered;
  // Declared last so that it is destroyed first: its closures capture the fixture and write to the
  // fields above.
  std::unique_ptr<ViewTester> tester;
};

TEST_F(PhotoInputTest, AChosenPictureIsRedrawnAndRepeatsWithinOneAndAHalfSecondsAreIgnored) {
  // Twice the width limit, so a delivered width of 1600 shows that the picture was redrawn and not
  // passed through.
  choose(picture(3200, 2400));
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0]->width(), 1600);
  EXPECT_FALSE(libraryShown.get()) << "choosing closes the importer";
  clock->advance(1.5);
  choose(picture(100, 100));
  EXPECT_EQ(delivered.size(), 1u) << "exactly 1.5 s later is still a repeat";
  EXPECT_EQ(starts, 2) << "the start comes before the guard";
  EXPECT_EQ(failures, 1) << "a start the guard drops ends as a failure";
  // Now 1.6 s after the delivered picture but 0.1 s after the ignored one. Delivery here shows
  // that the guard counts from the last accepted picture and that an ignored repeat does not
  // extend it.
  clock->advance(0.1);
  choose(picture(100, 100));
  EXPECT_EQ(delivered.size(), 2u);
}

TEST_F(PhotoInputTest, TheFilesRequestOpensTheSameImporterAndClosingClearsBoth) {
  // Both flags are checked at the end, because the two requests share one importer and a flag left
  // set would ask for it again.
  filesShown.set(true);
  tester->settle();
  tester->chooseFiles({picture(50, 50)});
  EXPECT_EQ(delivered.size(), 1u);
  EXPECT_FALSE(filesShown.get());
  EXPECT_FALSE(libraryShown.get());
}

TEST_F(PhotoInputTest, AFileThatIsNoPictureIsReportedAsAToastAndToTheCaller) {
  tester->dropFiles(ViewTester::text("Drop here"), {{"exam.pdf", "application/pdf", "%PDF-1.7"}});
  EXPECT_EQ(problems, (std::vector<std::string>{std::string(notAPictureText)}));
  ASSERT_TRUE(model->toast.get());
  EXPECT_EQ(model->toast.get()->text, notAPictureText);
  // A file that is no picture is turned down before the start is announced, so the caller has no
  // started photo to end.
  EXPECT_EQ(starts, 0);
  EXPECT_TRUE(delivered.empty());
  // The toast is probed on both sides of its 4.5 s: still there at 4.4 s, gone at 4.6 s.
  clock->advance(4.4);
  EXPECT_TRUE(model->toast.get());
  clock->advance(0.2);
  EXPECT_FALSE(model->toast.get()) << "shown for 4.5 s";
}

// Without a drop zone of the caller's the input draws its own dashed "Drop a photo"
// highlight while files are dragged over it. The page reports the drag now and then while
// it stays; the highlight ends on leaving, on dropping, and by itself when the reports stop
// (a drag that left without the page saying so), 1.0 to 1.3 s after the last one.
TEST_F(PhotoInputTest, ADragOverTheViewIsHighlightedUntilItLeavesDropsOrGoesSilent) {
  // `stillShownFor` is how long after its end the highlight must still be visible; 0 means that it
  // has to be gone at once.
  const struct {
    const char* what;
    std::function<void()> end;
    double stillShownFor;
  } endings[] = {
      {"leaving", [this] { tester->dragFilesOver(ViewTester::text("Drop here"), PointerMoves::out); }, 0},
      {"dropping", [this] { tester->dropFiles(ViewTester::text("Drop here"), {picture(40, 40)}); }, 0},
      {"no more reports", [] {}, 0.95},
  };
  for (const auto& ending : endings) {
    clock->advance(2);  // past the repeat guard of the picture dropped before
    tester->dragFilesOver(ViewTester::text("Drop here"), PointerMoves::in);
    EXPECT_TRUE(tester->shows("Drop a photo")) << ending.what;
    // Reports 0.8 s apart keep the highlight for longer than a second.
    for (int report = 0; report < 3; ++report) {
      // Three reports 0.8 s apart span 2.4 s, well past the 1.3 s after which a silent drag loses
      // its highlight, so each report must have renewed it.
      clock->advance(0.8);
      tester->dragFilesOver(ViewTester::text("Drop here"), PointerMoves::in);
    }
    tester->settle();
    EXPECT_TRUE(tester->shows("Drop a photo")) << ending.what << ": still reported";
    ending.end();
    clock->advance(ending.stillShownFor);
    tester->settle();
    EXPECT_EQ(tester->shows("Drop a photo"), ending.stillShownFor > 0) << ending.what;
    // For the silent ending this makes 0.95 + 0.4 = 1.35 s since the last report, just past the
    // latest moment at which the highlight may end.
    clock->advance(0.4);
    tester->settle();
    EXPECT_FALSE(tester->shows("Drop a photo")) << ending.what;
  }
  // One of the three endings drops a picture; leaving and falling silent must deliver nothing.
  EXPECT_EQ(delivered.size(), 1u) << "the dropped picture";
}

TEST_F(PhotoInputTest, TheCameraDeliversItsPhotoAndClosesOnCancel) {
  cameraShown.set(true);
  tester->settle();
  // The bitmap is turned into a real JPEG first, so the photo takes the decoding path. At 800
  // pixels it is below the limit and must keep its width.
  tester->takePhoto(ViewTester::identity("camera"),
                    {"Photo.jpg", "image/jpeg", *Image::decode(testing::patternBitmap(800, 600))->jpegData(0.9)});
  EXPECT_FALSE(cameraShown.get());
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0]->width(), 800);
}

// The file is taken by value so that the coroutine owns it across the suspension. The two results
// are references into the caller, which therefore has to wait for the end before its locals go.
Awaitable<void> readAndNote(PickedFile file, std::optional<PickedPicture>& read, std::thread::id& resumedOn) {
  read = co_await readPicture(std::move(file), 1600);
  resumedOn = std::this_thread::get_id();
}

// A 12-megapixel photo is read, decoded and redrawn on the worker pool: the main queue
// answers work that came after it while the photo is still being prepared.
TEST_F(PhotoInputTest, ALargePhotoIsPreparedWhileTheMainQueueGoesOn) {
  const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / "large.jpg";
  std::ofstream(path, std::ios::binary) << *Image::decode(testing::patternBitmap(4000, 3000))->jpegData(0.9);
  std::optional<PickedPicture> read;
  std::thread::id resumedOn;
  // Starts as true so that the check below fails unless the posted closure has really run and
  // found no result yet.
  bool readWhenAnswered = true;
  (void)Task::start(readAndNote({.name = "large.jpg", .path = path.string()}, read, resumedOn));
  // Queued behind the reading: were the photo prepared in the reading's own turn, it
  // would be there before this runs.
  MainQueue::shared().post([&] { readWhenAnswered = read.has_value(); });
  runMainQueueUntil([&] { return read.has_value(); });
  EXPECT_FALSE(readWhenAnswered) << "the main queue waited for the photo";
  ASSERT_TRUE(read->picture);
  EXPECT_EQ(read->picture->width(), 1600);
  EXPECT_EQ(read->picture->height(), 1200);
  EXPECT_EQ(resumedOn, std::this_thread::get_id()) << "the result comes back to the main queue";
}

// Two kinds of failure are told apart: a path with no file behind it is unreadable, while a file
// that can be read but holds plain text is not a picture.
TEST_F(PhotoInputTest, AFileThatCannotBeReadOrIsNoPictureComesBackAsItsProblem) {
  const std::filesystem::path text = std::filesystem::path(::testing::TempDir()) / "notes.txt";
  std::ofstream(text) << "no picture";
  const struct {
    PickedFile file;
    std::optional<PickedPicture::Problem> problem;
  } cases[] = {
      {{.name = "gone.png", .path = (std::filesystem::path(::testing::TempDir()) / "gone.png").string()},
       PickedPicture::Problem::unreadable},
      {{.name = "notes.txt", .path = text.string()}, PickedPicture::Problem::notAPicture},
  };
  for (const auto& each : cases) {
    // No width limit is given here; neither file gets as far as being scaled.
    const PickedPicture read = runTask(readPicture(each.file, std::nullopt));
    EXPECT_EQ(read.problem, each.problem) << each.file.name;
    EXPECT_FALSE(read.picture) << each.file.name;
  }
}

}  // namespace
}  // namespace quorvel
