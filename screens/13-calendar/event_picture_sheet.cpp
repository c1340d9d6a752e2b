/*
 * Takes a picture through four phases: choosing it, reading it, and showing either what was found
 * or why it failed. The component keeps all of this in named states and hands them around as one
 * struct, which the pages read and their buttons change. A picture that arrives sets the states
 * and then a new read token, and that token starts the reading task. The task ends by storing its
 * result and switching the phase, which swaps the page. Choosing a found event closes this sheet
 * and opens the event sheet filled in from it.
 */
#include "screens/13-calendar/event_picture_sheet.h"

#include "app/model/app_model_key.h"
#include "app/model/weak_app_model.h"
#include "backend/event_scan_fill.h"
#include "backend/scan_failures.h"
#include "platform/foundation/uuid.h"
#include "platform/runtime/main_queue.h"
#include "platform/ui/view/view_context.h"
#include "screens/11-week/plan_sheet_shell.h"
#include "screens/13-calendar/event_scan_loader.h"
#include "screens/13-calendar/event_scan_request.h"
#include "screens/13-calendar/found_ticket.h"
#include "screens/14-photo-input/mac_drop_zone.h"
#include "screens/14-photo-input/photo_input.h"
#include "stores/scan_consent.h"
#include "ui/kit/button_styles.h"
#include "ui/kit/card_surface.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

namespace {

// The key under which the sheet reports its panel work to the app model.
constexpr const char* sheetID = "scan-event";

// The page on show. `EventScanPhase` is separate: it is the loader's progress within `reading`.
enum class PicturePhase { source, reading, found, failed };

// The sheet's states and the actions that change them. Closures and the reading task take it by
// value: the copies still reach the component's states, and the weak model reference does not keep
// the app model alive.
struct EventPictureSheetState {
  WeakAppModel model;
  State<PicturePhase> phase;
  State<bool> showLibrary;
  State<bool> showFiles;
  State<bool> showCamera;
  State<bool> dropping;
  State<ImageRef> photo;
  State<EventScanPhase> step;
  State<std::vector<ScanEventRow>> events;
  State<std::string> failure;
  State<std::optional<std::string>> problem;
  // Identifies one reading. A new value restarts the task, so choosing the same picture a second
  // time reads it again.
  State<std::string> readToken;

  // Starts a reading for a picture that was chosen or dropped. What an earlier picture left behind
  // is cleared first, and the token comes last, because `readPicture` returns at once unless the
  // phase is `reading` and the photo is set.
  void accept(ImageRef picture) const {
    problem.set(std::nullopt);
    // Every picture renews the consent, so the latest time it was given is kept.
    model->scanConsent.grant(ScanConsent::Kind::event);
    photo.set(std::move(picture));
    step.set(EventScanPhase::uploading);
    events.set({});
    phase.set(PicturePhase::reading);
    readToken.set(makeUUID());
  }

  // The consent text stands on the page with this button, so the tap itself grants the consent,
  // even if no picture follows.
  void chooseImage() const {
    problem.set(std::nullopt);
    model->scanConsent.grant(ScanConsent::Kind::event);
    showLibrary.set(true);
  }

  // Hands the event over to the event sheet as a new, unsaved one. The form is filled and its
  // notice set before this sheet closes, and the event sheet is presented after that, so it takes
  // this one's place. Nothing is written to the schedule here.
  void useEvent(const ScanEventRow& event) const {
    // `blankEvent` lies on today by the app clock; a found day replaces it.
    const FilledEvent filled = applyScannedEvent(event, model->blankEvent());
    model->pendingEventNotice.set(filled.note);
    PlanSheetShell::close(*model);
    model->presentSheet(AppSheet{AppSheet::Event{.event = filled.event, .isNew = true}});
  }

  void close() const { PlanSheetShell::close(*model); }

