/*
 * Gathers shapes fixed to joints into the shape list of one renderer, in the model's frame. Before
 * a draw it compares the joints with what the last layout recorded, and lays everything out again
 * only on a difference. A layout records each part's joint and the local transforms behind it, and
 * these records are what the next comparison reads. Adding a part marks the layout stale.
 */
#include "content/maneken/ManekenRig.h"

#include <algorithm>

#include "content/maneken/ShapeLayout.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "play/runner/Movement.h"

namespace mk {
namespace {

using shapeLayout::Affine;

} // namespace

void ManekenRig::AddPart(Transform* joint, int order, std::vector<Shape> shapes) {
    Part part{Ref<Transform>(joint), order, std::move(shapes)};
    // upper_bound finds the first part with a greater order, so equals stay in insertion order:
    // adding 40 to 30, 40, 50 puts it just before the 50.
    const auto at = std::upper_bound(parts_.begin(), parts_.end(), order,
                                     [](int o, const Part& p) { return o < p.order; });
    parts_.insert(at, std::move(part));
    laidOut_ = false;
}

void ManekenRig::Start() {
    ShapeRenderer* drawn = renderer.get();
    const Movement* owner = runner.get();
    if (drawn && owner) drawn->sortingOrder = !owner->isBot && !owner->isMenu ? kPlayerOrder : kRunnerOrder;
}

// The animators' pending poses are on the joints by now (systems prepare first).
void ManekenRig::OnWillDraw() { RedrawIfMoved(); }

bool ManekenRig::NeedsRedraw() const {
    if (!laidOut_ || renderer.get() != laidOutInto_ || partJoints_.size() != parts_.size()) return true;
    for (std::size_t i = 0; i < parts_.size(); ++i)
        if (parts_[i].joint.get() != partJoints_[i]) return true;
    // The list holds the joints' ancestors too, so turning a hip redraws the leg below it. A
    // transform that is gone or has a new parent also counts as moved.
    for (const Seen& s : seen_) {
        const Transform* t = s.transform.get();
        if (!t || t->GetParent() != s.parent || !(t->GetLocalPosition() == s.position) ||
            t->GetLocalRotationZ() != s.rotation || !(t->GetLocalScale() == s.scale))
            return true;
    }
    return false;
}

void ManekenRig::RedrawIfMoved() {
    if (NeedsRedraw()) Redraw();
}

void ManekenRig::Redraw() {
    ShapeRenderer* drawn = renderer.get();
    laidOutInto_ = drawn;
    laidOut_ = true;
    partJoints_.clear();
    seen_.clear();
    if (!drawn) {
        partJoints_.resize(parts_.size(), nullptr);  // nothing to draw into: no joint matters
        return;
    }
    std::size_t total = 0;
    for (const Part& p : parts_) total += p.shapes.size();
    // Same count every frame: the shapes' own buffers are reused, nothing is allocated.
    drawn->shapes.resize(total);
    std::size_t k = 0;
    frames_.clear();
    for (const Part& p : parts_) {
        const Transform* joint = p.joint.get();
        partJoints_.push_back(joint);
        // The reference points into frames_, which the next FrameOf call may reallocate, so it is
        // used up before the next part.
        const shapeLayout::Frame& frame = FrameOf(joint);
        for (const Shape& s : p.shapes) shapeLayout::Place(s, frame, drawn->shapes[k++], scratch_);
    }
    for (const auto& entry : frames_) {
        const Transform* t = entry.first;
        // The model's own transform is left out: the shapes are in its frame, so moving the whole
        // runner needs no new layout.
        if (!t || t == &transform()) continue;
        seen_.push_back({Ref<Transform>(const_cast<Transform*>(t)), t->GetParent(), t->GetLocalPosition(),
                         t->GetLocalRotationZ(), t->GetLocalScale()});
    }
}

const shapeLayout::Frame& ManekenRig::FrameOf(const Transform* joint) {
    for (const auto& [t, frame] : frames_)
        if (t == joint) return frame;
    // Parents first: each joint's map is worked out once per redraw.
    Affine m;
    if (joint && joint != &transform()) {
        const Transform* parent = joint->GetParent();
        // The recursion ends at the model, whose own map is the identity, so the result is
        // relative to the model and not to the world.
        const Affine up = parent && parent != &transform() ? FrameOf(parent).m : Affine{};
        m = up.After(Affine::Of(*joint));
    }
    frames_.emplace_back(joint, shapeLayout::Frame::Of(m));
    return frames_.back().second;
}

} // namespace mk
