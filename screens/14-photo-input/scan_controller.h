#pragma once
// Carries one timetable photo to the classes found in it: the photo is scaled to at most
// 1600 pixels wide, sent as JPEG to the backend's timetable reading, and its rows become
// classes (scanned_classes.h). Meanwhile `phase` walks through the four steps that the
// progress view draws. The timetable scan sheet and the onboarding flow's timetable step
// each keep one controller in their view state and start one scan at a time. Main queue
// only.
//
//   std::shared_ptr<ScanController> controller = ScanController::create();
//   std::optional<std::vector<ClassItem>> found = co_await controller->scan(photo, model);
//   if (!found) show(controller->failure.get().value_or(std::string(unreadableTimetableText)));

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/class_item.h"
#include "platform/image/image.h"
#include "platform/observation/observed.h"
#include "platform/runtime/awaitable.h"

namespace quorvel {

class AppModel;
class AuthService;
struct ScanResponse;

inline constexpr std::string_view unreadableTimetableText =
    "The photo could not be read. Try a clearer photo of your timetable.";

// The four steps, in order; the progress view numbers its steps by these values.
enum class ScanPhase { uploading = 0, reading = 1, checking = 2, building = 3 };

// The phase of a raw value; none for 4 or more (and for negatives).
std::optional<ScanPhase> scanPhaseFromRawValue(int rawValue);

// The picture a timetable scan uploads: the photo at most 1600 pixels wide, as JPEG of
// quality 0.85; none for no photo. It encodes: never on the main queue.
std::optional<std::string> scheduleScanJpeg(const ImageRef& photo);

// The one way a timetable photo is sent for reading. `progress` is called on the main
// queue with each step the sending reaches.
class ScheduleScanning {
public:
  virtual ~ScheduleScanning() = default;
  virtual Awaitable<ScanResponse> scan(ImageRef photo, std::function<void(ScanPhase)> progress) = 0;
};

// Through the signed-in backend service.
class SupabaseScheduleScanner final : public ScheduleScanning {
public:
  explicit SupabaseScheduleScanner(AuthService& auth) : auth(auth) {}
  Awaitable<ScanResponse> scan(ImageRef photo, std::function<void(ScanPhase)> progress) override;

private:
  AuthService& auth;
};

// How long the building step shows before the classes are returned: 900 ms plus 90 ms
// per class, at most 2400 ms.
double buildingSeconds(std::size_t classCount);

class ScanController final : public std::enable_shared_from_this<ScanController> {
  struct PassKey {};

public:
  static std::shared_ptr<ScanController> create() { return std::make_shared<ScanController>(PassKey{}); }
  explicit ScanController(PassKey) {}

  // Each tells observers only of a real change.
  Observed<ScanPhase> phase{ScanPhase::uploading};
  Observed<std::vector<ClassItem>> found;
  Observed<std::optional<std::string>> failure;

  // Never throws: the new classes (never empty), or none with `failure` set. Reads the
  // model's `auth` and, once at the start, its schedule's classes; writes no store. The
  // running scan keeps the controller alive.
  Awaitable<std::optional<std::vector<ClassItem>>> scan(ImageRef photo, AppModel& model);
};

}  // namespace quorvel
