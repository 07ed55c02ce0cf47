#pragma once

#include <memory>
#include <string>

class CPiece;
class CPieceArray;
class CSprite;
class CSurface;

namespace qor {

// Every piece is drawn as a sprite on its sheet, magenta transparent.

// A sprite on cell `cell` of the piece's sheet; null when the piece has no
// picture or the sheet has no such cell. The sprite does not own the sheet.
std::unique_ptr<CSprite> MakePieceSprite(CPiece* piece, int cell = 0);
// The sprite of a named cell of the first piece list that has it.
std::unique_ptr<CSprite> MakeCellSprite(const CPieceArray& pieces, const std::string& cellName);
// The sprite of the first piece of that name, its first cell.
std::unique_ptr<CSprite> MakeNamedPieceSprite(const CPieceArray& pieces, const std::string& pieceName);

// Draws the sprite's frame centred on (x, y) of the target when the frame
// meets the target; true when it was drawn.
bool DrawSpriteCentred(CSprite& sprite, int x, int y, CSurface* target);

}  // namespace qor
