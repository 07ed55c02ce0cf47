// The libFuzzer entry of one target, chosen when the program is built.
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const qor::fuzz::Target* target = qor::fuzz::FindTarget(QOR_FUZZ_TARGET);
  if (target == nullptr) {
    std::fprintf(stderr, "no fuzz target named %s\n", QOR_FUZZ_TARGET);
    std::abort();
  }
  return target->run(data, size);
}
