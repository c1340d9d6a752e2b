/*
 * Builds the form for the dates a schedule runs between and for the stretches without class. Term
 * controls write through bindings straight to the overrides store, so there is no save step, and
 * they share one function that stores the term and notifies the app model. Stretches are listed
 * from the store with a remove button each. A new one is first gathered in the component's own
 * state and reaches the store only when the add button is tapped. Dates travel as day keys, whose
 * text order is also their date order.
 */
#include "screens/11-week/plan_settings_sheet.h"

#include <algorithm>
#include <vector>

#include "app/model/app_model_key.h"
#include "model/day_key.h"
#include "model/overrides_store.h"
#include "model/schedule_store.h"
#include "platform/foundation/uuid.h"
#include "platform/runtime/clock.h"
#include "platform/text/splitting.h"
#include "platform/time/calendar.h"
#include "platform/time/date_format.h"
#include "platform/ui/view/view_context.h"
#include "screens/11-week/plan_sheet_shell.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

namespace {

enum class TermSide { start, end };

// Stores a changed term and tells the app model, which syncs it from there.
void storeTerm(OverridesStore& overrides, const Term& term) {
  // Setting a value that is already stored neither writes nor triggers a sync.
  if (term == overrides.term()) return;
  overrides.setTerm(term);
  if (overrides.onTerm) overrides.onTerm(term);
}

// A side of the term is on when it has a date, so there is no separate flag. Switching it off
// deletes the date, and switching it on again starts from the default and not from the earlier
// choice.
Binding<bool> termToggle(OverridesStore* overrides, TermSide side) {
  return Binding<bool>(
      [overrides, side] {
        return side == TermSide::start ? overrides->term().start.has_value() : overrides->term().end.has_value();
      },
      [overrides, side](bool on) {
        Term term = overrides->term();
        if (side == TermSide::start) {
          term.start = on ? std::optional(todayKey()) : std::nullopt;
        } else {
          const Date now = Clock::shared().now();
          // The end starts four months from now: switched on on 10 March, it becomes 10 July.
          term.end = on ? std::optional(dayFormatter().format(Calendar::current().addingMonths(4, now))) : std::nullopt;
        }
        storeTerm(*overrides, term);
      });
}

Binding<std::string> termDateBinding(OverridesStore* overrides, TermSide side) {
  return Binding<std::string>(
      [overrides, side] {
        const std::optional<std::string>& day =
            side == TermSide::start ? overrides->term().start : overrides->term().end;
        // An absent or unreadable day is shown as today, but nothing is stored until the user
        // picks a date.
        return day && dayFormatter().parse(*day) ? *day : todayKey();
      },
      [overrides, side](std::string picked) {
        Term term = overrides->term();
        (side == TermSide::start ? term.start : term.end) = picked;
        // The date just picked wins and the other side follows, so the term cannot end before it
        // starts. With a term from 1 September to 20 December, picking 10 January of the next year
        // as the first day moves the last day to 10 January too.
        if (term.start && term.end && *term.end < *term.start) {
          if (side == TermSide::start) {
            term.end = term.start;
          } else {
            term.start = term.end;
          }
        }
        storeTerm(*overrides, term);
      });
}

View termSection(OverridesStore* overrides) {
  const DynamicColor tint = Theme::shared().controlTintColor();
  const auto tinted = [&](View view) {
    view.tint(tint);
    return view;
  };
  Views rows{tinted(Toggle("Starts on", termToggle(overrides, TermSide::start)))};
  // A date picker appears only while its side has a date, so the toggle above controls it through
  // the store.
  if (overrides->term().start)
    rows.push_back(tinted(DatePicker("First day", termDateBinding(overrides, TermSide::start))));
  rows.push_back(tinted(Toggle("Ends on", termToggle(overrides, TermSide::end))));
  if (overrides->term().end) rows.push_back(tinted(DatePicker("Last day", termDateBinding(overrides, TermSide::end))));
  return Section(
      Text("Your schedule runs"), std::move(rows),
      Text("Outside these dates your weekly classes do not show up in Today, widgets or reminders. Leave both "
           "off for no limit."));
}

View rangeRow(OverridesStore* overrides, const DayOffRange& range) {
  View texts =
      VStack(2, HorizontalAlignment::leading,
             {Text(range.label.empty() ? "No class" : range.label)
                  .font(Font::system(TextStyle::body).weight(FontWeight::medium)),
              Text(rangeDateText(range)).font(Font::system(TextStyle::footnote)).foregroundStyle(Theme::mutedColor())});
  // The id is copied into the handler because `range` belongs to a list that lives only while the
  // section is being built.
  View remove = Button(
      views::Image("trash"), [overrides, id = range.id] { overrides->removeRange(id); }, ButtonRole::destructive);
  remove.accessibilityLabel("Remove " + (range.label.empty() ? std::string("days without class") : range.label));
  return HStack(8, VerticalAlignment::center, {std::move(texts), Spacer(), std::move(remove)});
}

View rangesSection(OverridesStore* overrides) {
  // Sorts a copy, so the store keeps its own order. Day keys compare as text, and stretches with
  // the same start stay in stored order.
  std::vector<DayOffRange> ranges = overrides->ranges();
  std::stable_sort(ranges.begin(), ranges.end(),
                   [](const DayOffRange& a, const DayOffRange& b) { return a.start < b.start; });
  Views rows;
  if (ranges.empty()) rows.push_back(Text("None yet").foregroundStyle(Theme::mutedColor()));
  // Each row is identified by its range and not by its position, which shifts when another range
  // is added or removed.
  for (const DayOffRange& range : ranges) rows.push_back(rangeRow(overrides, range).id(range.id));
  return Section(Text("Days without class"), std::move(rows));
}

View addSection(OverridesStore* overrides, const State<std::string>& label, const State<std::string>& rangeStart,
                const State<std::string>& rangeEnd) {
  const DynamicColor tint = Theme::shared().controlTintColor();
  View from = DatePicker("From", Binding<std::string>(
                                     [rangeStart] {
                                       const std::string& day = rangeStart.get();
                                       return dayFormatter().parse(day) ? day : todayKey();
                                     },
                                     [rangeStart](std::string day) { rangeStart.set(std::move(day)); }));
  // Moving the start past the end pulls the end along: with both on 10 March, a start of 14 March
  // sets the end to 14 March. An end that is already later is left alone.
  from.tint(tint).onChange<std::string>(rangeStart.get(), [rangeEnd](const std::string&, const std::string& start) {
    if (rangeEnd.get() < start) rangeEnd.set(start);
  });
  View to = DatePicker("To", Binding<std::string>(
                                 [rangeEnd] {
                                   const std::string& day = rangeEnd.get();
                                   return dayFormatter().parse(day) ? day : todayKey();
                                 },
                                 [rangeEnd](std::string day) { rangeEnd.set(std::move(day)); }));
  to.tint(tint);
  // The state is read at the tap, not when the button is built. The "To" picker can still be set
  // before the start, so the end is raised here: from 10 March to 5 March is stored as the single
  // day 10 March. Each tap makes a new id and so a new stretch.
  View add = Button(Label("Add days without class", "plus.circle.fill"), [overrides, label, rangeStart, rangeEnd] {
    overrides->upsertRange(DayOffRange{.id = makeUUID(),
                                       .start = rangeStart.get(),
                                       .end = std::max(rangeStart.get(), rangeEnd.get()),
                                       .label = text::trimmed(label.get(), text::TrimSet::whitespace)});
    // Only the name is cleared; the chosen dates stay for the next stretch.
    label.set("");
  });
  return Section(Text("Add a stretch"),
                 {TextField("Christmas, exam week\u2026", label.binding()).accessibilityLabel("Name"), std::move(from),
                  std::move(to), std::move(add)},
                 Text("Every class in those days is dimmed, and friends see you free."));
}

}  // namespace

