/*
 * Runs the timetable scan from the choice of mode to the import. On appearing, `configure` picks
 * the first phase; a picture from the importer, a drop or the model then moves the sheet to
 * processing, where a task runs the controller and ends in results or failed. The views are
 * rebuilt from the shared state and change it through `Sheet`'s operations, with phase changes
 * going through `setPhase` so that the model's panel state follows. Only the results button writes
 * to the schedule, through `applyScannedClasses`.
 */
#include "screens/14-photo-input/scan_schedule_sheet.h"

#include <algorithm>

#include "app/model/app_model.h"
#include "app/model/app_model_key.h"
#include "app/model/weak_app_model.h"
#include "model/schedule_store.h"
#include "platform/runtime/task.h"
#include "platform/ui/view/view_context.h"
#include "screens/14-photo-input/mac_drop_zone.h"
#include "screens/14-photo-input/photo_input.h"
#include "screens/14-photo-input/scan_controller.h"
#include "screens/14-photo-input/scan_loader_view.h"
#include "stores/scan_consent.h"
#include "ui/kit/button_styles.h"
#include "ui/kit/row_divider.h"
#include "ui/kit/sheet_buttons.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

enum class ScheduleScanPhase { mode, source, processing, results, failed };
enum class Source { camera, library };

constexpr std::string_view consentText =
    "By choosing an option, you accept that we use AI to read your timetable and build it in the app.";
constexpr const char* shortDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

struct SourceRow {
  std::string symbol;
  std::string title;
  std::string detail;
  Source source;
};

const std::vector<SourceRow>& sourceRows() {
  static const std::vector<SourceRow> rows = {{"photo.on.rectangle", "Choose a picture…",
                                               "Use a picture you already have. You can also drop it on the window.",
                                               Source::library}};
  return rows;
}

// Only exactly one is singular, so zero gives "0 classes".
std::string classesWord(std::size_t count) { return count == 1 ? "class" : "classes"; }

// The sheet's state and operations; every member is a handle, so copies share it.
struct Sheet {
  WeakAppModel model;
  // Unlike the state handles, this and `initialMode` are plain values: a closure keeps those of
  // the build that made it.
  bool wide = false;
  std::optional<ScanMode> initialMode;
  State<ScheduleScanPhase> phase;
  State<ScanMode> mode;
  State<ImageRef> photo;
  State<std::vector<ClassItem>> found;
  State<bool> showCamera, showLibrary, showFiles, dropping;
  // Why a reading failed, shown in the failed phase. `problem` below concerns a picture that could
  // not be taken in, and is shown by the wide source view before any reading starts.
  State<std::string> failure;
  State<std::optional<std::string>> problem;
  std::shared_ptr<ScanController> controller;
  State<bool> configured;

  // Read from the model at each call, so the marks and counts in the results compare with the week
  // as it is now, not as it was when the reading began.
  const std::vector<ClassItem>& week() const { return model->schedule.classes(); }
  void grantConsent() const { model->scanConsent.grant(ScanConsent::Kind::schedule); }

  // The one place that writes `phase`. Setting the phase it already has does nothing, not even the
  // update of the model, which is why `configure` has to set the compact flag itself.
  void setPhase(ScheduleScanPhase next) const {
    if (phase.get() == next) return;
    phase.set(next);
    phaseChanged(next);
  }

  // Passes the phase on to the model. The two choosing phases are compact and have no panel work;
  // results and failed both count as ready, because in either case the reading is over and the
  // user has to act.
  void phaseChanged(ScheduleScanPhase next) const {
    const bool compact = next == ScheduleScanPhase::mode || next == ScheduleScanPhase::source;
    if (model->scanSheetCompact.get() != compact) model->scanSheetCompact.set(compact);
    switch (next) {
      case ScheduleScanPhase::mode:
      case ScheduleScanPhase::source: model->setPanelWork("scan", std::nullopt); break;
      case ScheduleScanPhase::processing: model->setPanelWork("scan", AppModel::PanelWork::reading); break;
      case ScheduleScanPhase::results:
      case ScheduleScanPhase::failed: model->setPanelWork("scan", AppModel::PanelWork::ready); break;
    }
  }

