#pragma once

#include <QString>
#include <string>

#include "common/byte_string.h"

// The model's strings (Windows-1252 bytes) shown in Qt's controls, and a
// control's text back as such bytes. Only code that links Qt includes this.
namespace qor {

inline QString Text(const std::string& s) { return QString::fromStdString(ToUtf8(s)); }

inline std::string Bytes(const QString& s) {
  std::string out;
  out.reserve(static_cast<size_t>(s.size()));
  for (const QChar c : s) out.push_back(ToWindows1252(c.unicode()));
  return out;
}

}  // namespace qor
