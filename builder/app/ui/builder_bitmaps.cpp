/*
 * Turns the builder's button sets into toolbar strips and two captions into title pictures, then
 * hands both to the shared writers and joins their lists of written files. File names come from
 * the fallbacks of the setup keys, not from the settings in force.
 */
#include "builder/app/ui/builder_bitmaps.h"

#include "builder/app/builder_settings.h"
#include "builder/app/toolbar_sets.h"
#include "gui/interface_bitmaps.h"

namespace qor {

namespace {

const char* DefaultOf(const char* key) {
  for (const SetupKey& e : BuilderSetupKeys()) {
    if (std::string(e.key) == key) return e.fallback;
  }
  return "";
}

}  // namespace

std::vector<std::filesystem::path> WriteBuilderInterfaceBitmaps(const std::filesystem::path& dataFolder) {
  std::vector<ToolbarStrip> strips;
  // Both lookups are null for a mode without a set and are used unchecked, so pass only modes that
  // have one.
  auto add = [&](int mode, bool vantage) {
    ToolbarStrip strip{DefaultOf(BuilderToolBarSetting(mode, vantage)), {}};
    for (int id : *BuilderButtonSet(mode, vantage)) {
      if (id) strip.commands.push_back(QString::fromLatin1(BuilderButtonText(id)));
    }
    strips.push_back(std::move(strip));
  };
  add(kBuilderToolBarBase, true);
  for (int mode : BuilderToolBarModes()) add(mode, false);
  std::vector<std::filesystem::path> written = WriteInterfaceBitmaps(dataFolder, strips);
  const std::string title = DefaultOf("[game title]");
  const std::vector<TitlePicture> titles = {
      {DefaultOf("[build title bitmap]"), QString::fromStdString(title + " Scenario Builder")},
      {DefaultOf("[vantage title bitmap]"), QString::fromStdString(title + " Vantage Suite")}};
  for (const auto& file : WriteTitlePictures(dataFolder, titles)) written.push_back(file);
  return written;
}

}  // namespace qor
