/*
 * Folds the state of a race into one 64-bit number, runner by runner in the order given, then the
 * generator's draw count. The order and width of what is added are part of the result, so changing
 * either makes new hashes disagree with recorded ones.
 */
#include "replay/RaceStateHash.h"

#include <cstring>

#include "platform/physics/Rigidbody2D.h"
#include "play/runner/CharacterController2D.h"
#include "play/runner/Movement.h"

namespace mk {
namespace {

// FNV-1a over the exact bits: a difference in the last bit of a float is a difference.
class Fnv {
public:
    // Bytes go in lowest first by shifting, so the machine's byte order does not matter.
    void Add(std::uint64_t value) {
        for (int i = 0; i < 8; ++i) {
            hash_ ^= (value >> (8 * i)) & 0xff;
            hash_ *= 0x100000001b3ull;
        }
    }
    void Add(float value) {
        std::uint32_t bits = 0;  // no std::bit_cast in every standard library the game is built with
        std::memcpy(&bits, &value, sizeof bits);
        Add(static_cast<std::uint64_t>(bits));
    }
    std::uint64_t Value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

} // namespace

std::uint64_t RaceStateHash(const std::vector<Ref<Movement>>& runners, const Random::Generator& generator) {
    Fnv h;
    for (const Ref<Movement>& ref : runners) {
        const Movement* m = ref.get();
        if (!m) {
            // A fixed mark rather than nothing, so that a lost runner still counts in the hash.
            h.Add(std::uint64_t{0xdead});
            continue;
        }
        const Vector3 at = m->transform().GetPosition();
        h.Add(at.x);
        h.Add(at.y);
        if (const Rigidbody2D* body = m->rb.get()) {
            const Vector2 v = body->GetVelocity();
            h.Add(v.x);
            h.Add(v.y);
        }
        h.Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(m->laps)));
        const CharacterController2D* c = m->characterController2D.get();
        // One bit per flag: win and start alone give 1 + 16 = 17. Without a controller the bit for
        // right stays 0.
        h.Add(std::uint64_t{m->win} | std::uint64_t{m->loose} << 1 | std::uint64_t{m->jump} << 2 |
              std::uint64_t{c && c->right} << 3 | std::uint64_t{m->start} << 4);
    }
    h.Add(generator.Draws());
    return h.Value();
}

} // namespace mk
