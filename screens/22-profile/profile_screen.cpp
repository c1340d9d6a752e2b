/*
 * Builds the settings page as one scrolling column of header, sections and footer, and keeps the
 * state that its dialogs, pickers and layout share. `ProfileScreen` creates that state and hands
 * it down as bindings, so a row inside a section can open something that is attached to the page.
 * The layout feeds back on itself: the scroll view reports its width, which is stored and decides
 * on the next build how many columns there are and how wide they may get. App-wide sheets go
 * through the model instead.
 */
#include "screens/22-profile/profile_screen.h"

#include "app/model/app_model_key.h"
#include "model/school_info.h"
#include "platform/ui/view/memory_images.h"
#include "platform/ui/view/view_context.h"
#include "screens/12-calendar/apple_calendars_sheet.h"
#include "screens/14-photo-input/photo_input.h"
#include "screens/22-profile/account_settings.h"
#include "screens/22-profile/appearance_settings.h"
#include "screens/22-profile/apple_calendar_settings.h"
#include "screens/22-profile/reminder_settings.h"
#include "screens/22-profile/schedule_settings.h"
#include "stores/onboarding_store.h"
#include "stores/school_directory.h"
#include "ui/kit/button_styles.h"
#include "ui/kit/inset_group.h"
#include "ui/kit/section_label.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

// Used both for the split into columns and for the width limit, so the two change at the same pane
// width.
constexpr double twoColumnWidth = 1000;

// Handles to the page's state, gathered so that the helpers take one argument. The action closures
// copy the single handle they need, since this struct lives only as long as one build.
struct PageState {
  State<bool> signOutConfirm;
  State<bool> deleteScheduleConfirm;
  State<bool> deleteExamsConfirm;
  State<bool> showCamera;
  State<bool> showLibrary;
  State<bool> showFiles;
  State<bool> choosingCalendars;
  // Zero until the first measurement, which gives one column.
  State<double> paneWidth;
};

View section(std::string title, Views rows) {
  return VStack(0, HorizontalAlignment::leading,
                {SectionLabel(std::move(title)).padding(EdgeInsets{24, 4, 0, 4}), InsetGroup(std::move(rows))})
      .padding(Edges::horizontal, 20);
}

View avatar(const ProfileStore& profile) {
  Views layers{Circle().fill(Theme::shared().accentColor().opacity(0.2))};
  // Without a photo the initials take its place on the same tinted circle, and the outer frame
  // keeps the size at 72 either way.
  if (const ImageRef& photo = profile.photo()) {
    layers.push_back(
        BitmapImage(photo, ContentMode::fill).frame({.width = 72, .height = 72}).clipShape(Shape::circle()));
  } else {
    layers.push_back(Text(initials(profile.profile().name)).font(Font::system(26, FontWeight::semibold)));
  }
  return ZStack(std::move(layers)).frame({.width = 72, .height = 72}).padding(Edges::top, 12).id("profile-avatar");
}

View header(AppModel& model) {
  const Profile& profile = model.profile.profile();
  // Empty both when no school was chosen and when the directory does not know the slug; either way
  // the header falls back to "Student".
  const std::optional<SchoolInfo> school = model.schools.school(model.onboarding.state().schoolSlug);
  return VStack(0, HorizontalAlignment::center,
                {avatar(model.profile),
                 Text(profile.name)
                     .font(Font::system(TextStyle::title3))
                     .fontWeight(FontWeight::semibold)
                     .tracking(-0.2)
                     .padding(Edges::top, 12),
                 HStack(4, VerticalAlignment::center,
                        {Text(profile.email), views::Image("checkmark.seal.fill")
                                                  .foregroundStyle(Theme::shared().accentColor())
                                                  .accessibilityLabel("Verified")})
                     .font(Font::system(TextStyle::body))
                     .foregroundStyle(Theme::mutedColor())
                     .padding(Edges::top, 2),
                 Text(school ? school->name : "Student")
                     .font(Font::system(TextStyle::footnote))
                     .foregroundStyle(Theme::mutedColor()),
                 buttonStyle(Button("Edit", [&model] { model.presentSheet(AppSheet{AppSheet::Plain::editProfile}); }),
                             TextButtonStyle{.color = Theme::shared().accentColor(), .fullWidth = false})
                     .padding(Edges::top, 4)})
      .frame({.maxWidth = infinity})
      .padding(Edges::horizontal, 20);
}

// Signing out is confirmed by a dialog on this page, so the button only raises a flag and the
// dialog's own button does the work. Deleting the account has no dialog here and presents its
// sheet at once.
View footer(AppModel& model, const PageState& state) {
  View signOut = buttonStyle(Button("Sign out", [confirm = state.signOutConfirm] { confirm.set(true); }),
                             TextButtonStyle{.color = Theme::shared().accentColor(), .fullWidth = false});
  signOut.confirmationDialog(
      "Sign out?", state.signOutConfirm.binding(),
      {View::DialogButton{"Sign out", View::DialogButton::Role::standard, [&model] { model.signOut(); }},
       View::DialogButton{"Cancel", View::DialogButton::Role::cancel, [] {}}},
      "You can sign back in with the same email.");
  return VStack(4, HorizontalAlignment::center,
                {std::move(signOut),
                 buttonStyle(Button("Delete account",
                                    [&model] { model.presentSheet(AppSheet{AppSheet::Plain::deleteAccount}); }),
                             TextButtonStyle{.color = Theme::destructiveColor(), .fullWidth = false})})
      .padding(Edges::top, 24);
}

