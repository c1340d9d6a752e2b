#pragma once
// Ready-made subjects for a new class, taken from the classes already in the timetable:
// one per subject (letter case, accents and spacing ignored), with the colour most used
// for it and the room, type and teacher only where all its classes agree. Built on
// demand and never stored.
//
//   for (const SubjectTemplate& suggestion : SubjectTemplate::suggestions(schedule.classes())) ...

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/class_item.h"
#include "model/subject_color.h"

namespace quorvel {

// The form in which subjects, rooms, types and teachers are compared: case and accents
// folded, white space collapsed to single spaces and trimmed. "FISICA  II" -> "fisica ii".
std::string subjectKey(std::string_view text);

struct SubjectTemplate {
  std::string subject;
  SubjectColor color = SubjectColor::coral;
  std::optional<std::string> customHex;
  std::string room;
  std::string type;
  std::string teacher;
  bool skipByDefault = false;

  std::string id() const { return subjectKey(subject); }

  // One template per distinct subject of the classes (blank subjects and items made
  // from calendar events skipped), sorted by subject with letter case ignored.
  static std::vector<SubjectTemplate> suggestions(const std::vector<ClassItem>& classes);
  // The template of one subject's classes (never an empty group).
  static SubjectTemplate fromGroup(const std::vector<ClassItem>& group);
  // The colour of the first class whose colour choice (palette colour and custom colour,
  // the latter without regard to case) is the most frequent one.
  static std::pair<SubjectColor, std::optional<std::string>> dominantColor(const std::vector<ClassItem>& group);
  // The first non-blank value, trimmed, when all non-blank values share a `subjectKey`; else empty.
  static std::string agreedText(const std::vector<std::string>& values);

  friend bool operator==(const SubjectTemplate&, const SubjectTemplate&) = default;
};

}  // namespace quorvel
