/*
 * Draws made-up timetables, exam calendars and posters in memory, encodes them as image bytes
 * paired with the data they show, and scores a reading against that data. Canvas wraps a Cairo
 * surface with Pango text, and the drawing functions put their content on it and hand back an
 * OpenCV matrix. encode then turns that matrix into a PNG, or into a tilted, blurred JPEG. Because
 * picture and truth come from the same values, a change to a fixture's rows changes both. The
 * scoring half is separate: replies in JSON become rows, and scoreRows pairs those with the truth
 * and counts matching fields.
 */
#include "server/reader/testing/fixture_pictures.h"

#include "server/reader/clock_times.h"
#include "server/reader/written_dates.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cctype>
#include <memory>

namespace quorvel::server::reader::testing {
namespace {

// Channels run from 0 to 1, the range Cairo takes, not from 0 to 255.
struct Colour {
  double red = 0, green = 0, blue = 0;
};

// Expects "#RRGGBB": the first character is dropped unchecked and the rest parsed as one
// hexadecimal number, which std::stoul refuses with an exception if it has no digits. "#FFD6A5"
// gives red 255/255 = 1.0, green 214/255 = 0.84 and blue 165/255 = 0.65.
Colour colourOf(const std::string& hex) {
  unsigned value = std::stoul(hex.substr(1), nullptr, 16);
  return {(value >> 16 & 255) / 255.0, (value >> 8 & 255) / 255.0, (value & 255) / 255.0};
}

// A white page to draw text, lines and fills on.
class Canvas {
public:
  Canvas(int width, int height)
      : surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height), cairo_surface_destroy),
        context(cairo_create(surface.get()), cairo_destroy) {
    // A new RGB24 surface starts out black, so the page has to be painted white before anything
    // else is drawn.
    fill(0, 0, width, height, {1, 1, 1});
  }

  // Fills cover whatever was drawn before them, so callers draw from back to front.
  void fill(double x, double y, double width, double height, Colour colour) {
    cairo_set_source_rgb(context.get(), colour.red, colour.green, colour.blue);
    cairo_rectangle(context.get(), x, y, width, height);
    cairo_fill(context.get());
  }

  // Cairo centres a stroke on its path, so the default width of 2 covers one pixel on either side
  // of the given coordinates. cairo_stroke also clears the path, so the next line starts afresh.
  void line(double x1, double y1, double x2, double y2, double width = 2) {
    cairo_set_source_rgb(context.get(), 0.15, 0.15, 0.15);
    cairo_set_line_width(context.get(), width);
    cairo_move_to(context.get(), x1, y1);
    cairo_line_to(context.get(), x2, y2);
    cairo_stroke(context.get());
  }

  void frame(double x, double y, double width, double height) {
    line(x, y, x + width, y);
    line(x, y + height, x + width, y + height);
    line(x, y, x, y + height);
    line(x + width, y, x + width, y + height);
  }

  // Text with its top left at (x, y), wrapped at `width` when given; its height.
  int text(double x, double y, const std::string& content, const char* font, int width = -1,
           Colour ink = {0.05, 0.05, 0.05}) {
    // The layout is a GObject and is released with g_object_unref, while the font description
    // below is a plain Pango structure with its own free function. Swapping the two deleters would
    // corrupt memory.
    std::unique_ptr<PangoLayout, decltype(&g_object_unref)> layout(pango_cairo_create_layout(context.get()),
                                                                   g_object_unref);
    std::unique_ptr<PangoFontDescription, decltype(&pango_font_description_free)> description(
        pango_font_description_from_string(font), pango_font_description_free);
    pango_layout_set_font_description(layout.get(), description.get());
    // Pango measures in units of 1/PANGO_SCALE pixel, hence the factor. With the default of -1 no
    // width is set, and text breaks only at line breaks in the content, running off the page if it
    // is too long.
    if (width > 0) pango_layout_set_width(layout.get(), width * PANGO_SCALE);
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD);
    pango_layout_set_text(layout.get(), content.c_str(), -1);
    cairo_set_source_rgb(context.get(), ink.red, ink.green, ink.blue);
    cairo_move_to(context.get(), x, y);
    pango_cairo_show_layout(context.get(), layout.get());
    int textWidth = 0, textHeight = 0;
    // The height covers all wrapped lines, in whole pixels. Callers add it to their y to place the
    // next text below this one.
    pango_layout_get_pixel_size(layout.get(), &textWidth, &textHeight);
    return textHeight;
  }

  cv::Mat pixels() {
    // Cairo may still hold pending drawing, so it must be flushed before the pixel memory is read
    // directly.
    cairo_surface_flush(surface.get());
    // This matrix borrows the surface's memory and copies nothing. The stride is passed because
    // Cairo may pad its rows. RGB24 keeps a pixel in a 32-bit native integer, which on a
    // little-endian machine lies in memory as blue, green, red and an unused byte, the order
    // CV_8UC4 is read in below.
    cv::Mat bgra(cairo_image_surface_get_height(surface.get()), cairo_image_surface_get_width(surface.get()), CV_8UC4,
                 cairo_image_surface_get_data(surface.get()), cairo_image_surface_get_stride(surface.get()));
    cv::Mat bgr;
    // The conversion drops the unused fourth byte and writes to new memory, so the returned
    // picture stays valid after the canvas is destroyed.
    cv::cvtColor(bgra, bgr, cv::COLOR_BGRA2BGR);
    return bgr;
  }

