#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace qor {

// A file or message that cannot be read as what it claims to be. Carries
// where it happened so the user can be told which file and class failed.
class ArchiveError : public std::runtime_error {
 public:
  enum class Kind {
    EndOfFile,     // the bytes ran out
    UnknownClass,  // a class name no class bears
    BadSchema,     // a stored schema other than the class's
    BadIndex,      // an object or class index not read so far
    WrongClass,    // an object of another class than expected
    BadCount,      // a count or length beyond the bytes left
    TooDeep,       // objects nested beyond the limit
    BadValue,      // a field whose value the record cannot take
    WriteFailed,   // the file could not be written
  };

  ArchiveError(Kind kind, std::string what, std::string file, std::string cls, uint64_t offset);

  Kind kind() const { return m_kind; }
  const std::string& file() const { return m_file; }
  const std::string& className() const { return m_class; }
  uint64_t offset() const { return m_offset; }
  // "<what> in <file>, reading <class>, at byte <offset>"
  std::string Describe() const;

 private:
  Kind m_kind;
  std::string m_file;
  std::string m_class;
  uint64_t m_offset;
};

}  // namespace qor
