#pragma once

#include <memory>
#include <string>

#include "common/archive.h"
#include "common/geometry.h"
#include "common/object.h"

class CQorGameMap;

namespace qor {

// A marker picture made from the application's marker pieces. It places
// itself centred on a map position through the game map's elevation map and
// the view's zoom and scroll, and draws into the back buffer only when it
// meets the map's visible area.
class MarkerPicture {
 public:
  virtual ~MarkerPicture() = default;
  virtual void DrawAt(float x, float y, CQorGameMap* map, float scale) = 0;
};

// Makes marker pictures by piece name; null when the piece or its surface is
// missing. The program installs one; without it no marker is loaded.
class MarkerPictureSource {
 public:
  virtual ~MarkerPictureSource() = default;
  virtual std::unique_ptr<MarkerPicture> MakeMarker(const std::string& pieceName) = 0;
};

void SetMarkerPictureSource(MarkerPictureSource* source);
MarkerPictureSource* GetMarkerPictureSource();

}  // namespace qor

// One entry of a task organisation: a unit named by its unit index and
// unit-array index. A negative unit-array index is a wildcard in look-ups.
class CTaskOrg : public CObject {
  QOR_DECLARE_SERIAL(CTaskOrg)

 public:
  // Reading sets the indices.
  CTaskOrg();
  CTaskOrg(int unitIndex, int unitArrayIndex);
  CTaskOrg(const CTaskOrg& other);
  CTaskOrg& operator=(const CTaskOrg&) = delete;
  ~CTaskOrg() override;

  void Serialize(CArchive& ar) override;

  // Draws the entry's marker centred on the map position; nothing when no
  // marker picture is loaded.
  virtual void DrawMarker(float x, float y, CQorGameMap* map, bool nato, float scale);
  // 1 for entries that name a hierarchy unit (platoon or company) by name.
  virtual int IsHierarchyKind() const { return 0; }

  static constexpr const char* kMarkerPiece = "TaskOrg Marker Green";
  static constexpr const char* kNatoMarkerPiece = "NATO TaskOrg Marker Green";

  // Loads the plain or the NATO marker picture; without the picture the
  // entry simply has no marker.
  void LoadMarker(bool nato);
  bool IsMarkerLoaded() const { return m_markerLoaded; }
  bool IsNatoMarker() const { return m_natoMarker; }

  int m_unitIndex = qor::kNotSet;
  int m_unitArrayIndex = qor::kNotSet;

 private:
  std::unique_ptr<qor::MarkerPicture> m_marker;
  bool m_markerLoaded = false;
  bool m_natoMarker = false;
};

// An entry that names a platoon or company of a hierarchy.
class CHierarchyTaskOrg : public CTaskOrg {
  QOR_DECLARE_SERIAL(CHierarchyTaskOrg)

 public:
  CHierarchyTaskOrg() = default;
  CHierarchyTaskOrg(int unitIndex, int unitArrayIndex, std::string name)
      : CTaskOrg(unitIndex, unitArrayIndex), m_name(std::move(name)) {}

  void Serialize(CArchive& ar) override;
  int IsHierarchyKind() const override { return 1; }

  std::string m_name;
};