private:
  // The surface must stay declared before the context: members are initialised in this order, and
  // the context is created from the surface. Destruction runs the other way, context first.
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface;
  std::unique_ptr<cairo_t, decltype(&cairo_destroy)> context;
};

// The variant matters just for photos, where even numbers turn the page by 2.5 degrees and odd
// ones by -3.0, so that neighbouring fixtures lean in opposite directions. The result is a string
// used as a byte buffer and may contain zero bytes.
std::string encode(cv::Mat page, Wear wear, int variant) {
  std::vector<unsigned char> bytes;
  if (wear == Wear::Clean) {
    cv::imencode(".png", page, bytes);
  } else {
    // A phone photo: a little turned, a little soft, compressed.
    double degrees = variant % 2 == 0 ? 2.5 : -3.0;
    cv::Mat turned;
    cv::Point2f centre(page.cols / 2.0f, page.rows / 2.0f);
    // A positive angle turns counter-clockwise. The output keeps the page's size, so the turned
    // corners are cut off and the wedges that open at the edges are filled with light grey. The
    // result goes into a separate matrix because warpAffine cannot work in place.
    cv::warpAffine(page, turned, cv::getRotationMatrix2D(centre, degrees, 1.0), page.size(), cv::INTER_LINEAR,
                   cv::BORDER_CONSTANT, cv::Scalar(235, 235, 235));
    // The blur comes after the turn and before compression, so it softens the resampled edges as
    // well and the JPEG artefacts stay on top of it.
    cv::GaussianBlur(turned, turned, {3, 3}, 0.8);
    cv::imencode(".jpg", turned, bytes, {cv::IMWRITE_JPEG_QUALITY, 60});
  }
  return {bytes.begin(), bytes.end()};
}

// Takes "HH:MM" with a two-digit hour, since the minutes are read from the fourth character on.
// "08:30" gives 8 * 60 + 30 = 510.
int minutesOf(const std::string& time) { return std::stoi(time.substr(0, 2)) * 60 + std::stoi(time.substr(3, 2)); }

// Day counts from 0 for Monday, and the drawing functions use it directly as an index to a column
// or a day name. Without a colour the truth's colorHex stays empty and a ruled grid paints the
// cell white.
ReadClass lesson(int day, std::string start, std::string end, std::string subject, std::string room, std::string type,
                 std::optional<std::string> colour = std::nullopt) {
  ReadClass item;
  item.day = day;
  item.start = std::move(start);
  item.end = std::move(end);
  item.subject = std::move(subject);
  item.room = std::move(room);
  item.type = std::move(type);
  item.colorHex = std::move(colour);
  return item;
}

// The fixtures fill this by position or by designated initialiser, so the order of the members is
// part of its use: a new member belongs at the end, with a default.
struct GridDrawing {
  std::string name;
  std::vector<std::string> days;  // Monday first
  int firstHour = 8;
  int lastHour = 18;
  int slotMinutes = 60;
  bool timesInCells = false;
  std::vector<ReadClass> classes;
  bool ruled = true;  // without rules, only the coloured blocks of the classes show
  Colour ink{0.05, 0.05, 0.05};
  // Used for the clock times down the left side, while the day names and the cell texts take
  // `ink`.
  Colour axisInk{0.05, 0.05, 0.05};
  std::optional<Colour> zebra = std::nullopt;  // under every other hour
};

