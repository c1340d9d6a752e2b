/*
 * Builds the form for one exam and writes the outcome to the exam store. ExamSheet gathers the
 * component's states into an Editor on each render, formSections lays out the sections from it,
 * and their bindings read and change the draft while the store stays untouched. "Done" and "Add to
 * my exams" both run Editor::save, which cleans and checks a copy of the draft, then either sets
 * the error text or stores the exam and closes. The time switches live beside the draft, and save
 * lets them decide whether its times count. Deleting passes through a confirmation and skips the
 * checks.
 */
#include "screens/15-exams/exam_sheet.h"

#include <algorithm>
#include <cstdio>

#include "app/model/app_model_key.h"
#include "app/model/weak_app_model.h"
#include "model/app_clock.h"
#include "model/clock_time.h"
#include "model/day_key.h"
#include "model/exam_store.h"
#include "platform/text/graphemes.h"
#include "platform/text/splitting.h"
#include "platform/ui/view/view_context.h"
#include "screens/11-week/plan_sheet_shell.h"
#include "screens/22-profile/reminder_picker.h"
#include "ui/kit/time_field.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

namespace {

// The start field, the time switch and save share this value, so the time shown when none is set
// is also the one stored.
constexpr const char* defaultStart = "09:00";
// Counted in graphemes, not bytes.
constexpr std::size_t gradeLength = 10;

// A profile with reminderDefaults decides alone, even if its list for exams is empty. The built-in
// pair applies when the profile has no such defaults.
std::vector<std::int64_t> examDefaultLeads(const Profile& profile) {
  if (profile.reminderDefaults) return profile.reminderDefaults->exams;
  return {1440, 60};
}

std::string trimmed(const std::string& text) { return text::trimmed(text, text::TrimSet::whitespaceAndNewlines); }

// The sheet's state and operations for one render; the closures run later on the main queue.
struct Editor {
  WeakAppModel model;
  bool isNew;
  State<Exam> draft;
  // The switches are separate from the draft's start and end, so turning the time off does not
  // erase what was typed. Turned on again, the start field shows the earlier value.
  State<bool> hasTime;
  State<bool> hasEnd;
  State<std::string> error;
  State<bool> confirmDelete;

  void close() const { PlanSheetShell::close(*model); }

  // The cleaning happens on a local copy that is not written back to the draft, so after a refusal
  // the form still shows the text as typed. The accept argument matters for an existing exam; a
  // new one is accepted either way.
  void save(bool accept) const {
    Exam exam = draft.get();
    exam.subject = trimmed(exam.subject);
    exam.code = trimmed(exam.code);
    exam.type = trimmed(exam.type);
    exam.room = trimmed(exam.room);
    exam.notes = trimmed(exam.notes);
    exam.grade = Exam::cleanGrade(exam.grade);
    if (exam.subject.empty()) {
      error.set("Write the subject.");
      return;
    }
    const bool timed = hasTime.get();
    exam.start = timed ? std::optional<std::string>(exam.start.value_or(defaultStart)) : std::nullopt;
    // Custom leads make no sense without a time, so {30} is reset to nullopt here. An empty list
    // is a choice of its own and is kept.
    if (!timed && exam.reminderLeads && !exam.reminderLeads->empty()) exam.reminderLeads.reset();
    // An end needs both switches on. The dereference of start is valid because the assignment
    // above gives it a value whenever timed is true. With a start of 22:30 and no end typed, the
    // result is 23:59.
    exam.end = timed && hasEnd.get() ? std::optional<std::string>(exam.end.value_or(defaultExamEnd(*exam.start)))
                                     : std::nullopt;
    // Equal times are refused too: 10:00 to 10:00 fails and 10:00 to 10:01 passes. Both are
    // minutes of the same day, so an exam cannot run past midnight. A start of 23:59 gets the
    // default end 23:59 and is refused here.
    if (exam.start && exam.end && minutesSinceMidnight(*exam.end) <= minutesSinceMidnight(*exam.start)) {
      error.set("End time must be after the start time.");
      return;
    }
    // Saving counts as the user's check, so the scan's doubt is dropped with either button.
    exam.flagged = false;
    exam.flagReason.clear();
    // An existing exam keeps its source. A pending one saved with "Done" also stays pending; it
    // needs accept to be taken over.
    if (isNew) {
      exam.source = "manual";
      exam.status = Exam::Status::accepted;
    } else if (accept) {
      exam.status = Exam::Status::accepted;
    }
    model->exams.upsert(exam);
    close();
  }

  // Just the id is taken from the draft, and the form has no field for it. The subject and time
  // checks are not run, so an exam can be deleted while its form is invalid.
  void remove() const {
    model->exams.remove({draft.get().id});
    close();
  }

