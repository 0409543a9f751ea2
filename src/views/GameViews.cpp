#include "views/GameViews.h"

#include "game/BaseView.h"
#include "platform/scene/SceneObject.h"
#include "views/shop/ShopView.h"

namespace quillmere {
namespace {

template <class T>
std::function<BaseView&(platform::SceneObject&)> Make() {
    return [](platform::SceneObject& object) -> BaseView& { return object.AddComponent<T>(); };
}

}  // namespace

ViewClasses GameViews() {
    ViewClasses classes;
    classes[View::LoadingSpinner] = Make<EmptyView>();
    classes[View::Shop] = Make<ShopView>();
    return classes;
}

}  // namespace quillmere
