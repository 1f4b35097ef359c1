// One libFuzzer harness; VELMORA_FUZZ_READER names the reader it drives.

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "ReaderEntries.h"

namespace {

const fuzz::ReaderEntry& Entry() {
    static const fuzz::ReaderEntry* entry = fuzz::FindReaderEntry(VELMORA_FUZZ_READER);
    if (!entry) {
        std::fprintf(stderr, "no reader named %s\n", VELMORA_FUZZ_READER);
        std::abort();
    }
    return *entry;
}

}  // namespace

// Anything but a read or a refusal ends the run: a broken promise here, any
// other escaping exception through std::terminate.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        Entry().read(fuzz::Bytes(data, data + size));
    } catch (const fuzz::ReaderFault& fault) {
        std::fprintf(stderr, "reader %s: %s\n", Entry().name, fault.what());
        std::abort();
    }
    return 0;
}