  void configure() const {
    // Appearing again must not restart the flow: without this check a sheet showing results would
    // fall back to its first phase.
    if (configured.get()) return;
    configured.set(true);
    // The cases go from the most to the least that is already known. A waiting picture skips both
    // choices, a given mode or an empty week skips the mode question, and otherwise the user is
    // asked. With an empty week there is nothing to keep, so replace is set without asking.
    ScheduleScanPhase first = ScheduleScanPhase::mode;
    if (ImageRef handed = model->pendingScanPhoto.get()) {
      // Taken out of the model at once, so that the next sheet to open does not read the same
      // picture again.
      model->pendingScanPhoto.set(nullptr);
      mode.set(initialMode.value_or(ScanMode::replace));
      photo.set(std::move(handed));
      grantConsent();
      first = ScheduleScanPhase::processing;
    } else if (initialMode) {
      mode.set(*initialMode);
      first = ScheduleScanPhase::source;
    } else if (week().empty()) {
      mode.set(ScanMode::replace);
      first = ScheduleScanPhase::source;
    }
    setPhase(first);
    // `setPhase` does nothing when `first` is source, since the state starts there. The compact
    // flag would then keep the value left by an earlier scan.
    const bool compact = first == ScheduleScanPhase::mode || first == ScheduleScanPhase::source;
    if (model->scanSheetCompact.get() != compact) model->scanSheetCompact.set(compact);
  }

  void chooseMode(ScanMode chosen) const {
    mode.set(chosen);
    setPhase(ScheduleScanPhase::source);
  }
  // Either choice opens the picture importer: the sheet never asks for the camera.
  void chooseSource(Source) const {
    grantConsent();
    showLibrary.set(true);
  }
  // Works from any phase. During processing only the photo changes, as the phase stays the same;
  // from results or failed a new reading starts. A picture that arrives before a mode is chosen is
  // read with the starting mode, add.
  void receivePhoto(ImageRef image) const {
    problem.set(std::nullopt);
    // A dropped picture comes here without a press on any source button, so consent is recorded on
    // this route too.
    grantConsent();
    // Must come before the phase change: `runScan` ends at once if it finds no photo.
    photo.set(std::move(image));
    setPhase(ScheduleScanPhase::processing);
  }
  void close() const {
    // The id is read from the shown sheet, so this has to happen before the sheet is cleared.
    if (const std::optional<AppSheet>& shown = model->sheet.get()) model->finishSheet(shown->id());
    model->sheet.set(std::nullopt);
  }

  Awaitable<void> runScan() const {
    // The task also runs under its "waiting" name, in phases with nothing to read; this check ends
    // it there.
    if (phase.get() != ScheduleScanPhase::processing || !photo.get()) co_return;
    // The coroutine continues after a wait, when the object it was called on may be gone. The copy
    // lives in the coroutine itself and its handles still reach the same state.
    const Sheet sheet = *this;
    const std::optional<std::vector<ClassItem>> classes =
        co_await sheet.controller->scan(sheet.photo.get(), *sheet.model);
    // Placed between the wait and the first write, so that a cancelled reading leaves the sheet's
    // state as it is.
    co_await checkCancellation();
    // Tests whether there is a list, not whether it has entries: an empty list would still lead to
    // results, and only a missing one to failed.
    if (classes) {
      // Written before the phase, here and in the other branch, so that the view built for the new
      // phase already has its content. The phase change also renames the task this runs in, so it
      // comes last.
      sheet.found.set(*classes);
      sheet.setPhase(ScheduleScanPhase::results);
    } else {
      sheet.failure.set(sheet.controller->failure.get().value_or(std::string(unreadableTimetableText)));
      sheet.setPhase(ScheduleScanPhase::failed);
    }
  }

  // Only add mode ignores the week. In replace mode the text warns about losing classes only if
  // there are any to lose.
  std::string introText() const {
    if (mode.get() == ScanMode::add) return "Choose a photo of your timetable. Its classes will be added to your week.";
    if (week().empty()) return "Choose a photo of your timetable and we will build your week from it.";
    return "Choose a photo of your timetable. It will replace your current classes.";
  }

  // In replace mode this equals the number found, because `isInWeek` is then false for every
  // class. Found classes are not compared with one another, so two equal new ones count as two.
  std::size_t newCount() const {
    return static_cast<std::size_t>(std::count_if(found.get().begin(), found.get().end(), [&](const ClassItem& item) {
      return !isInWeek(item, mode.get(), week());
    }));
  }
};

