/*
 * Maps a three-way choice onto one optional list: absent means the defaults, empty means no
 * reminders, and anything else is the item's own leads. The picker derives its mode from that list
 * and writes a list back, and the view below it follows: a summary of the defaults, the lead
 * editor or nothing. The exam switch uses the same list but tells only empty from not empty.
 */
#include "screens/22-profile/reminder_picker.h"

#include "model/reminder_leads.h"
#include "screens/22-profile/reminder_lead_editor.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

View ReminderPicker(Binding<LeadList> leads, std::vector<std::int64_t> defaultLeads) {
  const LeadList current = leads.get();
  // The mode is never stored: it is read from the list every time.
  Binding<std::string> mode(
      [leads] {
        const LeadList list = leads.get();
        if (!list) return std::string("standard");
        return std::string(list->empty() ? "none" : "custom");
      },
      [leads, defaultLeads](std::string chosen) {
        if (chosen == "standard") {
          leads.set(std::nullopt);
        } else if (chosen == "none") {
          leads.set(std::vector<std::int64_t>{});
        } else {
          const LeadList list = leads.get();
          // Choosing "Custom" again must not replace leads the user has already edited.
          if (list && !list->empty()) return;
          // An empty list would read back as "None", so without defaults the custom list starts
          // with 10 minutes.
          leads.set(defaultLeads.empty() ? std::vector<std::int64_t>{10} : defaultLeads);
        }
      });
  Views parts{Picker("Reminder", std::move(mode),
                     {{.value = "standard", .title = "Default"},
                      {.value = "custom", .title = "Custom"},
                      {.value = "none", .title = "None"}},
                     PickerStyle::menu)};
  if (!current) {
    parts.push_back(
        Text(leadsSummary(defaultLeads)).font(Font::system(TextStyle::footnote)).foregroundStyle(Theme::mutedColor()));
  } else if (!current->empty()) {
    // The editor is given a plain list, with an absent one read as empty. Its minimum of 1 keeps
    // it from emptying the list, which would switch the mode to "None".
    parts.push_back(ReminderLeadsList(
        Binding<std::vector<std::int64_t>>([leads] { return leads.get().value_or(std::vector<std::int64_t>{}); },
                                           [leads](std::vector<std::int64_t> edited) { leads.set(std::move(edited)); }),
        1));
  }
  return Group(std::move(parts));
}

View AutomaticExamReminders(Binding<LeadList> leads) {
  Binding<bool> automatic(
      [leads] {
        const LeadList list = leads.get();
        // Own leads count as on too. Switching off and on again does not bring them back: {60}
        // becomes empty, then absent.
        return !list || !list->empty();
      },
      [leads](bool on) { leads.set(on ? LeadList{} : LeadList{std::vector<std::int64_t>{}}); });
  View toggle = Toggle("Automatic reminders", std::move(automatic));
  toggle.tint(Theme::shared().controlTintColor());
  return Group({std::move(toggle),
                Text("Give the exam a time to set your own reminders. Without one, Quorvel reminds you at 18:00 the "
                     "evening before and at 07:30 that morning. You can turn them off, not change them.")
                    .font(Font::system(TextStyle::footnote))
                    .foregroundStyle(Theme::mutedColor())});
}

}  // namespace quorvel
