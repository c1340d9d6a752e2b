/*
 * Edits a draft of a class and writes it to the schedule only on save. Each render wraps the
 * sheet's states in an `Editor`, from which the form's sections are built; their buttons and
 * bindings keep copies and so still reach the same states after the render. Weekdays and times
 * live in slots apart from the draft, since one save can yield several items, one for each day of
 * each slot. The colour is held twice, in the draft and as typed hex text, and the colour
 * operations keep the two in step. When reviewing, a save leads on to the next flagged class.
 */
#include "screens/11-week/edit_class_sheet.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/model/app_model_key.h"
#include "app/model/weak_app_model.h"
#include "model/clock_time.h"
#include "model/hex_color.h"
#include "model/schedule_store.h"
#include "model/subject_template.h"
#include "platform/foundation/uuid.h"
#include "platform/runtime/task.h"
#include "platform/text/case_mapping.h"
#include "platform/text/splitting.h"
#include "platform/ui/view/view_context.h"
#include "screens/11-week/day_chips.h"
#include "screens/11-week/plan_sheet_shell.h"
#include "screens/22-profile/reminder_picker.h"
#include "ui/kit/sheet_buttons.h"
#include "ui/kit/time_field.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

namespace {

// One time of the class: the weekdays a start and end apply to. Never saved.
struct TimeSlot {
  // Identity for the bindings, the remove button and the section; it stays the same while days and
  // times change or other slots go.
  std::string id;
  std::set<int> days;
  std::string start;
  std::string end;
  friend bool operator==(const TimeSlot&, const TimeSlot&) = default;
};

// Defaults that are set win even when their list is empty, as an optional holding an empty vector
// still counts as set. Only without them does the single lead time serve, converted to minutes.
std::vector<std::int64_t> defaultClassLeads(const Profile& profile) {
  if (profile.reminderDefaults) return profile.reminderDefaults->classes;
  return {Profile::minutes(profile.reminderLead)};
}

// The sheet's state and operations for one render; the closures run later on the main queue.
struct Editor {
  WeakAppModel model;
  bool isNew;
  bool reviewing;
  ClassItem original;
  State<ClassItem> draft;
  State<std::string> hexText;
  State<std::string> error;
  State<bool> confirmDelete;
  State<std::vector<TimeSlot>> slots;
  // The template applied last, kept to tell its values from typed ones.
  State<std::optional<SubjectTemplate>> applied;

  void close() const { PlanSheetShell::close(*model); }

  // Checks all slots before the first write, so a refused save leaves the schedule as it was. A
  // first slot with Monday and Wednesday and a second with Friday give three items, alike in all
  // but id, day and times.
  void save() const {
    for (const TimeSlot& slot : slots.get()) {
      if (slot.days.empty()) {
        error.set("Pick at least one day for each time.");
        return;
      }
      // Equal times are refused, and so is a class running past midnight: 23:00 to 00:30 compares
      // 30 with 1380.
      if (minutesSinceMidnight(slot.end) <= minutesSinceMidnight(slot.start)) {
        error.set("End time must be after the start time.");
        return;
      }
    }
    ClassItem base = draft.get();
    base.subject = text::trimmed(base.subject, text::TrimSet::whitespace);
    // Tested after the trim, so a subject of spaces gets the fallback too.
    if (base.subject.empty()) base.subject = "Untitled class";
    base.type = text::trimmed(base.type, text::TrimSet::whitespace);
    base.notes = text::trimmed(base.notes, text::TrimSet::whitespaceAndNewlines);
    base.teacher = text::trimmed(base.teacher, text::TrimSet::whitespaceAndNewlines);
    // Saving counts as the check. The mark is cleared before the items are written, so they enter
    // the schedule without it and ahead of the search for flagged classes below.
    base.flagged = false;
    bool first = true;
    for (const TimeSlot& slot : slots.get()) {
      for (int day : slot.days) {
        ClassItem item = base;
        // The first item keeps the id, so an existing class is updated instead of doubled; the
        // rest need ids of their own or they would overwrite each other. Days run in ascending
        // order, so with {0, 2} Monday has the old id.
        if (!first) item.id = makeUUID();
        first = false;
        item.day = day;
        item.start = slot.start;
        item.end = slot.end;
        model->schedule.upsert(item);
      }
    }
    // Closed first: the next sheet for review is requested only once this one has been told to go.
    close();
    if (!reviewing) return;
    for (const ClassItem& flagged : model->schedule.flaggedClasses()) {
      if (flagged.id == base.id) continue;
      model.start(model->showSheetAfter(
          0.45, AppSheet{AppSheet::EditClass{.item = flagged, .isNew = false, .reviewing = true}}));
      return;
    }
  }

