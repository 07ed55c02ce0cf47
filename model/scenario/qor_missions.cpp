#include "model/scenario/qor_missions.h"

QOR_IMPLEMENT_SERIAL(CQorMissions, CObject, 1)

void CQorMissions::Serialize(CArchive& ar) {
  ar.String(m_fileName);
  ar.String(m_friendlyFile);
  ar.String(m_neutralFile);
  ar.String(m_enemyFile);
}
