/*
 * Keeps a pointer to the mobility services in force; SetMobility reports the built-in default as
 * null, which passed back restores it.
 */
#include "model/equipment/mobility_services.h"

namespace qor {
namespace {
MobilityServices g_none;
MobilityServices* g_current = &g_none;
}  // namespace

MobilityServices& Mobility() { return *g_current; }

MobilityServices* SetMobility(MobilityServices* services) {
  MobilityServices* previous = g_current == &g_none ? nullptr : g_current;
  g_current = services ? services : &g_none;
  return previous;
}

}  // namespace qor
