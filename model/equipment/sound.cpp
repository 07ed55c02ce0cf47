/*
 * Saves and loads a sound by name alone; its buffer and loaded flag aren't stored.
 */
#include "model/equipment/sound.h"

#include "common/archive.h"

QOR_IMPLEMENT_SERIAL(CSound, CObject, 1)

CSound::CSound() = default;

CSound::CSound(std::string name) : m_name(std::move(name)) {}

CSound::~CSound() = default;

void CSound::Serialize(CArchive& ar) {
  CObject::Serialize(ar);
  ar.String(m_name);
}
