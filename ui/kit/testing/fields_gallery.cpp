/*
 * Lays out four controls in one scrolling column. The time and the e-mail text live in view state
 * and reach their fields as bindings, so an edit changes the state and the next run shows it. The
 * picker and the preview both work from the shared theme, not from state of this screen.
 */
#include "ui/kit/testing/fields_gallery.h"

#include "ui/kit/color_theme_picker.h"
#include "ui/kit/quor_text_field.h"
#include "ui/kit/time_field.h"
#include "ui/theme/email_address.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

View fieldsGallery(ViewContext& context) {
  State<std::string> start = context.state("start", std::string("09:30"));
  State<std::string> email = context.state("email", std::string());
  // Held by reference, so that the picker gets the one shared theme and the preview reads its
  // current colour theme.
  Theme& theme = Theme::shared();
  // The e-mail field counts as invalid only once it holds text: an empty box keeps its normal
  // border, "ana" turns it invalid if isValidEmail refuses it, and clearing the box makes it
  // normal again.
  return ScrollView(Axis::vertical,
                    {
                        VStack(20, HorizontalAlignment::leading,
                               {
                                   VStack({TimeField("Start", start.binding())}).accessibilityLabel("start time"),
                                   Text("Start is " + start.get()).accessibilityLabel("start value"),
                                   QuorTextField("Email", email.binding(),
                                                 {.prompt = "you@university.edu",
                                                  .keyboard = TextFieldOptions::Keyboard::email,
                                                  .contentType = "email",
                                                  .capitalization = TextFieldOptions::Capitalization::never,
                                                  .invalid = !email.get().empty() && !isValidEmail(email.get()),
                                                  .onSubmit = [] {}}),
                                   ColorThemePicker(theme, {GridColumn{GridColumn::Kind::adaptive, 156}}),
                                   VStack({ThemePreview{theme.colorTheme(), context.environment().colorScheme}.body()})
                                       .accessibilityLabel("current preview"),
                               })
                            .padding(20),
                    })
      .foregroundStyle(Theme::foregroundColor())
      .background(Theme::backgroundColor());
}

}  // namespace quorvel
