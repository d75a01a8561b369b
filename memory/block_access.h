// Little-endian, unaligned moves between a host block and a value, shared by
// the dispatchers and the public accessors so that the hot path inlines them.
#pragma once
#include <cstdint>
#include <cstring>

namespace blockaccess {

template <typename T>
inline void put(uint8_t* block, uint64_t offset, uint64_t value) {
    const T v = static_cast<T>(value);
    std::memcpy(block + uint32_t(offset), &v, sizeof(T));
}

template <typename T>
inline uint64_t get(const uint8_t* block, uint64_t offset) {
    T v;
    std::memcpy(&v, block + uint32_t(offset), sizeof(T));
    return v;
}

}  // namespace blockaccess