View textButton(std::string title, std::function<void()> action) {
  View label = Text(std::move(title));
  return buttonStyle(Button(std::move(label), std::move(action)),
                     TextButtonStyle{.color = Theme::foregroundColor(), .fullWidth = true});
}

View primaryScanButton(View label, std::function<void()> action, bool disabled = false) {
  View button =
      buttonStyle(Button(std::move(label), std::move(action)), PrimaryButtonStyle{.minHeight = 48, .fullWidth = true});
  button.disabled(disabled);
  return button;
}

View optionButton(std::string title, std::string detail, std::function<void()> action) {
  View label = VStack(2, HorizontalAlignment::leading, {
      Text(std::move(title)).font(Font::system(TextStyle::body)).fontWeight(FontWeight::semibold),
      Text(std::move(detail))
          .font(Font::system(TextStyle::footnote))
          .foregroundStyle(Theme::mutedColor())
          .multilineTextAlignment(HorizontalAlignment::leading),
  });
  label.foregroundStyle(Theme::foregroundColor())
      .padding(16)
      .frame({.maxWidth = infinity, .alignment = Alignment::leading()})
      .background(Theme::elevatedColor(), Shape::roundedRectangle(16))
      .overlay(RoundedRectangle(16).strokeBorder(Theme::borderColor(), StrokeStyle{.width = 1}));
  return buttonStyle(Button(std::move(label), std::move(action)), PressStyle{});
}

View modeContent(const Sheet& sheet) {
  View cancel = textButton("Cancel", [sheet] { sheet.close(); });
  cancel.padding(Edges::top, 8);
  return VStack(8, HorizontalAlignment::leading, {
      Text("How should the classes in your photo be used?")
          .font(Font::system(TextStyle::body))
          .foregroundStyle(Theme::mutedColor())
          .padding(Edges::bottom, 8),
      optionButton("Add more classes", "Keep every current class unchanged and add the classes from your photo.",
                   [sheet] { sheet.chooseMode(ScanMode::add); }),
      optionButton("Set a new schedule", "Remove all current classes and use only those from the new photo.",
                   [sheet] { sheet.chooseMode(ScanMode::replace); }),
      std::move(cancel),
  });
}

View compactSource(const Sheet& sheet) {
  Views rows;
  for (const SourceRow& row : sourceRows()) {
    View label = HStack(14, VerticalAlignment::center, {
        views::Image(row.symbol)
            .font(Font::system(17, FontWeight::semibold))
            .foregroundStyle(Theme::shared().accentColor())
            .frame({.width = 36, .height = 36})
            .background(Theme::shared().accentColor().opacity(0.16), Shape::roundedRectangle(9)),
        VStack(1, HorizontalAlignment::leading, {
            Text(row.title).font(Font::system(TextStyle::body)).fontWeight(FontWeight::semibold),
            Text(row.detail).font(Font::system(TextStyle::footnote)).foregroundStyle(Theme::mutedColor()),
        }),
        Spacer(),
        views::Image("chevron.right")
            .font(Font::system(13, FontWeight::semibold))
            .foregroundStyle(Theme::mutedColor().opacity(0.7)),
    });
    label.foregroundStyle(Theme::foregroundColor()).padding(Edges::vertical, 4);
    rows.push_back(Button(std::move(label), [sheet, source = row.source] { sheet.chooseSource(source); }));
  }
  // The intro is the section's header and the consent text its footer, so the user sees the
  // consent next to the row that grants it.
  return List({Section(Text(sheet.introText())
                           .font(Font::system(TextStyle::body))
                           .foregroundStyle(Theme::mutedColor())
                           .keepingTextCase()
                           .padding(Edges::bottom, 6),
                       std::move(rows), Text(std::string(consentText)))});
}

