#pragma once

namespace qor {

class QorApp;

// The application's marker bitmap set: a new piece array of the four marker
// sheets and sixteen single pieces read from the data folder, installed as
// the application's marker pieces, with one report of the missing files.
// False (after "Invalid Directory") when the data folder cannot be made
// current: start-up ends then.
bool LoadBitmapSet(QorApp& app);

}  // namespace qor
