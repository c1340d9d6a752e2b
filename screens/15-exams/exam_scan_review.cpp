// The review phase of the exam scan sheet: the exams found, grouped by subject, the
// subjects matched to the timetable's classes, and the ticks the save stores.

#include <algorithm>

#include "platform/text/case_mapping.h"
#include "platform/text/comparison.h"
#include "platform/text/splitting.h"
#include "screens/11-week/occurrence_sheet.h"
#include "screens/15-exams/scan_exams_state.h"
#include "ui/kit/button_styles.h"
#include "ui/kit/quor_text_field.h"
#include "ui/kit/row_divider.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

namespace {

using Subject = ScanExamsSheetState::Subject;

// One shared spring, so that ticking, linking and unfolding move alike. It is built at the first
// call and lives on, which makes the returned reference valid for good.
const Animation& reviewSpring() {
  static const Animation spring = Animation::spring(0.5, 0.85);
  return spring;
}

// Strips spaces and tabs from both ends but leaves line breaks and inner spaces: "  applied
// maths\t" becomes "applied maths". Blank text gives an empty string, which also keeps npos out of
// the length sum below.
std::string trimmedSpaces(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// Orders by date, then by start time compared as text. An exam without a start counts as "" and so
// comes before the timed exams of its day.
bool examOrder(const Exam& first, const Exam& second) {
  if (first.date != second.date) return first.date < second.date;
  return first.start.value_or("") < second.start.value_or("");
}

// Finds the query anywhere in the subject's name or code, ignoring case and outer spaces: " BIO "
// finds "Biology". A blank query matches every subject, so an untouched field filters nothing out.
bool matchesSearch(const Subject& subject, const std::string& search) {
  const std::string query = text::lowercased(trimmedSpaces(search));
  if (query.empty()) return true;
  // The first exam can speak for all, because exams are grouped by their lowercased code and name.
  // front() needs at least one exam, which holds for the groups that examGroups builds.
  const Exam& first = subject.exams.front();
  return text::lowercased(first.subject).find(query) != std::string::npos ||
         text::lowercased(first.code).find(query) != std::string::npos;
}

std::string detailLine(const Exam& exam) {
  std::vector<std::string> parts{shortDayLabel(exam.date)};
  // An end time without a start is left out; a start alone is shown by itself.
  if (exam.start) parts.push_back(exam.end ? *exam.start + "\u2013" + *exam.end : *exam.start);
  if (!exam.room.empty()) parts.push_back(exam.room);
  if (!exam.notes.empty()) parts.push_back(exam.notes);
  std::string line;
  // The separator goes only between parts, giving for example "day · 09:00–11:00 · room"; empty
  // ones were never added, so no two separators meet.
  for (const std::string& part : parts) line += (line.empty() ? "" : " \u00b7 ") + part;
  return line;
}

View footnote(std::string text, DynamicColor color) {
  View view = Text(std::move(text));
  view.font(Font::system(TextStyle::footnote)).foregroundStyle(std::move(color));
  return view;
}

// The field is bound to the sheet's search text, which reviewContent filters by, so submitting has
// nothing left to do.
View searchField(const ScanExamsSheetState& sheet) {
  return QuorTextField(
      "Search subjects", sheet.search.binding(),
      {.prompt = "Search subjects", .capitalization = TextFieldOptions::Capitalization::never, .onSubmit = [] {}});
}

// Ticks and links, each inside the review's spring.
struct ReviewActions {
  // Held by value, because the button handlers that capture these actions run after the function
  // that built the view has returned.
  ScanExamsSheetState sheet;

  // erase returns 0 when the id was not ticked, and only then is it inserted, so one call flips
  // the tick either way.
  void toggleExam(const std::string& id) const {
    withAnimation(reviewSpring(), [&] {
      sheet.selected.mutate([&](std::set<std::string>& ids) {
        if (!ids.erase(id)) ids.insert(id);
      });
    });
  }
  // Ticks or unticks all the subject's exams in one change to the set; exams already in that state
  // are unaffected. It does not animate by itself, so callers wrap it in the spring.
  void setAllSelected(const Subject& subject, bool on) const {
    sheet.selected.mutate([&](std::set<std::string>& ids) {
      for (const Exam& exam : subject.exams) {
        if (on) ids.insert(exam.id);
        else ids.erase(exam.id);
      }
    });
  }
  // Stores the user's choice of class and ticks every exam of the subject, including any that were
  // unticked by hand before. Both changes share one animation.
  void linkSubject(const Subject& subject, const std::string& classSubject) const {
    withAnimation(reviewSpring(), [&] {
      sheet.links.mutate([&](auto& links) { links[subject.key] = classSubject; });
      setAllSelected(subject, true);
    });
  }
  void unlinkSubject(const Subject& subject) const {
    withAnimation(reviewSpring(), [&] {
      // The empty string records "not in my classes". Erasing the entry instead would let classFor
      // and isMine fall back to the suggestion, and the subject would return to the user's list.
      sheet.links.mutate([&](auto& links) { links[subject.key] = ""; });
      setAllSelected(subject, false);
    });
  }
};

// Whether the subject belongs to one of the user's classes. It follows the same precedence as
// classFor and has to agree with it: a stored link decides alone, even an empty one, and only
// without a link does a suggestion count. A sure suggestion with the link "" therefore gives
// false.
bool isMine(const ScanExamsSheetState& sheet, const Subject& subject) {
  const auto link = sheet.links.get().find(subject.key);
  if (link != sheet.links.get().end()) return !link->second.empty();
  const auto suggestion = sheet.suggestions.get().find(subject.key);
  return suggestion != sheet.suggestions.get().end() && suggestion->second.level != ExamMatcher::Level::none &&
         suggestion->second.subject.has_value();
}

// True for a "maybe" suggestion that the user has not answered yet. Any stored link is an answer,
// also the empty one, so linking or unlinking removes the notice.
bool needsCheck(const ScanExamsSheetState& sheet, const std::string& key) {
  if (sheet.links.get().contains(key)) return false;
  const auto suggestion = sheet.suggestions.get().find(key);
  return suggestion != sheet.suggestions.get().end() && suggestion->second.level == ExamMatcher::Level::maybe;
}

// Builds the menu that links the subject to a class or takes it out of the user's classes. The
// handlers copy the subject, since the list it comes from is local to reviewContent and gone by
// the time an item is tapped.
View classMenu(const ScanExamsSheetState& sheet, const Subject& subject, const std::optional<std::string>& current) {
  const ReviewActions actions{sheet};
  Views items;
  for (const std::string& classSubject : sheet.model->matchExamSubject()) {
    // The current class stays selectable on purpose of its handler: choosing it stores a link,
    // which confirms a "maybe" match and ticks all the exams. With no current class no item has
    // the mark.
    View item =
        current == classSubject
            ? Button(Label(classSubject, "checkmark"),
                     [actions, subject, classSubject] { actions.linkSubject(subject, classSubject); })
            : Button(classSubject, [actions, subject, classSubject] { actions.linkSubject(subject, classSubject); });
    items.push_back(std::move(item));
  }
  items.push_back(Divider());
  items.push_back(Button(
      Label("Not in my classes", "xmark"), [actions, subject] { actions.unlinkSubject(subject); },
      ButtonRole::destructive));
  View label = Text(current ? "Change" : "Link");
  label.font(Font::system(TextStyle::footnote).weight(FontWeight::semibold))
      .foregroundStyle(Theme::shared().accentColor())
      .frame({.minWidth = 44, .minHeight = 36});
  View menu = Menu(std::move(label), std::move(items));
  menu.accessibilityLabel(current ? "Change the class" : "Link to one of your classes");
  return menu;
}

// The top row of a card: a dot in the class's colour, or muted without a class, then the name with
// its optional lines, then one control. With a timetable that control is the class menu, otherwise
// the button that ticks or clears the whole subject.
View subjectHeader(const ScanExamsSheetState& sheet, const Subject& subject, bool timetable) {
  const Exam& first = subject.exams.front();
  // Comes from the stored link or the suggestion, so an unconfirmed "maybe" match already shows
  // its class and colour.
  const std::optional<std::string> linked = sheet.classFor(subject.key);
  View dot = Circle().fill(linked ? Fill(sheet.model->examColor(linked)) : Fill(Theme::mutedColor().opacity(0.4)));
  dot.frame({.width = 10, .height = 10}).padding(Edges::top, 5);
  View name = Text(first.subject);
  name.font(Font::system(TextStyle::body).weight(FontWeight::semibold))
      .multilineTextAlignment(HorizontalAlignment::leading);
  Views lines{std::move(name)};
  if (!first.code.empty()) {
    View code = footnote(first.code, Theme::mutedColor());
    code.monospacedDigit();
    lines.push_back(std::move(code));
  }
  if (linked) {
    View link = Label(*linked, "link");
    link.font(Font::system(TextStyle::footnote)).foregroundStyle(Theme::mutedColor());
    lines.push_back(std::move(link));
  }
  if (needsCheck(sheet, subject.key)) {
    View check = footnote("Check this match", Theme::shared().accentColor());
    check.fontWeight(FontWeight::semibold);
    lines.push_back(std::move(check));
  }
  Views items{std::move(dot), VStack(2, HorizontalAlignment::leading, std::move(lines)), Spacer(8)};
  if (timetable) {
    items.push_back(classMenu(sheet, subject, linked));
  } else {
    const std::set<std::string>& selected = sheet.selected.get();
    // With 2 of 3 exams ticked this is false, so the button reads "Select all" and ticks the
    // third; it turns into "Clear" only when all are ticked.
    const bool all = std::all_of(subject.exams.begin(), subject.exams.end(),
                                 [&](const Exam& exam) { return selected.contains(exam.id); });
    View label = Text(all ? "Clear" : "Select all");
    label.font(Font::system(TextStyle::footnote).weight(FontWeight::semibold))
        .foregroundStyle(Theme::shared().accentColor())
        .frame({.minHeight = 36});
    const ReviewActions actions{sheet};
    // The handler captures `all` as it was when the label was made, so a tap does what the label
    // says.
    items.push_back(Button(std::move(label), [actions, subject, all] {
      withAnimation(reviewSpring(), [&] { actions.setAllSelected(subject, !all); });
    }));
  }
  View header = HStack(10, VerticalAlignment::top, std::move(items));
  header.padding(EdgeInsets{.top = 10, .leading = 14, .bottom = 10, .trailing = 14});
  return header;
}

// One exam as a button over the full row, which toggles its tick. Ticks are kept by id, so exams
// sharing an id would be ticked together.
View examLine(const ScanExamsSheetState& sheet, const Exam& exam) {
  const bool ticked = sheet.selected.get().contains(exam.id);
  View mark = views::Image(ticked ? "checkmark.circle.fill" : "circle");
  mark.font(Font::system(20)).foregroundStyle(ticked ? Theme::shared().accentColor() : Theme::mutedColor());
  View type = Text(exam.type.empty() ? "Exam" : exam.type);
  type.font(Font::system(TextStyle::footnote).weight(FontWeight::semibold));
  View detail = footnote(detailLine(exam), Theme::mutedColor());
  Views items{std::move(mark), VStack(1, HorizontalAlignment::leading, {std::move(type), std::move(detail)}),
              Spacer(0)};
  if (exam.flagged) {
    View check = footnote("Check", Theme::shared().accentColor());
    check.fontWeight(FontWeight::semibold);
    items.push_back(std::move(check));
  }
  View row = HStack(10, VerticalAlignment::center, std::move(items));
  // The row fills the width and is at least 44 high before it becomes the button's label, so the
  // tap area is more than the text.
  row.foregroundStyle(Theme::foregroundColor())
      .padding(EdgeInsets{.top = 8, .leading = 14, .bottom = 8, .trailing = 14})
      .frame({.maxWidth = infinity, .minHeight = 44, .alignment = Alignment::leading()});
  const ReviewActions actions{sheet};
  // Only the id is captured, by value, because `exam` refers into a list that does not outlive the
  // render.
  View button = Button(std::move(row), [actions, id = exam.id] { actions.toggleExam(id); });
  button.accessibilitySelected(ticked).id(exam.id);
  return button;
}

// Decides which control a card's header gets: the class menu or the select-all button.
enum class SubjectList { matchedToTimetable, tickedByHand };

View subjectCard(const ScanExamsSheetState& sheet, const Subject& subject, SubjectList list) {
  const bool timetable = list == SubjectList::matchedToTimetable;
  Views rows{subjectHeader(sheet, subject, timetable)};
  for (const Exam& exam : subject.exams) {
    rows.push_back(RowDivider(14));
    rows.push_back(examLine(sheet, exam));
  }
  View card = VStack(0, HorizontalAlignment::leading, std::move(rows));
  // The card is identified by the subject's key and not by its position, so it keeps its identity
  // when a link moves it between the two lists.
  card.background(Theme::surfaceColor(), Shape::roundedRectangle(16))
      .overlay(RoundedRectangle(16).strokeBorder(Theme::borderColor(), StrokeStyle{.width = 1}))
      .clipShape(Shape::roundedRectangle(16))
      .id(subject.key);
  return card;
}

// The button that folds and unfolds the subjects outside the user's classes. `count` is the number
// of all of them, whatever the search shows.
View othersHeader(const ScanExamsSheetState& sheet, std::size_t count) {
  View title = Text("Other subjects in this calendar (" + std::to_string(count) + ")");
  title.font(Font::system(TextStyle::body).weight(FontWeight::semibold));
  View chevron = views::Image("chevron.down");
  chevron.font(Font::system(14, FontWeight::semibold)).rotationEffect(sheet.showOthers.get() ? 180 : 0);
  View label = HStack(8, VerticalAlignment::center, {std::move(title), Spacer(0), std::move(chevron)});
  label.foregroundStyle(Theme::foregroundColor())
      .padding(Edges::horizontal, 16)
      .frame({.maxWidth = infinity, .minHeight = 48, .alignment = Alignment::leading()})
      .background(Theme::surfaceColor(), Shape::roundedRectangle(16))
      .overlay(RoundedRectangle(16).strokeBorder(Theme::borderColor(), StrokeStyle{.width = 1}));
  return buttonStyle(Button(std::move(label),
                            [showOthers = sheet.showOthers] {
                              withAnimation(reviewSpring(), [&] { showOthers.set(!showOthers.get()); });
                            }),
                     PressStyle{});
}

}  // namespace

// The key that ties exams to their group, suggestion and link, so each lookup must go through it.
// Case and outer spaces do not matter: code "MA1" with "Maths " and code "ma1" with "maths" both
// give "ma1|maths". An exam without a code gives "|maths".
std::string examSubjectKey(const Exam& exam) { return trimmedSpaces(text::lowercased(exam.code + "|" + exam.subject)); }

// Each group has at least one exam, since a key is added only together with one; callers rely on
// this when they take front(). Groups are ordered by key, and exams within a group keep their
// input order.
std::map<std::string, std::vector<Exam>> examGroups(const std::vector<Exam>& exams) {
  std::map<std::string, std::vector<Exam>> groups;
  for (const Exam& exam : exams) groups[examSubjectKey(exam)].push_back(exam);
  return groups;
}

// Starts a review with a new list of exams. The matches and the first ticks are worked out from
// the list before any state is set, and what the user chose in an earlier review is dropped.
void ScanExamsSheetState::loadReview(std::vector<Exam> exams) const {
  std::map<std::string, ExamMatcher::Match> matched;
  const std::vector<std::string> classSubjects = model->matchExamSubject();
  // Without classes there is nothing to match, so no subject gets a suggestion and no exam starts
  // ticked.
  if (!classSubjects.empty()) {
    std::vector<ExamMatcher::SubjectRef> refs;
    // Matching runs once per subject rather than per exam, with the first exam's spelling standing
    // for the group.
    for (const auto& [key, group] : examGroups(exams))
      refs.push_back({.key = key, .subject = group.front().subject, .code = group.front().code});
    matched = ExamMatcher::match(refs, classSubjects);
  }
  std::set<std::string> ticked;
  for (const Exam& exam : exams) {
    const auto match = matched.find(examSubjectKey(exam));
    // Only sure matches are ticked in advance. A "maybe" match is listed among the user's subjects
    // but left unticked until the user confirms it.
    if (match != matched.end() && match->second.level == ExamMatcher::Level::sure) ticked.insert(exam.id);
  }
  // The list is moved away here, so everything that reads it has to come before.
  found.set(std::move(exams));
  // Links are stored by subject key, so an old one would otherwise apply to a subject of the same
  // name in the new list.
  links.set({});
  search.set("");
  showOthers.set(false);
  suggestions.set(std::move(matched));
  selected.set(std::move(ticked));
}

// The class a subject counts as: the user's link if there is one, else the suggestion unless its
// level is none. Gives no value when neither names a class.
std::optional<std::string> ScanExamsSheetState::classFor(const std::string& key) const {
  const auto link = links.get().find(key);
  // An empty link ends the search here with no class and does not fall through to the suggestion.
  if (link != links.get().end()) return link->second.empty() ? std::nullopt : std::optional<std::string>(link->second);
  const auto suggestion = suggestions.get().find(key);
  if (suggestion != suggestions.get().end() && suggestion->second.level != ExamMatcher::Level::none)
    return suggestion->second.subject;
  return std::nullopt;
}

// Builds the subjects afresh from the found exams on each call: exams by date and start within a
// subject, subjects by name.
std::vector<ScanExamsSheetState::Subject> ScanExamsSheetState::subjects() const {
  std::vector<Subject> list;
  for (auto& [key, exams] : examGroups(found.get())) {
    // Sorting comes before the move into the list, so the front exam of each subject is its
    // earliest one.
    std::stable_sort(exams.begin(), exams.end(), examOrder);
    list.push_back({.key = key, .exams = std::move(exams)});
  }
  // The sort is stable and the groups arrive ordered by key, so subjects with equal names but
  // different codes stay in key order and do not swap places between renders.
  std::stable_sort(list.begin(), list.end(), [](const Subject& first, const Subject& second) {
    return text::localizedCaseInsensitiveCompare(first.exams.front().subject, second.exams.front().subject) < 0;
  });
  return list;
}

// Builds the review in one of two forms. With a timetable the subjects are split into the user's
// own and a foldable list of others; without one all are listed to be ticked by hand.
View ScanExamsSheetState::reviewContent() const {
  const std::vector<Subject> all = subjects();
  const bool timetable = hasTimetable();
  Views items;
  View title;
  View text;
  if (timetable) {
    // Pointers into `all`, which stays unchanged until the function returns; the handlers built
    // from them hold copies.
    std::vector<const Subject*> mine;
    std::vector<const Subject*> others;
    // Each subject lands in exactly one list, and both keep the order by name.
    for (const Subject& subject : all) (isMine(*this, subject) ? mine : others).push_back(&subject);
    title = Text(mine.empty() ? "None of your classes is in this calendar" : "Exams for your classes");
    text =
        Text(mine.empty()
                 ? "Pick your subjects below, or scan a calendar that includes your classes."
                 : "We matched the subjects of your timetable. Change the class of a subject if it is wrong, and "
                   "untick any exam that is not yours. Tick the ones marked \"Check this match\" if they are right.");
    title.font(Font::system(TextStyle::body).weight(FontWeight::semibold));
    text.font(Font::system(TextStyle::body)).foregroundStyle(Theme::mutedColor());
    items.push_back(std::move(title));
    items.push_back(std::move(text));
    for (const Subject* subject : mine) items.push_back(subjectCard(*this, *subject, SubjectList::matchedToTimetable));
    if (!others.empty()) {
      items.push_back(othersHeader(*this, others.size()));
      // The search applies only to the unfolded others; the user's own subjects above are shown
      // whatever is typed.
      if (showOthers.get()) {
        items.push_back(searchField(*this));
        bool any = false;
        for (const Subject* subject : others) {
          if (!matchesSearch(*subject, search.get())) continue;
          any = true;
          items.push_back(subjectCard(*this, *subject, SubjectList::matchedToTimetable));
        }
        if (!any) items.push_back(footnote("No subject matches your search.", Theme::mutedColor()));
      }
    }
  } else {
    // Counts exams, not subjects: two papers of one subject read "2 exams found".
    const std::size_t count = found.get().size();
    title = Text(std::to_string(count) + " " + (count == 1 ? "exam" : "exams") + " found");
    text = Text(
        entry == ExamScanEntry::reviewPending
            ? "Add your timetable first, and we will pick out your exams."
            : "You have no timetable yet. Tick your own exams now, or add your timetable and we will find them for you.");
    title.font(Font::system(TextStyle::body).weight(FontWeight::semibold));
    text.font(Font::system(TextStyle::body)).foregroundStyle(Theme::mutedColor());
    items.push_back(std::move(title));
    items.push_back(std::move(text));
    // Nine or more subjects bring up the search field. The filter below runs in either case and
    // lets all through while the search is blank, as loadReview leaves it.
    if (all.size() > 8) items.push_back(searchField(*this));
    for (const Subject& subject : all)
      if (matchesSearch(subject, search.get())) items.push_back(subjectCard(*this, subject, SubjectList::tickedByHand));
  }
  // Applies to both forms, so the notice comes last, below either list.
  if (controller->truncated.get())
    items.push_back(footnote("This calendar is very long: only the first exams are shown.", Theme::mutedColor()));
  return VStack(14, HorizontalAlignment::leading, std::move(items));
}

}  // namespace quorvel
