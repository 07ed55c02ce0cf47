/*
 * Exchanges the tile numbers with their controls, limits 0 to kMaximum, and words the labels by
 * m_pixelLabels, which must be set before initialisation.
 */
#include "model/battlefield/tile_size_dialog.h"

void CTileSizeDialog::DoDataExchange(qor::DataExchange& dx) {
  dx.Int(kWidth, m_width, 0, kMaximum);
  dx.Int(kHeight, m_height, 0, kMaximum);
  dx.Int(kCount, m_count, 0, kMaximum);
}

void CTileSizeDialog::OnInitDialog() {
  SetControlText(kWidthLabel, m_pixelLabels ? "Tile width (pixels)" : "Tile width");
  SetControlText(kHeightLabel, m_pixelLabels ? "Tile height (pixels)" : "Tile height");
  SetControlText(kCountLabel, "Number of Tiles");
}