// Paints in layers: zebra bands, then rules with hour and day labels, then the classes on top.
// Each class hides the bands and rules beneath it, so the classes must come last.
cv::Mat drawGrid(const GridDrawing& drawing) {
  const int margin = 40, timeWidth = 110, dayWidth = 240, headerHeight = 52, slotHeight = 66;
  // Rows of slotMinutes between the first and last hour: 8 to 18 in steps of 30 gives 600 / 30 =
  // 20 rows, in steps of 60 gives 10. The hours should divide evenly, as the division drops any
  // remainder.
  int slots = (drawing.lastHour - drawing.firstHour) * 60 / drawing.slotMinutes;
  // With five days this is 80 + 110 + 5 * 240 = 1390 pixels.
  int width = margin * 2 + timeWidth + dayWidth * int(drawing.days.size());
  int height = margin * 2 + headerHeight + slots * slotHeight;
  Canvas canvas(width, height);
  int left = margin, top = margin;
  int gridRight = left + timeWidth + dayWidth * int(drawing.days.size());
  int gridBottom = top + headerHeight + slots * slotHeight;
  // Steps by two slots, so the bands mark alternate hours when a slot lasts 60 minutes.
  for (int slot = 0; slot < slots; slot += 2) {
    if (drawing.zebra)
      canvas.fill(left, top + headerHeight + slot * slotHeight, gridRight - left, slotHeight, *drawing.zebra);
  }
  // Runs one past the last slot so that the bottom rule is drawn too. That extra round gets no
  // label, as no slot starts there.
  for (int slot = 0; slot <= slots; ++slot) {
    int y = top + headerHeight + slot * slotHeight;
    if (drawing.ruled) canvas.line(left, y, gridRight, y);
    if (slot < slots) {
      canvas.text(left + 10, y + 8, formatClockTime(drawing.firstHour * 60 + slot * drawing.slotMinutes),
                  "DejaVu Sans 13", -1, drawing.axisInk);
    }
  }
  if (drawing.ruled) canvas.line(left, top, gridRight, top);
  // As with the rows, one extra round closes the right side of the last column without a name.
  for (std::size_t column = 0; column <= drawing.days.size(); ++column) {
    int x = left + timeWidth + int(column) * dayWidth;
    if (drawing.ruled) canvas.line(x, top, x, gridBottom);
    if (column < drawing.days.size())
      canvas.text(x + 14, top + 14, drawing.days[column], "DejaVu Sans Bold 14", -1, drawing.ink);
  }
  if (drawing.ruled) canvas.line(left, top, left, gridBottom);
  // Turns a clock time into a pixel row in proportion to its distance from the first hour, so a
  // class may start in the middle of a slot. The product is formed before the integer division to
  // keep that precision: in a grid from 8 with 60-minute slots, "10:30" gives 92 + 150 * 66 / 60 =
  // 257.
  auto yOf = [&](const std::string& time) {
    return top + headerHeight + (minutesOf(time) - drawing.firstHour * 60) * slotHeight / drawing.slotMinutes;
  };
  for (const ReadClass& item : drawing.classes) {
    int x = left + timeWidth + item.day * dayWidth;
    int y = yOf(item.start), bottom = yOf(item.end);
    if (drawing.ruled) {
      // Wipes out the hour rules that cross a class longer than one slot, so it shows as a single
      // cell. Even an uncoloured class needs this, hence the white. The fill stays a pixel inside
      // the cell, and the frame then restores its border.
      canvas.fill(x + 1, y + 1, dayWidth - 2, bottom - y - 2,
                  item.colorHex ? colourOf(*item.colorHex) : Colour{1, 1, 1});
      canvas.frame(x, y, dayWidth, bottom - y);
    } else {
      // Without rules the colour alone marks where a class begins and ends, so each class of such
      // a drawing must have a colorHex. The inset leaves a white gap of 8 pixels between
      // neighbouring days and 6 between classes that follow directly.
      canvas.fill(x + 4, y + 3, dayWidth - 8, bottom - y - 6, colourOf(*item.colorHex));
    }
    int textY = y + 6;
    // The subject may wrap inside the cell, so the lines below start from the height it really
    // took.
    textY += canvas.text(x + 8, textY, item.subject, "DejaVu Sans Bold 12", dayWidth - 16, drawing.ink);
    if (drawing.timesInCells) {
      textY += canvas.text(x + 8, textY, item.start + "\u2013" + item.end, "DejaVu Sans 11", -1, drawing.ink);
    }
    textY += canvas.text(x + 8, textY, item.room, "DejaVu Sans 11", -1, drawing.ink);
    canvas.text(x + 8, textY, item.type, "DejaVu Sans 11", -1, drawing.ink);
  }
  return canvas.pixels();
}

const char* shortDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

// Whether a list groups its classes under the names of their days, or names the day on each line.
enum class DayHeadings { None, Shown };

// dayNames is indexed by the classes' day numbers and must reach the highest one used. With
// headings, the classes must come sorted by day, because a heading is printed whenever the day
// differs from that of the class before.
cv::Mat drawList(const std::vector<ReadClass>& classes, const std::vector<std::string>& dayNames,
                 DayHeadings dayHeadings) {
  const bool headed = dayHeadings == DayHeadings::Shown;
  // Allows 46 pixels for a class and, with headings, 50 for each of seven days whether they occur
  // or not. Five classes with headings give 140 + 230 + 350 = 720.
  Canvas canvas(1300, 140 + int(classes.size()) * 46 + (headed ? 7 * 50 : 0));
  int y = 50;
  y += canvas.text(60, y, headed ? "Horari" : "Weekly timetable", "DejaVu Sans Bold 22") + 24;
  std::optional<int> heading;
  for (const ReadClass& item : classes) {
    std::string line = item.start + "\u2013" + item.end + " " + item.subject + ", " + item.room + ", " + item.type;
    if (headed) {
      // An empty optional differs from any day, so the first class gets a heading too. Days
      // without classes get none.
      if (heading != item.day) {
        y += 14;
        y += canvas.text(60, y, dayNames[item.day], "DejaVu Sans Bold 16") + 10;
        heading = item.day;
      }
    } else {
      // Without headings the day has to stand on the line itself, as in "Mon 09:00–10:30
      // Mathematics, Room 101, Lecture".
      line = dayNames[item.day] + " " + line;
    }
    y += canvas.text(60, y, line, "DejaVu Sans 15") + 16;
  }
  return canvas.pixels();
}

