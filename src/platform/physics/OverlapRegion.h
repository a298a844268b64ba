#pragma once
#include <cstdint>
#include <vector>

#include "platform/Math.h"

namespace mk {

class Collider2D;

// Several circle queries of one asker close together (a runner's probes in one step): the
// broad phase is asked once for the whole region and each query only tests the shapes found
// there. The answers and their order are those of separate queries; once anything in the physics
// world has moved or changed, the next query asks the broad phase again.
class OverlapRegion {
public:
    // Where the next queries will lie; a query reaching outside it widens the region.
    void Expect(Vector2 lower, Vector2 upper);
    // Forgets what was found (the next query asks the broad phase again).
    void Clear();

private:
    friend struct OverlapRegionAccess;
    struct Candidate {
        float lowerX, lowerY, upperX, upperY;  // the broad phase's box of the shape
        const void* proxy;                     // the fixture proxy, valid while `epoch` holds
        std::uint32_t layerBit;                // of its collider's layer; 0 without a collider
    };
    Vector2 expectLower_{}, expectUpper_{};
    bool expected_ = false;
    // What was found, for which box, in which physics world and state of it.
    const void* physics_ = nullptr;
    std::uint64_t epoch_ = 0;
    Vector2 foundLower_{}, foundUpper_{};
    std::vector<Candidate> candidates_;
};

} // namespace mk
