#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qor {

// A line-list window whose lines each stand for something on the map (the
// Fire Mission Log). A window the program makes may add this to its
// LineListWindow; the model then gives it each line's record as well.
class RecordLineWindow {
 public:
  // Four whole numbers a line stands for: a map point (x, y, -1, -1) or a
  // planned fire mission (unit index, unit-array index, queue position,
  // side).
  using LineRecord = std::array<int32_t, 4>;

  virtual ~RecordLineWindow() = default;
  // The lines of one side (0 friendly, 1 enemy, 2 neutral), each with its
  // record.
  virtual void SetRecordLines(const std::vector<std::string>& lines, const std::vector<LineRecord>& records,
                              int side) = 0;
};

}  // namespace qor
