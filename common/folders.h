#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qor {

// The program's folders and the current folder that file names are resolved
// against (never the process's working directory).
class Folders {
 public:
  using Path = std::filesystem::path;

  // The base folder; the data folder is its "Data" and the save folder its
  // "Savegame" (found in any case when they exist). A relative base is
  // taken from the working folder and kept absolute.
  void SetBase(const Path& base);
  const Path& Base() const { return m_base; }
  const Path& Data() const { return m_data; }
  const Path& Save() const { return m_save; }

  const Path& Current() const { return m_current; }
  void SetCurrent(const Path& folder) { m_current = folder; }
  void SetCurrentToData() { m_current = m_data; }
  void SetCurrentToSave() { m_current = m_save; }
  void SetCurrentToBase() { m_current = m_base; }

  // An existing file named by a stored name, resolved in the current folder.
  std::optional<Path> Resolve(std::string_view name) const { return ResolveIn(m_current, name); }
  // Where a file of that name is written in the current folder.
  std::optional<Path> Target(std::string_view name) const { return TargetIn(m_current, name); }

  // An existing file or folder named by `name` inside `folder`: "\" is read as
  // "/", each part is matched case-insensitively (exact match first). A name
  // that is absolute or would leave the folder gives nothing.
  static std::optional<Path> ResolveIn(const Path& folder, std::string_view name);
  // The path to write `name` to inside `folder`: existing parts matched as by
  // ResolveIn, the rest as given. Nothing for a name that would leave it.
  static std::optional<Path> TargetIn(const Path& folder, std::string_view name);
  // The name a file is stored by when it lies inside the data folder
  // (subfolders included): its path relative to the data folder, with "/".
  // Nothing for a file outside it. A relative `path` is taken from the data
  // folder.
  std::optional<std::string> NameInData(const Path& path) const;
  // The last part of a stored name ("a\b\c.wep" -> "c.wep").
  static std::string FileNameOf(std::string_view name);

 private:
  Path m_base;
  Path m_data;
  Path m_save;
  Path m_current;
};

}  // namespace qor
