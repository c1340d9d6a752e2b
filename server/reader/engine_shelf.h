#pragma once
// Recognition engines kept per language list and lent to whichever thread reads. An
// engine is costly to start and cannot be shared by two threads at once, but a thread
// that kept its own engine of every language it met held them all for the program's
// life, on every thread. On the shelf, the engines of one language are as many as were
// ever in use at once; once given back, the least recently used are dropped beyond
// `kept`, so the languages a campus reads stay and one read now and then goes.
//
//   EngineShelf<Engine> shelf([](const std::string& languages) { return start(languages); }, 16);
//   {
//     auto engine = shelf.lend("fra+eng");
//     engine->read(...);
//   }  // back on the shelf

#include <cstddef>
#include <functional>
#include <iterator>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace quorvel::server::reader {

template <class Engine>
class EngineShelf {
public:
  using Start = std::function<std::unique_ptr<Engine>(const std::string& languages)>;

  // An engine lent to one thread, given back when it goes.
  class Lent {
  public:
    Lent(EngineShelf& shelf, std::string languages, std::unique_ptr<Engine> engine)
        : shelf(&shelf), languages(std::move(languages)), engine(std::move(engine)) {}
    Lent(Lent&&) noexcept = default;
    Lent& operator=(Lent&&) = delete;
    ~Lent() {
      if (engine) shelf->giveBack(std::move(languages), std::move(engine));
    }
    Engine& operator*() const { return *engine; }
    Engine* operator->() const { return engine.get(); }

  private:
    EngineShelf* shelf;
    std::string languages;
    std::unique_ptr<Engine> engine;
  };

  EngineShelf(Start start, std::size_t kept) : start(std::move(start)), kept(kept) {}

  // An idle engine of `languages`, or a new one when all of them are lent. Throws what
  // starting one throws.
  Lent lend(const std::string& languages) {
    {
      std::lock_guard lock(mutex);
      for (auto at = idle.begin(); at != idle.end(); ++at) {
        if (at->first != languages) continue;
        std::unique_ptr<Engine> engine = std::move(at->second);
        idle.erase(at);
        return Lent(*this, languages, std::move(engine));
      }
    }
    // Started outside the lock: the other threads go on lending meanwhile.
    return Lent(*this, languages, start(languages));
  }

  // The engines on the shelf, not lent.
  std::size_t idleCount() const {
    std::lock_guard lock(mutex);
    return idle.size();
  }

private:
  void giveBack(std::string languages, std::unique_ptr<Engine> engine) {
    std::list<std::pair<std::string, std::unique_ptr<Engine>>> dropped;
    {
      std::lock_guard lock(mutex);
      idle.emplace_front(std::move(languages), std::move(engine));
      // The least recently used, at the back, are dropped after the lock is let go:
      // an engine takes a while to free.
      while (idle.size() > kept) dropped.splice(dropped.end(), idle, std::prev(idle.end()));
    }
  }

  Start start;
  std::size_t kept;
  mutable std::mutex mutex;
  std::list<std::pair<std::string, std::unique_ptr<Engine>>> idle;  // most recently given back first
};

}  // namespace quorvel::server::reader
