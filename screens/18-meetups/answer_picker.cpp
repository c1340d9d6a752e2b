/*
 * Maps the answer to titles, colours and a selected index, then shows them in a picker whose
 * values are the strings "0" and "1". The binding always returns the index fixed at build time, so
 * a new answer shows only when the caller builds the picker again with it.
 */
#include "screens/18-meetups/answer_picker.h"

#include "platform/graphics/system_colors.h"
#include "platform/ui/view/views.h"
#include "ui/theme/theme.h"

namespace quorvel {

AnswerLook answerLook(std::optional<MeetStatus> current) {
  if (current == MeetStatus::accepted)
    return {"Accepted", "Decline", 0, Theme::onlineColor(), Theme::accentForegroundColor()};
  if (current == MeetStatus::declined) return {"Accept", "Declined", 1, Theme::destructiveColor(), Color::white()};
  // Reached for pending as well as for no answer.
  return {"Accept", "Decline", -1, Color::clear(), labelColor()};
}

View AnswerPicker(std::optional<MeetStatus> answer, std::function<void(Answer)> onPick) {
  const AnswerLook look = answerLook(answer);
  // The index -1 becomes an empty string, which matches neither segment's value.
  const std::string selected = look.selected < 0 ? std::string() : std::to_string(look.selected);
  // Picking the segment already selected is no change, as the platform's control reports none.
  const int current = look.selected;
  Binding<std::string> choice([selected] { return selected; },
                              [current, onPick = std::move(onPick)](const std::string& index) {
                                // Anything but a single "0" or "1" fails the range check below.
                                // With 1 selected, "1" is ignored and "0" reports
                                // `Answer::accept`.
                                const int picked = index.size() == 1 ? index.front() - '0' : -1;
                                if ((picked == 0 || picked == 1) && picked != current)
                                  onPick(picked == 0 ? Answer::accept : Answer::decline);
                              });
  View picker = views::Picker("Your answer", std::move(choice),
                              {{.value = "0", .title = look.leftTitle}, {.value = "1", .title = look.rightTitle}});
  views::selectedSegmentColors(picker, look.tint, look.selectedTitle);
  picker.font(Font::system(16, FontWeight::semibold)).tint(look.tint).frame({.height = 48, .maxWidth = infinity});
  return picker;
}

}  // namespace quorvel
