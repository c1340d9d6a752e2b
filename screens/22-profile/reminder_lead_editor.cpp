/*
 * Turns one bound list of leads into nested editors, with each level writing back through the
 * binding of the level above. The list makes a binding per position, the row puts it behind a
 * button with a popover, and the wheels split the minutes into days, hours and minutes and join
 * them again. While a popover is open the list may be unsorted or hold duplicates; closing it
 * either removes the lead or normalises the list. Nothing is kept here but the row's own popover
 * state.
 */
#include "screens/22-profile/reminder_lead_editor.h"

#include <algorithm>

#include "model/reminder_leads.h"
#include "platform/ui/view/view_context.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

namespace {

// The leads the add button offers, first free one first.
constexpr std::int64_t offeredLeads[] = {10, 30, 60, 120, 1440, 5, 15, 45};

struct LeadParts {
  std::int64_t days;
  std::int64_t hours;
  std::int64_t minutes;
};

// Clamps before splitting, so the parts always exist on the wheels: 20000 becomes 10079, which is
// 6 days, 23 hours and 59 minutes. 2885 gives 2, 0 and 5; taking the minutes straight from the
// total works because a day is a whole number of hours.
LeadParts partsOf(std::int64_t lead) {
  const std::int64_t shown = std::clamp<std::int64_t>(lead, 0, maximumLead);
  return {shown / 1440, shown % 1440 / 60, shown % 60};
}

// Offers 0 to count - 1. The selection reads the value the wheel was built with, so a turn shows
// up once the view is rebuilt from the changed lead. The options are written as digits here, so
// parsing the chosen one back succeeds.
View wheel(const std::string& caption, int count, std::int64_t shown, std::function<void(std::int64_t)> turn) {
  std::vector<PickerOption> rows;
  rows.reserve(static_cast<std::size_t>(count));
  for (int value = 0; value < count; ++value)
    rows.push_back({.value = std::to_string(value), .title = std::to_string(value)});
  Binding<std::string> selection([shown] { return std::to_string(shown); },
                                 [turn](std::string chosen) { turn(std::stoll(chosen)); });
  View picker = Picker(caption, std::move(selection), std::move(rows), PickerStyle::wheel);
  picker.frame({.height = 120}).clipped();
  View column = VStack(2, HorizontalAlignment::center,
                       {Text(caption)
                            .font(Font::system(TextStyle::footnote).weight(FontWeight::semibold))
                            .foregroundStyle(Theme::mutedColor()),
                        std::move(picker)});
  column.frame({.maxWidth = infinity});
  return column;
}

}  // namespace

std::string leadPhrase(std::int64_t lead) {
  // Zero and negative leads share this phrase, so the split below only sees at least one minute.
  if (lead < 1) return "At the start";
  const LeadParts parts = partsOf(lead);
  return leadText(static_cast<int>(parts.days), static_cast<int>(parts.hours), static_cast<int>(parts.minutes)) +
         " before";
}

View LeadWheels(Binding<std::int64_t> minutes) {
  const LeadParts shown = partsOf(minutes.get());
  // Joins the turned wheel's value with the other two as they were when the view was built. From
  // 30 minutes, turning hours to 1 writes 60 + 30 = 90. The lower bounds keep a negative part from
  // reducing the others, and the cap equals the wheels' own highest setting, 6 days 23 h 59 min.
  const auto write = [minutes](LeadParts parts) {
    const std::int64_t lead = std::max<std::int64_t>(0, parts.days) * 1440 +
                              std::max<std::int64_t>(0, parts.hours) * 60 + std::max<std::int64_t>(0, parts.minutes);
    minutes.set(std::min(lead, maximumLead));
  };
  return HStack(
      0, VerticalAlignment::center,
      {wheel("days", 7, shown.days, [write, shown](std::int64_t days) { write({days, shown.hours, shown.minutes}); }),
       wheel("hours", 24, shown.hours,
             [write, shown](std::int64_t hours) { write({shown.days, hours, shown.minutes}); }),
       wheel("min", 60, shown.minutes,
             [write, shown](std::int64_t value) { write({shown.days, shown.hours, value}); })});
}

