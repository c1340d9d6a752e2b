#pragma once
// Pictures that live only in memory (a photo being prepared, before anything saves it),
// shown by the page through an address of their own. The address stays valid while
// someone holds the picture; the host answers a request for it with the picture as JPEG.
//
//   View preview = BitmapImage(memoryImageURL(prepared));
//   ImageRef served = memoryImage("memory-image/3");   // the host's side

#include <string>
#include <string_view>

#include "platform/image/image.h"

namespace quorvel {

// "memory-image/<n>", the same for one picture as long as it lives. Main queue only.
std::string memoryImageURL(const ImageRef& image);
// The picture of an address made by `memoryImageURL`; null once nobody holds it.
ImageRef memoryImage(std::string_view url);

}  // namespace quorvel
