// libFuzzer target: arbitrary bytes as a level file. The reader must never crash, and its answer
// must be one of two: a level that keeps every promise of LevelFile.h, or a refusal with at
// least one fault line naming the file.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "level/LevelFile.h"

namespace {

// Passed to the reader as the file's name and expected back at the head of each fault line.
const std::string kName = "fuzz.tmj";

// Aborting is what makes libFuzzer count the input as a failure and keep it, so a broken promise
// is reported like a crash.
[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "fuzz_level_file: %s\n", what);
    std::abort();
}

bool Finite(mk::Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Whatever reaches the physics must be a real number in a sane range.
void CheckAccepted(const mk::LevelData& level) {
    const mk::LevelSettings& s = level.settings;
    // Written as a negated range because comparisons with NaN are false: "timeScale <= 0 ||
    // timeScale > 10" would let NaN through, this form stops it.
    if (!(s.timeScale > 0 && s.timeScale <= 10)) Broken("accepted a time scale outside (0, 10]");
    if (!(s.indexComplexity >= 0 && s.indexComplexity <= 100)) Broken("accepted a complexity outside [0, 100]");
    if (s.laps < 1 || s.laps > 99) Broken("accepted laps outside 1..99");
    if (s.maxLapsPlayer < 0) Broken("accepted a negative maxLapsPlayer");
    if (level.tileSize < 1 || !Finite(level.size)) Broken("accepted a broken map header");
    if (!level.Start() || !level.FinishLine()) Broken("accepted a level without start or finish");

    for (const mk::LevelElement& e : level.elements) {
        if (!Finite(e.position) || !Finite(e.size) || !std::isfinite(e.rotation)) Broken("accepted a non-finite element");
        // Plain comparisons are enough here, as the line above has already ruled out NaN. A half
        // turn has one accepted form: 180 passes, -180 does not.
        if (e.rotation <= -180 || e.rotation > 180) Broken("accepted a rotation outside (-180, 180]");
        for (const mk::Vector2& p : e.points)
            if (!Finite(p)) Broken("accepted a non-finite point");
        if (e.shape == mk::ElementShape::Polygon && (e.points.size() < 3 || e.points.size() > 8))
            Broken("accepted a polygon without 3..8 points");
        if (e.shape == mk::ElementShape::Polyline && e.points.size() < 2) Broken("accepted a polyline of one point");
        if (e.kind == mk::ElementKind::Teleport && !level.Find(e.exit)) Broken("accepted a teleport without exit");
        // Only exactly equal x values are refused; anchors a hair apart pass.
        if (e.kind == mk::ElementKind::Sling && e.slingA.x == e.slingB.x) Broken("accepted a sling whose anchors share x");
        // The motion fields are checked for swings alone, and the period must be above zero as
        // well as finite.
        if (e.kind == mk::ElementKind::Swing &&
            !(std::isfinite(e.amplitude) && std::isfinite(e.period) && e.period > 0 && std::isfinite(e.phase) &&
              std::isfinite(e.swingLength) && Finite(e.pivot)))
            Broken("accepted a swing with broken motion values");
        if (!std::isfinite(e.chance)) Broken("accepted a non-finite chance");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built from pointer and length, so zero bytes inside the input reach the reader too.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const mk::LevelReadResult result = mk::ReadLevelJson(text, kName);
    if (result.Ok()) {
        if (!result.faults.empty()) Broken("accepted a level and reported faults");
        CheckAccepted(*result.level);
        return 0;
    }
    if (result.faults.empty()) Broken("refused a level without a message");
    // The prefix "fuzz.tmj: " is 10 characters, so a line of exactly that length names the file
    // but says nothing and fails; at least one more character is needed.
    for (const std::string& line : result.faults)
        if (line.rfind(kName + ": ", 0) != 0 || line.size() <= kName.size() + 2)
            Broken("fault line does not name the file or says nothing");
    return 0;
}
