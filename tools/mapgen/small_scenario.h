#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qor::mapgen {

struct ScenarioOptions {
  uint32_t seed = 1;
  std::string baseName = "small";  // every file name starts with it
  // Manoeuvre units of each side, in platoons of `platoonSize`; each side
  // also has one artillery piece.
  int unitsPerSide = 4;
  int platoonSize = 2;
  // Leave out the environment (weather, light) or the obstacles component.
  bool environment = true;
  bool obstacles = true;
  // With the obstacles: a wire obstacle near the friendly start as well.
  bool friendlyObstacle = false;
  // Pictures for the vehicles: a picture icon of 36 headings and a NATO
  // symbol each, in the colours below (the top-left pixel of each frame is
  // the colour key). Without them units are not drawn.
  bool vehiclePictures = false;
  // A marker picture for the platoons (with the vehicle pictures) and
  // leaders able to lead them, so that platoon markers draw and can be hit.
  bool platoonMarkers = false;
  // Formation templates and standing procedures the units component names
  // (files the caller writes into the data folder); none when empty.
  std::string formationTemplateFile;
  std::string orderSOPFile;
};

// The colours of the vehicle pictures and of their NATO symbols (0x00BBGGRR).
constexpr uint32_t kVehiclePictureColour = 0x003C8C14;  // RGB(20, 140, 60)
constexpr uint32_t kVehicleSymbolColour = 0x008C143C;   // RGB(60, 20, 140)
// The platoons' marker picture, its cell name and colour.
constexpr const char* kPlatoonMarkerName = "Platoon Marker";
constexpr uint32_t kPlatoonMarkerColour = 0x0000A0F0;  // RGB(240, 160, 0)

// Writes a small scenario into the application's data folder through the
// project's classes: the generated map set, a database of a tank, a gun and
// an observer with high-explosive rounds, two forces whose platoons drive
// towards each other across the map (the paths meet in the middle), an
// artillery piece on each side, a minefield on the enemy's side of the
// meeting point, dug positions, hierarchies with the platoons, and an
// environment with a weather event. The scenario file is
// `<baseName>.kzn`. False with `error` set when a file cannot be written.
bool WriteSmallScenario(const ScenarioOptions& options, std::string* error);

// Writes the bytes as a file of that name in the data folder; false with
// `error` set when it cannot be written.
bool WriteDataBytes(const std::vector<uint8_t>& bytes, const std::string& name, std::string* error);

// The scenario file's name.
std::string ScenarioFileName(const ScenarioOptions& options);

}  // namespace qor::mapgen