  void remove() const {
    // Nothing in the sheet changes the draft's id, so this is the class it was opened with.
    model->schedule.remove(draft.get().id);
    close();
  }

  void applyTemplate(const SubjectTemplate& chosen) const {
    ClassItem edited = draft.get();
    // Undoes the earlier template where its value still stands; text typed since then differs from
    // it and is kept. With room A1 at first and B2 from the earlier template, B2 goes back to A1
    // here, while a typed C3 stays.
    if (const std::optional<SubjectTemplate>& earlier = applied.get()) {
      if (edited.room == earlier->room) edited.room = original.room;
      if (edited.type == earlier->type) edited.type = original.type;
      if (edited.teacher == earlier->teacher) edited.teacher = original.teacher;
    }
    applied.set(chosen);
    edited.subject = chosen.subject;
    edited.color = chosen.color;
    edited.customHex = chosen.customHex;
    // An empty template field leaves what is there; a filled one replaces even typed text.
    if (!chosen.room.empty()) edited.room = chosen.room;
    if (!chosen.type.empty()) edited.type = chosen.type;
    if (!chosen.teacher.empty()) edited.teacher = chosen.teacher;
    edited.skipByDefault = chosen.skipByDefault;
    hexText.set(initialHex(edited));
    draft.set(std::move(edited));
  }

  // Repeats the last slot's hours with no day chosen, so `save` refuses until one is picked. The
  // 10:00 to 11:00 default serves an empty list.
  void addSlot() const {
    std::vector<TimeSlot> list = slots.get();
    TimeSlot added{.id = makeUUID(), .start = "10:00", .end = "11:00"};
    if (!list.empty()) {
      added.start = list.back().start;
      added.end = list.back().end;
    }
    list.push_back(std::move(added));
    // The body holds `list` by reference, so it has to run before this method returns.
    withAnimation(Animation::spring(), [this, &list] {
      slots.set(std::move(list));
      error.set("");
    });
  }

  void removeSlot(const std::string& id) const {
    std::vector<TimeSlot> list = slots.get();
    std::erase_if(list, [&](const TimeSlot& slot) { return slot.id == id; });
    withAnimation(Animation::spring(), [this, &list] {
      slots.set(std::move(list));
      error.set("");
    });
  }

  void pickColor(SubjectColor chosen) const {
    draft.mutate([&](ClassItem& item) {
      item.color = chosen;
      // A custom hex left in place would keep winning over the chosen colour, as it does in
      // `initialHex`.
      item.customHex.reset();
    });
    hexText.set(hexString(color(chosen)));
  }

  void setPickerColor(const Color& picked) const {
    const std::string hex = hexString(picked);
    draft.mutate([&](ClassItem& item) { item.customHex = hex; });
    // Text that already names this colour is left alone, so lower case typing such as #ff6b4a is
    // not rewritten under the user's hands.
    if (text::uppercased(hexText.get()) != hex) hexText.set(hex);
  }

