#pragma once
// The rows of the calendar tab's day agenda as values: one per class or event of the
// planner, device-calendar event, exam or meetup, each with the id it keeps across
// renders and the start minute the agenda sorts by, and the texts its row shows.
//
//   std::vector<AgendaRow> rows = ...;
//   sortAgendaRows(rows);
//   std::string id = agendaRowID(rows.front());

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "model/exam.h"
#include "model/occurrence.h"
#include "model/term.h"
#include "services/calendar/apple_calendar_service.h"
#include "stores/meetup.h"

namespace quorvel {

using AgendaRow = std::variant<Occurrence, ExternalEvent, Exam, Meetup>;

// "o-" + occurrence id, "a-", "x-" or "m-" + the record's id.
std::string agendaRowID(const AgendaRow& row);
// The minute the row starts at; −1 for all-day device events and exams without a time.
int agendaRowMinute(const AgendaRow& row);
// Stable, by start minute alone.
void sortAgendaRows(std::vector<AgendaRow>& rows);

// Why a day shows no rows: a filter hides them, or the timetable has no classes at all.
struct AgendaEmptiness {
  bool filtered = false;
  bool hasClasses = false;
};

// What a day without rows says.
std::string agendaEmptyText(AgendaEmptiness why, const Term& term, const std::string& dayKey);

// "B12  |  Lecture" for a class, the room alone for an event.
std::string ownRowDetail(const Occurrence& occurrence);
// "until 15:00 · with Daz, Bo +1".
std::string meetupRowDetail(const Meetup& meetup);
// "All day" or "09:05".
std::string appleRowTime(const ExternalEvent& event);
std::string examAccessibilityLabel(const Exam& exam);
std::string meetupAccessibilityLabel(const Meetup& meetup);
std::string ownRowHint(const Occurrence& occurrence);

// The spoken count of a day's occurrences: "2 classes, 1 cancelled, 1 not going".
std::string classSummary(const std::vector<Occurrence>& occurrences);

}  // namespace quorvel
