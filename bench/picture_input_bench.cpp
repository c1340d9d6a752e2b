// How long taking pictures holds up the main queue, on the real app model and screens:
// a 12-megapixel photo chosen in the photo input, eight of them chosen in the exam scan
// sheet, and the stores' photo files: a card of two such photos stored and a profile
// photo of that size read at the app's start. The longest stretch the main queue spends in one go (a handler run, a
// render) is the longest the page could not be answered. Beside it, the time the same
// preparation takes in one go (reading, decoding, redrawing, encoding), which is what the
// main queue spent on it while pictures were prepared there, and the choice of files
// itself, in which the page server keeps the uploaded files (no picture work). Goal: no
// stretch after the choice over 50 ms.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/model/app_model.h"
#include "app/model/app_model_key.h"
#include "model/shared_storage.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/image/image.h"
#include "platform/image/test_bitmap.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/main_queue.h"
#include "platform/runtime/task.h"
#include "platform/runtime/worker_pool.h"
#include "platform/ui/testing/view_tester.h"
#include "platform/ui/view/views.h"
#include "screens/14-photo-input/photo_input.h"
#include "screens/15-exams/exam_page.h"
#include "screens/15-exams/scan_exams_sheet.h"
#include "stores/card_store.h"
#include "stores/profile_store.h"

