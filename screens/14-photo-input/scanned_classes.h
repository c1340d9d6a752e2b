#pragma once
// Turns the rows of a timetable reading into new classes waiting for the student's
// check, and gives every subject one colour: a subject the planner already has keeps
// its colour, a subject the reading coloured gets a softened version of that colour,
// and the others take the free palette colours in timetable order, then generated ones.
// Subjects are the same when their texts are equal lower-cased and without spaces and
// tabs at both ends.
//
//   std::vector<ClassItem> classes = classesFromScanRows(reply.classes, reply.hasColors, reply.scanID, existing);

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/scan_replies.h"
#include "model/class_item.h"
#include "platform/graphics/color.h"

namespace quorvel {

// One class per row, in the rows' order, each with a new id, source "scan" and the
// reply's scan id. Reads the current colour theme.
std::vector<ClassItem> classesFromScanRows(const std::vector<ScanRow>& rows, bool hasColors, const std::string& scanID,
                                           const std::vector<ClassItem>& existing);

// Stable, by day and then by start in minutes since midnight.
void sortScanRows(std::vector<ScanRow>& rows);

struct RgbComponents {
  double red = 0;
  double green = 0;
  double blue = 0;
  friend bool operator==(const RgbComponents&, const RgbComponents&) = default;
};

// "#RRGGBB" or "RRGGBB" (spaces and tabs around it allowed) as fractions; none otherwise.
std::optional<RgbComponents> hexComponents(std::string_view text);
// The palette colour nearest to the hex text (a tie keeps the earlier colour); none
// when the text does not parse.
std::optional<SubjectColor> nearestSubjectColor(std::string_view text);
// "#" and six upper-case hexadecimal digits.
std::string rgbHexString(const Color& color);
// The colour of a reading made fit for a subject: at least half saturated, brightness
// between 0.6 and 0.95; none for greys and for texts that do not parse.
std::optional<std::string> adjustedScanHex(std::string_view text);

}  // namespace quorvel
