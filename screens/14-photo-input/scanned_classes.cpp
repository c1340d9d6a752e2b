/*
 * Builds classes in two passes: the first settles one paint per subject, the second copies each
 * row into a class and looks its paint up. Both passes find a subject by its `subjectKey`, and the
 * set of used palette colours links the choices, so a colour taken by a planner class or a
 * coloured row is not handed out as free. The hex helpers form a chain: text is parsed to
 * fractions, adjusted as hue, saturation and brightness, written back as text and matched to the
 * nearest palette colour.
 */
#include "screens/14-photo-input/scanned_classes.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <utility>

#include "model/clock_time.h"
#include "platform/foundation/uuid.h"
#include "platform/text/case_mapping.h"
#include "ui/theme/color_theme.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

constexpr std::string_view spacesAndTabs = " \t";

// The result points into `text`, so a caller passing a temporary must copy it within the same
// expression, as `subjectKey` does by building a string.
std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(spacesAndTabs);
  // Blank text has no first character to cut from, and `substr` would throw at `npos`. Blank
  // subjects therefore share the empty key.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(spacesAndTabs) - first + 1);
}

// Lower-cased as text, not as bytes: "ÉTICA" and "ética" are one subject.
std::string subjectKey(std::string_view subject) { return std::string(trimmed(text::lowercased(subject))); }

// All three are fractions from 0 to 1; the hue is a part of the full turn, not degrees.
struct Hsb {
  double hue = 0;
  double saturation = 0;
  double brightness = 0;
};

// As the platform reads a colour's hue, saturation and brightness.
Hsb hsbOf(const RgbComponents& rgb) {
  const double maximum = std::max({rgb.red, rgb.green, rgb.blue});
  const double minimum = std::min({rgb.red, rgb.green, rgb.blue});
  const double range = maximum - minimum;
  // Black has a maximum of 0, so its saturation is set to 0 instead of dividing by it.
  Hsb hsb{.hue = 0, .saturation = maximum > 0 ? range / maximum : 0, .brightness = maximum};
  if (range > 0) {
    double hue = 0;
    if (maximum == rgb.red) hue = (rgb.green - rgb.blue) / range;
    else if (maximum == rgb.green) hue = 2 + (rgb.blue - rgb.red) / range;
    else hue = 4 + (rgb.red - rgb.green) / range;
    hue /= 6;
    // Reds that lean to blue come out negative and are moved up one turn: #FF0080 gives about
    // -0.084, which becomes 0.916.
    hsb.hue = hue < 0 ? hue + 1 : hue;
  }
  return hsb;
}

// The standard palette, in declared order, for the nearest-colour search.
constexpr std::array<std::pair<SubjectColor, std::uint32_t>, 6> paletteReference = {{
    {SubjectColor::coral, 0xFF6B4A},
    {SubjectColor::amber, 0xFFB020},
    {SubjectColor::sage, 0x34C77B},
    {SubjectColor::sky, 0x3D9BFF},
    {SubjectColor::slate, 0x2BC7C0},
    {SubjectColor::rose, 0xFF5C8A},
}};

// `color` is the palette entry the subject counts as; `customHex`, when set, is the exact shade
// kept beside it.
struct SubjectPaint {
  SubjectColor color = SubjectColor::coral;
  std::optional<std::string> customHex;
};

// The colour an existing class takes from the palette.
SubjectColor usedColorOf(const ClassItem& item) {
  // A custom hex outweighs the stored palette colour: a coral class with #FFB121 uses up amber and
  // leaves coral free. A hex that does not parse falls back to the stored colour.
  if (!item.customHex) return item.color;
  if (const std::optional<SubjectColor> safe = subjectColorForSafeHex(*item.customHex)) return *safe;
  return nearestSubjectColor(*item.customHex).value_or(item.color);
}

// Step 3a: the first coloured row of the subject decides; none sends the subject to the palette.
std::optional<SubjectPaint> scannedPaint(const std::vector<ScanRow>& rows, const std::string& key) {
  for (const ScanRow& row : rows) {
    if (!row.colorHex || subjectKey(row.subject) != key) continue;
    const std::optional<std::string> adjusted = adjustedScanHex(*row.colorHex);
    // A grey or unreadable colour ends the search; later rows of the subject are not tried.
    if (!adjusted) return std::nullopt;
    return SubjectPaint{nearestSubjectColor(*adjusted).value_or(SubjectColor::coral), adjusted};
  }
  return std::nullopt;
}

}  // namespace

void sortScanRows(std::vector<ScanRow>& rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const ScanRow& a, const ScanRow& b) {
    if (a.day != b.day) return a.day < b.day;
    // Compares minutes rather than text, so "9:30" and "09:30" are equal and keep their order.
    return minutesSinceMidnight(a.start) < minutesSinceMidnight(b.start);
  });
}

std::optional<RgbComponents> hexComponents(std::string_view text) {
  std::string_view digits = trimmed(text);
  if (digits.starts_with('#')) digits.remove_prefix(1);
  if (digits.size() != 6) return std::nullopt;
  // The standard parser also takes one leading "+".
  if (digits.starts_with('+')) digits.remove_prefix(1);
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  // `from_chars` reports no error when it stops midway: "12G456" yields 0x12, and only the end
  // position shows that the text was not all digits.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return RgbComponents{((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0};
}

