/*
 * Edits an "HH:mm" string in two boxes whose text is kept in view state, apart from the bound
 * value. Typing goes through Editor::edited, which keeps two digits and, once a box is full,
 * commits without rewriting the boxes. Return and loss of focus commit with normalizing, which
 * rewrites them as well. A change of the bound time made elsewhere arrives through boundChanged.
 */
#include "ui/kit/time_field.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "platform/text/graphemes.h"
#include "platform/ui/view/view_context.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

enum class Part { hour, minute };

// The characters from `first` on, at most `count` of them.
std::string characters(const std::string& text, std::size_t first, std::size_t count) {
  // Works on whole graphemes, so a character of several bytes is never cut in two.
  const std::vector<std::string> all = text::graphemes(text);
  std::string kept;
  // Compares the distance from `first` instead of `first + count`, which would wrap round when the
  // count is npos.
  for (std::size_t index = first; index < all.size() && index - first < count; ++index) kept += all[index];
  return kept;
}

std::string hourPart(const std::string& time) { return characters(time, 0, 2); }
// Starts at 3 to step over the colon at index 2: "09:30" gives "30".
std::string minutePart(const std::string& time) { return characters(time, 3, 2); }

// The first two numeric characters, in order.
std::string keepDigits(const std::string& typed) {
  std::string kept;
  std::size_t count = 0;
  for (const std::string& character : text::graphemes(typed)) {
    if (count == 2) break;
    // Skips other characters instead of stopping at them, so "1a2" gives "12".
    if (!text::isNumber(character)) continue;
    kept += character;
    ++count;
  }
  return kept;
}

// A decimal integer: an optional sign, then ASCII digits only, within 64 bits.
std::optional<std::int64_t> readInteger(const std::string& text) {
  std::string_view digits = text;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty() ||
      !std::all_of(digits.begin(), digits.end(), [](char character) { return character >= '0' && character <= '9'; }))
    return std::nullopt;
  // Read with the sign, so that the most negative value still fits.
  const std::string signedDigits = (negative ? "-" : "") + std::string(digits);
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(signedDigits.data(), signedDigits.data() + signedDigits.size(), value);
  // Fails on a number beyond 64 bits, which from_chars reports as an error.
  if (error != std::errc() || end != signedDigits.data() + signedDigits.size()) return std::nullopt;
  return value;
}

// The field's state and the steps that change it; copies share the state.
struct Editor {
  Binding<std::string> time;
  State<std::string> hourText;
  State<std::string> minuteText;
  State<std::optional<Part>> focus;

  const State<std::string>& box(Part part) const { return part == Part::hour ? hourText : minuteText; }

  void edited(Part part, const std::string& typed) const {
    // Text that is already in the box is no edit, so it must not commit again.
    if (typed == box(part).get()) return;
    const std::string kept = keepDigits(typed);
    box(part).set(kept);
    // A full box commits at once, so the bound time follows the typing without waiting for return.
    if (text::graphemeCount(kept) == 2) commit(false);
  }

  // Writes the boxes to the bound time, capped at 23:59. Without `normalize` the boxes keep what
  // was typed: "29" and "30" bind "23:30" while the hour box still shows "29". With it, the boxes
  // take on the result too, so "9" and "5" become "09" and "05".
  void commit(bool normalize) const {
    const std::optional<std::int64_t> hour = readInteger(hourText.get());
    const std::optional<std::int64_t> minute = readInteger(minuteText.get());
    // An empty box holds no number. While typing, that just waits for more; when the editing ends,
    // both boxes go back to the bound time.
    if (!hour || !minute) {
      if (normalize) reset();
      return;
    }
    // Room for two 64-bit numbers of up to 20 characters, the colon and the closing null, 42 in
    // all.
    char formatted[48];
    std::snprintf(formatted, sizeof formatted, "%02lld:%02lld",
                  static_cast<long long>(std::min<std::int64_t>(*hour, 23)),
                  static_cast<long long>(std::min<std::int64_t>(*minute, 59)));
    const std::string result = formatted;
    if (normalize) {
      hourText.set(hourPart(result));
      minuteText.set(characters(result, 3, std::string::npos));
    }
    // Writes only a real change, so leaving a box untouched does not set the bound time again.
    if (time.get() != result) time.set(result);
  }

  void reset() const {
    const std::string bound = time.get();
    hourText.set(hourPart(bound));
    minuteText.set(minutePart(bound));
  }

  // Another control changed the bound time: the boxes follow unless one is being edited.
  void boundChanged(const std::string& bound) const {
    // A commit made while typing changes the bound time as well. The focus check keeps that change
    // from replacing the typed "29" with "23". A time that is not five characters long is ignored.
    if (text::graphemeCount(bound) != 5 || focus.get()) return;
    hourText.set(hourPart(bound));
    minuteText.set(characters(bound, 3, std::string::npos));
  }
};

View partBox(const Editor& editor, Part part) {
  const bool focused = editor.focus.get() == part;
  const DynamicColor tint = Theme::shared().controlTintColor();
  TextFieldOptions options;
  options.alignment = HorizontalAlignment::center;
  View box = TextField("",
                       Binding<std::string>([editor, part] { return editor.box(part).get(); },
                                            [editor, part](std::string typed) { editor.edited(part, typed); }),
                       options);
  box.focused(Binding<bool>([editor, part] { return editor.focus.get() == part; },
                            [editor, part](bool gained) {
                              // Both boxes share one focus value. On a move from hour to minute,
                              // the minute box may report its gain before the hour box reports its
                              // loss; clearing only one's own part keeps that late report from
                              // wiping the new focus.
                              if (gained) editor.focus.set(part);
                              else if (editor.focus.get() == part) editor.focus.set(std::nullopt);
                            }))
      .onSubmit([editor] { editor.commit(true); });
  box.monospacedDigit()
      .frame({.width = 34})
      .padding(Edges::vertical, 3)
      .background(focused ? tint.opacity(0.2) : DynamicColor(Color::clear()), Shape::roundedRectangle(6))
      .tint(tint);
  // Leaving this box, for the other one or for anywhere else, commits what it holds.
  box.onChange(editor.focus.get(), [editor, part](const std::optional<Part>& before, const std::optional<Part>&) {
    // Both boxes see the change of focus, but only the one that had it commits. Gaining focus from
    // nowhere commits nothing.
    if (before == part) editor.commit(true);
  });
  return box;
}

}  // namespace

View TimeField(std::string title, Binding<std::string> time) {
  return Component([title = std::move(title), time = std::move(time)](ViewContext& context) {
    const std::string bound = time.get();
    // The text states take their initial values from the bound time; later changes to it reach
    // them through boundChanged or reset.
    const Editor editor{time, context.state("hourText", hourPart(bound)),
                        context.state("minuteText", minutePart(bound)), context.state("focus", std::optional<Part>())};
    View field = LabeledContent(title, HStack(2, VerticalAlignment::center,
                                              {
                                                  partBox(editor, Part::hour),
                                                  Text(":").monospacedDigit(),
                                                  partBox(editor, Part::minute),
                                              }));
    // Watches the value read at the start of this run, so a new bound time is noticed when the
    // view runs again.
    field.onChange(bound, [editor](const std::string&, const std::string& now) { editor.boundChanged(now); });
    return field;
  });
}

}  // namespace quorvel