View wideSource(const Sheet& sheet) {
  Views items = {
      Text(sheet.introText())
          .font(Font::system(TextStyle::body))
          .foregroundStyle(Theme::mutedColor())
          .frame({.maxWidth = infinity, .alignment = Alignment::leading()})
          .padding(Edges::bottom, 8),
      MacDropZone{.dropping = sheet.dropping.get(),
                  .minHeight = 200,
                  .title = "Drop a photo here",
                  .subtitle = "or choose a file below"}
          .body()
          .padding(Edges::bottom, 12),
  };
  // Set by the importer's `onProblem` and cleared by the next picture received, so the message
  // stays until then.
  if (const std::optional<std::string>& problem = sheet.problem.get()) {
    items.push_back(Text(*problem)
                        .font(Font::system(TextStyle::footnote))
                        .foregroundStyle(Theme::destructiveColor())
                        .multilineTextAlignment(HorizontalAlignment::leading));
  }
  items.push_back(primaryScanButton(
      HStack(8, VerticalAlignment::center, {views::Image("photo"), Text("Choose a picture…")}), [sheet] {
        sheet.grantConsent();
        sheet.showLibrary.set(true);
      }));
  items.push_back(textButton("Cancel", [sheet] { sheet.close(); }));
  items.push_back(Text(std::string(consentText))
                      .font(Font::system(TextStyle::footnote))
                      .foregroundStyle(Theme::mutedColor())
                      .multilineTextAlignment(HorizontalAlignment::leading)
                      .padding(Edges::top, 4));
  return VStack(8, HorizontalAlignment::center, std::move(items));
}

// Reads the controller's phase and classes at each build, which is how the loader keeps up with a
// running scan.
View processingContent(const Sheet& sheet) {
  if (!sheet.photo.get()) return EmptyView();
  return ScanLoaderView(sheet.photo.get(), sheet.controller->phase.get(), sheet.controller->found.get(),
                        ScanLoaderScale::sheet, scanStepTexts())
      .padding(Edges::vertical, 8);
}

View failedContent(const Sheet& sheet) {
  return VStack(12, HorizontalAlignment::leading, {
      Text(sheet.failure.get()).font(Font::system(TextStyle::body)).foregroundStyle(Theme::destructiveColor()),
      primaryScanButton(Text("Try again"), [sheet] { sheet.setPhase(ScheduleScanPhase::source); }),
      textButton("Cancel", [sheet] { sheet.close(); }),
  });
}

std::string detailLine(const ClassItem& item) {
  // The clamp keeps the lookup inside the seven names: a day of 7 shows as "Sun" and -1 as "Mon".
  std::string line = std::string(shortDays[std::clamp(item.day, 0, 6)]) + " · " + item.start + "–" + item.end;
  if (!item.room.empty()) line += " · " + item.room;
  if (!item.type.empty()) line += " · " + item.type;
  return line;
}

View resultRow(const Sheet& sheet, const ClassItem& item) {
  // Comes before the `flagged` mark below: a class that is already in the week is dimmed and gets
  // no "Check", even if it was flagged. In replace mode no row is dimmed.
  const bool inWeek = isInWeek(item, sheet.mode.get(), sheet.week());
  Views parts = {
      Circle().fill(item.displayColor()).frame({.width = 10, .height = 10}).padding(Edges::top, 4),
      VStack(0, HorizontalAlignment::leading, {
          Text(item.subject).font(Font::system(TextStyle::footnote)).fontWeight(FontWeight::semibold),
          Text(detailLine(item)).font(Font::system(TextStyle::footnote)).foregroundStyle(Theme::mutedColor()),
      }),
      Spacer(),
  };
  // The marks stay on one line; the class's own texts beside them wrap between their words.
  if (inWeek)
    parts.push_back(Text("Already in your week")
                        .font(Font::system(TextStyle::footnote))
                        .foregroundStyle(Theme::mutedColor())
                        .fixedSize());
  else if (item.flagged)
    parts.push_back(Text("Check")
                        .font(Font::system(TextStyle::footnote))
                        .fontWeight(FontWeight::semibold)
                        .foregroundStyle(Theme::shared().accentColor())
                        .fixedSize());
  View row = HStack(10, VerticalAlignment::top, std::move(parts));
  row.opacity(inWeek ? 0.55 : 1)
      .padding(EdgeInsets{.top = 8, .leading = 12, .bottom = 8, .trailing = 12})
      .frame({.maxWidth = infinity, .alignment = Alignment::leading()})
      .id(item.id);
  return row;
}

