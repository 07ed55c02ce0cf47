#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "common/protected_names.h"

class CObject;

namespace qor {

// The one way every loader finds a data file by the name stored for it
// (lists, map parts, the help map, the environment, pictures, sounds, and
// every loader added later): call this rather than opening a dialog of
// your own.
//
// The data folder becomes the current folder and `tryName` is called with
// `name`; it resolves the name there (Folders::Resolve) and reads the file,
// answering false when the file does not open or cannot be used. While it
// answers false, an open-file dialog (default extension `ext`, initial name
// "*." + ext) asks for another file:
//  - a file inside the data folder, subfolders included, is tried by its
//    path relative to the data folder with "/" ("sub/name.ext"), the name
//    the caller stores so that it opens again without a dialog;
//  - a file outside the data folder is refused with a message naming the
//    data folder, and the dialog is shown again;
//  - Cancel gives up and answers false.
// On true `name` holds the stored name of the file taken. What `tryName`
// throws (a damaged file) passes to the caller. `filter` is the dialog's
// filter text when the loader offers several kinds ("*." + ext otherwise).
bool ChooseDataFile(std::string& name, const std::string& ext,
                    const std::function<bool(const std::string& stored)>& tryName,
                    const std::string& filter = "");

// The one way every saver writes a data file under the name stored for it:
// the twin of ChooseDataFile for writing.
//
// The data folder becomes the current folder. The object's own `name` is
// tried first; a name that is unset (empty or a wildcard default such as
// "*.gmp", IsUnsetDataName), that `accept` refuses (a protected name, with
// its own message), that cannot be created (CanWriteDataFile, which never
// empties an existing file) or that would leave the data folder goes to the
// save dialog instead. `write` fills a new file that replaces the old one
// only once it is complete (WriteFileReplacing), so a failed write never
// costs the file. The save dialog (default extension `ext`, initial name
// "*." + ext in the data folder, asking before it overwrites) asks for
// another name:
//  - a file inside the data folder is written under its stored name
//    ("sub/name.ext"; an existing file in other letter cases is the one
//    replaced), which `name` then holds;
//  - a file outside the data folder is refused with a message, a name
//    `accept` refuses is refused with its message, a file that cannot be
//    written with one saying so, and the dialog is shown again;
//  - Cancel gives up and answers false, `name` unchanged and nothing
//    written, also after a chosen name failed (the dialog is never
//    inescapable).
// What `write` throws other than an archive error passes to the caller.
bool SaveDataFile(std::string& name, const std::string& ext, const std::function<bool(std::FILE*)>& write,
                  const std::function<bool(const std::string& stored)>& accept = nullptr);

// The `accept` of a saver of a kind "protect.txt" reserves names for (game,
// elevation and AI help maps, databases, weapon and vehicle lists): the
// application's protected-name check, which refuses with its message in the
// Vantage Suite mode.
std::function<bool(const std::string& stored)> RefuseProtected(ProtectKind kind);

// The save dialog of SaveDataFile alone, for a saver that must know its
// name before it writes anything (a map writes its parts first): asks until
// a name inside the data folder is chosen and `accept` (when given) takes
// it; `name` then holds its stored name. Cancel answers false, `name`
// unchanged.
bool AskSaveDataName(std::string& name, const std::string& ext,
                     const std::function<bool(const std::string& stored)>& accept = nullptr);

// SaveDataFile for an object written whole by its own serialisation.
bool SaveDataObject(std::string& name, const std::string& ext, CObject& object,
                    const std::function<bool(const std::string& stored)>& accept = nullptr);

// SaveDataObject for a record that stores the name of its own file:
// `recordName` is the name the file is written under while it is written
// (asked first when `name` is unset or cannot be written), and stays as it
// was when nothing was written.
bool SaveDataRecord(std::string& recordName, const std::string& name, const std::string& ext,
                    CObject& object);

// Whether the stored name could be written in the data folder now, tested
// without touching the file: an existing one must open for writing in place
// (never emptied), a new one needs a writable folder. False for a name that
// would leave the data folder.
bool CanWriteDataFile(const std::string& name);

// Whether a stored name names no file yet: empty, or the wildcard default
// ("*.gmp") a new piece carries.
bool IsUnsetDataName(const std::string& name);

// Marks a stored name the program has just made up for a new title (a
// component's file set named after the title the author typed) rather than
// one read from a file or chosen in a dialog, and answers it unchanged, for
// the naming step to store: m_fileName = NewDataName(title + ".unl").
// SaveDataFile writes a marked name under exactly its own letters (folders
// still found in any case), never over an existing file whose name differs
// only in letter case, such as a shipped scenario's of the same title in
// other capitals; loaders then find it first, as names resolve exact first.
// Once written, the exact file is the one every later save finds, and the
// mark is dropped. Unmarked names keep the rule above: an existing file in
// other letter cases is the one replaced.
std::string NewDataName(std::string stored);

// Called with the stored name of every data file SaveDataFile has just
// written, in the order written (null: nobody listens). Tests record the
// order of a save with it.
using DataFileWriteObserver = std::function<void(const std::string& stored)>;
void SetDataFileWriteObserver(DataFileWriteObserver observer);

}  // namespace qor
