#pragma once

#include <string>

namespace qor {

// A picture file decoded ahead on a thread of its own while the caller goes
// on, for a picture it is about to load (the map's second tile sheet while
// the first one and the rest of the map load): the next BitmapImage::Load
// of the same path takes the decoded pixels, waiting for them if need be,
// instead of reading the file again. The very reader Load uses for such
// files decodes it; a file that reader does not take, or that changed since
// (its size or time), is read by Load as always. One picture at a time.
void PrefetchImage(const std::string& path);
// Forgets a picture decoded ahead and not taken, once its decoding is done.
void DropPrefetchedImage();

}  // namespace qor
