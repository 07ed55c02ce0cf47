#pragma once

// What the application's own commands decide without a window: the update
// rules of the tree menus' TACSOP items and Recall Detached, the sound
// list's rules, and saving the sound list.

class CQorsmithDoc;
class CSoundManager;

namespace qor {

// TACSOP 1 to 20 of the tree menus (`index` 0 to 19): units present, their
// tree window showing a selected platoon or company, an order SOP list
// loaded and the units not busy.
bool IsTacSopEnabled(const CQorsmithDoc& doc, int index);
// Recall Detached (Rejoin) of the tree menus: units present and the
// selected node has detached units to recall.
bool IsRecallDetachedEnabled(const CQorsmithDoc& doc);
// Database > Sounds > Delete, Save and Save As: the sound manager holds a
// sound.
bool HasSounds(const CSoundManager* sounds);
// Database > Sounds > Save (under the list's own name) and Save As (a name
// asked for): the list written; then a loaded database records the saved
// name and the document is marked modified. False when nothing was written.
bool SaveSoundList(CQorsmithDoc& doc, CSoundManager& sounds, bool saveAs);

}  // namespace qor
