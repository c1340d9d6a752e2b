// An event read from a picture in place on the calendar tab: a picture handed over by
// the app model, or chosen after a "scan-event" link, is read while the loader covers
// the screen; one event opens the event sheet, several are offered in "Which event?",
// and a failure ends in a toast. The reading is not tied to the screen: leaving the tab
// does not stop it, and no reading cancels another.
#include "app/model/weak_app_model.h"
#include "backend/event_scan_fill.h"
#include "model/day_key.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/main_queue.h"
#include "platform/runtime/pause.h"
#include "platform/time/date_format.h"
#include "screens/13-calendar/calendar_screen_parts.h"
#include "screens/13-calendar/event_scan_request.h"
#include "screens/14-photo-input/photo_input.h"
#include "stores/scan_consent.h"

namespace quorvel {

using namespace views;

namespace {

constexpr double foundPause = 1.5;
constexpr double unpreparedToastSeconds = 3.4;
constexpr double failedToastSeconds = 3.6;
constexpr double libraryDelay = 0.4;

// The picture made a page on the worker pool, then read with the loader over the screen.
Awaitable<void> prepareAndRead(CalendarScreenParts parts, WeakAppModel model, ImageRef picture) {
  const std::optional<ExamPage> page = co_await ExamPage::prepare(picture);
  // The reading uses the model's services until it ends.
  const std::shared_ptr<AppModel> owner = model.lock();
  if (!owner) co_return;
  if (!page) {
    owner->flashToast(std::string(unreadableEventPictureText), unpreparedToastSeconds);
    co_return;
  }
  parts.readingPhase.set(EventScanPhase::uploading);
  parts.readingFound.set(std::nullopt);
  parts.readingPhoto.set(std::move(picture));
  std::exception_ptr error;
  try {
    // A named closure: g++ 12 destroys the temporaries of a co_await expression twice.
    std::function<void()> onUploaded = [phase = parts.readingPhase] {
      MainQueue::shared().post([phase] { phase.set(EventScanPhase::reading); });
    };
    std::vector<ScanEventRow> events = co_await readEventPage(*owner, *page, std::move(onUploaded));
    if (events.size() == 1) {
      parts.readingFound.set(events.front());
      parts.readingPhase.set(EventScanPhase::found);
      co_await pause(foundPause);
      parts.readingPhoto.set(nullptr);
      parts.openScannedEvent(events.front());
    } else {
      parts.readingPhoto.set(nullptr);
      parts.foundEvents.set(std::move(events));
      parts.choosingEvent.set(true);
    }
    co_return;
  } catch (...) {
    error = std::current_exception();
  }
  parts.readingPhoto.set(nullptr);
  if (std::optional<std::string> text = eventScanFailureText(error))
    owner->flashToast(std::move(*text), failedToastSeconds);
}

Awaitable<void> openLibraryLater(WeakAppModel model, State<bool> showLibrary) {
  co_await Clock::shared().sleep(libraryDelay);
  const std::shared_ptr<AppModel> owner = model.lock();
  if (!owner) co_return;
  owner->scanConsent.grant(ScanConsent::Kind::event);
  showLibrary.set(true);
}

// Clearing the flag changes this task's key, which cancels it: the wait runs in the
// model's task set.
Awaitable<void> openPendingEventScan(CalendarScreenParts parts) {
  if (!parts.model->eventScanPending.get()) co_return;
  parts.model->eventScanPending.set(false);
  const WeakAppModel model(parts.model);
  model.start(openLibraryLater(model, parts.showLibrary));
  co_return;
}

// "12 Mar" as the locale arranges it; none for a missing or malformed day.
std::optional<std::string> shortDayLabel(const std::optional<std::string>& day) {
  if (!day) return std::nullopt;
  const std::optional<Date> date = dayFormatter().parse(*day);
  if (!date) return std::nullopt;
  static const DateFormat format = DateFormat::skeleton("dMMM");
  return format.format(*date);
}

}  // namespace

void CalendarScreenParts::readPicture(ImageRef picture) const {
  const WeakAppModel weakModel(model);
  weakModel.start(prepareAndRead(*this, weakModel, std::move(picture)));
}

void CalendarScreenParts::takePendingEventPhoto(const ImageRef& handed) const {
  if (!handed) return;
  // The slot is emptied before the reading starts.
  if (model->pendingEventPhoto.get()) model->pendingEventPhoto.set(nullptr);
  readPicture(handed);
}

void CalendarScreenParts::openScannedEvent(const ScanEventRow& event) const {
  CalendarEvent base = model->blankEvent();
  base.date = dayFormatter().format(selectedDay());
  const FilledEvent filled = applyScannedEvent(event, base);
  model->pendingEventNotice.set(filled.note);
  model->presentSheet(AppSheet{AppSheet::Event{.event = filled.event, .isNew = true}});
}

View CalendarScreenParts::readingOverlay() const {
  const ImageRef& photo = readingPhoto.get();
  if (!photo) return EmptyView();
  View loader = EventScanLoader(photo, readingPhase.get(), readingFound.get(), EventScanLoaderPlace::alone);
  loader.transition(Transition::opacity()).id("event-scan-loader");
  return loader;
}

std::vector<DialogButton> CalendarScreenParts::chooseEventActions() const {
  std::vector<DialogButton> buttons;
  for (const ScanEventRow& event : foundEvents.get()) {
    std::string title = event.title.empty() ? std::string("Event") : event.title;
    if (std::optional<std::string> day = shortDayLabel(event.date)) title += " \u00B7 " + *day;
    buttons.push_back({.title = std::move(title), .action = [parts = *this, event] { parts.openScannedEvent(event); }});
  }
  buttons.push_back({.title = "Cancel", .role = DialogButton::Role::cancel, .action = [] {}});
  return buttons;
}

View CalendarScreenParts::attachEventScan(View screen) const {
  const bool reading = readingPhoto.get() != nullptr;
  // The screen already carries a task; the pending scan keeps its own on a layer around it.
  View layer = ZStack({std::move(screen)});
  layer.overlay(readingOverlay(), Alignment::center())
      .animation(Animation::easeInOut(0.25), reading ? "reading" : "idle")
      .onChange<ImageRef>(
          model->pendingEventPhoto.get(),
          [parts = *this](const ImageRef&, const ImageRef& handed) { parts.takePendingEventPhoto(handed); })
      .confirmationDialog("Which event?", choosingEvent.binding(), chooseEventActions(),
                          "We found several events in this picture.")
      .task(model->eventScanPending.get() ? "event-scan-pending" : "event-scan-idle",
            [parts = *this] { return openPendingEventScan(parts); });
  return PhotoInputModifier{.showCamera = showCamera.binding(),
                            .showLibrary = showLibrary.binding(),
                            .onImage = [parts = *this](ImageRef picture) { parts.readPicture(std::move(picture)); }}
      .apply(std::move(layer));
}

}  // namespace quorvel