  // The pointer to member lets one function serve the plain text fields. Both closures capture the
  // draft state itself, so they read the current exam when they run and change one member of it,
  // leaving edits made through other fields in place.
  Binding<std::string> text(std::string Exam::* member) const {
    return Binding<std::string>([draft = draft, member] { return draft.get().*member; },
                                [draft = draft, member](std::string value) {
                                  draft.mutate([&](Exam& exam) { exam.*member = std::move(value); });
                                });
  }
};

View field(std::string label, std::string prompt, Binding<std::string> text, TextFieldOptions options = {}) {
  View view = TextField(std::move(prompt), std::move(text), std::move(options));
  view.accessibilityLabel(std::move(label));
  return view;
}

View tinted(View control) {
  control.tint(Theme::shared().controlTintColor());
  return control;
}

View examSection(const Editor& editor) {
  Views rows{field("Subject", "e.g. Microeconomics", editor.text(&Exam::subject)),
             field("Code", "Subject code (optional)", editor.text(&Exam::code),
                   {.capitalization = TextFieldOptions::Capitalization::never}),
             field("Type", "e.g. Midterm, Exam, Resit", editor.text(&Exam::type))};
  const std::vector<std::string> options =
      examClassOptions(editor.model->matchExamSubject(), editor.draft.get().classSubject);
  // With no class to offer, the picker is left out.
  if (!options.empty()) {
    // The picker works with strings, so the empty string stands for no class. The getter turns
    // nullopt into it and the setter turns it back, which keeps an empty class name out of the
    // draft.
    std::vector<PickerOption> choices{{.value = "", .title = "None"}};
    for (const std::string& option : options) choices.push_back({.value = option, .title = option});
    Binding<std::string> chosen([draft = editor.draft] { return draft.get().classSubject.value_or(""); },
                                [draft = editor.draft](std::string value) {
                                  draft.mutate([&](Exam& exam) {
                                    exam.classSubject =
                                        value.empty() ? std::nullopt : std::optional<std::string>(value);
                                  });
                                });
    rows.push_back(Picker("Your class", std::move(chosen), std::move(choices), PickerStyle::menu));
  }
  return Section(Text("Exam"), std::move(rows));
}

View whenSection(const Editor& editor) {
  const State<Exam> draft = editor.draft;
  const std::string today = dayFormatter().format(editor.model->clock->date());
  Binding<std::string> day(
      [draft, today] {
        // A date that does not parse is shown as today, so the picker has a valid day to start
        // from. The getter does not write that day into the draft.
        const std::string date = draft.get().date;
        return dayFormatter().parse(date) ? date : today;
      },
      [draft](std::string value) { draft.mutate([&](Exam& exam) { exam.date = std::move(value); }); });
  Views rows{tinted(DatePicker("Day", std::move(day)))};
  Binding<bool> timed([hasTime = editor.hasTime] { return hasTime.get(); },
                      [editor](bool on) { withAnimation(Animation::easeInOut(), [&] { editor.hasTime.set(on); }); });
  rows.push_back(tinted(Toggle("Has a time", std::move(timed))));
  if (editor.hasTime.get()) {
    rows.push_back(TimeField("Start", Binding<std::string>([draft] { return draft.get().start.value_or(defaultStart); },
                                                           [draft](std::string value) {
                                                             draft.mutate(
                                                                 [&](Exam& exam) { exam.start = std::move(value); });
                                                           })));
    Binding<bool> ends(
        [hasEnd = editor.hasEnd] { return hasEnd.get(); },
        [hasEnd = editor.hasEnd](bool on) { withAnimation(Animation::easeInOut(), [&] { hasEnd.set(on); }); });
    rows.push_back(tinted(Toggle("Has an end time", std::move(ends))));
    if (editor.hasEnd.get()) {
      rows.push_back(TimeField(
          "End", Binding<std::string>(
                     [draft] {
                       const Exam& exam = draft.get();
                       // Until an end is chosen, the field follows the start: 10:00 shows 12:00,
                       // and moving the start to 11:00 shows 13:00. Once the user sets an end, it
                       // is stored in the draft and stays put.
                       return exam.end.value_or(defaultExamEnd(exam.start.value_or(defaultStart)));
                     },
                     [draft](std::string value) { draft.mutate([&](Exam& exam) { exam.end = std::move(value); }); })));
    }
  }
  rows.push_back(field("Room or place", "Room 2.14", editor.text(&Exam::room)));
  View footer = editor.error.get().empty() ? EmptyView() : Text(editor.error.get());
  if (!editor.error.get().empty()) footer.foregroundStyle(Theme::destructiveColor());
  return Section(Text("When and where"), std::move(rows), std::move(footer));
}

View remindersSection(const Editor& editor) {
  Binding<LeadList> leads([draft = editor.draft] { return draft.get().reminderLeads; },
                          [draft = editor.draft](LeadList value) {
                            draft.mutate([&](Exam& exam) { exam.reminderLeads = std::move(value); });
                          });
  // Leads count back from a start time, so an exam without one gets the automatic reminders in
  // place of the picker. Both edit the same reminderLeads, and save drops a custom list if the
  // time is off by then.
  if (!editor.hasTime.get()) return Section(Text("Reminders"), {AutomaticExamReminders(std::move(leads))});
  return Section(Text("Reminders"),
                 {ReminderPicker(std::move(leads), examDefaultLeads(editor.model->profile.profile()))},
                 Text("The default for exams is in Profile."));
}

View gradeSection(const Editor& editor) {
  // Longer input is cut as it is typed: twelve characters leave the first ten. Cutting by
  // graphemes keeps a character made of several bytes whole. Save does the rest of the cleaning
  // through cleanGrade.
  Binding<std::string> grade([draft = editor.draft] { return draft.get().grade.value_or(""); },
                             [draft = editor.draft](std::string typed) {
                               if (text::graphemeCount(typed) > gradeLength)
                                 typed = text::graphemePrefix(typed, gradeLength);
                               draft.mutate([&](Exam& exam) { exam.grade = std::move(typed); });
                             });
  return Section(Text("Grade"),
                 {field("Grade", "e.g. 15.5", std::move(grade),
                        {.keyboard = TextFieldOptions::Keyboard::decimalPad, .autocorrection = false})},
                 Text("Add it after the exam. It shows next to the exam in your list."));
}

Views formSections(const Editor& editor) {
  const Exam& draft = editor.draft.get();
  Views sections{examSection(editor), whenSection(editor), remindersSection(editor), gradeSection(editor),
                 Section(Text("Notes"), {field("Notes", "Anything else printed for this exam",
                                               editor.text(&Exam::notes), {.lineLimit = 4})})};
  // A flag without a reason shows no section, as there would be nothing to tell the user.
  if (draft.flagged && !draft.flagReason.empty()) {
    View reason = Label(draft.flagReason, "exclamationmark.circle");
    reason.font(Font::system(TextStyle::footnote));
    sections.push_back(Section(Text("Check this exam"), {std::move(reason)},
                               Text("The scan was not sure about it. Fix anything that is wrong and save.")));
  }
  // This button runs the same save as "Done" but with accept set, so it also stores the edits made
  // in the form and is stopped by the same checks.
  if (!editor.isNew && draft.status == Exam::Status::pending) {
    View add = Button("Add to my exams", [editor] { editor.save(true); });
    add.frame({.maxWidth = infinity});
    sections.push_back(
        Section(EmptyView(), {std::move(add)}, Text("This exam is in your calendar scan but not in your exams yet.")));
  }
  if (!editor.isNew) {
    // The first button just opens the dialog; the removal hangs on the dialog's own destructive
    // button. A new exam has neither, since it is not in the store yet.
    View remove =
        Button("Delete exam", [confirm = editor.confirmDelete] { confirm.set(true); }, ButtonRole::destructive);
    remove.frame({.maxWidth = infinity})
        .confirmationDialog("Delete this exam?", editor.confirmDelete.binding(),
                            {{"Delete exam", DialogButton::Role::destructive, [editor] { editor.remove(); }},
                             {"Keep it", DialogButton::Role::cancel, [] {}}});
    sections.push_back(Section(EmptyView(), {std::move(remove)}));
  }
  return sections;
}

}  // namespace

