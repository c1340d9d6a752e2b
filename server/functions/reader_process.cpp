#include "server/functions/reader_process.h"

#include "server/functions/reading_service.h"
#include "server/gateway/log.h"
#include "server/reader/scan_reader.h"

#include <boost/asio/associated_executor.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/local/stream_protocol.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <thread>

namespace quorvel::server {

namespace asio = boost::asio;
using Clock = std::chrono::steady_clock;

namespace {

using Completion = std::function<void(std::exception_ptr, std::string)>;

// A reading's reply JSON is a few kilobytes.
constexpr std::uint64_t answerLimit = 64 * 1024 * 1024;

std::string howItEnded(int status) {
  if (WIFSIGNALED(status)) {
    const char* name = sigabbrev_np(WTERMSIG(status));
    return name ? std::string("was ended by SIG") + name : "was ended by signal " + std::to_string(WTERMSIG(status));
  }
  if (WIFEXITED(status)) return "exited with status " + std::to_string(WEXITSTATUS(status));
  return "ended with wait status " + std::to_string(status);
}

void complete(const Completion& done, ReadingAnswer answer) {
  switch (answer.outcome) {
    case ReadingOutcome::Read: return done(nullptr, std::move(answer.text));
    case ReadingOutcome::Unreadable: return done(std::make_exception_ptr(reader::UnreadablePicture(answer.text)), {});
    case ReadingOutcome::TimedOut: return done(std::make_exception_ptr(reader::ReadingTimedOut()), {});
    case ReadingOutcome::Failed: return done(std::make_exception_ptr(std::runtime_error(answer.text)), {});
  }
}

// The reader's own budgets, which it checks between the stages of a reading and the
// engine at its words.
Clock::duration readingBudget(const std::string& kind) {
  return kind == "exams" ? reader::examPagesBudget : reader::singlePictureBudget;
}

// Past its budget a working reading answers at its next check; the longest stretch
// without one, the decoding and straightening of a large photo on a loaded machine,
// takes a few seconds. 15 s leaves room for several such, and the answer still reaches
// the app well before its own time-out of the request (150 s, 210 s for exam pages)
// with the upload in it.
constexpr auto graceAfterBudget = std::chrono::seconds(15);

Clock::time_point dueTime(const std::string& kind, Clock::time_point handedIn) {
  return handedIn + readingBudget(kind) + graceAfterBudget;
}

}  // namespace

// The sockets and the children are used on one thread of their own, which also starts
// every reader process: the kernel's signal at the parent's death follows the thread
// that forked, and this one lives as long as the gateway.
struct ReaderProcess::Link {
  Link(std::size_t workers, std::size_t memoryLimit)
      : workers(workers), memoryLimit(memoryLimit), guard(asio::make_work_guard(context)) {
    asio::post(context, [this] { startOrLog(); });
    thread = std::thread([this] { context.run(); });
  }

  ~Link() {
    asio::post(context, [this] {
      dueTimer.cancel();
      if (current) finish(*current);
      for (const std::shared_ptr<Child>& child : retired) finish(*child);
    });
    guard.reset();
    thread.join();
  }

  asio::awaitable<std::string> handIn(ReadingRequest request) {
    return asio::async_initiate<const asio::use_awaitable_t<>, void(std::exception_ptr, std::string)>(
        [this](auto handler, ReadingRequest request) {
          auto resume = asio::get_associated_executor(handler);
          auto waiter = std::make_shared<decltype(handler)>(std::move(handler));
          Completion done = [waiter, resume](std::exception_ptr failure, std::string answer) {
            asio::post(resume, [waiter, failure, answer = std::move(answer)]() mutable {
              std::move (*waiter)(failure, std::move(answer));
            });
          };
          asio::post(context,
                     [this, request = std::move(request), done = std::move(done), handedIn = Clock::now()]() mutable {
                       hand(std::move(request), handedIn, std::move(done));
                     });
        },
        asio::use_awaitable, std::move(request));
  }

private:
  struct Reading {
    Completion done;
    std::string kind;
    Clock::time_point handedIn;
    Clock::time_point due;
  };

  struct Waiting {
    std::uint64_t id;
    Clock::time_point handedIn;
    ReadingRequest request;
  };

  // One reader process and the readings handed to it, which stay in it to the end.
  struct Child {
    Child(asio::io_context& context, pid_t pid, int socket)
        : pid(pid), socket(context, asio::local::stream_protocol(), socket) {}

