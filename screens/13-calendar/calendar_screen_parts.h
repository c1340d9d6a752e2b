#pragma once
// What one render of the calendar tab knows and can do, shared by the files that build
// its pieces (header, month grid, agenda, rows, body): the app model, the layout, today,
// and the screen's state slots. The actions run later on the main queue and read the
// slots again, so a copy of this value stays good for the screen's lifetime.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/model/app_model.h"
#include "app/model/weak_app_model.h"
#include "backend/scan_replies.h"
#include "platform/ui/view/view_state.h"
#include "platform/ui/view/views.h"
#include "screens/12-calendar/calendar_entries.h"
#include "screens/13-calendar/agenda_rows.h"
#include "screens/13-calendar/calendar_navigation.h"
#include "screens/13-calendar/event_scan_loader.h"
#include "screens/15-exams/exam_page.h"
#include "ui/kit/header_expansion.h"

namespace quorvel {

struct CalendarScreenParts {
  WeakAppModel model;
  bool wide = false;
  Date today;
  // The page's background in the current appearance, for the header's fade.
  Color pageColor;
  // Bounds the grid column's measured height, which its own content can stretch.
  double windowHeight = 0;
  State<std::optional<Date>> selected;
  State<std::optional<Date>> month;
  State<CalendarFilter> filter;
  State<CalendarViewKind> kind;
  State<std::optional<ExternalEvent>> appleDetail;
  State<bool> showLibrary;
  // The picture read in place: the loader shows exactly while `readingPhoto` is set.
  State<bool> showCamera;
  State<ImageRef> readingPhoto;
  State<EventScanPhase> readingPhase;
  State<std::optional<ScanEventRow>> readingFound;
  State<std::vector<ScanEventRow>> foundEvents;
  State<bool> choosingEvent;
  State<double> gridAreaHeight;
  std::shared_ptr<HeaderExpansion> headerExpansion;

  // Navigation, through the pure moves of `CalendarPosition`.
  CalendarPosition position() const { return {selected.get(), month.get(), kind.get()}; }
  // Takes a moved position; a changed kind is saved.
  void apply(const CalendarPosition& moved) const;
  void setFilter(const CalendarFilter& changed) const;
  Date selectedDay() const { return quorvel::selectedDay(position(), today); }
  Date shownMonth() const { return quorvel::shownMonth(position(), today); }
  void step(int count) const;
  void goToToday() const;
  void show(Date day, CalendarViewKind in) const;
  void selectDay(Date day) const;

  // A day's contents under the filter.
  std::vector<Occurrence> occurrences(Date day) const;
  std::vector<DayEntry> entries(Date day) const;
  std::vector<AgendaRow> agendaRows(Date day) const;
  void openEntry(const DayEntry& entry) const;
  void openRow(const AgendaRow& row) const;
  bool hasNothingToShow() const;
  bool filtered() const { return filter.get() != CalendarFilter{}; }

  // Header (calendar_header.cpp).
  Views header() const;
  View headerControls() const;
  View headerTitle() const;
  bool showsNewEventButtons() const;
  View newEventButtons() const;
  View filterPanel() const;
  Views viewMenuItems() const;
  Views dayActions(Date day) const;
  void createEventOn(Date day) const;
  void createEventFromPicture(Date day) const;
  void cancelDayClasses(const std::string& dayKey) const;

  // Header bar and banner block (calendar_screen.cpp).
  View headerBar() const;
  View appleBannerBlock() const;

  // Month grid (month_grid.cpp).
  View weekdayRow() const;
  View monthGrid() const;
  View dayCell(Date day, double rowHeight) const;

  // Day agenda (day_agenda.cpp).
  View daySection(Date day) const;
  View monthWithAgenda(double width) const;

  // Rows (agenda_row_views.cpp).
  View rowView(const AgendaRow& row) const;

  // An event read from a picture in place (calendar_event_scan.cpp).
  void readPicture(ImageRef picture) const;
  void takePendingEventPhoto(const ImageRef& handed) const;
  void openScannedEvent(const ScanEventRow& event) const;
  View readingOverlay() const;
  std::vector<DialogButton> chooseEventActions() const;
  View attachEventScan(View screen) const;
};

}  // namespace quorvel
