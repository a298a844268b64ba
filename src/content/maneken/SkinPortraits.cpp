/*
 * Poses each skin's figure once and registers a sprite that draws the resulting shapes, scaled to
 * the box it is given. The pose is an array of joint angles, zero for the joints it does not set.
 */
#include "content/maneken/SkinPortraits.h"

#include <array>
#include <memory>
#include <vector>

#include "content/maneken/ManekenModel.h"
#include "content/maneken/Skins.h"
#include "platform/render/Painter.h"
#include "platform/render/ShapeDraw.h"
#include "platform/render/Sprites.h"

namespace mk {

std::array<float, kJointCount> WavePose() {
    std::array<float, kJointCount> pose{};
    auto set = [&](Joint j, float degrees) { pose[static_cast<std::size_t>(j)] = degrees; };
    set(Joint::Head, 6);
    set(Joint::ArmF, 98);
    set(Joint::ForearmF, 58);
    set(Joint::ArmB, -16);
    set(Joint::ForearmB, 22);
    set(Joint::LegF, 10);
    set(Joint::ShinF, -12);
    set(Joint::FootF, 2);
    set(Joint::LegB, -8);
    set(Joint::FootB, 8);
    return pose;
}

std::string SkinPortraitName(int skinId) { return "photoManeken" + std::to_string(skinId); }

void RegisterSkinPortraits(const std::vector<SkinInfo>& skins) {
    for (const SkinInfo& skin : skins) {
        // The callback shares ownership of the shapes, so drawing needs neither the skin list nor
        // a new layout.
        auto shapes = std::make_shared<const std::vector<Shape>>(PoseFigure(DescribeManeken(skin.look), WavePose()));
        Sprites::Register(SkinPortraitName(skin.id), [shapes](Painter& painter, const SpriteDraw& d) {
            // The figure spans 2.4 units, so a box 240 high gives a scale of 92. Height alone sets
            // the scale; width serves to centre the figure.
            const float k = d.height * 0.92f / (kPortraitTop - kPortraitBottom);
            const float cx = d.x + d.width * 0.5f;
            const float baseY = d.y + d.height * 0.96f;
            const Affine2D saved = painter.Transform();
            // The negative k flips y, as model heights grow upwards and the image's downwards. In
            // a box 240 high the bottom, -0.95, lands at 230.4 and the top, 1.45, at 9.6, which
            // leaves 4% free at each end.
            painter.SetTransform(Affine2D{k, 0, 0, -k, cx, baseY + kPortraitBottom * k});
            std::vector<Vector2> scratch;
            for (const Shape& s : *shapes) DrawShape(painter, s, d.color, scratch);
            painter.SetTransform(saved);
        });
    }
}

} // namespace mk
