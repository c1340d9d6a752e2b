/*
 * Builds the exams page from the exam store and the timetable. ExamsPage stacks the blocks in one
 * column: a banner when scanned exams match the timetable, then either the empty state or the
 * upcoming, past and other exams. Helpers such as addUpcoming and addOthers append to that column,
 * so the order of the calls is the order on the page. The page's states hold which sections are
 * open and the search text, and the section headers flip the former. One start-of-day date goes to
 * the store's queries and to the rows, so they agree on what today is.
 */
#include "screens/15-exams/exams_page.h"

#include <span>
#include <string>
#include <vector>

#include "app/model/app_model_key.h"
#include "model/app_clock.h"
#include "model/day_key.h"
#include "model/exam_store.h"
#include "model/schedule_store.h"
#include "platform/text/case_mapping.h"
#include "platform/text/splitting.h"
#include "platform/time/calendar.h"
#include "platform/ui/view/view_context.h"
#include "screens/15-exams/exam_row.h"
#include "ui/kit/button_styles.h"
#include "ui/kit/card_surface.h"
#include "ui/kit/empty_state_view.h"
#include "ui/kit/quor_text_field.h"
#include "ui/kit/row_divider.h"
#include "ui/kit/section_label.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

namespace {

// The function-local static is built on first use and then shared, so the sections open and close
// with the same motion.
const Animation& sectionSpring() {
  static const Animation spring = Animation::spring(0.5, 0.85);
  return spring;
}

enum class RowTint { subject, none };

// The default limit is the largest size_t, which means no cap. A divider goes before each row but
// the first, so three rows get two dividers and the card has none at its edges.
View rowList(std::span<const Exam> exams, RowTint tinted, Date today, std::size_t limit = SIZE_MAX) {
  const bool tint = tinted == RowTint::subject;
  Views rows;
  for (std::size_t index = 0; index < exams.size() && index < limit; ++index) {
    if (index > 0) rows.push_back(RowDivider(20));
    View row = ExamRow{.exam = exams[index], .tint = tint, .today = today}.body();
    // An exam made here comes back from the backend with its id in lower case: the row keeps
    // its identity, and an open grade alert its state, through that.
    row.id(text::lowercased(exams[index].id));
    rows.push_back(std::move(row));
  }
  return cardSurface(VStack(0, HorizontalAlignment::leading, std::move(rows)), Theme::surfaceColor(), 20);
}

// The state is captured by value but still refers to the page's flag, so the tap changes what the
// page reads on its next render. The new value is worked out from the flag at the moment of the
// tap, not from the one drawn.
View sectionHeader(const std::string& title, State<bool> expanded) {
  View text = Text(title);
  text.font(Font::system(TextStyle::body).weight(FontWeight::semibold));
  View chevron = views::Image("chevron.down");
  chevron.font(Font::system(14, FontWeight::semibold)).rotationEffect(expanded.get() ? 180 : 0);
  View label = HStack(8, VerticalAlignment::center, {std::move(text), Spacer(0), std::move(chevron)});
  label.foregroundStyle(Theme::foregroundColor())
      .padding(Edges::horizontal, 16)
      .frame({.maxWidth = infinity, .minHeight = 48, .alignment = Alignment::leading()});
  View button =
      buttonStyle(Button(cardSurface(std::move(label), Theme::surfaceColor(), 16),
                         [expanded] { withAnimation(sectionSpring(), [&] { expanded.set(!expanded.get()); }); }),
                  PressStyle{});
  button.padding(EdgeInsets{.top = 16, .leading = 20, .trailing = 20});
  return button;
}

// The tap closure keeps the plain pointer, so the model has to outlive the banner. The caller
// shows the banner for one match or more, and the title reads "1 subject" or "3 subjects"
// accordingly.
View matchesBanner(AppModel* model, int matches) {
  const DynamicColor accent = Theme::shared().accentColor();
  View symbol = views::Image("sparkle.magnifyingglass");
  symbol.font(Font::system(18))
      .foregroundStyle(accent)
      .frame({.width = 36, .height = 36})
      .background(accent.opacity(0.14), Shape::circle());
  View title = Text("We found " + std::to_string(matches) + " " + (matches == 1 ? "subject" : "subjects") +
                    " of your timetable");
  title.font(Font::system(TextStyle::body).weight(FontWeight::semibold))
      .multilineTextAlignment(HorizontalAlignment::leading);
  View detail = Text("They are in the exam calendar you scanned. Review and add them.");
  detail.font(Font::system(TextStyle::footnote))
      .foregroundStyle(Theme::mutedColor())
      .multilineTextAlignment(HorizontalAlignment::leading);
  View chevron = views::Image("chevron.right");
  chevron.font(Font::system(14, FontWeight::semibold)).foregroundStyle(Theme::mutedColor());
  View label =
      HStack(12, VerticalAlignment::center,
             {std::move(symbol), VStack(2, HorizontalAlignment::leading, {std::move(title), std::move(detail)}),
              Spacer(0), std::move(chevron)});
  label.foregroundStyle(Theme::foregroundColor())
      .padding(14)
      .frame({.maxWidth = infinity, .alignment = Alignment::leading()});
  View banner =
      buttonStyle(Button(cardSurface(std::move(label), Theme::surfaceColor(), 20),
                         [model] { model->presentSheet(AppSheet{AppSheet::ScanExams{ExamScanEntry::reviewPending}}); }),
                  PressStyle{});
  banner.padding(EdgeInsets{.leading = 20, .bottom = 16, .trailing = 20});
  return banner;
}

// The advice depends on the timetable. With classes present, the way forward is to open an exam
// from the list; without them, the text explains what a timetable would bring and a button opens
// the schedule scan.
View notYoursNotice(AppModel* model) {
  const bool hasClasses = !model->schedule.classes().empty();
  View title = Text("None of these exams is yours yet");
  title.font(Font::system(TextStyle::body).weight(FontWeight::semibold));
  View line =
      Text(hasClasses ? "Open an exam below and add it to your exams."
                      : "Add your timetable and we will pick out the exams of your subjects. You can also open any "
                        "exam below and add it.");
  line.font(Font::system(TextStyle::footnote))
      .foregroundStyle(Theme::mutedColor())
      .multilineTextAlignment(HorizontalAlignment::center);
  Views items{std::move(title), std::move(line)};
  if (!hasClasses) {
    View label = HStack(8, VerticalAlignment::center, {views::Image("camera"), Text("Scan schedule")});
    View button = buttonStyle(
        Button(std::move(label), [model] { model->presentSheet(AppSheet{AppSheet::Scan{ScanMode::replace}}); }),
        PrimaryButtonStyle{.minHeight = 44});
    button.padding(Edges::top, 8);
    items.push_back(std::move(button));
  }
  View notice = VStack(6, HorizontalAlignment::center, std::move(items));
  notice.padding(EdgeInsets{.top = 20, .leading = 32, .bottom = 20, .trailing = 32}).frame({.maxWidth = infinity});
  return notice;
}

std::string monthHeader(const std::string& key) {
  // A month key lacks a day, so "2025-05" is completed to "2025-05-01" before parsing. If that
  // fails, the raw key becomes the header and the exams below it still show.
  const std::optional<Date> first = dayFormatter().parse(key + "-01");
  if (!first) return key;
  // The skeleton names the fields, year and full month, and leaves their order to the locale. The
  // format is built once and reused for later headers.
  static const DateFormat month = DateFormat::skeleton("yMMMM");
  return month.format(*first);
}

void addUpcoming(Views& column, AppModel* model, const std::vector<Exam>& upcoming, Date today) {
  // An empty list has two meanings. If no exam has been accepted at all, the notice explains how
  // to get some; if accepted ones exist, a short line says that none lies ahead. The loop below
  // then has nothing to do.
  if (upcoming.empty()) {
    if (model->exams.accepted().empty()) {
      column.push_back(notYoursNotice(model));
    } else {
      View none = Text("No upcoming exams");
      none.font(Font::system(TextStyle::body))
          .foregroundStyle(Theme::mutedColor())
          .padding(Edges::vertical, 24)
          .frame({.maxWidth = infinity});
      column.push_back(std::move(none));
    }
  }
  // The list is in date order, so the exams of a month follow each other.
  for (std::size_t first = 0; first < upcoming.size();) {
    // The first seven characters of a date are its year and month. For 2025-05-02, 2025-05-20 and
    // 2025-06-03 the groups are the index ranges 0 to 2 and 2 to 3, end excluded.
    const std::string key = upcoming[first].date.substr(0, 7);
    // Starting one past first puts at least one exam in the group, so first moves on in each pass
    // and the loop ends.
    std::size_t end = first + 1;
    while (end < upcoming.size() && upcoming[end].date.compare(0, 7, key) == 0) ++end;
    View header = SectionLabel(monthHeader(key));
    header.padding(Edges::top, 8);
    column.push_back(std::move(header));
    View rows = rowList(std::span<const Exam>(upcoming).subspan(first, end - first), RowTint::subject, today);
    // The id is tied to the month, so a list keeps its identity when months before it appear or
    // go. It is unique as long as the dates are in order; an unsorted list could produce the same
    // month twice.
    rows.padding(Edges::horizontal, 20).id("month-" + key);
    column.push_back(std::move(rows));
    first = end;
  }
}

// The query is trimmed and both sides are lowercased, so " ECO " finds "Microeconomics". A match
// anywhere in the subject or the code is enough, and the order of the exams is kept. A blank query
// returns the whole list.
std::vector<Exam> searched(const std::vector<Exam>& pending, const std::string& search) {
  const std::string query = text::lowercased(text::trimmed(search, text::TrimSet::whitespaceAndNewlines));
  if (query.empty()) return pending;
  std::vector<Exam> found;
  for (const Exam& exam : pending) {
    if (text::lowercased(exam.subject).find(query) != std::string::npos ||
        text::lowercased(exam.code).find(query) != std::string::npos)
      found.push_back(exam);
  }
  return found;
}

void addOthers(Views& column, const std::vector<Exam>& pending, Date today, State<bool> showOthers,
               State<std::string> search) {
  if (pending.empty()) return;
  // The count is that of all pending exams, so it does not change while the user searches.
  column.push_back(sectionHeader("Other exams in your calendar (" + std::to_string(pending.size()) + ")", showOthers));
  // The search text lives in the page's state, so closing the section hides the field without
  // clearing it, and opening it again shows the same results.
  if (!showOthers.get()) return;
  View field = QuorTextField(
      "Search subjects", search.binding(),
      {.prompt = "Search subjects", .capitalization = TextFieldOptions::Capitalization::never, .onSubmit = [] {}});
  field.padding(EdgeInsets{.top = 8, .leading = 20, .trailing = 20});
  column.push_back(std::move(field));
  // The search runs over the full list before the cap is applied, so an exam beyond the cap can
  // still be reached by typing. When nothing matches, the field stands alone with no card below
  // it.
  const std::vector<Exam> shown = searched(pending, search.get());
  if (!shown.empty()) {
    View rows = rowList(shown, RowTint::none, today, examsPageOthersLimit);
    rows.padding(EdgeInsets{.top = 8, .leading = 20, .trailing = 20});
    column.push_back(std::move(rows));
  }
  // The hint appears when matches were cut off. With exactly examsPageOthersLimit matches they all
  // fit, and it stays away.
  if (shown.size() > examsPageOthersLimit) {
    View rest = Text("Search to see the rest.");
    rest.font(Font::system(TextStyle::footnote)).foregroundStyle(Theme::mutedColor()).padding(Edges::top, 8);
    column.push_back(std::move(rest));
  }
}

}  // namespace

