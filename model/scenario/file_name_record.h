#pragma once

#include <string>

class CArchive;

namespace qor {

// The record of a scenario component that keeps its data in files of its
// own (obstacles, holes, operations order): four strings in this order and
// nothing else. Reading replaces the four only when all were read.
void SerializeFileNames(CArchive& ar, std::string& first, std::string& second, std::string& third,
                        std::string& fourth);

}  // namespace qor
