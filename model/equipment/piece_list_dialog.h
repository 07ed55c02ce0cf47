#pragma once

#include <string>
#include <vector>

#include "common/dialogs/dialog_controller.h"
#include "display/dib.h"
#include "display/gdi_types.h"

class CPieceList;

// The piece list dialog: the frames of a piece list named one by one over
// its picture. The caller sets the list; the frame under a click, Back and
// Next, and the dialog's growth by the picture are worked out here, and the
// view draws the picture with the current frame outlined in green.
class CPieceListDialog : public qor::DialogController {
 public:
  enum : int { kName = 1087, kBack = 1055, kNext = 1071 };
  // The outline's colour: red 0, green 255, blue 0.
  static constexpr uint32_t kOutlineColour = 0x00FF00;

  std::string Caption() const override { return std::string(); }
  bool PressButton(int id) override;

  // A left click at (x, y) on the dialog: inside the picture the name typed
  // is kept and the frame under the point selected. False, nothing
  // selected, outside the picture or past the last frame.
  bool Click(int x, int y);
  // The size the dialog grows to from its client size without the picture.
  CSize GrownSize(int clientWidth, int clientHeight) const;

  int GetCurrentFrame() const { return m_index; }
  const std::vector<std::string>& WorkingNames() const { return m_names; }
  // The picture read from the list's bitmap (empty when none opened), its
  // size, and the current frame's rectangle on it.
  const CDib& Picture() const { return m_picture; }
  int PictureWidth() const { return m_pictureWidth; }
  int PictureHeight() const { return m_pictureHeight; }
  CRect FrameRect() const;

  CPieceList* m_list = nullptr;

 protected:
  void OnInitDialog() override;
  bool OnOK() override;

 private:
  void LoadPicture();
  // The edit's text kept as the current frame's name.
  void KeepName();
  void Show(int index);

  int m_index = 0;
  std::vector<std::string> m_names;
  CDib m_picture;
  int m_pictureWidth = 0;
  int m_pictureHeight = 0;
  int m_frameWidth = 0;
  int m_frameHeight = 0;
};
