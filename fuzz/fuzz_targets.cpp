#include "fuzz/fuzz_targets.h"

#include "fuzz/scenario_play.h"

namespace qor::fuzz {

// Equipment lists and sounds (fuzz/equipment_targets.cpp).
int Weapons(const uint8_t* data, size_t size);
int Vehicles(const uint8_t* data, size_t size);
int Pieces(const uint8_t* data, size_t size);
int Sounds(const uint8_t* data, size_t size);
int Database(const uint8_t* data, size_t size);
int Wave(const uint8_t* data, size_t size);
int KillRows(const uint8_t* data, size_t size);
// The six kill-percentage exchange files imported (fuzz/kill_exchange_target.cpp).
int KillExchangeFiles(const uint8_t* data, size_t size);
// The map's parts and pictures (fuzz/map_targets.cpp).
int Elevation(const uint8_t* data, size_t size);
int GameMap(const uint8_t* data, size_t size);
int Environment(const uint8_t* data, size_t size);
int Obstacles(const uint8_t* data, size_t size);
int Holes(const uint8_t* data, size_t size);
int Graphics(const uint8_t* data, size_t size);
int HelpMap(const uint8_t* data, size_t size);
int TileMap(const uint8_t* data, size_t size);
int Bitmap(const uint8_t* data, size_t size);
// The force's files in play (fuzz/force_targets.cpp).
int Units(const uint8_t* data, size_t size);
int OrderSOPs(const uint8_t* data, size_t size);
int Hierarchy(const uint8_t* data, size_t size);
int FormationTemplates(const uint8_t* data, size_t size);
int OperationsOrder(const uint8_t* data, size_t size);
// Peers' records (fuzz/sync_targets.cpp).
int SyncRecords(const uint8_t* data, size_t size);
int UnitStateList(const uint8_t* data, size_t size);
int FireMissionRecord(const uint8_t* data, size_t size);
int ObstacleRecords(const uint8_t* data, size_t size);
// The scenario's pieces as the document reads them (fuzz/document_targets.cpp).
int Mission(const uint8_t* data, size_t size);
int UnitsPart(const uint8_t* data, size_t size);
int SavedGame(const uint8_t* data, size_t size);
int Scenario(const uint8_t* data, size_t size);
// Text and settings (fuzz/text_targets.cpp).
int KeyedFile(const uint8_t* data, size_t size);
int LobbyAnswer(const uint8_t* data, size_t size);
int LinkFile(const uint8_t* data, size_t size);
int HtmlTemplate(const uint8_t* data, size_t size);
// The session's reading of peers' bytes (fuzz/session_targets.cpp).
int NetworkMessages(const uint8_t* data, size_t size);
int SessionDispatch(const uint8_t* data, size_t size);
// Objects a team-mate passes (fuzz/pass_target.cpp).
int PassedObjects(const uint8_t* data, size_t size);
// The transport's readers (fuzz/transport_targets.cpp).
int HubPackets(const uint8_t* data, size_t size);
int FrameCutter(const uint8_t* data, size_t size);
// Peers' records of play in sequence, through the hosting player's document
// (fuzz/record_target.cpp).
int PeerRecords(const uint8_t* data, size_t size);

// The builder's list files, read by name with everything they name
// (fuzz/builder_list_targets.cpp).
int BuilderUnitList(const uint8_t* data, size_t size);
int BuilderHoleList(const uint8_t* data, size_t size);
int BuilderObstacleList(const uint8_t* data, size_t size);
int BuilderMissionList(const uint8_t* data, size_t size);
int BuilderOpordList(const uint8_t* data, size_t size);
// A unit package merged into a side (fuzz/package_target.cpp).
int UnitPackage(const uint8_t* data, size_t size);

// The builder's map authoring (fuzz/map_edit_targets.cpp).
int DemText(const uint8_t* data, size_t size);
int ElevationData(const uint8_t* data, size_t size);
int HarrowMap(const uint8_t* data, size_t size);
int TerrainTypeList(const uint8_t* data, size_t size);
// DX Convert's source picture (fuzz/dx_convert_target.cpp).
int DxConvertPicture(const uint8_t* data, size_t size);

#ifdef QOR_FUZZ_VIEW
// The map view's settings file (fuzz/view_properties_target.cpp).
int ViewPropertiesFile(const uint8_t* data, size_t size);
#endif

const std::vector<Target>& Targets() {
  static const std::vector<Target> targets = {
      {"wep", Weapons},
      {"veh", Vehicles},
      {"pca", Pieces},
      {"smg", Sounds},
      {"dbs", Database},
      {"emp", Elevation},
      {"gmp", GameMap},
      {"env", Environment},
      {"aim", HelpMap},
      {"map", TileMap},
      {"bmp", Bitmap},
      {"wav", Wave},
      {"kcsv", KillRows},
      {"csv", KillExchangeFiles},
      {"keyed", KeyedFile},
      {"html", HtmlTemplate},
      {"lnk", LinkFile},
      {"lob", LobbyAnswer},
      {"fob", Obstacles},
      {"hoa", Holes},
      {"gra", Graphics},
      {"unt", Units},
      {"sop", OrderSOPs},
      {"frm", FormationTemplates},
      {"ord", OperationsOrder},
      {"hra", Hierarchy},
      {"syn", SyncRecords},
      {"usy", UnitStateList},
      {"fms", FireMissionRecord},
      {"unl", UnitsPart},
      {"osy", ObstacleRecords},
      {"kzn", Scenario},
      {"asg", SavedGame},
      {"msn", Mission},
      // The builder's list files.
      {"bunl", BuilderUnitList},
      {"hol", BuilderHoleList},
      {"obs", BuilderObstacleList},
      {"ams", BuilderMissionList},
      {"opd", BuilderOpordList},
      {"pkg", UnitPackage},
      // The builder's map authoring.
      {"dem", DemText},
      {"xdm", ElevationData},
      {"harrow", HarrowMap},
      {"ttp", TerrainTypeList},
      {"dxc", DxConvertPicture},
#ifdef QOR_FUZZ_VIEW
      {"vpl", ViewPropertiesFile},
#endif
      // Multiplayer
      {"net", NetworkMessages},
      {"dsp", SessionDispatch},
      {"pas", PassedObjects},
      {"hub", HubPackets},
      {"cut", FrameCutter},
      // Whole scenarios and saved games in play (fuzz/scenario_targets.cpp).
      {"scn", DamagedScenario},
      {"lsg", SavedGameInPlay},
      {"rec", PlayerRecord},
#ifdef QOR_FUZZ_VIEW
      {"mst", SessionSaveTail},
#endif
      {"seq", PeerRecords},
  };
  return targets;
}

const Target* FindTarget(const std::string& name) {
  for (const Target& t : Targets()) {
    if (name == t.name) return &t;
  }
  return nullptr;
}

}  // namespace qor::fuzz