namespace quorvel {
namespace {

using Clocked = std::chrono::steady_clock;

double millisecondsSince(Clocked::time_point start) {
  return std::chrono::duration<double, std::milli>(Clocked::now() - start).count();
}

struct Stretches {
  // The choice of files itself, in which the page server keeps the uploaded files.
  double choice = 0;
  // The longest single handler run or render after it, until the pictures are shown.
  double longestAfter = 0;
};

// How long the main queue spends in one go on `act` (a choice of files) and on the work
// it leads to, rendering `session` when there is one, until `done` holds.
Stretches longestStretch(ViewSession* session, const std::function<void()>& act, const std::function<bool()>& done) {
  Clocked::time_point start = Clocked::now();
  act();
  Stretches stretches{.choice = millisecondsSince(start)};
  double& longest = stretches.longestAfter;
  while (!done()) {
    start = Clocked::now();
    const std::size_t ran = MainQueue::shared().runReady();
    if (session && session->needsRender()) session->render();
    else if (ran == 0) std::this_thread::yield();
    longest = std::max(longest, millisecondsSince(start));
  }
  return stretches;
}

Stretches longestStretch(ViewTester& tester, const std::function<void()>& act, const std::function<bool()>& done) {
  tester.setAwaitsWorkerPool(false);
  const Stretches stretches = longestStretch(&tester.viewSession(), act, done);
  tester.setAwaitsWorkerPool(true);
  tester.settle();
  return stretches;
}

std::string twelveMegapixelJpeg() { return *Image::decode(testing::patternBitmap(4000, 3000))->jpegData(0.9); }

UploadedFile photoFile(const std::string& jpeg, int index) {
  return {.name = "photo-" + std::to_string(index) + ".jpg", .contentType = "image/jpeg", .bytes = jpeg};
}

void report(const char* what, double inOneGo, const Stretches& stretches) {
  std::printf("%-38s  preparation in one go %7.1f ms   choice %6.1f ms   then longest main-queue stretch %6.1f ms%s\n",
              what, inOneGo, stretches.choice, stretches.longestAfter,
              stretches.longestAfter > 50 ? "   (over the 50 ms goal)" : "");
}

void onePhoto(AppModel& model, const std::string& jpeg, const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / "one.jpg";
  std::ofstream(path, std::ios::binary) << jpeg;
  const Clocked::time_point start = Clocked::now();
  const ImageRef redrawn =
      Image::decode(*readPickedFile({.name = "one.jpg", .path = path.string()}))->downscaledToWidth(1600);
  const double inOneGo = millisecondsSince(start);

  Environment environment;
  environment.set<AppModelKey>(&model);
  int delivered = 0;
  Observed<bool> library{false};
  ViewTester tester(
      [&](ViewContext&) {
        Binding<bool> shown([&] { return library.get(); }, [&](bool value) { library.set(value); });
        Binding<bool> camera([] { return false; }, [](bool) {});
        return PhotoInputModifier{.showCamera = camera, .showLibrary = shown, .onImage = [&](ImageRef) { ++delivered; }}
            .apply(views::Text("Photo"));
      },
      environment);
  library.set(true);
  tester.settle();
  const Stretches longest =
      longestStretch(tester, [&] { tester.chooseFiles({photoFile(jpeg, 0)}); }, [&] { return delivered == 1; });
  if (delivered != 1 || !redrawn) std::fprintf(stderr, "the photo input delivered %d pictures\n", delivered);
  report("photo input, one 12 MP photo", inOneGo, longest);
}

void eightExamPages(AppModel& model, const std::string& jpeg) {
  const Clocked::time_point start = Clocked::now();
  for (int index = 0; index < 8; ++index) ExamPage::make(Image::decode(jpeg));
  const double inOneGo = millisecondsSince(start);

  model.presentSheet(AppSheet{AppSheet::ScanExams{ExamScanEntry::newScan}});
  View sheet = ScanExamsSheet(ExamScanEntry::newScan);
  sheet.environment<AppModelKey>(&model);
  ViewTester tester([&](ViewContext&) { return sheet; });
  tester.tap(ViewTester::text("Choose PDFs or pictures"));
  std::vector<UploadedFile> files;
  for (int index = 0; index < 8; ++index) files.push_back(photoFile(jpeg, index));
  const Stretches longest = longestStretch(
      tester, [&] { tester.chooseFiles(std::move(files)); }, [&] { return tester.shows("8 pages ready"); });
  if (!tester.shows("8 pages ready")) std::fprintf(stderr, "the exam scan sheet did not stage eight pages\n");
  report("exam scan sheet, eight 12 MP photos", inOneGo, longest);
}

// What the card flow and the app's start do with the stores' photo files.
void storedPhotos(AppModel& model, const std::string& jpeg) {
  const ImageRef photo = Image::decode(jpeg);
  Clocked::time_point start = Clocked::now();
  for (int side = 0; side < 2; ++side) photo->jpegData(0.9);
  const double storingInOneGo = millisecondsSince(start);
  bool stored = false;
  const Stretches storing = longestStretch(
      nullptr,
      [&] { (void)Task::start(model.card.saveImages(photo, photo), [&](std::exception_ptr) { stored = true; }); },
      [&] { return stored; });
  report("card store, two 12 MP photos stored", storingInOneGo, storing);

  writeSharedFile(jpeg, "profile.jpg");
  start = Clocked::now();
  Image::decode(jpeg);
  const double readingInOneGo = millisecondsSince(start);
  bool read = false;
  const Stretches reading = longestStretch(
      nullptr, [&] { (void)Task::start(model.profile.loadPhoto(), [&](std::exception_ptr) { read = true; }); },
      [&] { return read; });
  if (!model.profile.photo()) std::fprintf(stderr, "the profile store read no photo\n");
  report("profile store, a 12 MP photo read", readingInOneGo, reading);
}

}  // namespace
}  // namespace quorvel

int main() {
  using namespace quorvel;
  TemporaryContainer home;
  const std::filesystem::path config = home.path() / "config";
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quorvel-no-bus", 1);
  {
    AppModelSettings settings;
    settings.home = home.path();
    settings.backend = BackendConfiguration{"http://127.0.0.1:9", "bench-key", {"app.quorvel.session", "bench"}};
    std::shared_ptr<AppModel> model = AppModel::create(settings);
    const std::string jpeg = twelveMegapixelJpeg();
    onePhoto(*model, jpeg, home.path());
    eightExamPages(*model, jpeg);
    storedPhotos(*model, jpeg);
  }
  MainQueue::shared().runReady();
  WorkerPool::shared().finish();
  return 0;
}
