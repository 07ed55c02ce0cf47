// The unit symbols of a side's hierarchy tree: eight pictures per symbol
// name (plain, two leader frames, greyed, and the same with the lock mark),
// then the mounted block and the destroyed picture.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/app_services.h"
#include "display/bitmap_image.h"
#include "display/blit.h"
#include "display/dc.h"
#include "display/image_list.h"
#include "display/screen.h"
#include "display/sprite_sheet.h"
#include "model/equipment/piece_array.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/platoon_drawing.h"

namespace {

// The colour passed as key when cells are copied, which lets a frame drawn over a symbol leave the
// symbol visible. Its value is the same whether red or blue comes first.
constexpr uint32_t kMagentaKey = 0xFF00FFu;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);

// A named cell of a piece list: its sheet's picture and the cell's rectangle.
struct Cell {
  // Borrowed from the sheet, not owned. Null marks a cell that was not found.
  const qor::BitmapImage* picture = nullptr;
  CRect rect;
  int Width() const { return rect.right - rect.left; }
  int Height() const { return rect.bottom - rect.top; }
};

// On failure the cell is left as it was, so a fresh Cell stays empty and DrawKeyed then draws
// nothing. That is why BuildSymbolImageList can ignore the result for symbols and frames.
bool FindCell(const CPieceArray* pieces, const std::string& name, Cell* cell) {
  if (!pieces || name.empty()) return false;
  int position = 0;
  const int index = pieces->FindPieceInLists(name, &position);
  const CPiece* piece = index >= 0 ? pieces->GetPiece(index) : nullptr;
  const CSpriteSheet* sheet = piece ? piece->GetSheet() : nullptr;
  if (!sheet || !sheet->GetImage() || sheet->GetA() <= 0) return false;
  const int w = sheet->GetCellWidth();
  const int h = sheet->GetCellHeight();
  if (w <= 0 || h <= 0) return false;
  // Cells are numbered row by row, with GetA() cells to a row. With 4 to a row and cells of 32 by
  // 32, position 6 is column 2, row 1, which gives the rectangle 64, 32, 96, 64.
  const int column = position % sheet->GetA();
  const int row = position / sheet->GetA();
  cell->picture = sheet->GetImage();
  cell->rect = CRect{column * w, row * h, column * w + w, row * h + h};
  return true;
}

void DrawKeyed(const Cell& cell, qor::BitmapImage& target, const CRect& where) {
  if (cell.picture) qor::StretchPixels(*cell.picture, cell.rect, target, where, &kMagentaKey);
}

// A hollow rectangle from (1, 1) to (width - 1, height - 1): a wide pen, then
// a one-pixel pen over its middle.
void DrawFrame(qor::BitmapImage& image, COLORREF wide, COLORREF thin) {
  HDC hdc = qor::NewImageDC(&image);
  {
    CDC dc;
    dc.Attach(hdc);
    // The null brush keeps the inside of the rectangle unpainted, so the symbol under the frame
    // survives.
    dc.SelectStockObject(NULL_BRUSH);
    CPen widePen(PS_SOLID, 3, wide);
    CPen* old = dc.SelectObject(&widePen);
    // The right and bottom edges are exclusive: in an image 32 wide the outline runs along pixels
    // 1 and 30, and the wide pen covers 0 to 2 and 29 to 31.
    dc.Rectangle(1, 1, image.Width() - 1, image.Height() - 1);
    CPen thinPen(PS_SOLID, 1, thin);
    dc.SelectObject(&thinPen);
    dc.Rectangle(1, 1, image.Width() - 1, image.Height() - 1);
    // The old pen goes back before the two local pens are destroyed, as a pen must not be deleted
    // while selected. Detach then leaves the context for DeleteImageDC to release.
    dc.SelectObject(old);
    dc.Detach();
  }
  qor::DeleteImageDC(hdc);
}

// The four variants of a surface, in list order.
void AddVariants(qor::ImageList& list, const qor::BitmapImage& surface, bool plainOnly) {
  // Callers find a variant by its offset, so the order plain, yellow, blue, grey must stay. Each
  // frame is drawn on its own copy and the surface itself is not changed.
  list.Add(surface, kColorKeyMagenta);
  if (plainOnly) return;
  qor::BitmapImage yellow = surface;
  DrawFrame(yellow, RGB(255, 255, 0), kWhite);
  list.Add(yellow, kColorKeyMagenta);
  qor::BitmapImage blue = surface;
  DrawFrame(blue, RGB(0, 128, 255), RGB(0, 255, 255));
  list.Add(blue, kColorKeyMagenta);
  qor::BitmapImage grey = surface;
  for (int y = 0; y < grey.Height(); ++y) {
    // Greys a chessboard of pixels: 0, 2, 4 on even rows and 1, 3, 5 on odd ones, background
    // included.
    for (int x = (y % 2 == 1) ? 1 : 0; x < grey.Width(); x += 2) grey.Row(y)[x] = qor::PixelOf(kGrey);
  }
  list.Add(grey, kColorKeyMagenta);
}

}  // namespace

