#pragma once
#include <array>
#include <utility>
#include <vector>

#include "content/maneken/ManekenLook.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/render/ShapeRenderer.h"

namespace mk {

class World;

// The joints of the mannequin, as animation tracks name them (paths from the model object).
// Limbs hang straight down at rotation 0 and a positive angle swings them forward (the model
// faces +x); a negative shin angle bends the knee, a positive forearm angle the elbow.
namespace joints {
inline constexpr const char* kBody = "Body";  // the whole figure, turning about the hips
inline constexpr const char* kHips = "Body/Hips";
inline constexpr const char* kSpine = "Body/Hips/Spine";
inline constexpr const char* kHead = "Body/Hips/Spine/Head";
inline constexpr const char* kArmF = "Body/Hips/Spine/ArmF";  // the arm nearer the viewer
inline constexpr const char* kForearmF = "Body/Hips/Spine/ArmF/ForearmF";
inline constexpr const char* kArmB = "Body/Hips/Spine/ArmB";  // the arm behind the body
inline constexpr const char* kForearmB = "Body/Hips/Spine/ArmB/ForearmB";
inline constexpr const char* kLegF = "Body/Hips/LegF";
inline constexpr const char* kShinF = "Body/Hips/LegF/ShinF";
inline constexpr const char* kFootF = "Body/Hips/LegF/ShinF/FootF";
inline constexpr const char* kLegB = "Body/Hips/LegB";
inline constexpr const char* kShinB = "Body/Hips/LegB/ShinB";
inline constexpr const char* kFootB = "Body/Hips/LegB/ShinB/FootB";
} // namespace joints

// Back-to-front drawing order of the model's parts.
namespace drawOrder {
inline constexpr int kBack = 0;  // capes, packs
inline constexpr int kFarArm = 10;
inline constexpr int kFarLeg = 20;
inline constexpr int kPelvis = 30;
inline constexpr int kTorso = 40;
inline constexpr int kTorsoWear = 45;
inline constexpr int kHead = 50;
inline constexpr int kHeadWear = 55;  // under the eyes
inline constexpr int kFace = 60;
inline constexpr int kHat = 65;
inline constexpr int kNearLeg = 70;
inline constexpr int kNearArm = 80;
} // namespace drawOrder

// The joints, in an order where every joint comes after its parent.
enum class Joint { Body, Hips, Spine, Head, ArmF, ForearmF, ArmB, ForearmB, LegF, ShinF, FootF, LegB, ShinB, FootB };
inline constexpr int kJointCount = 14;

// Where a joint sits on its parent when the figure stands at rest.
struct JointRest {
    const char* name;
    int parent;  // index of the parent joint; -1: the model object itself
    Vector2 at;
    float scale;
};

// A look's mannequin as plain data: shapes fixed to joints, each part with its drawing order.
struct ManekenFigure {
    struct Part {
        Joint joint;
        int order;
        std::vector<Shape> shapes;  // in the joint's frame
    };
    std::vector<Part> parts;
    void Add(Joint joint, int order, std::vector<Shape> shapes) { parts.push_back({joint, order, std::move(shapes)}); }
};
ManekenFigure DescribeManeken(const ManekenLook& look);
// The figure laid out in the model's frame, back to front, each joint turned by `degrees`
// (indexed by Joint) from its rest; all zero is the figure standing at rest.
std::vector<Shape> PoseFigure(const ManekenFigure& figure, const std::array<float, kJointCount>& degrees);

// Figure measures, in units: the model's origin is the runner's centre, its soles 0.9 below.
namespace maneken {
inline constexpr float kSoleY = -0.9f;
inline constexpr float kHandsUpY = 1.08f;  // hands of arms raised straight up
inline constexpr float kOutline = 0.022f;
} // namespace maneken

// The model object "model" under `parent`: its joints, its one renderer (hidden until the
// runner shows it), the shared animator controller and the rig that draws `look`.
GameObject* BuildManekenModel(World& world, Transform* parent, const ManekenLook& look);

// The extras of a look, fixed to the joints (ManekenAccessories.cpp).
void AddAccessory(ManekenFigure& figure, const ManekenLook& look, Accessory accessory);

} // namespace mk
