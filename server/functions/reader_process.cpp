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

}  // namespace

// The socket and the child are used on one thread of their own, which also starts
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
      if (socket) finish();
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
  struct Waiting {
    std::uint64_t id;
    Clock::time_point handedIn;
    ReadingRequest request;
  };

  void hand(ReadingRequest request, Clock::time_point handedIn, Completion done) {
    if (!socket && !startOrLog())
      return done(std::make_exception_ptr(ReaderProcessEnded("the reader process could not be started")), {});
    const std::uint64_t id = nextId++;
    inFlight.emplace(id, std::move(done));
    waiting.push_back({id, handedIn, std::move(request)});
    if (!writing) writeNext();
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
      if (memoryLimit > 0) setrlimit(RLIMIT_AS, &addressSpace);
      if (ends[1] == readerProcessSocket) fcntl(ends[1], F_SETFD, 0);
      else dup2(ends[1], readerProcessSocket);
      // The gateway's listener, database connections and loops are not the reader's.
      close_range(readerProcessSocket + 1, ~0U, 0);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(ends[1]);
    child = started;
    socket.emplace(context, asio::local::stream_protocol(), ends[0]);
    readNext();
  }

  void writeNext() {
    writing = !waiting.empty();
    if (!writing) return;
    const Waiting& next = waiting.front();
    sending = requestFrame(next.id, std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - next.handedIn),
                           next.request);
    waiting.pop_front();
    asio::async_write(*socket, asio::buffer(sending),
                      [this, run = generation](boost::system::error_code failure, size_t) {
                        if (run != generation) return;
                        if (failure) return ended();
                        writeNext();
                      });
  }

  void readNext() {
    asio::async_read(*socket, asio::buffer(head), [this, run = generation](boost::system::error_code failure, size_t) {
      if (run != generation) return;
      if (failure) return ended();
      const std::uint64_t length = payloadLength(std::string_view(head.data(), head.size()));
      if (length > answerLimit) return ended();  // no reply comes near it: the reader process is broken
      received.resize(length);
      asio::async_read(*socket, asio::buffer(received), [this, run](boost::system::error_code failure, size_t) {
        if (run != generation) return;
        if (failure) return ended();
        try {
          answered();
        } catch (const std::invalid_argument&) {
          return ended();  // a reader process that garbles its answers is of no more use
        }
        readNext();
      });
    });
  }

  void answered() {
    auto [id, answer] = decodeAnswer(received);
    auto found = inFlight.find(id);
    if (found == inFlight.end()) throw std::invalid_argument("An answer to no reading");
    Completion done = std::move(found->second);
    inFlight.erase(found);
    complete(done, std::move(answer));
  }

  // The reader process's end, noticed on its socket: what was in it fails, and the
  // next reading starts another.
  void ended() {
    const std::map<std::uint64_t, Completion> failed = std::exchange(inFlight, {});
    const std::string end = finish();
    logLine("[scan] the reader process " + end + " with " + std::to_string(failed.size()) +
            (failed.size() == 1 ? " reading" : " readings") + " in it; the next reading starts another");
    for (const auto& [id, done] : failed)
      done(std::make_exception_ptr(ReaderProcessEnded("the reader process " + end)), {});
  }

  // Closes the socket and reaps the child (killed first, should it still run); how it ended.
  std::string finish() {
    ++generation;
    boost::system::error_code ignored;
    socket->close(ignored);
    socket.reset();
    waiting.clear();
    writing = false;
    kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    child = -1;
    return howItEnded(status);
  }

  const std::size_t workers;
  const rlim_t memoryLimit;
  asio::io_context context{1};
  asio::executor_work_guard<asio::io_context::executor_type> guard;
  std::thread thread;
  std::optional<asio::local::stream_protocol::socket> socket;
  pid_t child = -1;
  // Bumped at each end, so that the handlers of an ended socket do nothing.
  std::uint64_t generation = 0;
  std::uint64_t nextId = 1;
  std::map<std::uint64_t, Completion> inFlight;
  std::deque<Waiting> waiting;
  bool writing = false;
  std::string sending;
  std::array<char, frameHeadSize> head{};
  std::string received;
};

ReaderProcess::ReaderProcess(std::size_t workers, std::size_t memoryLimit)
    : link(std::make_unique<Link>(workers, memoryLimit)) {}

ReaderProcess::~ReaderProcess() = default;

asio::awaitable<nlohmann::json> ReaderProcess::read(ReadingRequest request) {
  const std::string answer = co_await link->handIn(std::move(request));
  co_return nlohmann::json::parse(answer);
}

}  // namespace quorvel::server
