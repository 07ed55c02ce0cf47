#pragma once

#include "display/surface.h"

// A surface cut into equal cells. A marker sheet takes a and b as its columns
// and rows of frames; a tile sheet as its tile width and height in pixels.
class CSpriteSheet : public CSurface {
 public:
  CSpriteSheet();
  // Loads at once; whether it loaded shows in HasImage().
  CSpriteSheet(CScreen* screen, const char* name, int a, int b, int count);

  // Loads the image and keeps the cell parameters. False (no message) for a
  // null name, an image that does not load, a or b not positive or larger than
  // the image, or a count that the cells cannot hold; the sheet then keeps
  // what it had.
  virtual bool LoadSheet(CScreen* screen, const char* name, int a, int b, int count);

  // A blank (black) picture of a single frame, for pictures drawn at run
  // time; false as CSurface::Create answers.
  bool CreateFrame(CScreen* screen, int width, int height);

  // Width / a and height / b; 0 while the sheet has no cells.
  int GetCellWidth() const { return m_a > 0 ? m_width / m_a : 0; }
  int GetCellHeight() const { return m_b > 0 ? m_height / m_b : 0; }
  int GetA() const { return m_a; }
  int GetB() const { return m_b; }
  int GetCount() const { return m_count; }
  // Tile-sheet names of the two parameters.
  int GetTileWidth() const { return m_a; }
  int GetTileHeight() const { return m_b; }

 protected:
  int m_a = 0;
  int m_b = 0;
  int m_count = 0;
};
