#pragma once

#include <string>

#include "common/archive.h"
#include "common/object.h"

// The scenario's missions component: the mission file of each side and the
// component's own record file name.
class CQorMissions : public CObject {
  QOR_DECLARE_SERIAL(CQorMissions)
 public:
  CQorMissions() = default;

  // The record: own file name, friendly, neutral and enemy mission files
  // (an order of its own, unlike the per-side records of the other
  // components).
  void Serialize(CArchive& ar) override;

  std::string m_fileName;
  std::string m_neutralFile;
  std::string m_enemyFile;
  std::string m_friendlyFile;
  int m_friendlyPresent = 0;
  int m_neutralPresent = 0;
  int m_enemyPresent = 0;
};
