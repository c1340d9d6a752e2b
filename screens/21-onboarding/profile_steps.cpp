// Steps 4 to 6 of the onboarding: the first name, the optional questions about the
// student and the first timetable. Nothing is sent before the final save, which takes
// the name, the answers and the classes together.
#include "platform/runtime/task.h"
#include "platform/text/splitting.h"
#include "screens/14-photo-input/mac_drop_zone.h"
#include "screens/14-photo-input/scan_loader_view.h"
#include "screens/21-onboarding/about_you_form.h"
#include "screens/21-onboarding/onboarding_flow_state.h"
#include "screens/21-onboarding/onboarding_page.h"
#include "stores/scan_consent.h"
#include "ui/kit/button_styles.h"
#include "ui/kit/quor_text_field.h"
#include "ui/theme/legal_page.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

// Guards both ways forward on the name page, the button and the keyboard's submit. A name of
// spaces and tabs only counts as empty, so "  " keeps the student here. The trimming is for this
// test alone: flow.name keeps the text exactly as typed.
bool nameFilledIn(const OnboardingFlowState& flow) {
  return !text::trimmed(flow.name.get(), text::TrimSet::spacesAndTabs).empty();
}

View privacyNote() {
  return MarkdownText(
             "Used only in aggregate to improve Quorvel. You can change or delete this at any time in Profile. [Privacy policy](" +
             legalPageURL(LegalPage::privacy) + ")")
      .font(Font::system(TextStyle::footnote))
      .foregroundStyle(Theme::mutedColor())
      .tint(Theme::shared().accentColor());
}

// Tied to the reading page: a reading cancelled because the page went away shows nothing.
Awaitable<void> readTimetable(OnboardingFlowState flow, ImageRef photo) {
  // The coroutine owns its copies of the flow and the picture, so both outlive the view that
  // started it. No value means that no timetable was read.
  const std::optional<std::vector<ClassItem>> classes = co_await flow.scan->scan(std::move(photo), *flow.model);
  if (classes) {
    // The reading page stays on screen while the final save runs.
    flow.finish(*classes);
    co_return;
  }
  // A missing result alone does not tell a cancelled reading from a failed one. A cancelled one
  // ends here, before the photo is cleared and the alert is set for a page the student has left.
  co_await checkCancellation();
  flow.photo.set(nullptr);
  flow.alertInfo.set(AlertInfo{"We couldn't read your timetable",
                               flow.scan->failure.get().value_or(std::string(unreadableTimetableText))});
}

}  // namespace

View namePage(const OnboardingFlowState& flow) {
  View field = QuorTextField("First name", flow.name.binding(),
                             {.prompt = "First name",
                              .contentType = "given-name",
                              .capitalization = TextFieldOptions::Capitalization::words,
                              .onSubmit = [flow] {
                                // The submit key does not pass through the button, so its disabled
                                // state would not stop an empty name here.
                                if (nameFilledIn(flow)) flow.advance();
                              }});
  // The action itself has no check: being disabled until the name is filled in is what holds it
  // back.
  View next = buttonStyle(Button("Continue", [flow] { flow.advance(); }),
                          PrimaryButtonStyle{.minHeight = 56, .fullWidth = true})
                  .disabled(!nameFilledIn(flow));
  return OnboardingPage{.title = "What should we call you?",
                        .onBack = [flow] { flow.back(); },
                        .content = std::move(field),
                        .footer = std::move(next)}
      .body();
}

// The form writes each answer through the binding, so both buttons only have to leave the step.
// They differ in the flag to leaveAbout(), true for a skip, and neither is ever disabled because
// no answer is required.
View aboutPage(const OnboardingFlowState& flow) {
  View content = VStack(28, HorizontalAlignment::leading,
                        {AboutYouForm(flow.about.binding(), Theme::surfaceColor()), privacyNote()});
  View footer = VStack(4, HorizontalAlignment::center, {
      buttonStyle(Button("Continue", [flow] { flow.leaveAbout(false); }),
                  PrimaryButtonStyle{.minHeight = 56, .fullWidth = true}),
      buttonStyle(Button("Skip for now", [flow] { flow.leaveAbout(true); }),
                  TextButtonStyle{.color = Theme::shared().accentColor(), .fullWidth = true}),
  });
  return OnboardingPage{.title = "A little about you",
                        .caption = "About 20 seconds. Every question is optional.",
                        .onBack = [flow] { flow.back(); },
                        .content = std::move(content),
                        .footer = std::move(footer)}
      .body();
}

View timetablePage(const OnboardingFlowState& flow) {
  View choose =
      Button(HStack(8, VerticalAlignment::center, {views::Image("photo"), Text("Choose a picture…")}), [flow] {
        // Recorded before the picker opens, even when the student then cancels it.
        flow.model->scanConsent.grant(ScanConsent::Kind::schedule);
        // Only raises a flag in the flow; this page presents no picker itself.
        flow.showLibrary.set(true);
      });
  // Finishing with an empty list leaves the timetable out, while the name and the answers still go
  // into the final save.
  View footer = VStack(4, HorizontalAlignment::center, {
      buttonStyle(std::move(choose), PrimaryButtonStyle{.minHeight = 56, .fullWidth = true}),
      buttonStyle(Button("I'll do it later", [flow] { flow.finish({}); }),
                  TextButtonStyle{.color = Theme::shared().accentColor(), .fullWidth = true}),
      Text("By choosing an option, you accept that we use AI to read your timetable and build it in the app.")
          .font(Font::system(TextStyle::footnote))
          .foregroundStyle(Theme::mutedColor())
          .multilineTextAlignment(HorizontalAlignment::center),
  });
  return OnboardingPage{
      .title = "Add your schedule",
      .caption = "Choose a photo of your timetable. We will read it for you and you can fix anything that looks off.",
      .onBack = [flow] { flow.back(); },
      .content = MacDropZone{.dropping = flow.dropping.get(),
                             .minHeight = 240,
                             .title = "Drop a photo here",
                             .subtitle = "or choose a file below"}
                     .body(),
      .footer = std::move(footer)}
      .body();
}

// Showing this page is what starts the reading. It stands outside the common frame and so has no
// back button; readTimetable() moves on from here, either to the final save or to an alert.
View timetableReadingPage(const OnboardingFlowState& flow) {
  View page = ScanLoaderView(flow.photo.get(), flow.scan->phase.get(), flow.scan->found.get(), ScanLoaderScale::large,
                             scanStepTexts());
  // The key stays the same while phase and found redraw the page, so progress does not start a
  // second reading. The photo is handed over as its own reference, which lets readTimetable()
  // clear flow.photo later.
  page.padding(Edges::horizontal, 32).task("reading", [flow] { return readTimetable(flow, flow.photo.get()); });
  return page;
}

}  // namespace quorvel
