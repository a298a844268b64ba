/*
 * Holds a set of layers in one 32-bit word, bit n for layer n, so Of({0, 3}) gives 9; numbers
 * outside 0 to 31 are skipped or reported as absent, which keeps each shift within the word.
 */
#pragma once
#include <cstdint>
#include <initializer_list>

namespace mk {

// A set of the 32 object layers.
struct LayerMask {
    std::uint32_t value = 0;

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && (value & (std::uint32_t{1} << layer)) != 0;
    }
    static constexpr LayerMask Of(std::initializer_list<int> layers) {
        LayerMask m;
        for (int l : layers)
            if (l >= 0 && l < 32) m.value |= std::uint32_t{1} << l;
        return m;
    }
    static constexpr LayerMask All() { return LayerMask{0xFFFFFFFFu}; }
    constexpr bool operator==(const LayerMask&) const = default;
};

} // namespace mk
