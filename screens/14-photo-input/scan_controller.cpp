/*
 * Takes a timetable photo through encoding, upload and reading to a list of classes, and keeps the
 * observed phase, classes and failure in step with it. The controller resets its state, lets the
 * scanner encode on the worker pool and send the result, then turns the reply's rows into classes.
 * Errors from the sending or from an empty result end as a text in `failure`, with the phase left
 * where it was. A success passes through two timed steps before the classes are returned.
 */
#include "screens/14-photo-input/scan_controller.h"

#include <algorithm>
#include <exception>

#include "app/model/app_model.h"
#include "backend/auth_service.h"
#include "backend/scan_failures.h"
#include "backend/scan_replies.h"
#include "model/schedule_store.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/log.h"
#include "platform/runtime/main_queue.h"
#include "platform/runtime/pause.h"
#include "platform/runtime/worker_pool.h"
#include "platform/ui/view/views.h"
#include "screens/14-photo-input/scanned_classes.h"

namespace quorvel {

namespace {

constexpr int sentWidth = 1600;
constexpr double sentQuality = 0.85;
constexpr double checkingSeconds = 0.65;

const Log& scanLog() {
  static const Log log{"app.quorvel", "Scan"};
  return log;
}

const Animation& stepSpring() {
  static const Animation spring = Animation::spring(0.5, 0.85);
  return spring;
}

// The error's own description, for the log.
std::string describe(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& other) {
    return other.what();
  } catch (...) {
  }
  return "unknown error";
}

}  // namespace

// The bounds are those of ScanPhase, so a step added to the enum needs the upper one raised, or
// its value is turned away here.
std::optional<ScanPhase> scanPhaseFromRawValue(int rawValue) {
  if (rawValue < 0 || rawValue > 3) return std::nullopt;
  return static_cast<ScanPhase>(rawValue);
}

// Kept out of the coroutine: g++ 12 destroys the temporaries of a co_await expression twice.
std::optional<std::string> scheduleScanJpeg(const ImageRef& photo) {
  if (!photo) return std::nullopt;
  const ImageRef scaled = photo->downscaledToWidth(sentWidth);
  if (!scaled) return std::nullopt;
  return scaled->jpegData(sentQuality);
}

// Computed in milliseconds and returned in seconds: 1 class gives 0.99, 16 give 2.34, and 17 would
// give 2.43 but are held at 2.4.
double buildingSeconds(std::size_t classCount) {
  return std::min(900.0 + 90.0 * static_cast<double>(classCount), 2400.0) / 1000;
}

Awaitable<ScanResponse> SupabaseScheduleScanner::scan(ImageRef photo, std::function<void(ScanPhase)> progress) {
  progress(ScanPhase::uploading);
  // Scaling and encoding a photo takes the main queue tens of milliseconds.
  std::function<std::optional<std::string>()> encoding = [photo] { return scheduleScanJpeg(photo); };
  std::optional<std::string> jpeg = co_await WorkerPool::shared().run(std::move(encoding));
  // Covers a missing photo as well as one that could not be scaled or encoded; nothing has been
  // sent at this point.
  if (!jpeg) throw ScanFailure(ScanFailureCase::unreadable);
  // The notice comes from the network layer; the step is reported on a turn of the main queue of its own.
  std::function<void()> onUploaded = [progress] {
    MainQueue::shared().post([progress] { progress(ScanPhase::reading); });
  };
  co_return co_await auth.scanSchedule(std::move(*jpeg), std::move(onUploaded));
}

Awaitable<std::optional<std::vector<ClassItem>>> ScanController::scan(ImageRef photo, AppModel& model) {
  // Lives in the coroutine's frame, so the controller outlasts its last outside owner until the
  // scan ends.
  const std::shared_ptr<ScanController> self = shared_from_this();
  phase.set(ScanPhase::uploading);
  found.set({});
  failure.set(std::nullopt);
  SupabaseScheduleScanner scanner(model.auth);
  // A copy taken before the first suspension: changes to the schedule during the scan do not reach
  // the matching below.
  const std::vector<ClassItem> existing = model.schedule.classes();
  // Progress reports can still be queued when the scan is over. Holding the controller weakly lets
  // a late one fall away instead of prolonging its life.
  const std::weak_ptr<ScanController> weakSelf = self;
  std::function<void(ScanPhase)> progress = [weakSelf](ScanPhase reached) {
    if (const std::shared_ptr<ScanController> controller = weakSelf.lock()) controller->phase.set(reached);
  };

  std::vector<ClassItem> classes;
  std::optional<std::string> failed;
  try {
    const ScanResponse reply = co_await scanner.scan(std::move(photo), std::move(progress));
    classes = classesFromScanRows(reply.classes, reply.hasColors, reply.scanID, existing);
    // Thrown inside the try so that an empty reading takes the same way out as a failed request,
    // with its own message.
    if (classes.empty()) throw ScanFailure(ScanFailureCase::noClasses);
  } catch (const ScanFailure& scanFailure) {
    failed = scanFailure.message();
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    // A cancellation is no error for the log, yet it ends with the same general text as an unknown
    // failure.
    if (isCancellation(error)) scanLog().info("[Scan] cancelled");
    else scanLog().error("[Scan] failed: " + describe(error));
    failed = std::string(unreadableTimetableText);
  }
  if (failed) {
    failure.set(std::move(failed));
    co_return std::nullopt;
  }

  // Published before the phase changes, so a view that redraws for the checking step already has
  // the classes to count.
  found.set(classes);
  views::withAnimation(stepSpring(), [&] { phase.set(ScanPhase::checking); });
  co_await pause(checkingSeconds);
  views::withAnimation(stepSpring(), [&] { phase.set(ScanPhase::building); });
  co_await pause(buildingSeconds(classes.size()));
  co_return classes;
}

}  // namespace quorvel