// Splits off the echelon word, and all three words have seven letters. The character before the
// word is dropped unseen: "Tank platoon" has 12 characters, so the first 4 remain. The match is
// case-sensitive, and without one the result is empty and kind keeps its value.
std::string CHierarchyArray::SplitSymbolName(const std::string& name, int* kind) {
  static const struct {
    const char* word;
    int kind;
  } kWords[] = {{"vehicle", qor::echelon::kElement},
                {"platoon", qor::echelon::kPlatoon},
                {"company", qor::echelon::kCompany}};
  if (name.size() < 7) return {};
  const std::string last = name.substr(name.size() - 7);
  for (const auto& w : kWords) {
    if (last != w.word) continue;
    if (kind) *kind = w.kind;
    return name.size() > 8 ? name.substr(0, name.size() - 8) : std::string();
  }
  return {};
}

std::string CHierarchyArray::GetEchelonSymbolName(int kind) const {
  // A name set for the force wins; the default frame is used only when there is none.
  std::string name = qor::App().GetForceSymbolName(m_side, kind);
  if (!name.empty()) return name;
  // The builder swaps no symbols and shows every side but the first two as
  // the neutral one.
  const bool builder = qor::App().IsBuilder();
  const int side = builder && m_side != 0 && m_side != 1 ? 2 : m_side;
  return qor::DefaultForceFrameName(kind, side, !builder && qor::App().State().enemyEquipped);
}

// The caller owns the returned list. Names are appended to those already in the caller's vector,
// without repeats, and m_symbolNames keeps the same order, so name i has its pictures at 8 * i to
// 8 * i + 7.
std::unique_ptr<qor::ImageList> CHierarchyArray::BuildSymbolImageList(const CPieceArray* pieces,
                                                                      std::vector<std::string>* names) {
  std::vector<std::string> local;
  std::vector<std::string>& list = names ? *names : local;
  for (int i = 0; i < GetChildCount(); ++i) {
    if (const CHierarchyElement* e = GetChild(i)) {
      const std::string name = e->GetSymbolName();
      if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
    } else if (const CHierarchyPlatoon* p = GetPlatoon(i)) {
      p->ListSymbolNames(&list);
    } else if (const CHierarchyCompany* c = GetCompany(i)) {
      c->ListSymbolNames(&list);
    }
  }
  // Cleared before the early return, so that no old names remain when there is no image list.
  m_symbolNames.clear();
  if (list.empty()) return nullptr;

  int maxWidth = 0;
  int maxHeight = 0;
  for (const std::string& name : list) {
    m_symbolNames.push_back(name);
    int kind = 0;
    Cell cell;
    if (FindCell(pieces, SplitSymbolName(name, &kind), &cell)) {
      maxWidth = std::max(maxWidth, cell.Width());
      maxHeight = std::max(maxHeight, cell.Height());
    }
  }
  const CPieceArray* markers = qor::GetMarkerPieces();
  Cell lockMark;
  const bool hasLockMark = FindCell(markers, "Echelon Locked Yellow", &lockMark);
  // The limit is a third of the full cell size while the pictures are half size: for a widest cell
  // of 96, the picture is 48 wide and the mark at most 32.
  const CRect lockRect{0, 0, std::min(maxWidth / 3, lockMark.Width()),
                       std::min(maxHeight / 3, lockMark.Height())};

  int width = maxWidth / 2;
  if (const CScreen* screen = qor::App().GetScreen()) width = std::min(width, screen->GetWidth());
  const int count = static_cast<int>(list.size());
  // Eight pictures for each name, eight for the mounted block and one for the destroyed picture.
  // Three names make 33: the names take 0 to 23, mounted 24 to 31 and destroyed 32.
  auto images = std::make_unique<qor::ImageList>(width, maxHeight / 2, 8 * count + 9, 8);
  const CRect whole{0, 0, images->GetWidth(), images->GetHeight()};

  // A copy, so that the two extra names do not reach the caller's vector.
  std::vector<std::string> drawn = list;
  drawn.push_back("Mounted Grey");
  drawn.push_back("Destroyed Grey");
  for (size_t i = 0; i < drawn.size(); ++i) {
    const bool named = i < list.size();
    Cell symbol;
    Cell frame;
    if (named) {
      int kind = 0;
      const std::string piece = SplitSymbolName(drawn[i], &kind);
      FindCell(pieces, piece, &symbol);
      FindCell(markers, GetEchelonSymbolName(kind), &frame);
    } else {
      FindCell(markers, drawn[i], &symbol);
    }
    // Pictures that cannot be found leave white places, so that the
    // pictures after them keep their indices.
    qor::BitmapImage plain(images->GetWidth(), images->GetHeight());
    plain.Fill(qor::PixelOf(kWhite));
    DrawKeyed(symbol, plain, whole);
    // The frame must follow the symbol, as both fill the whole picture and the later one lies on
    // top.
    if (named) DrawKeyed(frame, plain, whole);
    qor::BitmapImage locked = plain;
    // The mounted block gets no lock mark, so its last four pictures repeat its first four and
    // keep the step of eight.
    if (named && hasLockMark) DrawKeyed(lockMark, locked, lockRect);
    const bool destroyed = i + 1 == drawn.size();
    AddVariants(*images, plain, destroyed);
    if (!destroyed) AddVariants(*images, locked, false);
  }
  return images;
}
