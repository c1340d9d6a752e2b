// The picture readers over two sets. The drawn fixtures: timetables (weekly grids and
// lists in several languages, plain and coloured) and exam tables, clean and made to
// look photographed. The reader set (bench/reader_set, made by the `reader_set`
// target): pages as schools, apps and societies print them, in seven languages, and
// phone photos of them, in a tuning part and a part kept aside for measuring. Each of
// its pictures is read as the app uploads it (a timetable at most 1600 pixels wide as
// its scan sends it, an exam page or a poster as the app makes its page), which is the
// only picture the readers are ever given.
// Counters: the share of fields read right (subject, weekday, start, end, room and
// type of each class; date, times, code, subject, type and room of each exam; title,
// date, times and place of a poster), on timetables the classes found (day, start and subject right)
// and the coloured classes whose colour was read within 60 (summed over the three
// channels) of the printed one, and the seconds per page, beside a bare `tesseract`
// command run on the same picture, with their ratio and the CPU seconds of both, and
// the reader's peak memory. Goals on
// the kept-aside part: 90 % of fields on clean pages and on photos alike, 95 % of the
// timetables' classes found, at most 1.5 times the bare command's time.
//
//   reader_bench [--reader_set=FOLDER]   (another set the generator drew, with other seeds)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include "platform/foundation/json.h"
#include "platform/image/image.h"
#include "screens/14-photo-input/scan_controller.h"
#include "screens/15-exams/exam_page.h"
#include "server/reader/scan_reader.h"
#include "server/reader/testing/fixture_pictures.h"

