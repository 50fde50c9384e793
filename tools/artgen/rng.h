#pragma once
// A small deterministic random source: the same seed gives the same pictures on every run and
// every machine, unlike the standard distributions whose output is implementation-defined.
#include <cstdint>
#include <string_view>

namespace artgen {

class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    std::uint64_t NextBits() {
        // splitmix64
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double Next() { return static_cast<double>(NextBits() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double low, double high) { return low + (high - low) * Next(); }
    // Uniform in [low, high].
    int Int(int low, int high) {
        return low + static_cast<int>(NextBits() % static_cast<std::uint64_t>(high - low + 1));
    }
    bool Chance(double probability) { return Next() < probability; }

private:
    std::uint64_t state_;
};

// FNV-1a: a stable seed from a name, so each game keeps its own look from build to build.
constexpr std::uint64_t SeedOf(std::string_view name, std::uint64_t salt = 0) {
    std::uint64_t hash = 0xCBF29CE484222325ull ^ salt;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001B3ull;
    }
    return hash;
}

}  // namespace artgen
