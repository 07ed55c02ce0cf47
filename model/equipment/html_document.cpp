#include "model/equipment/html_document.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "common/app_services.h"
#include "common/byte_string.h"

namespace {
constexpr size_t kBlockSize = 2000;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;
}  // namespace

bool CHtmlDocument::Load(const std::string& fileName) {
  auto path = qor::App().GetFolders().Resolve(fileName);
  // A folder opens for reading here but gives no bytes: it is no template.
  std::error_code ec;
  if (!path || !std::filesystem::is_regular_file(*path, ec)) return false;
  FilePtr file(std::fopen(path->string().c_str(), "rb"));
  if (!file) return false;
  char block[kBlockSize];
  std::string text = m_text;
  for (;;) {
    size_t got = std::fread(block, 1, kBlockSize, file.get());
    if (got == 0) break;
    // Each block counts only up to its first NUL, as a C string would.
    const void* nul = std::memchr(block, '\0', got);
    size_t take = nul != nullptr ? static_cast<size_t>(static_cast<const char*>(nul) - block) : got;
    text.append(block, take);
  }
  m_text = std::move(text);
  return true;
}

int CHtmlDocument::Replace(std::string_view placeholder, std::string_view text) {
  return qor::ReplaceAll(m_text, placeholder, text);
}

int CHtmlDocument::ReplaceEscaped(std::string_view placeholder, std::string_view text) {
  return Replace(placeholder, qor::EscapeHtml(text));
}

int CHtmlDocument::ReplaceInt(std::string_view placeholder, int value) {
  return Replace(placeholder, std::to_string(value));
}

int CHtmlDocument::ReplaceFloat(std::string_view placeholder, float value) {
  return Replace(placeholder, qor::FormatTwoDecimals(value));
}

void CHtmlDocument::CutToBody() {
  if (m_text.empty()) return;
  int open = qor::Find(m_text, "<BODY");
  if (open < 0) open = qor::Find(m_text, "<body");
  if (open < 0) return;
  int close = qor::Find(m_text, ">", open);
  if (close < 0) return;
  std::string rest = m_text.substr(static_cast<size_t>(close) + 1);
  int end = qor::Find(rest, "</BODY>");
  if (end < 0) end = qor::Find(rest, "</body>");
  if (end >= 0) rest.resize(static_cast<size_t>(end));
  m_text = std::move(rest);
}

bool CHtmlDocument::Save(const std::string& fileName) {
  auto path = qor::App().GetFolders().Target(fileName);
  return path && SaveTo(*path);
}

bool CHtmlDocument::SaveTo(const std::filesystem::path& path) {
  size_t upper = m_text.rfind("</HTML>");
  size_t lower = m_text.rfind("</html>");
  size_t last = std::string::npos;
  if (upper != std::string::npos) last = upper;
  if (lower != std::string::npos && (last == std::string::npos || lower > last)) last = lower;
  std::string page = last != std::string::npos ? m_text.substr(0, last + 7) : m_text;

  FilePtr file(std::fopen(path.string().c_str(), "wb"));
  if (!file) return false;
  // A text-mode write: every line feed goes out as carriage return and line feed.
  std::string out;
  out.reserve(page.size() + page.size() / 16);
  for (char c : page) {
    if (c == '\n') out += '\r';
    out += c;
  }
  if (std::fwrite(out.data(), 1, out.size(), file.get()) != out.size()) return false;
  return std::fclose(file.release()) == 0;
}

std::string HtmlPageFileName(std::string_view name) {
  std::string safe(name);
  for (char& c : safe) {
    auto u = static_cast<unsigned char>(c);
    // Path separators and what a file system or a relative link would read
    // as something else.
    if (u < 0x20 || u == 0x7F || std::strchr("/\\:*?\"<>|#%", c) != nullptr) c = '_';
  }
  return safe + ".htm";
}

namespace qor {

std::string RecordPageFileName(PageKind kind, std::string_view name) {
  const char* prefix = kind == PageKind::kVehicle  ? "vehicle_"
                       : kind == PageKind::kWeapon ? "weapon_"
                                                   : "round_";
  return HtmlPageFileName(prefix + std::string(name));
}

std::string EscapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string FormatTwoDecimals(float value) {
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
  const char* sign = value < 0 ? "-" : "";
  double magnitude = std::fabs(static_cast<double>(value));
  if (magnitude >= 1e15) {
    char digits[64];
    std::snprintf(digits, sizeof digits, "%s%.2f", sign, magnitude);
    return digits;
  }
  // Halves round away from zero; a float times 100 is exact enough in double
  // that no other value is mistaken for a half.
  long long cents = std::llround(magnitude * 100.0);
  char digits[40];
  // Nothing stands before the point when the magnitude is below 1.
  if (cents < 100) {
    std::snprintf(digits, sizeof digits, "%s.%02lld", sign, cents);
  } else {
    std::snprintf(digits, sizeof digits, "%s%lld.%02lld", sign, cents / 100, cents % 100);
  }
  return digits;
}

}  // namespace qor
