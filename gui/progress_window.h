#pragma once

#include <memory>

#include "common/app_services.h"

class QWidget;

namespace qor {

// The Please Wait window as the progress window of the long map operations:
// the reason, a progress bar 0..100 and Cancel.
std::unique_ptr<ProgressWindow> MakeProgressWindow(QWidget* parent, const std::string& reason);

}  // namespace qor