  // The text is set before the phase, so the failure page has its words when it appears.
  void fail(std::string text) const {
    failure.set(std::move(text));
    phase.set(PicturePhase::failed);
  }
};

// Maps the phase to what the app model is told. The source page has nothing worth keeping and
// reports no work. A failure counts as `ready` just like a result, since it too waits for the
// student to look at it.
std::optional<AppModel::PanelWork> panelWorkOf(PicturePhase phase) {
  switch (phase) {
    case PicturePhase::source: return std::nullopt;
    case PicturePhase::reading: return AppModel::PanelWork::reading;
    case PicturePhase::found:
    case PicturePhase::failed: return AppModel::PanelWork::ready;
  }
  return std::nullopt;
}

// The task behind `readToken`. It also runs when the sheet first appears, where the phase is still
// `source` and it returns without sending anything. The sheet is taken by value so that it lives
// in the coroutine's frame across the waits.
Awaitable<void> readPicture(EventPictureSheetState sheet) {
  if (sheet.phase.get() != PicturePhase::reading || !sheet.photo.get()) co_return;
  // A picture that cannot be prepared fails here, before any request is made.
  const std::optional<ExamPage> page = co_await ExamPage::prepare(sheet.photo.get());
  if (!page) {
    sheet.fail(std::string(unreadableEventPictureText));
    co_return;
  }
  // The reading uses the model's services until it ends.
  const std::shared_ptr<AppModel> owner = sheet.model.lock();
  // Without the app model there are no services to read with, so the reading ends quietly.
  if (!owner) co_return;
  std::exception_ptr error;
  try {
    // A named closure: g++ 12 destroys the temporaries of a co_await expression twice.
    std::function<void()> onUploaded = [step = sheet.step] {
      // The step is changed from the main queue, whichever thread reports the upload. The closure
      // holds just that one state.
      MainQueue::shared().post([step] { step.set(EventScanPhase::reading); });
    };
    std::vector<ScanEventRow> found = co_await readEventPage(*owner, *page, std::move(onUploaded));
    // The events are stored before the phase changes, because `foundPage` reads them as soon as it
    // is built.
    sheet.events.set(std::move(found));
    withAnimation(Animation::spring(0.5, 0.85), [&] { sheet.step.set(EventScanPhase::found); });
    sheet.phase.set(PicturePhase::found);
    co_return;
  } catch (...) {
    error = std::current_exception();
  }
  // An error that has no text changes nothing on the sheet.
  if (std::optional<std::string> text = eventScanFailureText(error)) sheet.fail(std::move(*text));
}

View muted(const std::string& text, TextStyle style) {
  View view = Text(text);
  view.font(Font::system(style)).foregroundStyle(Theme::mutedColor());
  return view;
}

View primaryButton(View label, std::function<void()> action) {
  return buttonStyle(Button(std::move(label), std::move(action)),
                     PrimaryButtonStyle{.minHeight = 48, .fullWidth = true});
}

View cancelButton(const EventPictureSheetState& sheet) {
  return buttonStyle(Button("Cancel", [sheet] { sheet.close(); }),
                     TextButtonStyle{.color = Theme::foregroundColor(), .fullWidth = true});
}

View sourcePage(const EventPictureSheetState& sheet) {
  View intro = muted(
      "Choose a picture of an invitation, a poster or a message. We will read the event and fill in the form for you.",
      TextStyle::body);
  intro.frame({.maxWidth = infinity, .alignment = Alignment::leading()}).padding(Edges::bottom, 8);
  // The zone just draws the target and its highlight. The drop itself is received by the
  // `PhotoInputModifier` around the whole sheet, which also sets `dropping`.
  View zone = MacDropZone{.dropping = sheet.dropping.get(),
                          .minHeight = 200,
                          .title = "Drop a picture here",
                          .subtitle = "or choose one below"}
                  .body();
  zone.padding(Edges::bottom, 12);
  Views items{std::move(intro), std::move(zone)};
  // A problem with the chosen file is shown here, above the button that lets the student choose
  // another. A reading that fails has its own page and its own text.
  if (const std::optional<std::string>& problem = sheet.problem.get()) {
    View text = Text(*problem);
    text.font(Font::system(TextStyle::footnote))
        .foregroundStyle(Theme::destructiveColor())
        .multilineTextAlignment(HorizontalAlignment::center);
    items.push_back(std::move(text));
  }
  items.push_back(
      primaryButton(HStack(8, VerticalAlignment::center, {views::Image("photo"), Text("Choose a picture\u2026")}),
                    [sheet] { sheet.chooseImage(); }));
  items.push_back(cancelButton(sheet));
  View consent =
      muted("By choosing a picture, you accept that we use AI to read it and fill in your event.", TextStyle::footnote);
  consent.multilineTextAlignment(HorizontalAlignment::center).padding(Edges::top, 4);
  items.push_back(std::move(consent));
  return VStack(8, HorizontalAlignment::center, std::move(items));
}

// "Event" stands in for a missing title in the row alone: `useEvent` gets the event unchanged, so
// the form's title stays empty. A date without a day label adds no second line.
View foundRow(const EventPictureSheetState& sheet, const ScanEventRow& event) {
  View title = Text(event.title.empty() ? std::string("Event") : event.title);
  title.font(Font::system(TextStyle::body).weight(FontWeight::semibold));
  Views lines{std::move(title)};
  if (std::optional<std::string> day = eventDayLabel(event.date)) lines.push_back(muted(*day, TextStyle::footnote));
  View column = VStack(2, HorizontalAlignment::leading, std::move(lines));
  column.foregroundStyle(Theme::foregroundColor())
      .padding(14)
      .frame({.maxWidth = infinity, .alignment = Alignment::leading()});
  return buttonStyle(
      Button(cardSurface(std::move(column), Theme::elevatedColor(), 14), [sheet, event] { sheet.useEvent(event); }),
      PressStyle{});
}

// One event is offered directly as a ticket, several as a list to choose from. The buttons hold
// their own copy of the event, so they do not depend on the stored list.
View foundPage(const EventPictureSheetState& sheet) {
  const std::vector<ScanEventRow>& found = sheet.events.get();
  Views items;
  if (found.size() == 1) {
    items.push_back(FoundTicket(found.front()));
    items.push_back(primaryButton(Text("Add to calendar"), [sheet, event = found.front()] { sheet.useEvent(event); }));
  } else {
    items.push_back(
        muted("We found " + std::to_string(found.size()) + " events in this picture. Choose one.", TextStyle::body));
    for (std::size_t index = 0; index < found.size(); ++index) {
      View row = foundRow(sheet, found[index]);
      // Numbered by position, since two events in a reply may have the same title and day.
      row.id(std::to_string(index));
      items.push_back(std::move(row));
    }
  }
  items.push_back(cancelButton(sheet));
  return VStack(12, HorizontalAlignment::leading, std::move(items));
}

// "Try again" changes the phase and leaves `readToken` alone, so the reading task does not start
// over.
View failedPage(const EventPictureSheetState& sheet) {
  View text = Text(sheet.failure.get());
  text.font(Font::system(TextStyle::body)).foregroundStyle(Theme::destructiveColor());
  // Back to the source page only: the old picture is not sent again.
  return VStack(
      12, HorizontalAlignment::leading,
      {std::move(text), primaryButton(Text("Try again"), [phase = sheet.phase] { phase.set(PicturePhase::source); }),
       cancelButton(sheet)});
}

View page(const EventPictureSheetState& sheet) {
  switch (sheet.phase.get()) {
    case PicturePhase::source: return sourcePage(sheet);
    case PicturePhase::reading:
      // The loader needs a picture to show, so nothing is drawn without one.
      if (!sheet.photo.get()) return EmptyView();
      return EventScanLoader(sheet.photo.get(), sheet.step.get(), std::nullopt, EventScanLoaderPlace::insideSheet);
    case PicturePhase::found: return foundPage(sheet);
    case PicturePhase::failed: return failedPage(sheet);
  }
  return EmptyView();
}

}  // namespace

