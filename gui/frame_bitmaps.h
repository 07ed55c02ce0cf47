#pragma once

#include <QImage>
#include <string>

namespace qor {

// A bitmap file of the data folder (found in any case) read as a device
// independent bitmap and converted for the screen; a null image when the file
// does not open or is not a bitmap the layer reads.
QImage ReadDataBitmap(const std::string& name);

}  // namespace qor