View ReminderLeadRow(Binding<std::int64_t> minutes, bool canRemove, std::function<void()> onRemove,
                     std::function<void()> onCommit) {
  return Component([minutes, canRemove, onRemove = std::move(onRemove),
                    onCommit = std::move(onCommit)](ViewContext& context) {
    const State<bool> editing = context.state("editing", false);
    // Remembers that "Remove" was what closed the popover. Removal waits for the closing because
    // the row that owns the popover disappears with its lead.
    const State<bool> removeAfterClosing = context.state("removeAfterClosing", false);
    const std::string phrase = leadPhrase(minutes.get());

    View icon = views::Image("bell");
    icon.foregroundStyle(Theme::mutedColor()).frame({.width = 22});
    View label = HStack(12, VerticalAlignment::center,
                        {std::move(icon), Text(phrase).foregroundStyle(Theme::foregroundColor()), Spacer(8),
                         views::Image("chevron.up.chevron.down")
                             .font(Font::system(12, FontWeight::semibold))
                             .foregroundStyle(Theme::mutedColor())});
    label.frame({.maxWidth = infinity});

    auto popover = [minutes, canRemove, editing, removeAfterClosing] {
      Views actions;
      if (canRemove) {
        actions.push_back(Button(
            "Remove",
            [editing, removeAfterClosing] {
              // Set before the popover closes, since the change handler below reads it to tell a
              // removal from an ordinary closing.
              removeAfterClosing.set(true);
              editing.set(false);
            },
            ButtonRole::destructive));
      }
      actions.push_back(Spacer());
      actions.push_back(Button("Done", [editing] { editing.set(false); }).fontWeight(FontWeight::semibold));
      View content = VStack(
          12, HorizontalAlignment::center,
          {Text("Remind me").font(Font::system(TextStyle::body).weight(FontWeight::semibold)), LeadWheels(minutes),
           Text(leadPhrase(minutes.get())).font(Font::system(TextStyle::footnote)).foregroundStyle(Theme::mutedColor()),
           HStack(std::move(actions))});
      content.padding(16).frame({.width = 300});
      return content;
    };

    View row = Button(std::move(label), [editing] { editing.set(true); });
    row.accessibilityLabel("Reminder: " + phrase)
        .accessibilityHint("Change this reminder")
        .popover(editing.binding(), popover)
        .onChange<bool>(editing.get(), [removeAfterClosing, onRemove, onCommit](const bool&, const bool& isEditing) {
          // Opening needs no action. A closing runs exactly one of the two callbacks, however the
          // popover was dismissed.
          if (isEditing) return;
          if (removeAfterClosing.get()) {
            // Reset before the removal: rows are identified by position, so the next lead may take
            // over this row's state, and a flag left on would delete it at its next closing.
            removeAfterClosing.set(false);
            onRemove();
          } else {
            onCommit();
          }
        });
    return row;
  });
}

View ReminderLeadsList(Binding<std::vector<std::int64_t>> leads, int minimum) {
  const std::vector<std::int64_t> current = leads.get();
  // A negative minimum counts as 0; converted as it is, it would become a huge unsigned number and
  // no row could be removed.
  const bool canRemove = current.size() > static_cast<std::size_t>(std::max(minimum, 0));
  Views rows;
  for (std::size_t position = 0; position < current.size(); ++position) {
    Binding<std::int64_t> lead(
        [leads, position] {
          // Reads the list afresh, because it may have become shorter since this row was built. A
          // position past the end reads as 0, and the writes below ignore it.
          const std::vector<std::int64_t> list = leads.get();
          return position < list.size() ? list[position] : std::int64_t{0};
        },
        [leads, position](std::int64_t value) {
          std::vector<std::int64_t> list = leads.get();
          if (position >= list.size()) return;
          list[position] = value;
          leads.set(std::move(list));
        });
    View row = ReminderLeadRow(
        std::move(lead), canRemove,
        [leads, position] {
          std::vector<std::int64_t> list = leads.get();
          if (position >= list.size()) return;
          list.erase(list.begin() + static_cast<std::ptrdiff_t>(position));
          leads.set(std::move(list));
        },
        [leads] { leads.set(normalizedLeads(leads.get())); });
    // The position is the identity, not the lead: the value changes while the wheels turn, and two
    // rows may briefly hold the same one.
    rows.push_back(row.id("lead-" + std::to_string(position)));
  }
  if (current.size() < maximumLeadCount) {
    rows.push_back(Button(Label("Add another reminder", "plus.circle.fill"), [leads] {
      std::vector<std::int64_t> list = leads.get();
      // Takes the first offer not yet in the list: {30, 10} gains 60. Eight offers against fewer
      // than six leads always leave one free.
      for (std::int64_t offered : offeredLeads) {
        if (std::find(list.begin(), list.end(), offered) != list.end()) continue;
        list.push_back(offered);
        break;
      }
      leads.set(normalizedLeads(list));
    }));
  }
  return Group(std::move(rows));
}

}  // namespace quorvel
