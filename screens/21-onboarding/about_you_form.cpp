/*
 * Draws the questions from the current answers and writes each choice back at once through
 * `store`. The three chip questions share one builder and differ in the member pointer, label and
 * options they pass; the country has a menu over a name list built on first use. The free-text
 * field exists while the source answer is "Other", and the form animates its coming and going by
 * watching that answer.
 */
#include "screens/21-onboarding/about_you_form.h"

#include <algorithm>
#include <functional>

#include "platform/text/comparison.h"
#include "platform/text/region_names.h"
#include "platform/text/splitting.h"
#include "ui/kit/button_styles.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/quor_text_field.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;
using Field = std::optional<std::string> AboutAnswers::*;

// The codes are split at whitespace, so each piece of the literal but the last has to end in a
// space. Without it the neighbours at a join would merge, as "KM" and "CG" into "KMCG".
constexpr std::string_view countryCodeTable =
    "AF AL DZ AD AO AG AR AM AU AT AZ BS BH BD BB BY BE BZ BJ BT BO BA BW BR BN BG BF BI CV KH CM CA CF TD CL CN CO KM "
    "CG CD CR CI HR CU CY CZ DK DJ DM DO EC EG SV GQ ER EE SZ ET FJ FI FR GA GM GE DE GH GR GD GT GN GW GY HT HN HK HU "
    "IS IN ID IR IQ IE IL IT JM JP JO KZ KE KI XK KW KG LA LV LB LS LR LY LI LT LU MO MG MW MY MV ML MT MH MR MU MX FM "
    "MD MC MN ME MA MZ MM NA NR NP NL NZ NI NE NG KP MK NO OM PK PW PS PA PG PY PE PH PL PT PR QA RO RU RW KN LC VC WS "
    "SM ST SA SN RS SC SL SG SK SI SB SO ZA KR SS ES LK SD SR SE CH SY TW TJ TZ TH TL TG TO TT TN TR TM TV UG UA AE GB "
    "US UY UZ VU VA VE VN YE ZM ZW";

// An option's text is both what the chip shows and the answer that is stored. After a rewording,
// an answer stored under the old text matches no chip and shows as unanswered.
const std::vector<std::string> studyOptions = {"Bachelor", "Master", "Postgraduate", "Exchange", "Other"};
// `sourceQuestion` compares the answer with the literal "Other", so that option has to change in
// both places.
const std::vector<std::string> sourceOptions = {"A friend", "Instagram", "TikTok", "Campus event", "Tarvik", "Other"};
const std::vector<std::string> genderOptions = {"Woman", "Man", "Non binary", "Prefer not to say"};

// Reads the whole value, changes one answer and writes the whole value back.
void store(const Binding<AboutAnswers>& value, Field field, std::optional<std::string> answer) {
  // The answers are read at the moment of the choice and not when the form was built, so another
  // answer given in between is not overwritten.
  AboutAnswers answers = value.get();
  answers.*field = std::move(answer);
  value.set(std::move(answers));
}

// The padding and the minimum height come before the background and the border, so the capsule
// encloses the enlarged tap area and not just the text.
View chip(const std::string& option, bool selected, std::function<void()> tap) {
  const DynamicColor accent = Theme::shared().accentColor();
  View face = Text(option)
                  .font(Font::system(TextStyle::body))
                  .fontWeight(FontWeight::medium)
                  .foregroundStyle(selected ? Theme::accentForegroundColor() : Theme::foregroundColor())
                  .padding(Edges::horizontal, 16)
                  .frame({.minHeight = 44})
                  .background(selected ? accent : Theme::surfaceColor(), Shape::capsule())
                  .border(selected ? accent : Theme::borderColor(), 1, Shape::capsule());
  return buttonStyle(Button(std::move(face), std::move(tap)), PressStyle{}).accessibilitySelected(selected);
}

// Selects the option equal to `value`; no answer, or a text that is not among the options, leaves
// all chips plain. A tap on the selected chip reports the same option again, so a choice can be
// changed here but not taken back.
View ChipGroup(const std::string& label, const std::vector<std::string>& options,
               const std::optional<std::string>& value, const std::function<void(const std::string&)>& onChange) {
  Views chips;
  for (const std::string& option : options) {
    // The handler keeps copies of `onChange` and `option`, since it runs after these references
    // may have ended. The change is made inside `withAnimation`, so the redraw it causes is
    // animated.
    chips.push_back(chip(option, value && *value == option, [onChange, option] {
      withAnimation(Animation::spring(0.3, 0.75), [&] { onChange(option); });
    }));
  }
  return VStack(10, HorizontalAlignment::leading, {
      Text(label).font(Font::system(TextStyle::body)).fontWeight(FontWeight::semibold),
      FlowLayout{.spacing = 8}(std::move(chips)).accessibilityLabel(label),
  });
}

