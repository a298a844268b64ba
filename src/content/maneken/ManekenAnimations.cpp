#include "content/maneken/ManekenAnimations.h"

#include <initializer_list>
#include "platform/Translation.h"


namespace mk {

std::string manekenState::Win(int idAnimation) { return "Win " + std::to_string(idAnimation); }

const std::vector<WinDance>& WinDances() {
    static const std::vector<WinDance> dances = {
        {0, N_("Cheer"), 0},   {1, N_("Robot"), 150},  {2, N_("Disco"), 300},
        {3, N_("Twirl"), 500}, {4, N_("Chicken"), 750}, {5, N_("Backflip"), 1000},
    };
    return dances;
}

namespace {

namespace s = manekenState;

constexpr float kDefaultRunSpeed = 40;  // Movement's own default
namespace clips = manekenClips;

// From a state that holds on to something (or slides, or waits): a jump leaves it, and once
// its flag drops the runner is running or falling.
void Leaving(AnimatorController& c, const char* state, const char* flag) {
    c.AddTransition(state, s::kMiniJump).If("Jump").If("MiniJump").Duration(0.06f);
    c.AddTransition(state, s::kFlip).If("Jump").IfNot("MiniJump").Duration(0.06f);
    c.AddTransition(state, s::kRun).IfNot(flag).If("IsGraunded").Duration(0.1f);
    c.AddTransition(state, s::kFall).IfNot(flag).IfNot("IsGraunded").Duration(0.15f);
}

std::shared_ptr<AnimatorController> Build() {
    auto c = std::make_shared<AnimatorController>();
    c->AddBools({"MiniJump", "Jump"})
        .AddFloats({"Speed", "VelocityY"})
        .AddBools({"IsGraunded", "isWall", "Rope", "StairHorizontal", "Sling", "Hill", "Swing"})
        .AddFloat("SwingX", 0.5f)
        .AddBools({"Idle", "Start", "Win", "Loose"})
        .AddInteger("IdAnimation", 0);

    c->AddState(s::kIdle, clips::Idle());
    c->AddState(s::kStart, clips::Start());
    // The gait keeps pace with the run speed: a runner at the default speed plays it at 1.
    AnimatorState& run = c->AddState(s::kRun, clips::Run());
    run.speed = 1.f / kDefaultRunSpeed;
    run.speedParameter = "Speed";
    c->AddState(s::kFlip, clips::Flip());
    c->AddState(s::kMiniJump, clips::MiniJump());
    c->AddBlendState(s::kFall, BlendTree1D{"VelocityY", {}}.Add(-4, clips::Fall()).Add(3, clips::Rise()));
    c->AddState(s::kWallSlide, clips::WallSlide());
    c->AddBlendState(s::kRope, BlendTree1D{"VelocityY", {}}.Add(-1, clips::RopeSlide()).Add(1, clips::RopeClimb()));
    c->AddState(s::kStairHorizontal, clips::StairHorizontal());
    c->AddState(s::kSling, clips::Sling());
    c->AddBlendState(s::kSwing, BlendTree1D{"SwingX", {}}
                                    .Add(0, clips::SwingBack())
                                    .Add(0.5f, clips::SwingHang())
                                    .Add(1, clips::SwingForward()));
    c->AddState(s::kHill, clips::Hill());
    c->AddState(s::kLoose, clips::Loose());
    const int dances = static_cast<int>(WinDances().size());
    for (int id = 0; id < dances; ++id) c->AddState(s::Win(id), clips::Win(id));
    c->SetDefaultState(s::kIdle);

    // What the race says overrides what the track does, in this order.
    for (int id = 0; id < dances; ++id) c->AddAnyStateTransition(s::Win(id)).If("Win").Equals("IdAnimation", id).Duration(0.2f);
    // A dance the controller does not know falls back to the first one.
    c->AddAnyStateTransition(s::Win(0)).If("Win").Less("IdAnimation", 0).Duration(0.2f);
    c->AddAnyStateTransition(s::Win(0)).If("Win").Greater("IdAnimation", static_cast<float>(dances - 1)).Duration(0.2f);
    c->AddAnyStateTransition(s::kLoose).If("Loose").IfNot("Win").Duration(0.25f);
    c->AddAnyStateTransition(s::kIdle).If("Idle").IfNot("Win").Duration(0.2f);
    c->AddAnyStateTransition(s::kStart).If("Start").IfNot("Idle").Duration(0.2f);
    c->AddAnyStateTransition(s::kRope).If("Rope").Duration(0.08f);
    c->AddAnyStateTransition(s::kStairHorizontal).If("StairHorizontal").Duration(0.08f);
    c->AddAnyStateTransition(s::kSling).If("Sling").Duration(0.08f);
    // After letting go the swing's probe still touches it for a moment; the jump shows then.
    c->AddAnyStateTransition(s::kSwing).If("Swing").IfNot("Jump").Duration(0.08f);
    c->AddAnyStateTransition(s::kWallSlide).If("isWall").Duration(0.08f);
    c->AddAnyStateTransition(s::kHill).If("Hill").Duration(0.12f);

    c->AddTransition(s::kIdle, s::kRun).IfNot("Idle").IfNot("Start").If("IsGraunded");
    c->AddTransition(s::kIdle, s::kFall).IfNot("Idle").IfNot("Start").IfNot("IsGraunded");
    c->AddTransition(s::kStart, s::kRun).IfNot("Start").If("IsGraunded").Duration(0.12f);
    c->AddTransition(s::kStart, s::kFall).IfNot("Start").IfNot("IsGraunded").Duration(0.12f);

    // The flip is started by the runner itself; a second tap in the air turns it into the
    // mini jump, and a landing (which ends the jump) cuts it short.
    c->AddTransition(s::kFlip, s::kMiniJump).If("Jump").If("MiniJump").Duration(0.06f);
    c->AddTransition(s::kFlip, s::kRun).If("IsGraunded").IfNot("Jump").Duration(0.1f);
    c->AddTransition(s::kFlip, s::kFall).ExitTime(1).IfNot("IsGraunded").Duration(0.15f);
    c->AddTransition(s::kMiniJump, s::kRun).If("IsGraunded").IfNot("Jump").Duration(0.1f);
    c->AddTransition(s::kMiniJump, s::kFall).ExitTime(1).IfNot("IsGraunded").Duration(0.15f);

    c->AddTransition(s::kRun, s::kMiniJump).If("Jump").If("MiniJump").Duration(0.06f);
    // Small bumps leave the ground for a step; only a real drop shows the fall.
    c->AddTransition(s::kRun, s::kFall).IfNot("IsGraunded").Less("VelocityY", -1.5f).Duration(0.15f);
    c->AddTransition(s::kFall, s::kMiniJump).If("Jump").If("MiniJump").Duration(0.06f);
    c->AddTransition(s::kFall, s::kRun).If("IsGraunded").Duration(0.08f);

    Leaving(*c, s::kRope, "Rope");
    Leaving(*c, s::kStairHorizontal, "StairHorizontal");
    Leaving(*c, s::kSling, "Sling");
    Leaving(*c, s::kSwing, "Swing");
    Leaving(*c, s::kWallSlide, "isWall");
    Leaving(*c, s::kHill, "Hill");
    return c;
}

} // namespace

std::shared_ptr<AnimatorController> ManekenAnimatorController() {
    static const std::shared_ptr<AnimatorController> controller = Build();
    return controller;
}

} // namespace mk
