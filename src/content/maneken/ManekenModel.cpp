/*
 * Turns a skin's look into a mannequin of simple outlined shapes hung on a tree of joints. A joint
 * table gives the rest pose, and a figure description lists the shapes per joint, sorted by draw
 * order. Two paths use both: one computes a still pose as a flat list of placed shapes, the other
 * creates a tree of game objects with a rig and an animator to move it. Shapes are given in their
 * joint's own space, so turning a joint carries along everything attached below it.
 */
#include "content/maneken/ManekenModel.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "content/maneken/ManekenAnimations.h"
#include "content/maneken/ManekenRig.h"
#include "content/art/Palette.h"
#include "content/maneken/ShapeLayout.h"
#include "platform/World.h"
#include "platform/animation/Animator.h"
#include "platform/render/ShapeRenderer.h"
#include "play/runner/ManAnimator.h"

namespace mk {
namespace {

using palette::Shade;

constexpr float kFarShade = 0.8f;
// A big head reads at race distance and gives the figure its toy-like charm.
constexpr float kHeadScale = 1.22f;

// Rows are name, parent row, position in the parent and scale. The row number is the joint's index
// throughout, so the order must match the Joint values, and a parent must come before its children
// because both loops below read the parent's result. The head's scale also applies to positions
// inside it: a shape centre at 0.19 lands 0.2318 above the head joint.
constexpr std::array<JointRest, kJointCount> kRest = {{
    {"Body", -1, {0, 0}, 1},
    {"Hips", 0, {0, 0}, 1},
    {"Spine", 1, {0, 0.04f}, 1},
    {"Head", 2, {0.01f, 0.45f}, kHeadScale},
    {"ArmF", 2, {0.01f, 0.4f}, 1},
    {"ForearmF", 4, {0, -0.28f}, 1},
    {"ArmB", 2, {-0.01f, 0.4f}, 1},
    {"ForearmB", 6, {0, -0.28f}, 1},
    {"LegF", 1, {0.02f, -0.04f}, 1},
    {"ShinF", 8, {0, -0.42f}, 1},
    {"FootF", 9, {0, -0.38f}, 1},
    {"LegB", 1, {-0.02f, -0.04f}, 1},
    {"ShinB", 11, {0, -0.42f}, 1},
    {"FootB", 12, {0, -0.38f}, 1},
}};

Shape Outlined(Shape s, const ManekenLook& look) {
    s.WithOutline(look.outline, maneken::kOutline);
    return s;
}

Shape Limb(Vector2 a, Vector2 b, float radius, Color c, const ManekenLook& look) {
    return Outlined(Shape::Capsule(a, b, radius, c), look);
}

Shape Ball(Vector2 at, float radius, Color c, const ManekenLook& look) {
    return Outlined(Shape::Circle(at, radius, c), look);
}

// The upper capsule ends at -0.26 and the elbow sits at -0.28 in the joint table, where the lower
// part's ball covers the seam at any bend. Change a length here and the table must follow.
void AddArm(ManekenFigure& f, Joint upper, Joint lower, int order, float shade, const ManekenLook& look) {
    f.Add(upper, order,
          {Limb({0, 0}, {0, -0.26f}, 0.068f, Shade(look.upperArm, shade), look),
           Ball({0, 0}, 0.07f, Shade(look.joints, shade), look)});
    f.Add(lower, order,
          {Limb({0, 0}, {0, -0.24f}, 0.06f, Shade(look.lowerArm, shade), look),
           Ball({0, 0}, 0.056f, Shade(look.joints, shade), look),
           Ball({0.005f, -0.29f}, 0.072f, Shade(look.hands, shade), look)});
}

// Built like the arm: the knee is at -0.42 and the ankle at -0.38 in the joint table, just past
// the ends of the thigh and shin capsules. The shoe's centre is shifted forward so that the toes
// stick out ahead of the ankle.
void AddLeg(ManekenFigure& f, Joint thigh, Joint shin, Joint foot, int order, float shade, const ManekenLook& look) {
    f.Add(thigh, order,
          {Limb({0, 0}, {0, -0.38f}, 0.09f, Shade(look.thigh, shade), look),
           Ball({0, 0}, 0.078f, Shade(look.joints, shade), look)});
    f.Add(shin, order,
          {Limb({0, 0}, {0, -0.34f}, 0.077f, Shade(look.shin, shade), look),
           Ball({0, 0}, 0.066f, Shade(look.joints, shade), look)});
    f.Add(foot, order,
          {Outlined(Shape::RoundedRect({0.055f, -0.03f}, {0.24f, 0.1f}, 0.045f, Shade(look.shoes, shade)), look),
           Ball({0, 0}, 0.055f, Shade(look.joints, shade), look)});
}

// All shapes share one part and draw order, so their order in the list decides what covers what:
// each pupil must follow its white, and the glint must follow the near pupil.
void AddFace(ManekenFigure& f, const ManekenLook& look) {
    const Color white = palette::kWhite;
    std::vector<Shape> face;
    // The far eye peeks past the nose: the head is turned a little toward the viewer.
    face.push_back(Shape::Ellipse({0.0f, 0.205f}, {0.07f, 0.1f}, Shade(white, 0.92f)));
    face.push_back(Shape::Circle({0.012f, 0.2f}, 0.024f, look.eyes));
    face.push_back(Shape::Ellipse({0.088f, 0.205f}, {0.086f, 0.112f}, white));
    face.push_back(Shape::Circle({0.104f, 0.199f}, 0.03f, look.eyes));
    face.push_back(Shape::Circle({0.113f, 0.212f}, 0.01f, white));
    face.push_back(Shape::Ellipse({0.125f, 0.12f}, {0.055f, 0.03f}, palette::Hex(0xFF7A8A, 0.45f)));
    face.push_back(Shape::Polyline({{0.062f, 0.104f}, {0.078f, 0.088f}, {0.1f, 0.083f}, {0.122f, 0.094f}}, 0.017f,
                                   look.outline));
    f.Add(Joint::Head, drawOrder::kFace, std::move(face));
}

} // namespace

ManekenFigure DescribeManeken(const ManekenLook& look) {
    ManekenFigure f;
    AddArm(f, Joint::ArmB, Joint::ForearmB, drawOrder::kFarArm, kFarShade, look);
    AddLeg(f, Joint::LegB, Joint::ShinB, Joint::FootB, drawOrder::kFarLeg, kFarShade, look);
    f.Add(Joint::Hips, drawOrder::kPelvis, {Outlined(Shape::RoundedRect({0, 0.0f}, {0.31f, 0.21f}, 0.095f, look.pelvis), look)});
    f.Add(Joint::Spine, drawOrder::kTorso,
          {Limb({0, 0.38f}, {0, 0.5f}, 0.052f, look.joints, look), Limb({0, 0.11f}, {0, 0.33f}, 0.158f, look.torso, look)});
    f.Add(Joint::Head, drawOrder::kHead, {Outlined(Shape::Ellipse({0, 0.19f}, {0.34f, 0.37f}, look.head), look)});
    AddFace(f, look);
    AddLeg(f, Joint::LegF, Joint::ShinF, Joint::FootF, drawOrder::kNearLeg, 1, look);
    AddArm(f, Joint::ArmF, Joint::ForearmF, drawOrder::kNearArm, 1, look);
    for (Accessory a : look.accessories) AddAccessory(f, look, a);
    // Stable, so parts with equal order keep the sequence in which they were added. Accessories
    // come last and thus stay behind the body parts of the same order in the list.
    std::stable_sort(f.parts.begin(), f.parts.end(),
                     [](const ManekenFigure::Part& a, const ManekenFigure::Part& b) { return a.order < b.order; });
    return f;
}

// Works out a still pose without creating any game objects. Only rotations come from the caller;
// positions and scales are the rest values, so clip tracks that move or stretch a joint have no
// counterpart here.
std::vector<Shape> PoseFigure(const ManekenFigure& figure, const std::array<float, kJointCount>& degrees) {
    std::array<shapeLayout::Affine, kJointCount> frames;
    for (int i = 0; i < kJointCount; ++i) {
        const JointRest& r = kRest[static_cast<std::size_t>(i)];
        const auto local = shapeLayout::Affine::Of(r.at, degrees[static_cast<std::size_t>(i)], {r.scale, r.scale});
        // A joint's frame is its parent's frame applied after its own, and the root has just its
        // own. The parent's entry is already filled because parents come first in the table.
        frames[static_cast<std::size_t>(i)] = r.parent < 0 ? local : frames[static_cast<std::size_t>(r.parent)].After(local);
    }
    std::vector<Shape> out;
    std::vector<Vector2> scratch;
    for (const ManekenFigure::Part& p : figure.parts)
        for (const Shape& s : p.shapes) {
            out.emplace_back();
            shapeLayout::Place(s, shapeLayout::Frame::Of(frames[static_cast<std::size_t>(p.joint)]), out.back(), scratch);
        }
    return out;
}

// A null parent is allowed; the model then keeps the layer it was created with. The joints are
// named and nested as in the rest table.
GameObject* BuildManekenModel(World& world, Transform* parent, const ManekenLook& look) {
    GameObject* model = world.CreateObject("model", parent);
    if (parent) model->SetLayer(parent->gameObject().GetLayer());

    std::array<Transform*, kJointCount> joint{};
    for (int i = 0; i < kJointCount; ++i) {
        const JointRest& r = kRest[static_cast<std::size_t>(i)];
        Transform* up = r.parent < 0 ? &model->transform() : joint[static_cast<std::size_t>(r.parent)];
        GameObject* o = world.CreateObject(r.name, up);
        o->SetLayer(model->GetLayer());
        o->transform().SetLocalPosition(Vector3{r.at.x, r.at.y, 0});
        if (r.scale != 1) o->transform().SetLocalScale(Vector3{r.scale, r.scale, 1});
        joint[static_cast<std::size_t>(i)] = &o->transform();
    }

    auto* renderer = model->AddComponent<ShapeRenderer>();
    renderer->sortingOrder = ManekenRig::kRunnerOrder;
    // The runner shows its body a moment after its first frame.
    renderer->SetEnabled(false);
    auto* rig = model->AddComponent<ManekenRig>();
    rig->renderer = renderer;
    // The figure is a temporary, but looping over its data member keeps it alive until the loop
    // ends, so the shapes can be moved out and not copied.
    for (ManekenFigure::Part& p : DescribeManeken(look).parts)
        rig->AddPart(joint[static_cast<std::size_t>(p.joint)], p.order, std::move(p.shapes));

    auto* animator = model->AddComponent<Animator>();
    animator->controller = ManekenAnimatorController();
    model->AddComponent<ManAnimator>();
    return model;
}

} // namespace mk