// New classes are mentioned only when they differ from the total. In add mode, five found with two
// already in the week give "5 classes found, 3 new."; with none in the week, or in replace mode,
// it is just "5 classes found."
View resultsBlock(const Sheet& sheet) {
  const std::size_t total = sheet.found.get().size(), fresh = sheet.newCount();
  const std::string summary =
      sheet.mode.get() == ScanMode::add && fresh < total
          ? std::to_string(total) + " " + classesWord(total) + " found, " + std::to_string(fresh) +
                " new. Check the details before saving."
          : std::to_string(total) + " " + classesWord(total) + " found. Check the details before saving.";
  Views rows;
  for (std::size_t index = 0; index < total; ++index) {
    // A divider goes before every row but the first, so three rows get two and a single row none.
    if (index > 0) rows.push_back(RowDivider(12));
    rows.push_back(resultRow(sheet, sheet.found.get()[index]));
  }
  View list = VStack(0, HorizontalAlignment::center, std::move(rows));
  list.background(Theme::surfaceColor(), Shape::roundedRectangle(12))
      .overlay(RoundedRectangle(12).strokeBorder(Theme::borderColor(), StrokeStyle{.width = 1}))
      .clipShape(Shape::roundedRectangle(12));
  return VStack(12, HorizontalAlignment::leading, {
      Text("Classes found").font(Font::system(TextStyle::body)).fontWeight(FontWeight::semibold),
      Text(summary).font(Font::system(TextStyle::body)).foregroundStyle(Theme::mutedColor()),
      std::move(list),
  });
}

// Kept apart from `resultsBlock` so that the wide layout can hold the buttons still while the list
// scrolls. The main button is disabled only in add mode with nothing new, the same case in which
// its title is "Nothing new to add".
View resultsButtons(const Sheet& sheet) {
  View primary = primaryScanButton(
      Text(scanPrimaryTitle(sheet.mode.get(), sheet.found.get(), sheet.week())),
      [sheet] { applyScannedClasses(*sheet.model, sheet.found.get(), sheet.mode.get()); },
      sheet.mode.get() == ScanMode::add && sheet.newCount() == 0);
  primary.padding(Edges::top, 4);
  return VStack(12, HorizontalAlignment::center,
                {std::move(primary), textButton("Cancel", [sheet] { sheet.close(); })});
}

View phaseContent(const Sheet& sheet) {
  switch (sheet.phase.get()) {
    case ScheduleScanPhase::mode: return modeContent(sheet);
    case ScheduleScanPhase::source: return sheet.wide ? wideSource(sheet) : compactSource(sheet);
    case ScheduleScanPhase::processing: return processingContent(sheet);
    case ScheduleScanPhase::results:
      // Reached only by the narrow layout, since `layout` composes the wide results itself.
      return VStack(0, HorizontalAlignment::leading, {resultsBlock(sheet), resultsButtons(sheet)});
    case ScheduleScanPhase::failed: return failedContent(sheet);
  }
  // The cases above cover every named phase; this return serves a value outside them and keeps the
  // function from ending without a result.
  return EmptyView();
}

// Wide, only the results scroll, and the views' own Cancel buttons close the sheet. Narrow,
// everything sits in a navigation stack with a title and a close button.
View layout(const Sheet& sheet) {
  const ScheduleScanPhase phase = sheet.phase.get();
  if (sheet.wide) {
    if (phase == ScheduleScanPhase::results) {
      return VStack(0, HorizontalAlignment::center, {
          ScrollView(Axis::vertical,
                     {VStack(12, HorizontalAlignment::leading, {resultsBlock(sheet).padding(Edges::bottom, 12)})})
              .scrollIndicators(false),
          resultsButtons(sheet).padding(Edges::vertical, 8),
      });
    }
    return VStack(0, HorizontalAlignment::leading, {phaseContent(sheet)});
  }
  // The source view is a List and becomes the root directly; the other phases are plain stacks,
  // which need the ScrollView and its padding.
  View root = phase == ScheduleScanPhase::source
                  ? compactSource(sheet)
                  : ScrollView(Axis::vertical,
                               {VStack(0, HorizontalAlignment::leading, {phaseContent(sheet)})
                                    .padding(EdgeInsets{.top = 8, .leading = 20, .bottom = 24, .trailing = 20})})
                        .scrollIndicators(false);
  root.navigationTitle("Scan a timetable").toolbarItem(View::ToolbarPlacement::cancellation, QuorCloseButton([sheet] {
                                                         sheet.close();
                                                       }));
  return NavigationStack(std::move(root));
}

}  // namespace

