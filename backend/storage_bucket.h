#pragma once
// One bucket of object storage, reached as the signed-in user, so the service's rules
// decide which objects they may touch. Object paths are "<folder>/<name>", e.g.
// "5f0c…/avatar.jpg".
//
//   co_await client.storage("avatars").upload(path, jpeg, {.contentType = "image/jpeg", .upsert = true});
//
// Refusals throw `StorageError`.

#include <string>
#include <vector>

#include "platform/runtime/awaitable.h"

namespace quorvel {

class BackendClient;

struct FileOptions {
  // Seconds a reader may cache the object.
  std::string cacheControl = "3600";
  std::string contentType = "application/octet-stream";
  // Replace an object already at the path instead of failing.
  bool upsert = false;
};

class StorageBucket {
public:
  StorageBucket(BackendClient& client, std::string bucket) : client(&client), bucket(std::move(bucket)) {}

  Awaitable<void> upload(std::string path, std::string bytes, FileOptions options) const;
  Awaitable<std::string> download(std::string path) const;
  Awaitable<void> remove(std::vector<std::string> paths) const;

private:
  BackendClient* client;
  std::string bucket;
};

}  // namespace quorvel
