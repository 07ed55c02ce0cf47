#include "common/folders.h"

#include <string>
#include <system_error>
#include <vector>

#include "common/byte_string.h"

namespace qor {

namespace {

namespace fs = std::filesystem;

// The parts of a stored name, or nothing when it is absolute or climbs out.
std::optional<std::vector<std::string>> SplitSafe(std::string_view name) {
  std::string n(name);
  for (char& c : n) {
    if (c == '\\') c = '/';
  }
  if (n.empty() || n[0] == '/' || (n.size() > 1 && n[1] == ':')) return std::nullopt;
  // The file system would read the name only up to a NUL, so the name
  // checked would not be the name opened.
  if (n.find('\0') != std::string::npos) return std::nullopt;
  std::vector<std::string> parts;
  size_t from = 0;
  while (from <= n.size()) {
    size_t slash = n.find('/', from);
    if (slash == std::string::npos) slash = n.size();
    std::string part = n.substr(from, slash - from);
    from = slash + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") return std::nullopt;
    parts.push_back(part);
  }
  if (parts.empty()) return std::nullopt;
  return parts;
}

// The entry of `dir` named `part`, exact first, else in any case.
std::optional<fs::path> FindEntry(const fs::path& dir, const std::string& part) {
  std::error_code ec;
  fs::path exact = dir / part;
  if (fs::exists(exact, ec)) return exact;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (EqualsNoCase(entry.path().filename().string(), part)) return entry.path();
  }
  return std::nullopt;
}

}  // namespace

void Folders::SetBase(const Path& base) {
  // Held absolute: a resolved path is handed on to loaders that resolve any
  // relative name again in the current folder, and the program may be
  // started from any folder.
  std::error_code ec;
  m_base = base.empty() ? base : fs::absolute(base, ec);
  if (ec) m_base = base;
  m_data = ResolveIn(m_base, "Data").value_or(m_base / "Data");
  m_save = ResolveIn(m_base, "Savegame").value_or(m_base / "Savegame");
  m_current = m_data;
}

std::optional<Folders::Path> Folders::ResolveIn(const Path& folder, std::string_view name) {
  auto parts = SplitSafe(name);
  if (!parts) return std::nullopt;
  Path at = folder;
  for (const std::string& part : *parts) {
    auto found = FindEntry(at, part);
    if (!found) return std::nullopt;
    at = *found;
  }
  return at;
}

std::optional<Folders::Path> Folders::TargetIn(const Path& folder, std::string_view name) {
  auto parts = SplitSafe(name);
  if (!parts) return std::nullopt;
  Path at = folder;
  bool existing = true;
  for (const std::string& part : *parts) {
    std::optional<Path> found = existing ? FindEntry(at, part) : std::nullopt;
    existing = found.has_value();
    at = found ? *found : at / part;
  }
  return at;
}

std::optional<std::string> Folders::NameInData(const Path& path) const {
  std::error_code ec;
  Path data = fs::weakly_canonical(m_data, ec);
  if (ec) return std::nullopt;
  Path full = fs::weakly_canonical(path.is_absolute() ? path : m_data / path, ec);
  if (ec) return std::nullopt;
  Path relative = full.lexically_relative(data);
  if (relative.empty() || relative == ".") return std::nullopt;
  std::string name = relative.generic_string();
  if (name == ".." || name.starts_with("../")) return std::nullopt;
  return name;
}

std::string Folders::FileNameOf(std::string_view name) {
  size_t cut = name.find_last_of("/\\");
  return std::string(cut == std::string_view::npos ? name : name.substr(cut + 1));
}

}  // namespace qor
