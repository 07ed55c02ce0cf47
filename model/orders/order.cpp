#include "model/orders/order.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <system_error>

#include "common/app_services.h"
#include "common/data_file.h"
#include "common/folders.h"
#include "model/equipment/list_file.h"

QOR_IMPLEMENT_SERIAL(COrder, CObject, 1)

namespace {

namespace fs = std::filesystem;

bool IsDocumentKind(const fs::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* allowed : {".htm", ".html", ".txt", ".rtf", ".pdf"}) {
    if (ext == allowed) return true;
  }
  return false;
}

// The document as a regular file of the data folder of a kind a viewer
// shows; nothing for any other name.
std::optional<fs::path> DocumentPath(const std::string& name) {
  const auto found = qor::Folders::ResolveIn(qor::App().GetFolders().Data(), name);
  std::error_code ec;
  if (!found || !fs::is_regular_file(*found, ec) || !IsDocumentKind(*found)) return std::nullopt;
  return found;
}

// Where a document of a viewed kind would lie in the data folder when no
// such file is there; nothing for a name outside the folder or of another
// kind, or one that names something else.
std::optional<fs::path> MissingDocumentPath(const std::string& name) {
  if (name.empty()) return std::nullopt;
  const auto target = qor::Folders::TargetIn(qor::App().GetFolders().Data(), name);
  std::error_code ec;
  if (!target || fs::exists(*target, ec) || ec || !IsDocumentKind(*target)) return std::nullopt;
  return target;
}

}  // namespace

COrder::COrder() = default;

COrder::~COrder() = default;

void COrder::Serialize(CArchive& ar) {
  ar.String(m_fileName);
  ar.String(m_missionName);
  ar.String(m_documentName);
}

void COrder::Show() {
  qor::AppServices& app = qor::App();
  const bool inBrowser = app.GetSettings().GetBool("[order in browser]", false);
  auto path = DocumentPath(m_documentName);
  // A page that is not there is shown by the viewer as a missing page; the
  // desktop is never handed a file that does not exist.
  if (!path && !inBrowser) path = MissingDocumentPath(m_documentName);
  if (!path) return;
  if (inBrowser) {
    app.OpenAddress(path->string());
    return;
  }
  // The window object is made on the first showing, so orders that are
  // only read never make one.
  if (!m_viewer) m_viewer = app.CreateOrderViewer();
  if (m_viewer) m_viewer->Show(m_missionName, path->string());
}

bool COrder::IsViewerOpen() const { return m_viewer && m_viewer->IsOpen(); }

void COrder::CloseViewer() {
  if (m_viewer) m_viewer->Close();
}

int LoadOperationsOrderFile(COrder* order, const std::string& fileName) {
  if (!order) return 0;
  COrder read;
  std::string opened;
  if (!qor::ReadListFile(
          fileName, "ord", [&](CArchive& ar) { read.Serialize(ar); }, opened))
    return 0;
  order->m_missionName = read.m_missionName;
  order->m_documentName = read.m_documentName;
  // The name opened, not the one stored.
  order->m_fileName = opened;
  return 1;
}

bool COrder::SaveAs(const std::string& name) {
  // The record holds the name it is written under.
  return qor::SaveDataRecord(m_fileName, name, "ord", *this);
}