std::string defaultExamEnd(const std::string& start) {
  // 1439 is 23:59 in minutes. For 09:00 the sum is 540 + 120 = 660, which prints as 11:00; for
  // 22:30 it is 1350 + 120 = 1470, which is capped to 1439.
  const int minutes = static_cast<int>(std::min<std::int64_t>(minutesSinceMidnight(start) + 120, 1439));
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60, minutes % 60);
  return text;
}

// The comparison is exact, so a class that differs in case from the timetable's counts as missing
// and is put first. With an empty timetable and a class set, the result holds that one class, and
// the form still shows the picker.
std::vector<std::string> examClassOptions(std::vector<std::string> subjects,
                                          const std::optional<std::string>& classSubject) {
  if (classSubject && std::find(subjects.begin(), subjects.end(), *classSubject) == subjects.end())
    subjects.insert(subjects.begin(), *classSubject);
  return subjects;
}

View ExamSheet(Exam exam, bool isNew) {
  // The exam passed in seeds the states. After that the form works from the states, so text typed
  // by the user survives a new render.
  return Component([exam = std::move(exam), isNew](ViewContext& context) {
    const Editor editor{
        .model = WeakAppModel(appModel(context)),
        .isNew = isNew,
        .draft = context.state("draft", exam),
        .hasTime = context.state("hasTime", exam.start.has_value()),
        .hasEnd = context.state("hasEnd", exam.end.has_value()),
        .error = context.state("error", std::string()),
        .confirmDelete = context.state("confirmDelete", false),
    };
    View sheet = PlanSheetShell{.title = isNew ? "New exam" : "Exam",
                                .onConfirm = [editor] { editor.save(false); },
                                .content = formSections(editor)}
                     .body();
    // Turning the time on fills in a start if the draft has none and keeps one typed before.
    // Turning it off also switches the end off, so a time turned on again begins without an end.
    sheet.onChange<bool>(editor.hasTime.get(), [editor](const bool&, const bool& on) {
      if (on) {
        if (!editor.draft.get().start) editor.draft.mutate([](Exam& draft) { draft.start = defaultStart; });
      } else {
        editor.hasEnd.set(false);
      }
    });
    return sheet;
  });
}

}  // namespace quorvel