// The member pointer serves both directions: with `&AboutAnswers::study` the selected chip is read
// from `study`, and a tap stores into `study`.
View chipQuestion(const Binding<AboutAnswers>& value, Field field, const std::string& label,
                  const std::vector<std::string>& options) {
  return ChipGroup(label, options, value.get().*field,
                   [value, field](const std::string& option) { store(value, field, option); });
}

View countryField(const Binding<AboutAnswers>& value, const DynamicColor& fieldFill) {
  const std::optional<std::string> country = value.get().country;
  View face = HStack(0, VerticalAlignment::center, {
      Text(country.value_or("Select a country"))
          .foregroundStyle(country ? Theme::foregroundColor() : Theme::mutedColor()),
      Spacer(),
      views::Image("chevron.up.chevron.down")
          .font(Font::system(13, FontWeight::semibold))
          .foregroundStyle(Theme::mutedColor()),
  });
  face.font(Font::system(TextStyle::body))
      .padding(Edges::horizontal, 16)
      .frame({.maxWidth = infinity, .minHeight = 48})
      .background(fieldFill, Shape::roundedRectangle(14))
      .border(Theme::borderColor(), 1, Shape::roundedRectangle(14));
  // The first entry carries the placeholder's text and stores no value, which is how a chosen
  // country is cleared again.
  Views entries = {Button("Select a country", [value] { store(value, &AboutAnswers::country, std::nullopt); })};
  for (const std::string& name : countryNames())
    entries.push_back(Button(name, [value, name] { store(value, &AboutAnswers::country, name); }));
  return Menu(std::move(face), std::move(entries))
      .accessibilityLabel("Where are you from?")
      .accessibilityValue(country.value_or("Not selected"));
}

// The comparison with "Other" is false for a missing answer, so the text field stays away until
// that chip is chosen. Switching to another chip hides the field but leaves `sourceOther` as it
// was, and the text is back when "Other" is chosen again.
View sourceQuestion(const Binding<AboutAnswers>& value, const DynamicColor& fieldFill) {
  Views parts = {chipQuestion(value, &AboutAnswers::source, "How did you find Quorvel?", sourceOptions)};
  if (value.get().source == "Other") {
    // A missing text reads as an empty one. Once edited, the field stores whatever it holds, so
    // clearing it leaves an empty string and not an absent value.
    Binding<std::string> other(
        [value] { return value.get().sourceOther.value_or(""); },
        [value](std::string typed) { store(value, &AboutAnswers::sourceOther, std::move(typed)); });
    parts.push_back(QuorTextField("Where did you find Quorvel?", other, {.prompt = "Tell us where", .fill = fieldFill})
                        .transition(Transition::move(Edge::top).combined(Transition::opacity())));
  }
  return VStack(12, HorizontalAlignment::leading, std::move(parts));
}

}  // namespace

// The list is built on the first call and lives until the process ends, so callers may keep the
// reference.
const std::vector<std::string>& countryCodes() {
  static const std::vector<std::string> codes = text::splitAtWhitespace(countryCodeTable);
  return codes;
}

const std::vector<std::string>& countryNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list;
    // Names are asked for in English whatever the device's language, because the name itself is
    // what gets stored as the answer.
    for (const std::string& code : countryCodes()) list.push_back(text::regionDisplayName(code, "en").value_or(code));
    // Sorting moves the names away from their codes: an index into this list must not be used with
    // `countryCodes()`. Names that compare as equal keep their table order.
    std::stable_sort(list.begin(), list.end(), [](const std::string& a, const std::string& b) {
      return text::localizedStandardCompare(a, b) < 0;
    });
    return list;
  }();
  return names;
}

View AboutYouForm(Binding<AboutAnswers> value, DynamicColor fieldFill) {
  // The key of the form's animation. Typing in the "Other" field does not change it, so keystrokes
  // are not animated by it; a missing answer counts as an empty string.
  const std::string source = value.get().source.value_or("");
  return VStack(
             28, HorizontalAlignment::leading,
             {
                 chipQuestion(value, &AboutAnswers::study, "What are you studying?", studyOptions),
                 VStack(10, HorizontalAlignment::leading, {
                     Text("Where are you from?").font(Font::system(TextStyle::body)).fontWeight(FontWeight::semibold),
                     countryField(value, fieldFill),
                 }),
                 sourceQuestion(value, fieldFill),
                 chipQuestion(value, &AboutAnswers::gender, "Gender (optional)", genderOptions),
             })
      .animation(Animation::easeOut(0.25), source);
}

}  // namespace quorvel
