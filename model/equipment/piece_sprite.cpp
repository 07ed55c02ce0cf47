/*
 * Turns pieces into sprites over their sheets and draws a sprite centred on a point. The look-ups
 * by cell name and by piece name both end in MakePieceSprite, which answers null for any piece or
 * cell without a picture. The sheet stays the piece's, so a sprite must not outlive it.
 */
#include "model/equipment/piece_sprite.h"

#include "display/sprite.h"
#include "display/sprite_sheet.h"
#include "model/equipment/piece_array.h"

namespace qor {

std::unique_ptr<CSprite> MakePieceSprite(CPiece* piece, int cell) {
  if (piece == nullptr) return nullptr;
  CSpriteSheet* sheet = piece->GetSheet();
  if (sheet == nullptr) return nullptr;
  // A name past the grid (a list with more names than cells) has no picture.
  if (cell < 0 || cell >= sheet->GetA() * sheet->GetB()) return nullptr;
  // The key is set on the sheet itself, so all sprites over that sheet share it.
  sheet->SetColorKey(MatchSurfaceColor(sheet, kColorKeyMagenta));
  auto sprite = std::make_unique<CSprite>(sheet);
  sprite->m_frame = cell;
  return sprite;
}

std::unique_ptr<CSprite> MakeCellSprite(const CPieceArray& pieces, const std::string& cellName) {
  int cell = 0;
  int index = pieces.FindPieceInLists(cellName, &cell);
  if (index < 0) return nullptr;
  return MakePieceSprite(pieces.GetPiece(index), cell);
}

std::unique_ptr<CSprite> MakeNamedPieceSprite(const CPieceArray& pieces, const std::string& pieceName) {
  // A missing name gives -1, for which GetPiece answers null, and so does this.
  return MakePieceSprite(pieces.GetPiece(pieces.FindPiece(pieceName)), 0);
}

bool DrawSpriteCentred(CSprite& sprite, int x, int y, CSurface* target) {
  if (target == nullptr || sprite.GetSheet() == nullptr) return false;
  const int w = sprite.GetScaledWidth();
  const int h = sprite.GetScaledHeight();
  // Width 5 at x 10 gives left 8, covering columns 8 to 12.
  const int left = x - w / 2;
  const int top = y - h / 2;
  if (w <= 0 || h <= 0 || left >= target->GetWidth() || top >= target->GetHeight() || left + w <= 0 ||
      top + h <= 0) {
    return false;
  }
  sprite.m_x = left;
  sprite.m_y = top;
  return sprite.DrawOnto(target) == DD_OK;
}

}  // namespace qor