// Builds the states, picks the page for the phase and attaches what outlives a single page: the
// report of panel work, the reading task and the photo input.
View EventPictureSheet() {
  return Component([](ViewContext& context) {
    const EventPictureSheetState sheet{
        .model = WeakAppModel(appModel(context)),
        .phase = context.state("phase", PicturePhase::source),
        .showLibrary = context.state("showLibrary", false),
        .showFiles = context.state("showFiles", false),
        .showCamera = context.state("showCamera", false),
        .dropping = context.state("dropping", false),
        .photo = context.state("photo", ImageRef{}),
        .step = context.state("step", EventScanPhase::uploading),
        .events = context.state("events", std::vector<ScanEventRow>{}),
        .failure = context.state("failure", std::string()),
        .problem = context.state("problem", std::optional<std::string>{}),
        .readToken = context.state("readToken", makeUUID()),
    };
    const PicturePhase phase = sheet.phase.get();
    View column = page(sheet);
    column.padding(EdgeInsets{.top = 8, .leading = 20, .bottom = 24, .trailing = 20})
        .frame({.maxWidth = infinity, .alignment = Alignment::leading()});
    View content = ScrollView(Axis::vertical, {std::move(column)});
    content.scrollIndicators(false)
        .onChange<PicturePhase>(phase,
                                [sheet](const PicturePhase&, const PicturePhase& next) {
                                  // Runs on a change of phase, so a sheet that is still on its
                                  // first page has reported nothing. Going back to the source page
                                  // passes no work, which removes the entry.
                                  sheet.model->setPanelWork(sheetID, panelWorkOf(next));
                                })
        .task(sheet.readToken.get(), [sheet] { return readPicture(sheet); });
    // Wraps the content in all phases, but takes drops on the source page alone, so a picture
    // dropped during a reading or on a result does not replace it.
    return PhotoInputModifier{.showCamera = sheet.showCamera.binding(),
                              .showLibrary = sheet.showLibrary.binding(),
                              .showFiles = sheet.showFiles.binding(),
                              .acceptsDrops = phase == PicturePhase::source,
                              .dropTargeted = sheet.dropping.binding(),
                              .onProblem = [problem = sheet.problem](const std::string& text) { problem.set(text); },
                              .onImage = [sheet](ImageRef picture) { sheet.accept(std::move(picture)); }}
        .apply(std::move(content));
  });
}

}  // namespace quorvel