  // The typed text is stored whatever it is, so a half typed value stays in the field; the draft
  // keeps its last colour until the text can be read.
  void applyHex(const std::string& typed) const {
    hexText.set(typed);
    const std::optional<Color> read = colorFromHex(typed);
    if (!read) return;
    const std::string hex = hexString(*read);
    if (draft.get().customHex != hex) draft.mutate([&](ClassItem& item) { item.customHex = hex; });
  }

  // Takes a pointer to member, so one function serves fields of different types. The closures copy
  // the state handle and not `this`, as the `Editor` lives for one render and the binding may be
  // used later.
  template <class Field>
  Binding<Field> field(Field ClassItem::* member) const {
    return Binding<Field>([draft = draft, member] { return draft.get().*member; },
                          [draft = draft, member](Field value) {
                            draft.mutate([&](ClassItem& item) { item.*member = std::move(value); });
                          });
  }

  // A binding to one part of the slot with that id; any change clears the message.
  template <class Part>
  Binding<Part> slotPart(const std::string& id, Part TimeSlot::* member) const {
    // Looks the slot up by id on each use, since a position would point at another slot once an
    // earlier one is removed.
    const auto find = [id](std::vector<TimeSlot>& list) {
      return std::find_if(list.begin(), list.end(), [&](const TimeSlot& slot) { return slot.id == id; });
    };
    return Binding<Part>(
        [slots = slots, find, member] {
          std::vector<TimeSlot> list = slots.get();
          auto found = find(list);
          // A slot removed in the meantime reads as an empty value, and a write to it is dropped.
          return found == list.end() ? Part{} : (*found).*member;
        },
        [slots = slots, error = error, find, member](Part value) {
          std::vector<TimeSlot> list = slots.get();
          auto found = find(list);
          if (found == list.end()) return;
          (*found).*member = std::move(value);
          slots.set(std::move(list));
          error.set("");
        });
  }
};

View subjectSection(const Editor& editor) {
  TextFieldOptions words{.capitalization = TextFieldOptions::Capitalization::words};
  Views rows{TextField("e.g. Microeconomics", editor.field(&ClassItem::subject), words).accessibilityLabel("Subject")};
  // An existing class is not offered templates; applying one replaces the subject and the colour.
  if (editor.isNew) {
    const std::vector<SubjectTemplate> templates = SubjectTemplate::suggestions(editor.model->schedule.classes());
    if (!templates.empty()) {
      Views items;
      for (const SubjectTemplate& suggestion : templates)
        items.push_back(Button(suggestion.subject, [editor, suggestion] { editor.applyTemplate(suggestion); }));
      View menu = Menu(Label("Use a class you already have", "square.on.square"), std::move(items));
      menu.tint(Theme::shared().accentColor());
      rows.push_back(std::move(menu));
    }
  }
  return Section(Text("Subject"), std::move(rows));
}

// The message sits under the last slot whichever one caused it, and `position` counts from 0 while
// the heading counts from 1.
View slotSection(const Editor& editor, const TimeSlot& slot, std::size_t position, bool last) {
  const std::size_t count = editor.slots.get().size();
  View chips = DayChips(editor.slotPart(slot.id, &TimeSlot::days));
  chips.listRowInsets({.top = 10, .leading = 16, .bottom = 10, .trailing = 16});
  Views rows{std::move(chips), TimeField("Start", editor.slotPart(slot.id, &TimeSlot::start)),
             TimeField("End", editor.slotPart(slot.id, &TimeSlot::end))};
  // Keeps at least one slot in the list, so that `save` has something to write.
  if (count >= 2) {
    rows.push_back(
        Button("Remove this time", [editor, id = slot.id] { editor.removeSlot(id); }, ButtonRole::destructive));
  }
  View footer = last && !editor.error.get().empty()
                    ? Text(editor.error.get()).foregroundStyle(Theme::destructiveColor())
                    : EmptyView();
  View header = Text(count < 2 ? std::string("When") : "Time " + std::to_string(position + 1));
  return Section(std::move(header), std::move(rows), std::move(footer)).id("slot-" + slot.id);
}

View swatch(const Editor& editor, SubjectColor swatchColor) {
  const ClassItem& draft = editor.draft.get();
  const bool selected = !draft.customHex && draft.color == swatchColor;
  View circle = Circle().fill(color(swatchColor));
  circle.frame({.width = 30, .height = 30});
  // The negative padding puts the ring 4 points outside the 30 point circle; its 38 points still
  // fit the 40 point frame set next.
  if (selected) circle.overlay(Circle().strokeBorder(Theme::foregroundColor(), StrokeStyle{.width = 2}).padding(-4));
  circle.frame({.width = 40, .height = 44});
  View button = Button(std::move(circle), [editor, swatchColor] { editor.pickColor(swatchColor); });
  button.accessibilityLabel(label(swatchColor)).accessibilitySelected(selected);
  return button;
}

View colorSection(const Editor& editor) {
  Views swatches;
  for (SubjectColor each : allSubjectColors) swatches.push_back(swatch(editor, each));
  swatches.push_back(
      ColorPicker("Custom color", Binding<Color>([draft = editor.draft] { return draft.get().displayColor(); },
                                                 [editor](Color picked) { editor.setPickerColor(picked); })));
  View preview = Circle().fill(editor.draft.get().displayColor());
  preview.frame({.width = 24, .height = 24});
  View hex = TextField("#FF6B4A",
                       Binding<std::string>([hexText = editor.hexText] { return hexText.get(); },
                                            [editor](std::string typed) { editor.applyHex(typed); }),
                       {.keyboard = TextFieldOptions::Keyboard::ascii,
                        .capitalization = TextFieldOptions::Capitalization::all,
                        .autocorrection = false});
  hex.font(Font::system(TextStyle::body).withDesign(FontDesign::monospaced)).accessibilityLabel("Hex");
  return Section(Text("Color"), {HStack(0, VerticalAlignment::center, std::move(swatches)),
                                 HStack(12, VerticalAlignment::center, {std::move(preview), std::move(hex)})});
}

// The button only opens the dialog; the removal hangs on its destructive choice. The name shown is
// the draft's, so it follows unsaved edits.
View deleteSection(const Editor& editor) {
  const std::string& subject = editor.draft.get().subject;
  View button =
      Button("Delete class", [confirm = editor.confirmDelete] { confirm.set(true); }, ButtonRole::destructive);
  button.frame({.maxWidth = infinity})
      .confirmationDialog(
          "Delete this class?", editor.confirmDelete.binding(),
          {{"Delete class", DialogButton::Role::destructive, [editor] { editor.remove(); }},
           {"Keep it", DialogButton::Role::cancel, [] {}}},
          (subject.empty() ? std::string("This class") : subject) + " will be removed from every week.");
  return Section(EmptyView(), {std::move(button)});
}

Views formSections(const Editor& editor, bool wide) {
  const ClassItem& draft = editor.draft.get();
  Views sections;
  if (draft.flagged) {
    View banner = Label("Read from your photo, please double check.", "info.circle");
    banner.font(Font::system(TextStyle::footnote))
        .foregroundStyle(Theme::foregroundColor())
        .listRowBackground(Theme::shared().accentColor().opacity(0.12));
    sections.push_back(Section(EmptyView(), {std::move(banner)}));
  }
  sections.push_back(subjectSection(editor));
  const std::vector<TimeSlot>& slots = editor.slots.get();
  for (std::size_t position = 0; position < slots.size(); ++position)
    sections.push_back(slotSection(editor, slots[position], position, position + 1 == slots.size()));
  sections.push_back(
      Section(EmptyView(), {Button(Label("Add another time", "plus.circle.fill"), [editor] { editor.addSlot(); })},
              Text("Pick several days at once, or add more times for different hours or the same day twice.")));

  View divider = Divider();
  sections.push_back(Section(
      Text("Room and type"),
      {HStack(12, VerticalAlignment::center,
              {TextField("Room 2.14", editor.field(&ClassItem::room)).accessibilityLabel("Room"), std::move(divider),
               TextField("Lecture, Lab\u2026", editor.field(&ClassItem::type)).accessibilityLabel("Type")})}));
  sections.push_back(Section(Text("Teacher"), {TextField("e.g. Dr. Weber", editor.field(&ClassItem::teacher),
                                                         {.capitalization = TextFieldOptions::Capitalization::words})
                                                   .accessibilityLabel("Teacher")}));
  sections.push_back(Section(
      Text("Reminders"),
      {ReminderPicker(editor.field(&ClassItem::reminderLeads), defaultClassLeads(editor.model->profile.profile()))},
      Text("For every day of this class. The default for classes is in Profile.")));
  View optional = Toggle("Not going by default", editor.field(&ClassItem::skipByDefault));
  optional.tint(Theme::shared().controlTintColor());
  sections.push_back(
      Section(EmptyView(), {std::move(optional)},
              Text("For tutoring or optional classes. It stays in your schedule but doesn't count as busy "
                   "time, so you show as free. In the Calendar you can mark the days you do go.")));
  // Each edit passes through `limitedNote` on its way in, which is why the note does not use
  // `editor.field`.
  Binding<std::string> note([draft = editor.draft] { return draft.get().notes; },
                            [draft = editor.draft](std::string text) {
                              draft.mutate([&](ClassItem& item) { item.notes = limitedNote(std::move(text)); });
                            });
  sections.push_back(Section(
      Text("Note for yourself"),
      {TextField("e.g. Register on the course platform before the first class", std::move(note), {.lineLimit = 6})
           .accessibilityLabel("Note")},
      Text("A reminder only you see, like something to do before class. Not a grade.")));
  sections.push_back(colorSection(editor));
  if (!editor.isNew) sections.push_back(deleteSection(editor));
  // In the wide layout the form carries its own save button, as `EditClassSheet` then adds no
  // toolbar.
  if (wide) sections.push_back(wideConfirmSection("Save", [editor] { editor.save(); }));
  return sections;
}

}  // namespace

