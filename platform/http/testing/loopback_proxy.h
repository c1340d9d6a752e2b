#pragma once
// A TCP relay on 127.0.0.1 in front of a local service, whose network a test cuts and
// restores: while cut, every open connection is dropped and new ones are closed at
// once, as a device that lost its network sees it. It stops by itself when destroyed.
//
//   LoopbackProxy proxy(backend.port());
//   settings.backend->projectURL = "http://127.0.0.1:" + std::to_string(proxy.port());
//   proxy.cut();      // offline
//   proxy.restore();  // back online

#include <atomic>
#include <thread>

namespace quorvel {

class LoopbackProxy {
public:
  explicit LoopbackProxy(unsigned short targetPort);
  ~LoopbackProxy();
  LoopbackProxy(const LoopbackProxy&) = delete;
  LoopbackProxy& operator=(const LoopbackProxy&) = delete;

  unsigned short port() const { return listeningPort; }
  void cut();
  void restore();
  bool isCut() const { return offline; }

private:
  void relay();
  void wake() const;

  unsigned short targetPort;
  unsigned short listeningPort = 0;
  int listener = -1;
  int wakeRead = -1;
  int wakeWrite = -1;
  std::atomic<bool> offline{false};
  std::atomic<bool> stopping{false};
  std::thread worker;
};

}  // namespace quorvel
