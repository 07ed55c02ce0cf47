/*
 * Writes or reads four strings in parameter order with no count or tag between them, so any change
 * to the order changes the stored format.
 */
#include "model/scenario/file_name_record.h"

#include "common/archive.h"

namespace qor {

void SerializeFileNames(CArchive& ar, std::string& first, std::string& second, std::string& third,
                        std::string& fourth) {
  if (ar.IsStoring()) {
    for (const std::string* s : {&first, &second, &third, &fourth}) ar.WriteString(*s);
    return;
  }
  std::string read[4];
  for (std::string& s : read) s = ar.ReadString();
  first = std::move(read[0]);
  second = std::move(read[1]);
  third = std::move(read[2]);
  fourth = std::move(read[3]);
}

}  // namespace qor
