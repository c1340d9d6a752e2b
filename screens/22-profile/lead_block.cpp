/*
 * Shows an editable list of reminder leads with a footnote, bound directly to one member of the
 * profile's reminder defaults. The list reads and writes through the binding, so nothing is copied
 * into view state. The store is captured by reference and must outlive the returned view.
 */
#include "screens/22-profile/lead_block.h"

#include "screens/22-profile/reminder_lead_editor.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

View LeadBlock(ProfileStore& profile, LeadKind kind, std::string footnote) {
  Binding<std::vector<std::int64_t>> leads([&profile, kind] { return reminderDefaultsOf(profile.profile()).*kind; },
                                           [&profile, kind](std::vector<std::int64_t> list) {
                                             // Each write starts from the profile as it is now.
                                             // The defaults are replaced as a whole, so the
                                             // current set is loaded first and one member changed;
                                             // otherwise the leads of the other kinds would be
                                             // lost.
                                             Profile edited = profile.profile();
                                             ReminderDefaults defaults = reminderDefaultsOf(edited);
                                             defaults.*kind = std::move(list);
                                             edited.reminderDefaults = std::move(defaults);
                                             profile.setProfile(std::move(edited));
                                           });
  return VStack(
             14, HorizontalAlignment::leading,
             {ReminderLeadsList(std::move(leads), 1),
              Text(std::move(footnote)).font(Font::system(TextStyle::footnote)).foregroundStyle(Theme::mutedColor())})
      .frame({.maxWidth = infinity, .alignment = Alignment::leading()})
      .padding(EdgeInsets{0, 16, 14, 16});
}

}  // namespace quorvel