// A custom hex counts only when it can be read as a colour; otherwise the field starts from the
// subject colour, so it does not open on unreadable text.
std::string initialHex(const ClassItem& item) {
  if (item.customHex && colorFromHex(*item.customHex)) return text::uppercased(*item.customHex);
  return hexString(color(item.color));
}

View EditClassSheet(ClassItem item, bool isNew, bool reviewing) {
  return Component([item = std::move(item), isNew, reviewing](ViewContext& context) {
    const bool wide = context.environment().isWide;
    // The initial values count on the first render only; later ones get the stored state back, so
    // edits survive and the fresh UUID made here on each render goes unused.
    const Editor editor{
        .model = WeakAppModel(appModel(context)),
        .isNew = isNew,
        .reviewing = reviewing,
        .original = item,
        .draft = context.state("draft", item),
        .hexText = context.state("hexText", initialHex(item)),
        .error = context.state("error", std::string()),
        .confirmDelete = context.state("confirmDelete", false),
        .slots = context.state(
            "slots",
            std::vector<TimeSlot>{{.id = makeUUID(), .days = {item.day}, .start = item.start, .end = item.end}}),
        .applied = context.state("applied", std::optional<SubjectTemplate>{}),
    };
    View form = Form(formSections(editor, wide));
    form.scrollDismissesKeyboard();
    if (wide) return form;
    View confirm = QuorConfirmButton([editor] { editor.save(); });
    confirm.tint(Theme::shared().controlTintColor());
    form.navigationTitle(isNew ? "New class" : "Edit class")
        .toolbarItem(View::ToolbarPlacement::cancellation, QuorCloseButton([editor] { editor.close(); }))
        .toolbarItem(View::ToolbarPlacement::confirmation, std::move(confirm));
    return NavigationStack(std::move(form));
  });
}

}  // namespace quorvel
