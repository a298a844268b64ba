/*
 * Compares the saved skin and dance with the last built ones each frame and replaces the whole
 * figure when either differs.
 */
#include "content/scenes/MenuSceneHero.h"

#include "content/ui/UiFigure.h"
#include "core/Progress.h"
#include "platform/World.h"

namespace mk {

void MenuHero::Start() { Rebuild(); }

void MenuHero::Update() {
    if (Progress::ActiveSkin() != skin_ || Progress::ActiveAnim() != dance_) Rebuild();
}

void MenuHero::Rebuild() {
    // The first call finds no old figure.
    if (GameObject* old = figure_.get()) Destroy(old);
    skin_ = Progress::ActiveSkin();
    dance_ = Progress::ActiveAnim();
    figure_ = ui::BuildFigure(gameObject().world(), &gameObject(), skin_, dance_, scale);
}

} // namespace mk