std::optional<SubjectColor> nearestSubjectColor(std::string_view text) {
  const std::optional<RgbComponents> rgb = hexComponents(text);
  if (!rgb) return std::nullopt;
  SubjectColor best = SubjectColor::coral;
  double bestDistance = INFINITY;
  for (const auto& [color, hex] : paletteReference) {
    const double red = ((hex >> 16) & 0xFF) / 255.0, green = ((hex >> 8) & 0xFF) / 255.0, blue = (hex & 0xFF) / 255.0;
    // The squared distance ranks colours just as the distance does, so no root is needed.
    const double distance = (rgb->red - red) * (rgb->red - red) + (rgb->green - green) * (rgb->green - green) +
                            (rgb->blue - blue) * (rgb->blue - blue);
    if (distance < bestDistance) {
      best = color;
      bestDistance = distance;
    }
  }
  return best;
}

std::string rgbHexString(const Color& color) {
  const auto channel = [](double fraction) { return static_cast<int>(std::lround(fraction * 255)); };
  // Room for "#", six digits and the closing zero; channels are expected as fractions from 0 to 1.
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", channel(color.red), channel(color.green), channel(color.blue));
  return text;
}

std::optional<std::string> adjustedScanHex(std::string_view text) {
  const std::optional<RgbComponents> rgb = hexComponents(text);
  if (!rgb) return std::nullopt;
  Hsb hsb = hsbOf(*rgb);
  // Near-greys carry no useful hue: a pure grey has hue 0, and raising its saturation would turn
  // it red.
  if (hsb.saturation < 0.03) return std::nullopt;
  if (hsb.saturation <= 0.5) hsb.saturation = 0.5;
  // #202060 has saturation 0.667, which stays, and brightness 0.376, which rises to 0.6: blue
  // becomes 153, red and green 51, so the result is #333399.
  if (hsb.brightness <= 0.6) hsb.brightness = 0.6;
  if (hsb.brightness > 0.95) hsb.brightness = 0.95;
  return rgbHexString(Color::hsb(hsb.hue, hsb.saturation, hsb.brightness));
}

std::vector<ClassItem> classesFromScanRows(const std::vector<ScanRow>& rows, bool hasColors, const std::string& scanID,
                                           const std::vector<ClassItem>& existing) {
  std::map<std::string, SubjectPaint> paints;
  std::set<SubjectColor> used;
  for (const ClassItem& item : existing) {
    const std::string key = subjectKey(item.subject);
    // The first stored class of a subject decides; the colours of its later classes are neither
    // kept nor marked as used.
    if (paints.contains(key)) continue;
    paints[key] = SubjectPaint{item.color, item.customHex};
    used.insert(usedColorOf(item));
  }

  const ColorTheme theme = Theme::shared().colorTheme();
  int generated = 0;
  // Sorts a copy, because the classes must come back in the order of `rows`.
  std::vector<ScanRow> timetableOrder = rows;
  sortScanRows(timetableOrder);
  for (const ScanRow& row : timetableOrder) {
    const std::string key = subjectKey(row.subject);
    if (paints.contains(key)) continue;
    if (hasColors) {
      // Searches `rows` as they came, so the first coloured row in the reply counts, not the
      // earliest in the week.
      if (std::optional<SubjectPaint> scanned = scannedPaint(rows, key)) {
        // The colour is marked but not checked: two coloured subjects may share a palette colour,
        // while the palette search below skips it.
        used.insert(scanned->color);
        paints[key] = std::move(*scanned);
        continue;
      }
    }
    const auto free = std::find_if(allSubjectColors.begin(), allSubjectColors.end(),
                                   [&](SubjectColor color) { return !used.contains(color); });
    if (free != allSubjectColors.end()) {
      paints[key] = SubjectPaint{*free, suggestedHex(theme, *free)};
      used.insert(*free);
      continue;
    }
    double hue = generated * 0.381966 + 0.05;
    // Keeps only the fraction, so the hue wraps round: the first three are 0.05, 0.431966 and
    // 0.813932, and the fourth, 1.195898, becomes 0.195898.
    hue -= std::floor(hue);
    const std::string hex = rgbHexString(Color::hsb(hue, 0.62, 0.92));
    ++generated;
    paints[key] = SubjectPaint{nearestSubjectColor(hex).value_or(SubjectColor::coral), hex};
  }

  std::vector<ClassItem> classes;
  classes.reserve(rows.size());
  for (const ScanRow& row : rows) {
    const auto paint = paints.find(subjectKey(row.subject));
    // The first pass gave every row's subject a paint, so the default only covers a failed lookup.
    const SubjectPaint chosen = paint != paints.end() ? paint->second : SubjectPaint{};
    classes.push_back(ClassItem{.id = makeUUID(),
                                .subject = row.subject,
                                .day = row.day,
                                .start = row.start,
                                .end = row.end,
                                .room = row.room,
                                .type = row.type,
                                .color = chosen.color,
                                .customHex = chosen.customHex,
                                .flagged = row.flagged,
                                .source = "scan",
                                .scanID = scanID});
  }
  return classes;
}

}  // namespace quorvel