    pid_t pid;
    asio::local::stream_protocol::socket socket;
    std::map<std::uint64_t, Reading> inFlight;
    std::deque<Waiting> waiting;
    bool writing = false;
    // A reading in it passed its due time: new readings go to another.
    bool retired = false;
    // Its socket is closed and the process reaped: the handlers still queued for it do nothing.
    bool over = false;
    std::string sending;
    std::array<char, frameHeadSize> head{};
    std::string received;
  };

  void hand(ReadingRequest request, Clock::time_point handedIn, Completion done) {
    if (!current && !startOrLog())
      return done(std::make_exception_ptr(ReaderProcessEnded("the reader process could not be started")), {});
    const std::uint64_t id = nextId++;
    current->inFlight.emplace(id, Reading{std::move(done), request.kind, handedIn, dueTime(request.kind, handedIn)});
    current->waiting.push_back({id, handedIn, std::move(request)});
    if (!current->writing) writeNext(current);
    armDueTimer();
  }

  bool startOrLog() {
    try {
      start();
      return true;
    } catch (const std::exception& failure) {
      logLine(std::string("[scan] ") + failure.what());
      return false;
    }
  }

  void start() {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) < 0)
      throw std::runtime_error(std::string("Could not make the reader process's socket: ") + std::strerror(errno));
    // Made before forking: between fork and exec only async-signal-safe calls are allowed.
    std::string program = "/proc/self/exe", option(readerProcessOption), count = std::to_string(workers);
    std::array<char*, 4> argv{program.data(), option.data(), count.data(), nullptr};
    const rlimit addressSpace{memoryLimit, memoryLimit};
    const pid_t parent = getpid();
    const pid_t started = fork();
    if (started < 0) {
      const int error = errno;
      close(ends[0]);
      close(ends[1]);
      throw std::runtime_error(std::string("Could not start the reader process: ") + std::strerror(error));
    }
    if (started == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent) _exit(1);  // the gateway ended before the signal was set
      // A group of its own: the signals a terminal sends its foreground group (an interrupt,
      // a hang-up) reach the gateway, which ends its reader process itself.
      setpgid(0, 0);
      if (memoryLimit > 0) setrlimit(RLIMIT_AS, &addressSpace);
      if (ends[1] == readerProcessSocket) fcntl(ends[1], F_SETFD, 0);
      else dup2(ends[1], readerProcessSocket);
      // The gateway's listener, database connections and loops are not the reader's.
      close_range(readerProcessSocket + 1, ~0U, 0);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(ends[1]);
    current = std::make_shared<Child>(context, started, ends[0]);
    readNext(current);
  }

  void writeNext(const std::shared_ptr<Child>& child) {
    child->writing = !child->waiting.empty();
    if (!child->writing) return;
    const Waiting& next = child->waiting.front();
    child->sending = requestFrame(
        next.id, std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - next.handedIn), next.request);
    child->waiting.pop_front();
    asio::async_write(child->socket, asio::buffer(child->sending),
                      [this, child](boost::system::error_code failure, size_t) {
                        if (child->over) return;
                        if (failure) return ended(child);
                        writeNext(child);
                      });
  }

  void readNext(const std::shared_ptr<Child>& child) {
    asio::async_read(
        child->socket, asio::buffer(child->head), [this, child](boost::system::error_code failure, size_t) {
          if (child->over) return;
          if (failure) return ended(child);
          const std::uint64_t length = payloadLength(std::string_view(child->head.data(), child->head.size()));
          if (length > answerLimit) return ended(child);  // no reply comes near it: the reader process is broken
          child->received.resize(length);
          asio::async_read(child->socket, asio::buffer(child->received),
                           [this, child](boost::system::error_code failure, size_t) {
                             if (child->over) return;
                             if (failure) return ended(child);
                             try {
                               answered(*child);
                             } catch (const std::invalid_argument&) {
                               return ended(child);  // a reader process that garbles its answers is of no more use
                             }
                             if (child->retired && child->inFlight.empty()) return endRetired(child);
                             readNext(child);
                           });
        });
  }

  void answered(Child& child) {
    auto [id, answer] = decodeAnswer(child.received);
    auto found = child.inFlight.find(id);
    if (found == child.inFlight.end()) {
      // A reading given up at its due time that came to an end after all: too late to be of use.
      if (id < nextId) return;
      throw std::invalid_argument("An answer to no reading");
    }
    Completion done = std::move(found->second.done);
    child.inFlight.erase(found);
    complete(done, std::move(answer));
  }

  // The reader process's end, noticed on its socket: what was in it fails, and the
  // next reading starts another.
  void ended(const std::shared_ptr<Child>& child) {
    const std::map<std::uint64_t, Reading> failed = std::exchange(child->inFlight, {});
    const std::string end = finish(*child);
    forget(child);
    logLine(std::string("[scan] the ") + (child->retired ? "retired " : "") + "reader process " + end + " with " +
            std::to_string(failed.size()) + (failed.size() == 1 ? " reading" : " readings") + " in it" +
            (child->retired ? "" : "; the next reading starts another"));
    for (const auto& [id, reading] : failed)
      reading.done(std::make_exception_ptr(ReaderProcessEnded("the reader process " + end)), {});
  }

  // Every reading past its due time fails as one that ran out of time. A thread stuck
  // in a reader process cannot be cut out of it: the process takes no more readings,
  // and ends once the others in it have answered or passed their own due time.
  void giveUpOverdue() {
    const Clock::time_point now = Clock::now();
    std::vector<std::shared_ptr<Child>> children = retired;
    if (current) children.push_back(current);
    for (const std::shared_ptr<Child>& child : children) {
      for (auto reading = child->inFlight.begin(); reading != child->inFlight.end();) {
        if (reading->second.due > now) {
          ++reading;
          continue;
        }
        const bool retiring = !child->retired;
        if (retiring) retire(child);
        const auto waited = std::chrono::duration_cast<std::chrono::seconds>(now - reading->second.handedIn);
        logLine("[scan] the " + reading->second.kind + " reading had no answer " + std::to_string(waited.count()) +
                " s after it was handed in: " +
                (retiring ? "its reader process is retired, new readings go to another, and it ends once the "
                            "other readings in it are done"
                          : "its reader process was already retired"));
        reading->second.done(std::make_exception_ptr(ReadingOverdue()), {});
        std::erase_if(child->waiting, [id = reading->first](const Waiting& unsent) { return unsent.id == id; });
        reading = child->inFlight.erase(reading);
      }
      if (child->retired && child->inFlight.empty()) endRetired(child);
    }
    armDueTimer();
  }

  void retire(const std::shared_ptr<Child>& child) {
    child->retired = true;
    retired.push_back(child);
    current.reset();
    startOrLog();
  }

  // A retired reader process with no reading left to answer.
  void endRetired(const std::shared_ptr<Child>& child) {
    finish(*child);
    forget(child);
  }

  void forget(const std::shared_ptr<Child>& child) {
    if (child == current) current.reset();
    std::erase(retired, child);
  }

  void armDueTimer() {
    std::optional<Clock::time_point> earliest;
    auto consider = [&earliest](const Child& child) {
      for (const auto& [id, reading] : child.inFlight)
        if (!earliest || reading.due < *earliest) earliest = reading.due;
    };
    if (current) consider(*current);
    for (const std::shared_ptr<Child>& child : retired) consider(*child);
    if (!earliest) {
      dueTimer.cancel();
      return;
    }
    dueTimer.expires_at(*earliest);
    dueTimer.async_wait([this](boost::system::error_code failure) {
      if (failure != asio::error::operation_aborted) giveUpOverdue();
    });
  }

  // Closes the socket and reaps the child (killed first, should it still run); how it ended.
  std::string finish(Child& child) {
    child.over = true;
    boost::system::error_code ignored;
    child.socket.close(ignored);
    kill(child.pid, SIGKILL);
    int status = 0;
    while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    return howItEnded(status);
  }

  const std::size_t workers;
  const rlim_t memoryLimit;
  asio::io_context context{1};
  asio::executor_work_guard<asio::io_context::executor_type> guard;
  std::thread thread;
  // Where new readings go; none after it ended, until the next reading starts another.
  std::shared_ptr<Child> current;
  std::vector<std::shared_ptr<Child>> retired;
  asio::steady_timer dueTimer{context};
  std::uint64_t nextId = 1;
};

ReaderProcess::ReaderProcess(std::size_t workers, std::size_t memoryLimit)
    : link(std::make_unique<Link>(workers, memoryLimit)) {}

ReaderProcess::~ReaderProcess() = default;

asio::awaitable<nlohmann::json> ReaderProcess::read(ReadingRequest request) {
  const std::string answer = co_await link->handIn(std::move(request));
  co_return nlohmann::json::parse(answer);
}

}  // namespace quorvel::server
