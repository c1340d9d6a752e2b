#pragma once
// Pictures that live only in memory (a photo being prepared, before anything saves it),
// shown by the page through an address of their own. The address stays valid while
// someone holds the picture; the host answers a request for it with the picture as JPEG.
//
//   View preview = views::BitmapImage(prepared);
//   ImageRef served = memoryImage("memory-image/3");   // the host's side
//
// Kept apart from views.h: the bitmap type would meet the symbol view `views::Image`
// in every screen that uses the views' names.

#include <string>
#include <string_view>

#include "platform/image/image.h"
#include "platform/ui/view/views.h"

namespace quorvel {

// "memory-image/<n>", the same for one picture as long as it lives. Main queue only.
std::string memoryImageURL(const ImageRef& image);
// The picture of an address made by `memoryImageURL`; null once nobody holds it.
ImageRef memoryImage(std::string_view url);

namespace views {

// A picture held in memory, served by the host while someone holds it.
View BitmapImage(const ImageRef& image, ContentMode mode = ContentMode::fit);

}  // namespace views

}  // namespace quorvel