std::string rangeDateText(const DayOffRange& range) {
  static const DateFormat format = DateFormat::skeleton("MMMd");
  const std::optional<Date> start = dayFormatter().parse(range.start);
  const std::optional<Date> end = dayFormatter().parse(range.end);
  // If either key is unreadable the result is empty, so a half-known range is not shown as a
  // single day.
  if (!start || !end) return {};
  // A stretch of one day reads "Mar 10" instead of repeating the date on both sides of a dash.
  if (range.start == range.end) return format.format(*start);
  return format.format(*start) + " \u2013 " + format.format(*end);
}

View PlanSettingsSheet() {
  return Component([](ViewContext& context) {
    // The bindings and handlers keep this pointer, so the app model has to outlive the sheet.
    OverridesStore* overrides = &appModel(context).schedule.overrides;
    // The three states are held by the component under these names, so what has been entered
    // survives a rebuild. The handles are copied into the closures and refer to the same state.
    const State<std::string> label = context.state("label", std::string());
    const State<std::string> rangeStart = context.state("rangeStart", todayKey());
    const State<std::string> rangeEnd = context.state("rangeEnd", todayKey());
    return PlanSheetShell{.title = "Schedule dates",
                          .content = {termSection(overrides), rangesSection(overrides),
                                      addSection(overrides, label, rangeStart, rangeEnd)}}
        .body();
  });
}

}  // namespace quorvel
