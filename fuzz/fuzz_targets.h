#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qor::fuzz {

// One parser fed with arbitrary bytes through the program's own loading path,
// then made to use what it loaded (stored back, looked up). Damaged input
// must fail cleanly; a target aborts only on a fault (a crash, a sanitizer
// report, or a loaded object that does not store what it holds).
struct Target {
  const char* name;  // also the folder of its corpus and regression inputs
  int (*run)(const uint8_t* data, size_t size);
};

// Every target, one per parser. A new loader or message decoder adds its
// target here.
const std::vector<Target>& Targets();
const Target* FindTarget(const std::string& name);

// The builder's half of the view settings target: the bytes as the
// builder's "default.vpl", read, applied and drawn by its map view.
void BuilderViewPropertiesFile(const uint8_t* data, size_t size);

// The csv target's seed: the six exchange files of its database as exported,
// joined by NUL bytes.
std::vector<uint8_t> KillExchangeSeed();

}  // namespace qor::fuzz
