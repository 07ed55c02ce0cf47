// Until the application's map input takes the entered datum, OK on the
// map-input notice ends the input, as Cancel does: the player is never
// left with an input that cannot finish.
#include "game/app/map_input_accept.h"
#include "game/app/qor_app.h"

namespace qor {

void AcceptMapInputFromNotice(QorApp& app, const std::string& text) { app.EndMapInput(); }

}  // namespace qor