// Order matters: timetableFixtures takes the tilt of a photo from the position in this list, and
// shadedTimetableFixtures reuses the days and classes of the first entry.
std::vector<GridDrawing> gridDrawings() {
  std::vector<GridDrawing> drawings;
  drawings.push_back({"grid-en",
                      {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday"},
                      8,
                      18,
                      60,
                      false,
                      {lesson(0, "08:00", "10:00", "Mathematics", "Room 101", "Lecture"),
                       lesson(0, "11:00", "12:00", "Physics", "Room 204", "Lab"),
                       lesson(1, "09:00", "11:00", "Chemistry", "Room 12", "Seminar"),
                       lesson(1, "14:00", "16:00", "History", "Room 3", "Lecture"),
                       lesson(2, "10:00", "12:00", "Biology", "Room 55", "Lab"),
                       lesson(3, "08:00", "09:00", "Economics", "Room 7", "Tutorial"),
                       lesson(3, "13:00", "15:00", "Statistics", "Room 101", "Lecture"),
                       lesson(4, "09:00", "10:00", "Philosophy", "Room 9", "Seminar"),
                       lesson(4, "15:00", "17:00", "Programming", "Lab 2", "Lab")}});
  drawings.push_back({"grid-de-colours",
                      {"Mo", "Di", "Mi", "Do", "Fr"},
                      8,
                      18,
                      60,
                      false,
                      {lesson(0, "09:00", "11:00", "Analysis", "Raum 2.14", "Vorlesung", "#FFD6A5"),
                       lesson(1, "08:00", "10:00", "Informatik", "Raum 1.01", "Übung", "#CAFFBF"),
                       lesson(1, "13:00", "14:00", "Statistik", "Raum 3.05", "Seminar", "#9BF6FF"),
                       lesson(2, "10:00", "12:00", "Physik", "HS 1", "Vorlesung", "#BDB2FF"),
                       lesson(3, "14:00", "17:00", "Chemie", "Labor 4", "Praktikum", "#FFC6FF"),
                       lesson(4, "08:00", "09:00", "Englisch", "Raum 0.12", "Tutorium", "#FDFFB6"),
                       lesson(4, "11:00", "13:00", "Geschichte", "Raum 2.20", "Seminar", "#FFD6A5")}});
  // Half-hour slots give 20 rows, so starts such as 08:30 fall on a rule, and the times are
  // printed in the cells as well.
  drawings.push_back({"grid-es-times",
                      {"Lunes", "Martes", "Miércoles", "Jueves", "Viernes"},
                      8,
                      18,
                      30,
                      true,
                      {lesson(0, "08:30", "10:00", "Álgebra", "Aula 3", "Teoría", "#CAFFBF"),
                       lesson(0, "12:00", "13:30", "Cálculo", "Aula 5", "Práctica", "#9BF6FF"),
                       lesson(1, "09:00", "10:30", "Física", "Aula 12", "Laboratorio", "#FFD6A5"),
                       lesson(2, "10:30", "12:00", "Química", "Aula 7", "Teoría", "#BDB2FF"),
                       lesson(3, "15:00", "16:30", "Economía", "Aula 1", "Seminario", "#FFC6FF"),
                       lesson(4, "08:00", "09:30", "Historia", "Aula 9", "Teoría", "#FDFFB6")}});
  drawings.push_back({"grid-fr",
                      {"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi"},
                      8,
                      18,
                      60,
                      false,
                      {lesson(0, "08:00", "10:00", "Mathématiques", "Salle B12", "Cours"),
                       lesson(1, "10:00", "12:00", "Physique", "Salle A3", "TD"),
                       lesson(2, "13:00", "15:00", "Chimie", "Salle C4", "TP"),
                       lesson(3, "09:00", "11:00", "Histoire", "Salle B1", "Cours"),
                       lesson(4, "14:00", "16:00", "Anglais", "Salle D2", "TD")}});
  // The closing `false` turns the rules off, which is why all these lessons carry a colour. Day
  // names, hour labels and the times in the cells still show.
  drawings.push_back({"grid-it-blocks",
                      {"Lunedì", "Martedì", "Mercoledì", "Giovedì", "Venerdì"},
                      8,
                      18,
                      60,
                      true,
                      {lesson(0, "09:00", "11:00", "Analisi", "Aula 4", "Lezione", "#FFD6A5"),
                       lesson(1, "14:00", "16:00", "Fisica", "Aula 2", "Laboratorio", "#CAFFBF"),
                       lesson(2, "08:00", "10:00", "Chimica", "Aula 7", "Esercitazione", "#9BF6FF"),
                       lesson(3, "11:00", "13:00", "Storia", "Aula 1", "Lezione", "#BDB2FF"),
                       lesson(4, "10:00", "12:00", "Economia", "Aula 9", "Seminario", "#FFC6FF")},
                      false});
  return drawings;
}

// Start and end are optional because an exam such as an essay may have no time. The date must have
// the form formatDay gives, as scoreExams compares it character by character.
ReadExam exam(std::string date, std::optional<std::string> start, std::optional<std::string> end, std::string code,
              std::string subject, std::string type, std::string room, std::string notes) {
  ReadExam item;
  item.date = std::move(date);
  item.start = std::move(start);
  item.end = std::move(end);
  item.code = std::move(code);
  item.subject = std::move(subject);
  item.type = std::move(type);
  item.room = std::move(room);
  item.notes = std::move(notes);
  return item;
}

// Keeps the date as printed apart from the truth, so that rows can show different date formats
// while the expected date stays in one form.
struct ExamLine {
  std::string printedDate;
  ReadExam truth;
};

cv::Mat drawExamTable(const std::string& title, const std::vector<std::string>& header,
                      const std::vector<ExamLine>& rows) {
  // Eight x positions bound seven columns, so `header` may hold at most seven names.
  const int columns[] = {50, 250, 420, 560, 860, 1060, 1230, 1500};
  const int rowHeight = 44;
  Canvas canvas(1550, 200 + int(rows.size() + 1) * rowHeight);
  canvas.text(50, 40, title, "DejaVu Sans Bold 22");
  int top = 110;
  // The header and the rows make rows + 1 bands, which need rows + 2 rules, hence the inclusive
  // bound. Five exams give seven rules, from y = 110 to 110 + 6 * 44 = 374.
  for (int row = 0; row <= int(rows.size()) + 1; ++row)
    canvas.line(columns[0], top + row * rowHeight, columns[7], top + row * rowHeight);
  for (int column : columns) canvas.line(column, top, column, top + int(rows.size() + 1) * rowHeight);
  for (std::size_t column = 0; column < header.size(); ++column) {
    canvas.text(columns[column] + 8, top + 11, header[column], "DejaVu Sans Bold 13");
  }
  for (std::size_t index = 0; index < rows.size(); ++index) {
    const ReadExam& item = rows[index].truth;
    int y = top + int(index + 1) * rowHeight + 12;
    // An exam without a start leaves the cell empty. One with a start but no end would print the
    // start and a dash.
    std::string times = item.start ? *item.start + "\u2013" + item.end.value_or("") : "";
    const std::string cells[] = {
        rows[index].printedDate, times, item.code, item.subject, item.type, item.room, item.notes};
    for (int column = 0; column < 7; ++column) canvas.text(columns[column] + 8, y, cells[column], "DejaVu Sans 12");
  }
  return canvas.pixels();
}

}  // namespace

