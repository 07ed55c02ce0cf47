/*
 * Holds the builder's table of setup keys and fills a Settings object from it. Values go in by
 * layers, from the general defaults through the table's fallbacks and the fixed link file to the
 * setup file, and a later layer replaces an earlier one. The same table supplies the fallbacks and
 * tells the file reader which keys to look for, so a new key needs just one row.
 */
#include "builder/app/builder_settings.h"

namespace qor {

// Fallbacks are written as text even for numbers, and the kind tells how a value in the file is
// read. A colour takes three rows, one per channel. The opening bracket matters: it keeps
// "[contour map background red]" from being a substring of "[create contour map background red]".
const std::vector<SetupKey>& BuilderSetupKeys() {
  using K = SetupKind;
  static const std::vector<SetupKey> keys = {
      {"[build title bitmap]", K::Text, "admin_mod_title_build.bmp"},
      {"[vantage title bitmap]", K::Text, "admin_mod_title_vantage.bmp"},
      {"[title red]", K::Number, "0"},
      {"[title green]", K::Number, "0"},
      {"[title blue]", K::Number, "0"},
      {"[game title]", K::Text, "Iron Meridian"},
      {"[base build toolbar bitmap]", K::Text, "admin_mod_toolbar_build_base.bmp"},
      {"[base build vantage toolbar bitmap]", K::Text, "admin_mod_toolbar_build_base_vantage.bmp"},
      {"[fm build toolbar bitmap]", K::Text, "admin_mod_toolbar_build_fm.bmp"},
      {"[orders build toolbar bitmap]", K::Text, "admin_mod_toolbar_build_orders.bmp"},
      {"[path build toolbar bitmap]", K::Text, "admin_mod_toolbar_build_path.bmp"},
      {"[graphics build toolbar bitmap]", K::Text, "admin_mod_toolbar_build_graphics.bmp"},
      {"[NATO replacement text]", K::Text, "NATO"},
      {"[maneuver graphics red]", K::Number, "17"},
      {"[maneuver graphics green]", K::Number, "114"},
      {"[maneuver graphics blue]", K::Number, "181"},
      {"[SITTEMP graphics red]", K::Number, "160"},
      {"[SITTEMP graphics green]", K::Number, "60"},
      {"[SITTEMP graphics blue]", K::Number, "93"},
      {"[draw mounted hierarchies]", K::EqualsTrueNoCase, "FALSE"},
      {"[database name]", K::Text, "database1.dbs"},
      {"[overview map color depth]", K::Number, "5"},
      {"[overview map red]", K::Number, "255"},
      {"[overview map green]", K::Number, "255"},
      {"[overview map blue]", K::Number, "255"},
      {"[illumination icon bitmap]", K::Text, "admin_mod_illumination_icons.bmp"},
      {"[no clock dialog]", K::UpperBoolSetOnly, "FALSE"},
      {"[magnify map drawing]", K::UpperBoolSetOnly, "FALSE"},
      {"[create contour map background red]", K::Number, "165"},
      {"[create contour map background green]", K::Number, "165"},
      {"[create contour map background blue]", K::Number, "115"},
      {"[create contour map foreground red]", K::Number, "82"},
      {"[create contour map foreground green]", K::Number, "82"},
      {"[create contour map foreground blue]", K::Number, "8"},
      {"[create contour map line thickness]", K::Number, "0"},
      {"[contour map background red]", K::Number, "165"},
      {"[contour map background green]", K::Number, "165"},
      {"[contour map background blue]", K::Number, "115"},
      {"[enemy SITTEMP replacement text]", K::Text, "Enemy SITTEMP"},
      {"[disable contour over color]", K::UpperBoolSetOnly, "FALSE"},
      {"[no contour grid lines]", K::CaseBool, "FALSE"},
  };
  return keys;
}

void ReadBuilderSettings(Settings& settings, const std::filesystem::path& setupFile) {
  settings.SetDefaults();
  for (const SetupKey& e : BuilderSetupKeys()) {
    // A row without a fallback leaves the value from SetDefaults in place.
    if (e.fallback != nullptr) settings.Set(e.key, e.fallback);
  }
  // The table has no row for this key, so reading the file with that table does not replace it.
  settings.Set("[link file name]", kBuilderLinkFile);
  // Read last so that the file wins over the built-in values; an empty path skips the file
  // altogether.
  if (!setupFile.empty()) settings.ReadSetupFile(setupFile, BuilderSetupKeys());
}

}  // namespace qor