View ExamsPage() {
  return Component([](ViewContext& context) {
    AppModel* model = &appModel(context);
    const State<bool> showPast = context.state("showPast", false);
    const State<bool> showOthers = context.state("showOthers", false);
    const State<std::string> search = context.state("search", std::string());
    // The time of day is removed so that exams are compared by day, and one held earlier today is
    // not judged by the hour.
    const Date today = Calendar::current().startOfDay(model->clock->date());
    Views column;
    const int matches = model->examMatchCount();
    if (matches >= 1) column.push_back(matchesBanner(model, matches));
    // The test covers exams of any status. A store with just pending exams therefore takes the
    // other branch, where addUpcoming can show its notice and addOthers lists them.
    if (model->exams.items().empty()) {
      column.push_back(EmptyStateView{
          .symbol = "checklist",
          .title = "No exams yet",
          .message = "Scan your exam calendar, as photos or a PDF, and we will find the exams of your subjects.",
          .actionTitle = "Scan exam calendar",
          .actionSymbol = "doc.viewfinder",
          .secondaryTitle = "Add an exam",
          .secondaryAction =
              [model, today] {
                model->presentSheet(AppSheet{AppSheet::Exam{.exam = Exam::newManual(today), .isNew = true}});
              },
          .hint = "Or drop PDFs or pictures of your exam calendar here",
          .action = [model] { model->presentSheet(AppSheet{AppSheet::ScanExams{ExamScanEntry::newScan}}); },
      }
                           .body());
    } else {
      addUpcoming(column, model, model->exams.upcoming(today), today);
      const std::vector<Exam> past = model->exams.past(today);
      // The section is left out when there are no past exams. When it is closed, the header still
      // gives their number, but the rows are not built.
      if (!past.empty()) {
        column.push_back(sectionHeader("Past exams (" + std::to_string(past.size()) + ")", showPast));
        if (showPast.get()) {
          View rows = rowList(past, RowTint::subject, today);
          rows.padding(EdgeInsets{.top = 8, .leading = 20, .trailing = 20});
          column.push_back(std::move(rows));
        }
      }
      addOthers(column, model->exams.pending(), today, showOthers, search);
    }
    View page = VStack(0, HorizontalAlignment::center, std::move(column));
    page.padding(Edges::bottom, 24);
    return page;
  });
}

}  // namespace quorvel
