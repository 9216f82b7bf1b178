#pragma once

#include <cstdint>
#include <string_view>

namespace hanatama {

/// 64-bit FNV-1a: a cheap fingerprint of bytes (damage and differences, not an adversary). Chains:
/// pass the last result to go on over more bytes.
constexpr std::uint64_t kFnv1aStart = 0xcbf29ce484222325ull;

constexpr std::uint64_t fnv1a(std::string_view bytes, std::uint64_t hash = kFnv1aStart) {
    for (const char c : bytes) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    }
    return hash;
}

} // namespace hanatama