// Builds all six sections first and then only arranges them, so both layouts hold the same
// content. The right column continues where the left one ends, which keeps the order of the single
// column.
View sections(AppModel& model, const PageState& state, ColorScheme scheme,
              const std::function<void(const std::string&)>& openURL) {
  View appearance = section("Appearance", AppearanceSettings(model.profile, Theme::shared(), scheme));
  View schedule =
      section("Schedule", ScheduleSettings(model, {.deleteScheduleConfirm = state.deleteScheduleConfirm.binding(),
                                                   .deleteExamsConfirm = state.deleteExamsConfirm.binding(),
                                                   .showLibrary = state.showLibrary.binding()}));
  View notifications = section("Notifications", ReminderSettings(model));
  View calendar = section("Apple Calendar", AppleCalendarSettingsRows(model, state.choosingCalendars.binding()));
  View account = section("Account", AccountSettings(model));
  View about = section("About", AboutSettings(model, openURL));
  // The measured width alone decides, not the wide flag: 999.5 still gives one column, 1000 gives
  // two.
  if (state.paneWidth.get() < twoColumnWidth)
    return VStack(0, HorizontalAlignment::center,
                  {std::move(appearance), std::move(schedule), std::move(notifications), std::move(calendar),
                   std::move(account), std::move(about)});
  return HStack(
      8, VerticalAlignment::top,
      {VStack(0, HorizontalAlignment::center, {std::move(appearance), std::move(schedule), std::move(notifications)}),
       VStack(0, HorizontalAlignment::center, {std::move(calendar), std::move(account), std::move(about)})});
}

}  // namespace

// Without a limit in the compact layout, whatever the pane's width. In the wide one a pane of
// 999.5 gives 640 for the single column, and 1000 gives 1240 to make room for two.
std::optional<double> profileContentMaxWidth(bool wide, double paneWidth) {
  if (!wide) return std::nullopt;
  return paneWidth >= twoColumnWidth ? 1240 : 640;
}

View ProfileScreen() {
  return Component([](ViewContext& context) {
    AppModel& model = appModel(context);
    const PageState state{
        .signOutConfirm = context.state("signOutConfirm", false),
        .deleteScheduleConfirm = context.state("deleteScheduleConfirm", false),
        .deleteExamsConfirm = context.state("deleteExamsConfirm", false),
        .showCamera = context.state("showCamera", false),
        .showLibrary = context.state("showLibrary", false),
        .showFiles = context.state("showFiles", false),
        .choosingCalendars = context.state("choosingCalendars", false),
        .paneWidth = context.state("paneWidth", 0.0),
    };
    const Environment& environment = context.environment();
    View column = VStack(
        0, HorizontalAlignment::center,
        {header(model), sections(model, state, environment.colorScheme, environment.openURL), footer(model, state)});
    // Two frames on purpose: the inner one limits the content, the outer one takes the full width
    // so that the limited column stands in the middle of the pane.
    column.frame({.maxWidth = profileContentMaxWidth(environment.isWide, state.paneWidth.get())})
        .frame({.maxWidth = infinity})
        .padding(EdgeInsets{120, 0, 24, 0});
    View scroll = ScrollView(Axis::vertical, {std::move(column)});
    // The width is taken from the scroll view and not from the column. The column is limited to
    // 640 in the wide layout, so measuring it could never reach 1000 and the second column would
    // not appear.
    scroll.id("profile-scroll")
        .scrollIndicators(false)
        .background(Theme::backgroundColor())
        .onGeometryChange([paneWidth = state.paneWidth](Size size) { paneWidth.set(size.width); });
    View page = NavigationStack(std::move(scroll).navigationTitle("Profile").navigationBarHidden());
    // Attached to the page as a whole, so the input stays in place however the sections are
    // arranged. The library flag is the one also handed to the schedule section, whose row can
    // therefore open the picker from afar.
    page = PhotoInputModifier{
        .showCamera = state.showCamera.binding(),
        .showLibrary = state.showLibrary.binding(),
        .showFiles = state.showFiles.binding(),
        .onImage = [&model](ImageRef photo) {
          // The picture is stored before the sheet is presented, because the sheet's value carries
          // only the scan mode; in the other order the scan could appear without its photo.
          model.pendingScanPhoto.set(std::move(photo));
          model.presentSheet(AppSheet{AppSheet::Scan{.mode = ScanMode::replace}});
        }}.apply(std::move(page));
    // Shown from the page's own state and not through the model's sheet, so the chooser does not
    // replace a sheet the model has up.
    page.sheet(state.choosingCalendars.binding(), [] { return AppleCalendarsSheet(); });
    return page;
  });
}

}  // namespace quorvel
