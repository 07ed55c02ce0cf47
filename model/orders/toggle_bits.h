#pragma once

namespace qor {

// The toggle bits with their names, in the order the summary and the text
// list name them. The first kStandingStatusCount are the standing orders a
// node's status line names.
struct ToggleBitName {
  int bit;
  const char* name;
};
constexpr ToggleBitName kToggleBitNames[] = {
    {0x1, "Stopped"},
    {0x2, "Hold Fire"},
    {0x4, "Defilade"},
    {0x8, "Sprint"},
    {0x10, "Creep"},
    {0x20, "Generate Smoke"},
    {0x40, "Radiate"},
    {0x80, "Max Engage Range Set"},
    {0x100, "Field Of Fire Set"},
    {0x200, "March Speed Set"},
    {0x400, "Hide On Contact"},
    {0x800, "Engage On Contact"},
    {0x1000, "Bypass Obstacles"},
    {0x2000, "Dismount On Contact"},
    {0x40000, "Do Not Emplace"},
    {0x40000000, "Suppress"},
    {0x80000, "Locked: Can't Move At Setup"},
    {0x100000, "Locked: No Player Input"},
    {0x200000, "Locked: Fire Missions Only"},
    {0x400000, "Locked: Invisible"},
};
constexpr int kStandingStatusCount = 15;
// Every toggle bit ORed.
constexpr int kAllToggleBits = 0x3FFF | 0x40000 | 0x40000000 | 0x80000 | 0x100000 | 0x200000 | 0x400000;

}  // namespace qor
