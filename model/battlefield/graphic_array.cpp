/*
 * Stores, loads and draws a list of overlay graphics. Serialize handles one record, and LoadFile
 * and SaveAs take as the list's name the file actually used. Loading goes through temporaries, so
 * a throw midway leaves the old list whole. Draw makes one colour choice for the whole list.
 */
#include "model/battlefield/graphic_array.h"

#include <algorithm>

#include "common/app_services.h"
#include "common/data_file.h"
#include "model/equipment/list_file.h"

QOR_IMPLEMENT_SERIAL(CGraphicArray, CObject, 1)

CGraphicArray::~CGraphicArray() = default;

void CGraphicArray::Serialize(CArchive& ar) {
  CArchive::ClassScope scope(ar, "CGraphicArray");
  if (ar.IsStoring()) {
    ar.WriteString(m_name);
    qor::WriteObjects(ar, m_items);
    return;
  }
  std::string name = ar.ReadString();
  // A stored null graphic is dropped: drawing and editing use each entry.
  auto items = qor::ReadObjects<CGraphic>(ar, qor::NullElements::Drop);
  m_name = std::move(name);
  m_items = std::move(items);
}

bool CGraphicArray::LoadFile(const std::string& name) {
  CGraphicArray loaded;
  std::string opened;
  if (!qor::ReadListFile(
          name, "gra", [&](CArchive& ar) { loaded.Serialize(ar); }, opened))
    return false;
  m_items = std::move(loaded.m_items);
  // The file opened may differ from the one asked for, so its name also replaces the one read from
  // the record.
  m_name = opened;
  return true;
}

void CGraphicArray::Draw(CQorGameMap* map, int secondList) {
  const bool side = qor::HasApp() && qor::App().State().graphicsSide != 0;
  const bool situation = secondList == 0 ? side : !side;
  for (const auto& g : m_items) g->Draw(map, situation);
}

bool CGraphicArray::SaveAs(const std::string& name) {
  std::string written = name;
  if (!qor::SaveDataObject(written, "gra", *this)) return false;
  m_name = written;
  return true;
}