// Two classes are the same if day, start and subject match exactly. End, room and type do not
// count: Maths on Monday 09:00 to 10:30 is already in a week that holds Maths on Monday 09:00 to
// 10:00, but "maths" would be new. Replace mode always answers false, because the stored week will
// not remain to compare with.
bool isInWeek(const ClassItem& found, ScanMode mode, const std::vector<ClassItem>& week) {
  if (mode == ScanMode::replace) return false;
  return std::any_of(week.begin(), week.end(), [&](const ClassItem& stored) {
    return stored.day == found.day && stored.start == found.start && stored.subject == found.subject;
  });
}

// Counts by the same rule as `Sheet::newCount`, which decides whether the button is disabled;
// change both together or title and state will disagree.
std::string scanPrimaryTitle(ScanMode mode, const std::vector<ClassItem>& found, const std::vector<ClassItem>& week) {
  if (mode == ScanMode::replace) return week.empty() ? "Create schedule" : "Replace current schedule";
  const auto fresh = static_cast<std::size_t>(
      std::count_if(found.begin(), found.end(), [&](const ClassItem& item) { return !isInWeek(item, mode, week); }));
  if (fresh < 1) return "Nothing new to add";
  return "Add " + std::to_string(fresh) + " " + classesWord(fresh);
}

void applyScannedClasses(AppModel& model, const std::vector<ClassItem>& found, ScanMode mode) {
  // The whole list is handed over, including classes marked as already in the week; nothing is
  // filtered here.
  model.schedule.importClasses(found, mode == ScanMode::replace ? ImportMode::replace : ImportMode::add);
  if (const std::optional<AppSheet>& shown = model.sheet.get()) model.finishSheet(shown->id());
  model.sheet.set(std::nullopt);
  // Asked after the import, because before it the schedule would not yet hold the flags of the
  // classes just found.
  const std::size_t flagged = model.schedule.flaggedClasses().size();
  double delay = 0.6;
  if (flagged > 0) {
    model.flashToast(
        "We found " + std::to_string(found.size()) + " classes. " + std::to_string(flagged) + " need a quick check.",
        3.4);
    // Longer than the 3.4 given to the toast, so the exam matches are announced after it. Without
    // a toast the shorter 0.6 applies.
    delay = 3.8;
  }
  // Started on the model and not as a task of the sheet, which has just been dismissed.
  model.startTask(model.announceExamMatches(delay));
}

View ScanScheduleSheet(std::optional<ScanMode> initialMode) {
  return Component([initialMode](ViewContext& context) {
    // Put together anew at each build from state looked up by name, so the names must stay
    // distinct. The second argument is only the starting value; later builds get what has been
    // stored since.
    const Sheet sheet{
        .model = WeakAppModel(appModel(context)),
        .wide = context.environment().isWide,
        .initialMode = initialMode,
        .phase = context.state("phase", ScheduleScanPhase::source),
        .mode = context.state("mode", ScanMode::add),
        .photo = context.state("photo", ImageRef{}),
        .found = context.state("found", std::vector<ClassItem>{}),
        .showCamera = context.state("showCamera", false),
        .showLibrary = context.state("showLibrary", false),
        .showFiles = context.state("showFiles", false),
        .dropping = context.state("dropping", false),
        .failure = context.state("failure", std::string{}),
        .problem = context.state("problem", std::optional<std::string>{}),
        .controller = context.state("controller", ScanController::create()).get(),
        .configured = context.state("configured", false),
    };
    View content = layout(sheet);
    content.onAppear([sheet] { sheet.configure(); });
    // Wraps the finished layout, so drops and the importer work in every phase and both layouts.
    content = PhotoInputModifier{.showCamera = sheet.showCamera.binding(),
                                 .showLibrary = sheet.showLibrary.binding(),
                                 .showFiles = sheet.showFiles.binding(),
                                 .acceptsDrops = true,
                                 .dropTargeted = sheet.dropping.binding(),
                                 .onProblem = [sheet](const std::string& text) { sheet.problem.set(text); },
                                 .onImage = [sheet](ImageRef image) { sheet.receivePhoto(std::move(image)); }}
                  .apply(std::move(content));
    // Only the change into processing starts a reading: a picture that arrives while one
    // runs replaces the photo, and the running reading finishes with the earlier one.
    content.task(sheet.phase.get() == ScheduleScanPhase::processing ? "reading" : "waiting",
                 [sheet] { return sheet.runScan(); });
    return content;
  });
}

}  // namespace quorvel