// Encodes a real 64 × 64 picture, then overwrites the size in its frame header and leaves the
// compressed data alone. The header stores each side in 16 bits, so width and height must lie
// between 0 and 65535.
std::string jpegClaiming(int width, int height, JpegEncoding encoding) {
  std::vector<int> options;
  if (encoding == JpegEncoding::Progressive) options = {cv::IMWRITE_JPEG_PROGRESSIVE, 1};
  std::vector<unsigned char> bytes;
  cv::imencode(".jpg", cv::Mat(64, 64, CV_8UC3, cv::Scalar::all(255)), bytes, options);
  std::string jpeg(bytes.begin(), bytes.end());
  // Walks the JPEG segments, starting after the two-byte start marker. The bound keeps the bytes
  // up to at + 8, the last one touched, inside the string.
  for (std::size_t at = 2; at + 9 < jpeg.size();) {
    unsigned char marker = static_cast<unsigned char>(jpeg[at + 1]);
    // 0xC0 opens a baseline frame and 0xC2 a progressive one. After the marker come two bytes of
    // length and one of sample precision, then height before width, high byte first: a width of
    // 5000 is written as 0x13, 0x88.
    if (marker == 0xC0 || marker == 0xC2) {
      jpeg[at + 5] = char(height >> 8), jpeg[at + 6] = char(height & 255);
      jpeg[at + 7] = char(width >> 8), jpeg[at + 8] = char(width & 255);
      break;
    }
    // The stored length counts its own two bytes but not the marker's two, hence the 2. The casts
    // matter because a plain char may be signed, and a byte above 127 would then turn the step
    // negative.
    at += 2 + (static_cast<unsigned char>(jpeg[at + 2]) << 8 | static_cast<unsigned char>(jpeg[at + 3]));
  }
  return jpeg;
}

cv::Mat printedLines(const std::vector<std::string>& lines, const std::string& font, const std::string& ink,
                     const std::string& ground) {
  constexpr int margin = 20, lineGap = 10;
  // The page's height has to be known before its canvas can be made, so the lines are first laid
  // out on a throwaway canvas. Ink falling outside its single pixel is clipped, while the measured
  // heights are still right.
  Canvas measure(1, 1);
  std::vector<int> heights;
  for (const std::string& line : lines) heights.push_back(measure.text(0, 0, line, font.c_str()));
  int height = 2 * margin;
  for (int lineHeight : heights) height += lineHeight + lineGap;
  Canvas canvas(900, height);
  canvas.fill(0, 0, 900, height, colourOf(ground));
  double y = margin;
  for (std::size_t at = 0; at < lines.size(); ++at) {
    // No wrap width is given, as in the measuring pass, so the heights agree. A line wider than
    // the 900-pixel page is cut off at the right.
    canvas.text(margin, y, lines[at], font.c_str(), -1, colourOf(ink));
    y += heights[at] + lineGap;
  }
  cv::Mat gray;
  cv::cvtColor(canvas.pixels(), gray, cv::COLOR_BGR2GRAY);
  return gray;
}

