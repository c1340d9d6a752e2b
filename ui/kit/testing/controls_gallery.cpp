/*
 * Builds one scrolling screen whose controls write to view state and whose ring, chips and texts
 * read it back. The handlers capture their State handles by value, so they stay usable after the
 * function returns. A tap sets a state, and the next run of the function shows the result. Several
 * buttons, such as "Save" and those in the page header, have empty handlers and are there for
 * their look.
 */
#include "ui/kit/testing/controls_gallery.h"

#include <cmath>

#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"
#include "ui/kit/button_styles.h"
#include "ui/kit/fading_divider.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/glass_chip.h"
#include "ui/kit/glass_container.h"
#include "ui/kit/glass_icon_button.h"
#include "ui/kit/inset_group.h"
#include "ui/kit/mac_page_header.h"
#include "ui/kit/progress_ring.h"
#include "ui/kit/row_divider.h"
#include "ui/kit/section_label.h"
#include "ui/kit/toggle_row.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

View controlsGallery(ViewContext& context) {
  State<double> progress = context.state("progress", 0.4);
  // Used only to build the ring's id, so raising it gives the ring a new identity.
  State<int> rings = context.state("rings", 0);
  State<int> dismissals = context.state("dismissals", 0);
  // Starts as the title of the first chip, so "All" is drawn selected at first.
  State<std::string> filter = context.state("filter", std::string("All"));
  State<bool> reminders = context.state("reminders", true);
  State<bool> digest = context.state("digest", false);

  Views chips;
  // A chip is selected when its title equals the filter, compared as text because the filter is a
  // std::string. The titles differ, so at most one chip is selected. The handlers may keep the
  // pointer `title` beyond the loop, since it points at a string literal.
  for (const char* title : {"All", "Unread", "Friends", "Meetups", "Exams"})
    chips.push_back(GlassChip(title, filter.get() == title, [filter, title] { filter.set(title); }));
  // Rounds instead of cutting off, because the product can fall just below a whole number: 0.29 *
  // 100 gives slightly less than 29 and would be cut to 28.
  const int percent = static_cast<int>(std::lround(progress.get() * 100));

  // "Advance" sets the progress to 0.7 and leaves the id alone, so the same ring moves from 40 to
  // 70. "Replay" raises `rings`, so the id goes from "ring 0" to "ring 1" and a new ring starts
  // from empty at the current progress. The texts "dismissals" and "filter" carry fixed
  // accessibility labels, so they can be found whatever they currently show. `chips` is moved into
  // the flow layout and must not be used after that.
  return ScrollView(
             Axis::vertical,
             {
                 VStack(16, HorizontalAlignment::leading,
                        {
                            MacPageHeader(
                                "Controls",
                                HStack(8, VerticalAlignment::center, {
                                    GlassIconButton("plus", "Add exam", 44, HoverTitle::slidesOut, [] {}),
                                    GlassIconButton("doc.viewfinder", "Scan exams", 44, HoverTitle::slidesOut, [] {}),
                                    GlassIconButton("chevron.left", "Back", 44, HoverTitle::hidden, [] {}),
                                })),
                            HStack(16, VerticalAlignment::center, {
                                ProgressRing(progress.get(), 70, std::to_string(percent), "percent")
                                    .id("ring " + std::to_string(rings.get())),
                                buttonStyle(Button("Advance", [progress] { progress.set(0.7); }),
                                            SecondaryButtonStyle{.minHeight = 48, .fill = Theme::surfaceColor()})
                                    .accessibilityLabel("advance"),
                                buttonStyle(Button("Replay", [rings] { rings.set(rings.get() + 1); }),
                                            TextButtonStyle{.color = Theme::shared().accentColor()})
                                    .accessibilityLabel("replay"),
                            }),
                            HStack(12, VerticalAlignment::center, {
                                buttonStyle(Button("Dismiss", [dismissals] { dismissals.set(dismissals.get() + 1); }),
                                            TextButtonStyle{.color = Theme::mutedColor()})
                                    .accessibilityLabel("dismiss"),
                                Text("Dismissed " + std::to_string(dismissals.get())).accessibilityLabel("dismissals"),
                                FadingDivider().frame({.height = 44}),
                                buttonStyle(Button("Save", [] {}), PrimaryButtonStyle{.minHeight = 44})
                                    .accessibilityLabel("save"),
                            }),
                            buttonStyle(Button("Scan a timetable", [] {}), GlassAccentButtonStyle{.minHeight = 54}),
                            QuorGlassContainer(std::nullopt, FlowLayout{.spacing = 8}(std::move(chips))),
                            Text("Filter " + filter.get()).accessibilityLabel("filter"),
                            VStack(0, HorizontalAlignment::leading, {
                                SectionLabel("Notifications"),
                                InsetGroup({
                                    ToggleRow("Class reminders", "10 minutes before", reminders.binding()),
                                    RowDivider(16),
                                    ToggleRow("Weekly digest", std::nullopt, digest.binding()),
                                }),
                            }),
                        })
                     .padding(20),
             })
      .background(Theme::backgroundColor());
}

}  // namespace quorvel
