#pragma once

#include <memory>
#include <string>

#include "common/archive.h"
#include "common/object.h"

namespace qor {
class DocumentViewer;
}

// The operations order of a mission: the order document in the data folder
// and the mission's name, shown in the Operations Order window or, with the
// "[order in browser]" setting, by the system's viewer.
class COrder : public CObject {
  QOR_DECLARE_SERIAL(COrder)
 public:
  COrder();
  COrder(const COrder&) = delete;
  COrder& operator=(const COrder&) = delete;
  ~COrder() override;

  // The file name, the mission name and the document name.
  void Serialize(CArchive& ar) override;
  // Writes the file under `name` in the data folder, a save dialog asking
  // when it is empty or cannot be written (Cancel: false); the file name
  // then is the name written.
  bool SaveAs(const std::string& name);
  // Operations Order over the mission text and the orders page name; both
  // written back on OK (true), nothing changed on Cancel.
  bool Edit();

  // Shows the document. Only a regular file of the data folder with the
  // extension ".htm", ".html", ".txt", ".rtf" or ".pdf" is opened: a stored
  // name is never allowed to open anything else.
  void Show();
  // Whether the order's window is open; closing it.
  bool IsViewerOpen() const;
  void CloseViewer();
  // The order's window object; null before the order was first shown or
  // when the program has no window for it.
  qor::DocumentViewer* GetViewer() const { return m_viewer.get(); }

  std::string m_fileName;
  std::string m_missionName;
  std::string m_documentName;

 private:
  std::unique_ptr<qor::DocumentViewer> m_viewer;  // null when the program has no window for it
};

// Reads a fresh order from an ".ord" file of the data folder, asking for
// another file while the name does not open. 1 when read (the order's file
// name is the one opened), 0 when the user gave up. A damaged file throws
// qor::ArchiveError; the order is then left as it was.
int LoadOperationsOrderFile(COrder* order, const std::string& fileName);
