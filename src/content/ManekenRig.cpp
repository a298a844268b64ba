/*
 * Draws a jointed figure by flattening the shapes hung on its joints into one renderer's list.
 * AddPart keeps the parts sorted by their order, and each Redraw places their shapes through the
 * map that FrameOf works out from the joint up to the rig. Those maps are rebuilt on each redraw,
 * so a joint moved since the last one is picked up.
 */
#include "content/ManekenRig.h"

#include <algorithm>

#include "content/ShapeLayout.h"
#include "platform/GameObject.h"
#include "runner/Movement.h"

namespace mk {
namespace {

using shapeLayout::Affine;

} // namespace

void ManekenRig::AddPart(Transform* joint, int order, std::vector<Shape> shapes) {
    Part part{Ref<Transform>(joint), order, std::move(shapes)};
    // upper_bound puts a part after those of equal order: adding order 2 to 1, 2, 3 lands between
    // 2 and 3, so ties keep the order they were added in.
    const auto at = std::upper_bound(parts_.begin(), parts_.end(), order,
                                     [](int o, const Part& p) { return o < p.order; });
    parts_.insert(at, std::move(part));
}

void ManekenRig::Start() {
    ShapeRenderer* drawn = renderer.get();
    const Movement* owner = runner.get();
    if (drawn && owner) drawn->sortingOrder = !owner->isBot && !owner->isMenu ? kPlayerOrder : kRunnerOrder;
    Redraw();
}

void ManekenRig::LateUpdate() { Redraw(); }

void ManekenRig::Redraw() {
    ShapeRenderer* drawn = renderer.get();
    if (!drawn) return;
    std::size_t total = 0;
    for (const Part& p : parts_) total += p.shapes.size();
    // Same count every frame: the shapes' own buffers are reused, nothing is allocated.
    drawn->shapes.resize(total);
    std::size_t k = 0;
    frames_.clear();
    for (const Part& p : parts_) {
        const shapeLayout::Frame& frame = FrameOf(p.joint.get());
        for (const Shape& s : p.shapes) shapeLayout::Place(s, frame, drawn->shapes[k++], scratch_);
    }
}

const shapeLayout::Frame& ManekenRig::FrameOf(const Transform* joint) {
    for (const auto& [t, frame] : frames_)
        if (t == joint) return frame;
    // Parents first: each joint's map is worked out once per redraw.
    Affine m;
    if (joint && joint != &transform()) {
        const Transform* parent = joint->GetParent();
        // A copy of the parent's map, because appending this joint's entry below may move the
        // others in frames_.
        const Affine up = parent && parent != &transform() ? FrameOf(parent).m : Affine{};
        m = up.After(Affine::Of(*joint));
    }
    frames_.emplace_back(joint, shapeLayout::Frame::Of(m));
    return frames_.back().second;
}

} // namespace mk
