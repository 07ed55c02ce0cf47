#pragma once

#include <string>

namespace qor {

class QorApp;

// The map-input notice's OK: the entered datum and the notice's caption go
// to the document's pending AI order, and the map input ends.
void AcceptMapInputFromNotice(QorApp& app, const std::string& text);

}  // namespace qor
