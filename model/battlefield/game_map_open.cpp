// A game map opened by name: the manifest, then its parts.
#include "common/data_file.h"
#include "model/battlefield/game_map.h"

int CQorGameMap::LoadFromFile(const std::string& name, CScreen* screen) {
  std::string chosen = name;
  if (!qor::ChooseDataFile(chosen, "gmp", [&](const std::string& stored) { return LoadFile(stored) != 0; }))
    return 0;
  m_name = chosen;
  return LoadParts(screen);
}
