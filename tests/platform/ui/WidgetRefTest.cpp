#include <gtest/gtest.h>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetRef.h"

using namespace mk;

namespace {

// A field takes the widget of its name only. Another widget is the wrong one: it is refused
// with an error naming both, and the field is left empty rather than pointing at it.
TEST(WidgetRef, TakesOnlyTheWidgetOfItsName) {
    World world;
    LogCapture log;
    GameObject* titleObject = world.CreateObject("title");
    Text* title = titleObject->AddComponent<Text>();
    Text* caption = world.CreateObject("caption")->AddComponent<Text>();

    WidgetRef<Text> field{"title"};
    field = title;
    EXPECT_EQ(field.get(), title);
    field = caption;
    EXPECT_EQ(field.get(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "widget \"caption\" is not the \"title\" its field refers to"), 1);

    field = Ref<Text>(title);
    EXPECT_EQ(field.get(), title);
    field = nullptr;
    EXPECT_FALSE(field);

    // Fields of the object or its transform go by the object's name too.
    WidgetRef<GameObject> object{"title"};
    WidgetRef<Transform> slot{"caption"};
    object = titleObject;
    slot = &titleObject->transform();
    EXPECT_EQ(object.get(), titleObject);
    EXPECT_EQ(slot.get(), nullptr);
    EXPECT_EQ(log.CountContaining("is not the"), 2);
}

} // namespace