// One counter runs through grids and lists, so the tilt of the photos alternates over the whole
// set: the five grids take 0 to 4 and the lists 5 to 7. Inserting a fixture shifts the tilt of
// those after it.
std::vector<TimetableFixture> timetableFixtures(Wear wear) {
  std::vector<TimetableFixture> fixtures;
  int variant = 0;
  for (const GridDrawing& drawing : gridDrawings()) {
    fixtures.push_back({drawing.name, encode(drawGrid(drawing), wear, variant++), drawing.classes});
  }
  std::vector<ReadClass> english = {lesson(0, "09:00", "10:30", "Mathematics", "Room 101", "Lecture"),
                                    lesson(0, "11:00", "12:30", "Physics", "Room 204", "Lab"),
                                    lesson(1, "08:30", "10:00", "Chemistry", "Room 12", "Seminar"),
                                    lesson(2, "14:00", "15:30", "History", "Room 3", "Lecture"),
                                    lesson(3, "10:00", "11:30", "Biology", "Room 55", "Lab"),
                                    lesson(4, "13:00", "14:30", "Economics", "Room 7", "Tutorial")};
  std::vector<std::string> englishDays(shortDays, shortDays + 7);
  fixtures.push_back({"list-en", encode(drawList(english, englishDays, DayHeadings::None), wear, variant++), english});
  // Sorted by day, as the headings need. Wednesday has no class, so "Dimecres" is never printed.
  std::vector<ReadClass> catalan = {lesson(0, "09:00", "10:30", "Matemàtiques", "Aula 101", "Teoria"),
                                    lesson(0, "11:00", "12:30", "Física", "Aula 204", "Laboratori"),
                                    lesson(1, "08:30", "10:00", "Química", "Aula 12", "Seminari"),
                                    lesson(3, "15:00", "16:30", "Història", "Aula 3", "Teoria"),
                                    lesson(4, "10:00", "11:30", "Economia", "Aula 7", "Seminari")};
  std::vector<std::string> catalanDays = {"Dilluns",   "Dimarts",  "Dimecres", "Dijous",
                                          "Divendres", "Dissabte", "Diumenge"};
  fixtures.push_back(
      {"list-ca-headings", encode(drawList(catalan, catalanDays, DayHeadings::Shown), wear, variant++), catalan});
  std::vector<ReadClass> portuguese = {lesson(0, "09:00", "10:30", "Matemática", "Sala 101", "Teórica"),
                                       lesson(1, "11:00", "12:30", "Programação", "Sala 204", "Prática"),
                                       lesson(2, "14:00", "15:30", "Estatística", "Sala 12", "Teórica"),
                                       lesson(4, "08:30", "10:00", "Gestão", "Sala 3", "Seminário")};
  std::vector<std::string> portugueseDays = {"Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado", "Domingo"};
  fixtures.push_back(
      {"list-pt", encode(drawList(portuguese, portugueseDays, DayHeadings::None), wear, variant++), portuguese});
  return fixtures;
}

std::vector<TimetableFixture> shadedTimetableFixtures() {
  const Colour navy{0.12, 0.16, 0.35}, slate{0.2, 0.25, 0.33}, tint{0.86, 0.92, 0.99};
  std::vector<ReadClass> classes = gridDrawings().front().classes;
  // The hours and slot length are left at their defaults, 8 to 18 in steps of 60, which are those
  // of the grid the classes come from. Classes outside that span would be drawn off the grid.
  std::vector<GridDrawing> drawings = {
      {.name = "navy-ink", .days = gridDrawings().front().days, .classes = classes, .ink = navy, .axisInk = slate},
      {.name = "zebra-tint", .days = gridDrawings().front().days, .classes = classes, .ink = navy, .zebra = tint},
  };
  std::vector<TimetableFixture> fixtures;
  for (const GridDrawing& drawing : drawings)
    fixtures.push_back({drawing.name, encode(drawGrid(drawing), Wear::Clean, 0), classes});
  return fixtures;
}

