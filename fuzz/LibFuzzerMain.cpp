// The libFuzzer entry of one target; which one is chosen when the program is built.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return palvo_fuzz::PALVO_FUZZ_TARGET(data, size);
}
