#include "model/equipment/piece_list_dialog.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/app_services.h"
#include "common/data_file.h"
#include "model/equipment/piece.h"

namespace {

// A damaged file may give any count; the dialog names at most this many.
constexpr int kMostFrames = 32767;

}  // namespace

void CPieceListDialog::OnInitDialog() {
  m_index = 0;
  m_names.clear();
  if (m_list == nullptr) return;
  LoadPicture();
  const int columns = m_list->GetColumns();
  const int rows = m_list->GetRows();
  m_frameWidth = columns > 0 ? m_pictureWidth / columns : 0;
  m_frameHeight = rows > 0 ? m_pictureHeight / rows : 0;

  const int frames = std::clamp(m_list->GetCellCount(), 0, kMostFrames);
  const std::vector<std::string>& stored = m_list->CellNames();
  if (static_cast<int>(stored.size()) == frames) {
    m_names = stored;
  } else {
    // Names that do not match the grid are not trusted to any frame.
    for (int i = 0; i < frames; ++i) m_names.push_back("Undefined" + std::to_string(i));
  }
  SetControlText(kName, m_names.empty() ? std::string() : m_names[0]);
}

void CPieceListDialog::LoadPicture() {
  // The bitmap is looked for in the data folder; while it does not open the
  // open dialog asks for it, and Cancel leaves the dialog without a picture.
  std::string name = m_list->GetBitmapFile();
  auto read = [this](const std::string& stored) {
    std::optional<std::filesystem::path> path = qor::App().GetFolders().Resolve(stored);
    std::error_code ec;
    if (!path || !std::filesystem::is_regular_file(*path, ec)) return false;
    CDib dib;
    if (!dib.ReadPath(path->string())) return false;
    m_picture = std::move(dib);
    return true;
  };
  if (!qor::ChooseDataFile(name, "bmp", read)) return;
  m_list->SetBitmapFile(name);
  CSize size;
  m_picture.GetDimensions(&size);
  m_pictureWidth = std::max(0, static_cast<int>(size.cx));
  m_pictureHeight = std::max(0, static_cast<int>(size.cy));
}

void CPieceListDialog::KeepName() {
  if (m_index >= 0 && m_index < static_cast<int>(m_names.size())) m_names[m_index] = ControlText(kName);
}

void CPieceListDialog::Show(int index) {
  m_index = index;
  SetControlText(kName, m_index < static_cast<int>(m_names.size()) ? m_names[m_index] : std::string());
}

bool CPieceListDialog::PressButton(int id) {
  const int count = static_cast<int>(m_names.size());
  if ((id != kBack && id != kNext) || count == 0) return false;
  KeepName();
  // Both ways wrap round: Back from the first shows the last.
  Show(id == kBack ? (m_index + count - 1) % count : (m_index + 1) % count);
  return true;
}

bool CPieceListDialog::Click(int x, int y) {
  if (x < 0 || y < 0 || x > m_pictureWidth || y > m_pictureHeight) return false;
  if (m_frameWidth <= 0 || m_frameHeight <= 0 || m_list == nullptr) return false;
  const int column = x / m_frameWidth;
  const int row = y / m_frameHeight;
  // The picture's right and bottom edges belong to no frame.
  if (column >= m_list->GetColumns() || row >= m_list->GetRows()) return false;
  const int index = column + row * m_list->GetColumns();
  if (index >= static_cast<int>(m_names.size())) return false;
  KeepName();
  Show(index);
  return true;
}

CSize CPieceListDialog::GrownSize(int clientWidth, int clientHeight) const {
  const int width = clientWidth >= m_pictureWidth ? clientWidth : clientWidth + m_pictureWidth;
  return CSize{width, clientHeight + m_pictureHeight};
}

CRect CPieceListDialog::FrameRect() const {
  // Frames run along the picture's rows: the offset across wraps into rows.
  if (m_pictureWidth <= 0) return CRect{0, 0, m_frameWidth, m_frameHeight};
  const long long across = static_cast<long long>(m_frameWidth) * m_index;
  const int row = static_cast<int>(across / m_pictureWidth);
  const int x = static_cast<int>(across % m_pictureWidth);
  const int y = m_frameHeight * row;
  return CRect{x, y, x + m_frameWidth, y + m_frameHeight};
}

bool CPieceListDialog::OnOK() {
  if (!UpdateData(true)) return false;
  KeepName();
  if (m_list != nullptr) m_list->CellNames() = m_names;
  return true;
}
