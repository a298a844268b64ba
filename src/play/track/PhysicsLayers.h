#pragma once
#include "platform/physics/LayerMask.h"

namespace mk {
class GameObject;
}

namespace mk::layers {

// Object layers of the game's scenes.
//
//  layer | what                         | collider      | found by
//  ------+------------------------------+---------------+----------------------------------
//    0   | default (name tags, cameras) | -             | -
//    5   | models in UI slots           | (held still)  | collides with nothing
//    8   | the shop's preview model     | (held still)  | collides with nothing
//    9   | ground                       | solid         | m_WhatIsGround (feet, ceiling)
//   10   | walls                        | solid         | m_WhatIsWall (wall probe)
//   11   | water                        | trigger       | m_WhatIsWater (body probe)
//   12   | hills (slides)               | solid         | m_WhatIsHill (feet, 0.5), and ground
//   13   | springs                      | trigger       | m_WhatIsSpring (feet)
//   14   | teleports                    | trigger       | trigger contact, by layer number
//   15   | ropes                        | trigger       | m_WhatIsRope (body, ceiling)
//   16   | slings                       | trigger       | m_WhatIsSling (ceiling)
//   17   | horizontal stairs            | trigger       | m_WhatIsStairHorizontal (ceiling)
//   18   | swings                       | trigger       | m_WhatIsSwing (ceiling)
//   19   | bot jump points              | trigger       | m_WhatIsJump of Movement (feet)
//   20   | runners                      | box + circle  | -
//   21   | direction markers            | trigger       | trigger contact, by layer number
//   22   | finish line                  | trigger box   | trigger contact
//   23   | art: backdrop, decorations   | -             | -
//   24   | training overlay             | -             | -
//
// Runners never touch each other, nor the triggers that only probes look for (their contacts
// would be reported for nothing); they do touch teleports, direction markers and the finish.
// Each mask names one layer, so a level maker knows what an element does by its kind; only a
// slide is ground as well, since runners stand on it (and it takes their jumps all the same).
inline constexpr int kDefault = 0;
inline constexpr int kUiModels = 5;
inline constexpr int kShopPreview = 8;
inline constexpr int kGround = 9;
inline constexpr int kWall = 10;
inline constexpr int kWater = 11;
inline constexpr int kHill = 12;
inline constexpr int kSpring = 13;
inline constexpr int kTeleport = 14;
inline constexpr int kRope = 15;
inline constexpr int kSling = 16;
inline constexpr int kStairHorizontal = 17;
inline constexpr int kSwing = 18;
inline constexpr int kBotJump = 19;
inline constexpr int kRunner = 20;
inline constexpr int kDirection = 21;
inline constexpr int kFinish = 22;
inline constexpr int kArt = 23;
inline constexpr int kTraining = 24;

inline constexpr LayerMask kGroundMask = LayerMask::Of({kGround, kHill});
inline constexpr LayerMask kWallMask = LayerMask::Of({kWall});
inline constexpr LayerMask kWaterMask = LayerMask::Of({kWater});
inline constexpr LayerMask kHillMask = LayerMask::Of({kHill});
inline constexpr LayerMask kSpringMask = LayerMask::Of({kSpring});
inline constexpr LayerMask kTeleportMask = LayerMask::Of({kTeleport});
inline constexpr LayerMask kRopeMask = LayerMask::Of({kRope});
inline constexpr LayerMask kSlingMask = LayerMask::Of({kSling});
inline constexpr LayerMask kStairHorizontalMask = LayerMask::Of({kStairHorizontal});
inline constexpr LayerMask kSwingMask = LayerMask::Of({kSwing});
inline constexpr LayerMask kBotJumpMask = LayerMask::Of({kBotJump});

// What the scene cameras draw: everything but the models that widgets show.
inline constexpr LayerMask kSceneCameraMask{~LayerMask::Of({kUiModels, kShopPreview}).value};

// Puts a display copy of a model on `layer`: the root and two levels below it. Deeper parts
// keep the layer they were made with.
void SetDisplayLayer(GameObject& model, int layer);

// Sets the collision matrix of the current world as the table above says. Harmless to repeat.
void ApplyCollisionMatrix();

} // namespace mk::layers
