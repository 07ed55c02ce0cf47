#pragma once

namespace qor {

// What line of sight asks of the unit it looks at.
class SightTarget {
 public:
  virtual ~SightTarget() = default;
  // Stopped at a path node that holds a stop order.
  virtual bool IsHaltedAtNode() const = 0;
};

}  // namespace qor