namespace quorvel::server::reader {
namespace {

using testing::Wear;

Wear wearOf(const benchmark::State& state) { return state.range(0) == 0 ? Wear::Clean : Wear::Photo; }

void setCounters(benchmark::State& state, const testing::FieldScore& score, double seconds, int pages) {
  state.counters["fields_right"] = score.share();
  state.counters["fields"] = score.total;
  state.counters["s_per_page"] = seconds / pages;
  state.SetLabel(wearOf(state) == Wear::Clean ? "clean" : "photo");
}

void BM_ReadTimetables(benchmark::State& state) {
  std::vector<testing::TimetableFixture> fixtures = testing::timetableFixtures(wearOf(state));
  testing::FieldScore score;
  double seconds = 0;
  int pages = 0;
  for (auto _ : state) {
    for (const testing::TimetableFixture& fixture : fixtures) {
      auto start = std::chrono::steady_clock::now();
      TimetableReading reading = readTimetable(fixture.image);
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      ++pages;
      score += testing::scoreTimetable(reading.classes, fixture.truth);
    }
  }
  setCounters(state, score, seconds, pages);
}
BENCHMARK(BM_ReadTimetables)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

void BM_ReadExamPages(benchmark::State& state) {
  std::vector<testing::ExamFixture> fixtures = testing::examFixtures(wearOf(state));
  testing::FieldScore score;
  double seconds = 0;
  int pages = 0;
  for (auto _ : state) {
    for (const testing::ExamFixture& fixture : fixtures) {
      auto start = std::chrono::steady_clock::now();
      ExamReading reading = readExamPages({fixture.image});
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      pages += reading.pages;
      score += testing::scoreExams(reading.exams, fixture.truth);
    }
  }
  setCounters(state, score, seconds, pages);
}
BENCHMARK(BM_ReadExamPages)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

struct SetPage {
  std::string reader;  // "timetable", "exam", "poster"
  std::string part;    // "tuning", "kept-aside"
  std::string name;
  std::string language;
  std::string picture;  // the clean page's file, in the set's folder
  nlohmann::json truth;
};

std::string fileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// The set's folder: the `reader_set` target's, or one drawn with other seeds.
std::string& readerSetFolder() {
  static std::string folder = QUORVEL_READER_SET;
  return folder;
}

std::string pictureOf(const SetPage& page, Wear wear) {
  std::string path = readerSetFolder() + "/" + page.picture;
  return wear == Wear::Clean ? path : path.substr(0, path.size() - 4) + ".photo.jpg";
}

// The picture the app would upload for this page's file: none where the app refuses it.
std::optional<std::string> uploadedPicture(const SetPage& page, const std::string& file) {
  const ImageRef picture = Image::decode(fileBytes(file));
  if (page.reader == "timetable") return scheduleScanJpeg(picture);
  std::optional<ExamPage> made = ExamPage::make(picture);
  if (!made) return std::nullopt;
  return std::move(made->jpeg);
}

std::optional<std::string> optionalText(const nlohmann::json& value) {
  if (value.is_null()) return std::nullopt;
  return value.get<std::string>();
}

struct PageScore {
  testing::FieldScore fields;
  int classes = 0;
  int classesFound = 0;
  int coloured = 0;
  int coloursRight = 0;
  PageScore& operator+=(const PageScore& other) {
    fields += other.fields;
    classes += other.classes, classesFound += other.classesFound;
    coloured += other.coloured, coloursRight += other.coloursRight;
    return *this;
  }
};

int colourDistance(const std::string& a, const std::string& b) {
  int distance = 0;
  for (int at = 1; at < 7; at += 2)
    distance += std::abs(std::stoi(a.substr(at, 2), nullptr, 16) - std::stoi(b.substr(at, 2), nullptr, 16));
  return distance;
}

std::string folded(const std::string& text) {
  std::string lowered;
  for (char c : text) {
    if (c != ' ') lowered += char(std::tolower(static_cast<unsigned char>(c)));
  }
  return lowered;
}

PageScore scoreClasses(const std::vector<ReadClass>& read, const nlohmann::json& truth) {
  PageScore score;
  std::vector<ReadClass> expected;
  for (const nlohmann::json& item : truth.at("classes")) {
    ReadClass lesson;
    lesson.subject = item.at("subject"), lesson.room = item.at("room"), lesson.type = item.at("type");
    lesson.day = item.at("day"), lesson.start = item.at("start"), lesson.end = item.at("end");
    expected.push_back(lesson);
    auto found = std::find_if(read.begin(), read.end(), [&](const ReadClass& item) {
      return item.day == lesson.day && item.start == lesson.start && folded(item.subject) == folded(lesson.subject);
    });
    ++score.classes;
    score.classesFound += found != read.end();
    if (!item.contains("color") || item.at("color").is_null()) continue;
    ++score.coloured;
    score.coloursRight +=
        found != read.end() && found->colorHex && colourDistance(*found->colorHex, item.at("color")) <= 60;
  }
  score.fields = testing::scoreTimetable(read, expected);
  return score;
}

// What the reader gave, or nothing where it ran out of time: the page's fields then
// count as lost, as a student's scan would come back empty, and the run goes on.
template <typename Read>
auto readInTime(Read read) -> decltype(read()) {
  try {
    return read();
  } catch (const ReadingTimedOut&) {
    return {};
  }
}

PageScore scoreSetPage(const SetPage& page, const std::string& bytes) {
  const nlohmann::json& truth = page.truth;
  if (page.reader == "timetable") return scoreClasses(readInTime([&] { return readTimetable(bytes); }).classes, truth);
  if (page.reader == "exam") {
    std::vector<ReadExam> expected;
    for (const nlohmann::json& item : truth.at("exams")) {
      ReadExam exam;
      exam.code = item.at("code"), exam.subject = item.at("subject"), exam.type = item.at("type");
      exam.date = item.at("date"), exam.start = optionalText(item.at("start")), exam.end = optionalText(item.at("end"));
      exam.room = item.at("room");
      expected.push_back(exam);
    }
    return {.fields = testing::scoreExams(readInTime([&] { return readExamPages({bytes}); }).exams, expected)};
  }
  ReadEvent expected;
  expected.title = truth.at("title"), expected.date = truth.at("date").get<std::string>();
  expected.start = truth.at("start").get<std::string>(), expected.end = truth.at("end").get<std::string>();
  expected.location = truth.at("location"), expected.url = truth.at("url");
  return {.fields =
              testing::scoreEvents(readInTime([&] { return readEventPoster(bytes, truth.at("today")); }), expected)};
}

// Seconds of CPU the process has used, on all its threads.
double processCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Seconds of CPU the ended child processes have used.
double childrenCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  auto seconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Timing {
  double seconds = 0;
  double cpuSeconds = 0;
  Timing& operator+=(const Timing& other) {
    seconds += other.seconds, cpuSeconds += other.cpuSeconds;
    return *this;
  }
};

// The bare command on the same picture, in the page's language, on one thread as
// the engine runs in the readers.
Timing bareTesseract(const std::string& path, const std::string& language) {
  std::string command = "OMP_THREAD_LIMIT=1 " QUORVEL_TESSERACT " '" + path + "' - -l " + language + " >/dev/null 2>&1";
  double cpuBefore = childrenCpuSeconds();
  auto start = std::chrono::steady_clock::now();
  if (std::system(command.c_str()) != 0) return {};
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
          childrenCpuSeconds() - cpuBefore};
}

void readSetPages(benchmark::State& state, const std::string& name, const std::vector<SetPage>& pages, Wear wear) {
  PageScore score;
  Timing reader, bare;
  std::string failures;
  // The bare command reads the uploaded picture from a file of its own.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("reader-bench-" + std::to_string(getpid()) + ".jpg")).string();
  for (auto _ : state) {
    for (const SetPage& page : pages) {
      std::optional<std::string> uploaded = uploadedPicture(page, pictureOf(page, wear));
      if (!uploaded) {
        std::fprintf(stderr, "the app would not upload %s\n", pictureOf(page, wear).c_str());
        std::exit(1);
      }
      const std::string& bytes = *uploaded;
      std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
      double cpuBefore = processCpuSeconds();
      auto start = std::chrono::steady_clock::now();
      PageScore pageScore = scoreSetPage(page, bytes);
      reader += {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                 processCpuSeconds() - cpuBefore};
      bare += bareTesseract(path, page.language);
      score += pageScore;
      if (pageScore.fields.right < pageScore.fields.total) {
        failures += " " + page.name + "=" + std::to_string(pageScore.fields.right) + "/" +
                    std::to_string(pageScore.fields.total);
      }
    }
  }
  std::filesystem::remove(path);
  state.counters["fields_right"] = score.fields.share();
  state.counters["fields"] = score.fields.total;
  if (score.classes > 0) {
    state.counters["classes"] = score.classes;
    state.counters["classes_found"] = score.classesFound;
    state.counters["coloured"] = score.coloured;
    state.counters["colours_right"] = score.coloursRight;
  }
  double count = double(pages.size());
  state.counters["s_per_page"] = reader.seconds / count;
  state.counters["bare_tesseract_s_per_page"] = bare.seconds / count;
  state.counters["time_ratio"] = bare.seconds > 0 ? reader.seconds / bare.seconds : 0;
  // The readers read a page's phrases on several threads: the CPU they spend beside the
  // bare command's shows what the time saved costs a busy gateway.
  state.counters["cpu_s_per_page"] = reader.cpuSeconds / count;
  state.counters["bare_tesseract_cpu_s_per_page"] = bare.cpuSeconds / count;
  // The reader's peak memory so far in the run: its engines stay for the program's life.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024;
  state.SetLabel(wear == Wear::Clean ? "clean" : "photo");
  // Which pages lost fields, for the reader's developer: of the tuning part only, as no
  // change may be tuned on the pages kept aside.
  if (pages.empty() || pages.front().part == "tuning") std::fprintf(stderr, "%s:%s\n", name.c_str(), failures.c_str());
}

std::vector<SetPage> readerSet() {
  std::ifstream manifest(readerSetFolder() + "/manifest.json");
  if (!manifest) return {};
  std::vector<SetPage> pages;
  for (const nlohmann::json& entry : nlohmann::json::parse(manifest)) {
    pages.push_back({entry.at("reader"), entry.at("part"), entry.at("name"), entry.at("language"), entry.at("picture"),
                     entry.at("truth")});
  }
  return pages;
}

void registerSetPages(const std::string& name, const std::vector<SetPage>& pages, Wear wear) {
  benchmark::RegisterBenchmark(name.c_str(),
                               [name, pages, wear](benchmark::State& state) { readSetPages(state, name, pages, wear); })
      ->Iterations(1)
      ->Unit(benchmark::kSecond);
}

void registerReaderSet() {
  std::vector<SetPage> pages = readerSet();
  if (pages.empty()) {
    std::fprintf(stderr, "no reader set in %s: build the reader_set target first\n", readerSetFolder().c_str());
    return;
  }
  for (const char* reader : {"timetable", "exam", "poster"}) {
    for (const char* part : {"tuning", "kept-aside"}) {
      std::vector<SetPage> chosen;
      for (const SetPage& page : pages) {
        if (page.reader == reader && page.part == part) chosen.push_back(page);
      }
      for (Wear wear : {Wear::Clean, Wear::Photo}) {
        registerSetPages(
            std::string("BM_ReaderSet/") + reader + "/" + part + (wear == Wear::Clean ? "/clean" : "/photo"), chosen,
            wear);
      }
    }
  }
  // A campus's pages mostly share one language, where the sets above change it with
  // nearly every page: the tuning part's photos of every kind, a language at a time,
  // show what the kept engines cost and save there.
  std::vector<SetPage> campus;
  for (const SetPage& page : pages) {
    if (page.part == "tuning") campus.push_back(page);
  }
  std::stable_sort(campus.begin(), campus.end(),
                   [](const SetPage& a, const SetPage& b) { return a.language < b.language; });
  registerSetPages("BM_ReaderSet/campus/tuning/photo", campus, Wear::Photo);
}

}  // namespace
}  // namespace quorvel::server::reader

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  constexpr std::string_view folderFlag = "--reader_set=";
  for (int index = 1; index < argc; ++index) {
    std::string_view argument = argv[index];
    if (argument.starts_with(folderFlag))
      quorvel::server::reader::readerSetFolder() = argument.substr(folderFlag.size());
  }
  quorvel::server::reader::registerReaderSet();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
