#pragma once

#include <string>

#include "common/archive.h"
#include "common/object.h"
#include "model/battlefield/graphic.h"

class CQorGameMap;

// A list of overlay graphics (".gra"): the manoeuvre graphics or the
// situation template of an operations order.
class CGraphicArray : public CObject, public qor::ObArray<CGraphic> {
  QOR_DECLARE_SERIAL(CGraphicArray)
 public:
  CGraphicArray() = default;
  CGraphicArray(const CGraphicArray&) = delete;
  CGraphicArray& operator=(const CGraphicArray&) = delete;
  ~CGraphicArray() override;

  // The name first, then the graphics; unlike the other lists of the map.
  // Loading replaces both only when both were read.
  void Serialize(CArchive& ar) override;
  // Writes the file under `name` in the data folder, a save dialog asking
  // when it is empty or cannot be written (Cancel: false); the file name
  // then is the name written.
  bool SaveAs(const std::string& name);

  // Loads a ".gra" file from the data folder, asking for another while the
  // named one does not open; false on Cancel. A damaged file throws
  // qor::ArchiveError and leaves the list as it was.
  bool LoadFile(const std::string& name);

  // Draws every graphic in list order. With `secondList` 0 the graphics take
  // the situation colour when the application's graphics side setting is
  // set; the second list takes the other colour, so that the two swap
  // together.
  void Draw(CQorGameMap* map, int secondList);

  std::string m_name = "*.gra";
};
