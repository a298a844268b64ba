// The loading panel: the three runners of the coming race, their names and the progress bar.
#include <string>

#include "content/panels/Panels.h"
#include "content/panels/PanelsLoadingSlot.h"
#include "content/ui/UiKit.h"
#include "content/ui/UiTween.h"
#include "content/ui/UiStageText.h"
#include "platform/World.h"
#include "platform/ui/ModelView.h"
#include "platform/ui/Slider.h"
#include "play/race/LevelLoader.h"
#include "play/track/PhysicsLayers.h"
#include "platform/Translation.h"

namespace mk::panels {

using namespace ui;

// Builds the loading panel under the parent and leaves it hidden. The loader's own refs for the
// panel, slots, names and progress bar are passed in or assigned along the way, which ties these
// widgets to the loader. Widgets are created back to front, so moving a block also changes what
// covers what.
void BuildLoadingPanel(World& world, GameObject* parent, LevelLoader& loader) {
    GameObject* root = Cover(world, loader.PanelLoadder, parent);
    // Takes every press: nothing behind it may start a second load.
    Paint(root, "backdrop", colors::kViolet, 0)->raycastTarget = true;

    Label(world, root, {.name = "title", .at = at::kTop, .pos = {0, -110}, .size = {1400, 150},
                        .text = Tr("GET READY!"), .fontSize = type::kHuge});
    Text* stage = Label(world, root, {.name = "stage", .at = at::kTop, .pos = {0, -215}, .size = {800, 70},
                                      .text = Tr("STAGE %d", {"1"}), .fontSize = type::kHeading * 0.8f,
                                      .color = colors::kGold});
    stage->outline = palette::Shade(colors::kGold, 0.3f);
    root->AddComponent<UiStageText>()->text = stage;

    // Pointers, not copies: the loop has to pass on the loader's own refs, which are separate
    // fields and can't be indexed otherwise.
    WidgetRef<Transform>* slots[3] = {&loader.slot1, &loader.slot2, &loader.slot3};
    WidgetRef<Text>* names[3] = {&loader.name1, &loader.name2, &loader.name3};
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        // Gives -540, 0 and 540. With cards 440 wide, that leaves a gap of 100 between neighbours.
        const float x = (static_cast<float>(i) - 1) * 540;
        GameObject* card = Box(world, "card" + n, root, at::kCenter, {x, -10}, {440, 540});
        Paint(card, "cardGradient", palette::Hex(0x3A2A86), 44);
        auto* pop = UiTween::Add(*card, UiTween::Kind::PopIn);
        pop->rect = RectOf(card);
        pop->offset = {0, -900};
        pop->duration = 0.5f;
        // Cards start one after another from left to right, with delays of 0, 0.08 and 0.16.
        pop->delay = 0.08f * static_cast<float>(i);

        Paint(Box(world, "spot", card, at::kCenter, {0, 20}, {420, 420}), "glow", palette::Alpha(colors::kWhite, 0.16f));
        Paint(Box(world, "podium", card, at::kBottom, {0, 150}, {300, 90}), "podium", palette::Hex(0x6A55D8));
        // The placeholder is a child of the card and not of the slot, because SlotReveal takes any
        // child of the slot for an arrived runner.
        GameObject* placeholder = Box(world, "placeholder", card, at::kCenter, {0, 40}, {230, 230});
        Paint(placeholder, "person", palette::Alpha(colors::kWhite, 0.16f));
        Label(world, placeholder, {.name = "mark", .pos = {0, -10}, .size = {200, 200}, .text = "?",
                                   .fontSize = type::kHuge, .color = palette::Alpha(colors::kWhite, 0.7f)});

        // The loader puts the runner's model under the slot; the view shows layer 5 there.
        GameObject* slot = Box(world, *slots[i], card, at::kCenter, {0, 50}, {420, 400});
        auto* view = slot->AddComponent<ModelView>();
        view->layer = layers::kUiModels;
        view->viewCenter = {0, 0.1f};
        view->viewHeight = 2.15f;

        GameObject* namePlate = Box(world, "namePlate", card, at::kBottom, {0, 62}, {400, 86});
        Paint(namePlate, "bar", palette::Alpha(colors::kInk, 0.55f));
        // No text is given here. A long name has to stay on one line inside the plate, so wrapping
        // is off and the text shrinks instead.
        Text* name = Label(world, namePlate, {.name = *names[i], .size = {380, 80}, .fontSize = type::kBody * 1.05f});
        name->outline = colors::kNameRim;
        name->wrap = false;
        name->shrinkToFit = true;

        // Needs the slot, the placeholder and the card built above. Anything else put under the
        // slot would hide the question mark early.
        auto* reveal = card->AddComponent<SlotReveal>();
        reveal->slot = &slot->transform();
        reveal->placeholder = placeholder;
        reveal->card = RectOf(card);

        // The first slot is the player's, so slot1 and name1 must be given to the player for this
        // tag to be true.
        if (i == 0) {
            GameObject* you = Box(world, "youTag", card, at::kTop, {0, 4}, {200, 72});
            Paint(you, "bar", colors::kGold);
            Label(world, you, {.name = "you", .size = {200, 70}, .text = Tr("YOU"), .color = colors::kInk})
                ->shadow = false;
        }
    }
    // Two badges for three cards, at x = -270 and 270, midway between neighbours. Each is 130 wide
    // over a gap of 100, so it overlaps both cards by 15 and has to be built after them to lie on
    // top.
    for (int i = 0; i < 2; ++i) {
        GameObject* vs = Box(world, "vs", root, at::kCenter, {(static_cast<float>(i) - 0.5f) * 540, 0}, {130, 130});
        Paint(vs, "circle", colors::kPink);
        RimOn(Label(world, vs, {.name = "vsText", .pos = {0, 2}, .size = {130, 120}, .text = "VS",
                                .fontSize = type::kHeading * 0.9f}), colors::kPink);
        UiTween::Add(*vs, UiTween::Kind::Pulse)->rect = RectOf(vs);
    }

    RimOn(Label(world, root, {.name = "loadingText", .at = at::kBottom, .pos = {0, 150}, .size = {800, 56},
                              .text = Tr("LOADING..."), .fontSize = type::kSmall}),
          colors::kNight);
    // Only the name is taken from the ref here, since the Slider doesn't exist until the next
    // line; the ref is set once it is configured.
    GameObject* bar = Box(world, loader.slider.name(), root, at::kBottom, {0, 96}, {1100, 46});
    auto* slider = bar->AddComponent<Slider>();
    slider->minValue = 0;
    // With a range of 0 to 1, progress is given as a fraction and not in per cent.
    slider->maxValue = 1;
    slider->fillColor = colors::kGold;
    slider->backgroundColor = palette::Alpha(colors::kInk, 0.5f);
    loader.slider = slider;

    root->SetActive(false);
}

} // namespace mk::panels