std::vector<ExamFixture> examFixtures(Wear wear) {
  std::vector<ExamFixture> fixtures;
  // Each row prints its date in a different format, while its truth goes through formatDay.
  // "22/02/2027" can only be read day first, as there is no month 22.
  std::vector<ExamLine> english = {
      {"12.02.2027", exam(formatDay(2027, 2, 12), "09:00", "11:00", "MATH101", "Linear Algebra", "Written exam",
                          "Room A1", "Calculator")},
      {"15 February 2027",
       exam(formatDay(2027, 2, 15), "14:00", "16:00", "PHYS201", "Mechanics", "Oral exam", "Room B2", "")},
      {"2027-02-18", exam(formatDay(2027, 2, 18), "10:00", "12:00", "CHEM110", "Organic Chemistry", "Written exam",
                          "Hall 3", "Bring ID")},
      {"22/02/2027",
       exam(formatDay(2027, 2, 22), std::nullopt, std::nullopt, "HIST300", "Modern History", "Essay", "Online", "")},
      {"Feb 25, 2027",
       exam(formatDay(2027, 2, 25), "08:30", "10:30", "ECON120", "Microeconomics", "Final", "Room C4", "")}};
  std::vector<std::string> englishHeader = {"Date", "Time", "Code", "Course", "Type", "Room", "Notes"};
  fixtures.push_back({"exams-en", encode(drawExamTable("Examination timetable", englishHeader, english), wear, 0), {}});
  // The fixture goes in with an empty truth, which is filled here from the very lines that were
  // drawn, in the same order.
  for (const ExamLine& line : english) fixtures.back().truth.push_back(line.truth);
  // The space in "INF 1234" makes no difference to the score, because key drops spaces from both
  // sides.
  std::vector<ExamLine> german = {
      {"03.03.2027",
       exam(formatDay(2027, 3, 3), "09:00", "11:00", "INF 1234", "Algorithmen", "Klausur", "Raum 2.14", "")},
      {"5. März 2027",
       exam(formatDay(2027, 3, 5), "13:00", "14:00", "MAT2001", "Analysis II", "Klausur", "HS 1", "Taschenrechner")},
      {"10.03.2027", exam(formatDay(2027, 3, 10), "10:00", "10:30", "PHY3100", "Physik", "Prüfung", "Raum 1.05", "")}};
  std::vector<std::string> germanHeader = {"Datum", "Zeit", "Code", "Fach", "Art", "Raum", "Bemerkungen"};
  fixtures.push_back({"exams-de", encode(drawExamTable("Prüfungsplan", germanHeader, german), wear, 1), {}});
  for (const ExamLine& line : german) fixtures.back().truth.push_back(line.truth);
  return fixtures;
}

// Picture and truth are written out separately here, unlike in the tables, so a change to a
// printed text must be repeated in the truth below it.
std::vector<PosterFixture> posterFixtures(Wear wear) {
  std::vector<PosterFixture> fixtures;
  {
    Canvas canvas(1200, 1500);
    canvas.fill(0, 0, 1200, 260, {0.85, 0.92, 1.0});
    canvas.text(80, 90, "Spring Concert", "DejaVu Sans Bold 64");
    canvas.text(80, 400, "Friday, 12 March 2027", "DejaVu Sans 30");
    canvas.text(80, 480, "19:00 \u2013 22:00", "DejaVu Sans 30");
    canvas.text(80, 560, "Where: Main Hall, Building C", "DejaVu Sans 26");
    canvas.text(80, 680, "The university orchestra plays Vivaldi and Mozart.", "DejaVu Sans 22", 1040);
    canvas.text(80, 740, "Free entry for students.", "DejaVu Sans 22", 1040);
    canvas.text(80, 1300, "www.example.org/concert", "DejaVu Sans 22");
    ReadEvent truth;
    truth.title = "Spring Concert";
    truth.date = "2027-03-12";
    truth.start = "19:00";
    truth.end = "22:00";
    // Just the place itself: the label "Where:" printed before it is not part of the expected
    // location.
    truth.location = "Main Hall, Building C";
    truth.url = "www.example.org/concert";
    fixtures.push_back({"poster-en", encode(canvas.pixels(), wear, 0), "2027-02-20", truth});
  }
  {
    Canvas canvas(1200, 1500);
    canvas.text(80, 100, "Sommerfest", "DejaVu Sans Bold 72");
    // No year is printed, so it has to come from the fixture's `today`: seen from 2 May 2027, the
    // next 19 June is the expected 2027-06-19, which is indeed a Saturday.
    canvas.text(80, 330, "Samstag, 19. Juni", "DejaVu Sans 32");
    canvas.text(80, 410, "ab 16 Uhr: 16:00 bis 23:00", "DejaVu Sans 28");
    canvas.text(80, 490, "Ort: Innenhof der Mensa", "DejaVu Sans 28");
    canvas.text(80, 620, "Musik, Grill und Spiele für alle Studierenden.", "DejaVu Sans 22", 1040);
    canvas.text(80, 1300, "https://fest.example.de", "DejaVu Sans 22");
    ReadEvent truth;
    truth.title = "Sommerfest";
    truth.date = "2027-06-19";
    truth.start = "16:00";
    truth.end = "23:00";
    truth.location = "Innenhof der Mensa";
    truth.url = "https://fest.example.de";
    fixtures.push_back({"poster-de", encode(canvas.pixels(), wear, 1), "2027-05-02", truth});
  }
  return fixtures;
}

