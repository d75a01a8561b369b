// The services record and its defaults.
#include "memory/services.h"

namespace {

void dropLine(const char*) {}
void dropIndexedLine(int, const char*) {}
void ignoreAddress(uint32_t) {}
void doNothing() {}
uint64_t noPc() { return 0; }
bool notHidden() { return false; }
uint64_t noCount() { return 0; }
void dropCount(uint64_t) {}

// Filled by position, so the order must follow the fields of ServicesRecord. Several slots share a
// signature, and swapping two of those would still compile.
constexpr ServicesRecord defaults = {dropLine, dropLine, dropIndexedLine, dropIndexedLine,
                                     noPc, ignoreAddress, doNothing, doNothing, doNothing,
                                     notHidden, noCount, dropCount, dropLine, notHidden};

}  // namespace

// Copied from a constexpr record, so the slots are callable even from constructors of other
// globals.
ServicesRecord Services = defaults;

void ServicesReset() { Services = defaults; }
