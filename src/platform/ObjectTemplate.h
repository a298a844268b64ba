#pragma once
#include <functional>
#include <string>
#include <utility>

namespace mk {

class GameObject;
class World;

// A named factory that builds a fresh object tree with its field values set (the content's
// prefabs). World::Instantiate activates what it builds.
class ObjectTemplate {
public:
    using Builder = std::function<GameObject*(World&)>;
    ObjectTemplate(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}
    const std::string& Name() const { return name_; }
    GameObject* Build(World& world) const { return builder_(world); }

private:
    std::string name_;
    Builder builder_;
};

} // namespace mk