namespace {

// Makes texts comparable when they differ in case or spacing: "Raum 2.14" and "raum2.14" both give
// "raum2.14". It works byte by byte, and the cast is needed because std::tolower is undefined for
// negative values, which UTF-8 bytes would be where char is signed.
std::string key(const std::string& text) {
  std::string lowered;
  for (char c : text) {
    if (c != ' ') lowered += char(std::tolower(static_cast<unsigned char>(c)));
  }
  return lowered;
}

// Pairs expected rows with readings, the pair with most fields right first (at least
// two, or the row counts as not read), and adds up the fields. Pairing in the truth's
// order would let a row that was not read take another row's reading for the fields
// they share by chance (an empty code, a common type), and lose that other row.
template <typename Row, typename RightFields>
FieldScore scoreRows(const std::vector<Row>& read, const std::vector<Row>& truth, int fields, RightFields rightFields) {
  struct Pair {
    int right;
    std::size_t expected, reading;
  };
  // Collects every combination of an expected row and a reading that agrees in two fields or more,
  // so one row can appear in several pairs until the loop below settles them.
  std::vector<Pair> pairs;
  for (std::size_t expected = 0; expected < truth.size(); ++expected)
    for (std::size_t reading = 0; reading < read.size(); ++reading)
      if (int right = rightFields(read[reading], truth[expected]); right >= 2)
        pairs.push_back({right, expected, reading});
  // Being stable, the sort keeps ties in the truth's order and then in the order read, which makes
  // the score repeatable.
  std::stable_sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.right > b.right; });
  std::vector<bool> paired(truth.size(), false), used(read.size(), false);
  FieldScore score;
  for (const Pair& pair : pairs) {
    // A better pair has already taken one of the two rows, so neither an expected row nor a
    // reading counts twice.
    if (paired[pair.expected] || used[pair.reading]) continue;
    paired[pair.expected] = used[pair.reading] = true;
    score.right += pair.right;
  }
  // Expected rows nobody read and readings left over both add a full set of fields. With 9
  // expected classes, 8 of them read and one stray reading, the total is 6 * (9 + 1) = 60. A row
  // read too badly to pair therefore costs twice, once as missing and once as extra.
  score.total = fields * int(truth.size() + std::count(used.begin(), used.end(), false));
  return score;
}

}  // namespace

std::vector<ReadClass> classesOfReply(const nlohmann::json& reply) {
  std::vector<ReadClass> read;
  // `at` throws when a field is missing, so a malformed reply ends in an exception and not in a
  // low score. The colour is not taken over.
  for (const nlohmann::json& row : reply.at("classes")) {
    ReadClass item;
    item.subject = row.at("subject");
    item.room = row.at("room");
    item.type = row.at("type");
    item.day = row.at("day");
    item.start = row.at("start");
    item.end = row.at("end");
    read.push_back(std::move(item));
  }
  return read;
}

std::vector<ReadExam> examsOfReply(const nlohmann::json& reply) {
  std::vector<ReadExam> read;
  for (const nlohmann::json& row : reply.at("exams")) {
    ReadExam item;
    item.code = row.at("code");
    item.subject = row.at("subject");
    item.type = row.at("type");
    item.date = row.at("date");
    item.room = row.at("room");
    // A missing or null time leaves the optional empty, which is how the truth marks an exam
    // without times. `contains` has to come first, because operator[] on a const object must not
    // be used with an absent key.
    if (row.contains("start") && row["start"].is_string()) item.start = row["start"];
    if (row.contains("end") && row["end"].is_string()) item.end = row["end"];
    read.push_back(std::move(item));
  }
  return read;
}

// Each comparison adds 0 or 1, and the 6 passed along must equal their number, or a perfect
// reading would not reach a share of 1. Times must match exactly, so "9:00" is not "09:00", while
// subject, room and type go through key.
FieldScore scoreTimetable(const std::vector<ReadClass>& read, const std::vector<ReadClass>& truth) {
  return scoreRows(read, truth, 6, [](const ReadClass& item, const ReadClass& expected) {
    return (key(item.subject) == key(expected.subject)) + (item.day == expected.day) + (item.start == expected.start) +
           (item.end == expected.end) + (key(item.room) == key(expected.room)) + (key(item.type) == key(expected.type));
  });
}

// Two empty optionals are equal, so reading no times for an exam that has none earns both of those
// fields. Notes are not compared.
FieldScore scoreExams(const std::vector<ReadExam>& read, const std::vector<ReadExam>& truth) {
  return scoreRows(read, truth, 7, [](const ReadExam& item, const ReadExam& expected) {
    return (item.date == expected.date) + (item.start == expected.start) + (item.end == expected.end) +
           (key(item.code) == key(expected.code)) + (key(item.subject) == key(expected.subject)) +
           (key(item.type) == key(expected.type)) + (key(item.room) == key(expected.room));
  });
}

// The single truth becomes a list of one so that the same pairing applies. Each further event read
// adds five fields to the total: two events, one of them fully right, score 5 of 10. The link is
// not compared.
FieldScore scoreEvents(const std::vector<ReadEvent>& read, const ReadEvent& truth) {
  return scoreRows(read, {truth}, 5, [](const ReadEvent& item, const ReadEvent& expected) {
    return (key(item.title) == key(expected.title)) + (item.date == expected.date) + (item.start == expected.start) +
           (item.end == expected.end) + (key(item.location) == key(expected.location));
  });
}

}  // namespace quorvel::server::reader::testing
