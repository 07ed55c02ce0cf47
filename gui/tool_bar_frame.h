#pragma once

#include <QImage>
#include <QMainWindow>
#include <QSize>
#include <string>
#include <vector>

#include "gui/command_table.h"
#include "gui/game_status_bar.h"

class QToolBar;

namespace qor {

// What the game's and the builder's main windows share: the command table,
// one toolbar whose buttons come in sets (command identifiers in order, 0 a
// separator) with their pictures cut from one bitmap strip of the data
// folder, and the status bar. Each program gives its sets and pane numbers.
class ToolBarFrame : public QMainWindow {
 public:
  ToolBarFrame();
  ~ToolBarFrame() override;

  // The sizing rule of a strip: each image is the strip's width over the
  // set's buttons by its height, each button 7 pixels wider and 6 taller;
  // false for an empty strip or a set without buttons.
  static bool ToolbarSizes(QSize strip, const std::vector<int>& buttons, QSize* button, QSize* image);

  QToolBar* ToolBar() const { return m_toolBar; }
  CGameStatusBar* StatusBar() const { return m_statusBar; }
  CommandTable& Commands() { return m_commands; }
  const QImage& ToolbarBitmap() const { return m_bitmap; }
  QSize ButtonSize() const { return m_buttonSize; }
  QSize ImageSize() const { return m_imageSize; }
  int GetToolBarMode() const { return m_mode; }

 protected:
  // Reads the strip the setting names from the data folder; -99 by -99 and
  // false when it does not load.
  bool LoadToolbarPicture(const std::string& settingKey);
  QSize PictureSize() const { return m_bitmapSize; }
  // The toolbar, fixed at the top, pictures only.
  void MakeToolBar();
  // The set's buttons at these sizes, their images cut from the strip left
  // to right (none with `withImages` false).
  void FillToolBar(const std::vector<int>& buttons, int mode, QSize button, QSize image, bool withImages);
  // The buttons stay; their pictures go with a strip that did not load.
  void DropToolBarImages();
  void MakeStatusBar(bool clockPanes, const StatusPaneIds& ids);
  // A set's buttons prompt in the message pane while the mouse rests on them.
  void SetStatusTips(const std::vector<int>& buttons);

  // What the program does when the window is asked to close (false keeps
  // it open: the save question) and with a scenario file dropped on it.
  virtual bool OnCloseRequested() = 0;
  virtual void OnFileDropped(const std::string& path) = 0;
  // Drops are taken once the program asks for them (setAcceptDrops).
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

  CommandTable m_commands;

 private:
  QImage m_bitmap;
  QSize m_bitmapSize{-99, -99};
  QSize m_buttonSize;
  QSize m_imageSize;
  int m_mode = 0;
  QToolBar* m_toolBar = nullptr;
  CGameStatusBar* m_statusBar = nullptr;
};

}  // namespace qor
