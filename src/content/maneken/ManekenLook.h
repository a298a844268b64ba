#pragma once
#include <vector>

#include "platform/Math.h"

namespace mk {

// What a skin adds to the bare mannequin.
enum class Accessory {
    Cap,          // a baseball cap with its peak forward
    Headband,     // a band with two tails flying behind
    NinjaMask,    // a dark wrap over the face below the eyes
    Antenna,      // a robot's antenna and visor
    Bandana,      // a pirate's scarf knot and an eye patch
    Helmet,       // a glass bubble around the head
    WizardHat,    // a tall pointed hat with stars
    Mohawk,       // a crest of spiky hair
    Scarf,        // a scarf with one end blowing back
    FlameHair,    // flickering hair of fire
    Crown,        // a golden crown with gems
    Cape,         // a cape behind the back
    Belt,         // a belt with a buckle
    Stripes,      // horizontal stripes across the shirt
    Star,         // a star badge on the chest
    Backpack,     // a small tank on the back
};

// The palette and extras of one skin. Far limbs are drawn a shade darker for depth.
struct ManekenLook {
    Color head;
    Color torso;
    Color pelvis;
    Color upperArm;
    Color lowerArm;
    Color hands;
    Color thigh;
    Color shin;
    Color shoes;
    Color joints;   // the ball joints between the parts
    Color outline;
    Color eyes;     // pupils
    Color accent;   // accessories take it as their main colour
    Color accent2;  // and this as their second one
    std::vector<Accessory> accessories{};
};

} // namespace mk
