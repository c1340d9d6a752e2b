#pragma once
// The entry point of a shared object the app opens when it first needs it, so that the
// libraries behind it (OpenCV, poppler, Tesseract) stay out of the app's start.
//
//   static const auto* table = static_cast<const ImageModule*>(
//       moduleTable(QUORVEL_IMAGE_MODULE, "quorvelImageModule", "Image"));

namespace quorvel {

// Opens the object at `path` and answers what its function `entry` (taking nothing,
// returning a pointer) returns. Null when the object cannot be opened or has no such
// function, which is logged under `category`. Callers keep the answer: each call opens.
const void* moduleTable(const char* path, const char* entry, const char* category);

}  // namespace quorvel
