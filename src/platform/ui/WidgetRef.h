#pragma once
#include <cstddef>
#include <string>
#include <type_traits>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

namespace mk {

// A component's reference to one widget of its scene, carrying the name that widget has
// (scripts, tests and the ui dump find it by it). The interface's builders take the field,
// name the widget after it and fill it, so the name is written once: where the field is
// declared. A widget of another name is the wrong widget: it is refused, with an error.
template <class T>
class WidgetRef : public Ref<T> {
public:
    explicit WidgetRef(const char* name) : name_(name) {}
    WidgetRef(const WidgetRef&) = delete;

    WidgetRef& operator=(T* widget) {
        Fill(widget);
        return *this;
    }
    WidgetRef& operator=(const Ref<T>& widget) { return *this = widget.get(); }
    WidgetRef& operator=(const WidgetRef& widget) { return *this = widget.get(); }
    WidgetRef& operator=(std::nullptr_t) { return *this = static_cast<T*>(nullptr); }

    const char* name() const { return name_; }

private:
    static const GameObject& ObjectOf(const T& widget) {
        if constexpr (std::is_same_v<T, GameObject>)
            return widget;
        else
            return widget.gameObject();
    }

    void Fill(T* widget) {
        if (widget && ObjectOf(*widget).name != name_) {
            Log::Error("widget \"" + ObjectOf(*widget).name + "\" is not the \"" + name_ + "\" its field refers to");
            widget = nullptr;
        }
        Ref<T>::operator=(Ref<T>(widget));
    }

    const char* name_;
};

} // namespace mk
