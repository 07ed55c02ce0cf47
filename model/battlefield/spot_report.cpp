/*
 * Keeps the battle log and mirrors it in an optional window. Add and ToggleLogWindow refill the
 * window's list, and a line chosen there comes back through a callback as plain text, which is
 * matched against each report's line.
 */
#include "model/battlefield/spot_report.h"

#include "common/app_services.h"
#include "common/geometry.h"

QOR_IMPLEMENT_SERIAL(CSpotReport, CObject, 1)
QOR_IMPLEMENT_SERIAL(CSpotReportArray, CObject, 1)

void CSpotReport::Serialize(CArchive& ar) {
  ar.Short(m_a);
  ar.Short(m_b);
  ar.Short(m_kind);
  ar.String(m_text);
  ar.Short(m_score);
  ar.Span(m_time);
}

std::string CSpotReport::GetLine() const { return m_time.Format("%D, %H:%M:%S") + "        " + m_text; }

void CSpotReport::SetMapPosition(float x, float y) {
  m_a = qor::Round(x);
  m_b = qor::Round(y);
  m_kind = kMapPosition;
}

CSpotReportArray::CSpotReportArray() = default;
// Defined here because destroying m_window needs the complete window type, which the header only
// declares.
CSpotReportArray::~CSpotReportArray() = default;

int CSpotReportArray::Add(std::unique_ptr<CSpotReport> report) {
  int index = qor::ObArray<CSpotReport>::Add(std::move(report));
  // With 256 reports held, the new one lands at index 256, the oldest is dropped, and 255 is
  // returned. Indices kept from earlier calls then shift down by one.
  if (GetSize() > kMaxReports) {
    RemoveAt(0);
    --index;
  }
  FillList();
  return index;
}

void CSpotReportArray::ToggleLogWindow() {
  if (IsLogWindowOpen()) {
    m_window.reset();
    return;
  }
  // The callback holds this array's address, so the array owns the window and must not be moved.
  m_window = qor::App().CreateSpotReportLog([this](const std::string& line) { ShowReportForLine(line); });
  FillList();
}

bool CSpotReportArray::IsLogWindowOpen() const { return m_window != nullptr && m_window->IsOpen(); }

void CSpotReportArray::ShowReportForLine(const std::string& line) {
  if (line.empty()) return;
  for (const auto& report : *this) {
    if (report && report->GetLine() == line) qor::App().ShowSpotReport(*report);
  }
}

std::vector<std::string> CSpotReportArray::GetLines() const {
  std::vector<std::string> lines;
  lines.reserve(m_items.size());
  for (const auto& report : *this) {
    if (report) lines.push_back(report->GetLine());
  }
  return lines;
}

void CSpotReportArray::FillList() {
  if (IsLogWindowOpen()) m_window->SetLines(GetLines());
}
