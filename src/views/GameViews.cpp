#include "views/GameViews.h"

#include "game/BaseView.h"
#include "platform/scene/SceneObject.h"
#include "views/chest/OpenChestView.h"
#include "views/garden/FlowerFallenAsleepView.h"
#include "views/garden/FlowerPickedView.h"
#include "views/garden/FlowerPickerView.h"
#include "views/garden/FlowersView.h"
#include "views/garden/FlowerWillBeLostView.h"
#include "views/night/NightInfoView.h"
#include "views/night/NightSkipView.h"
#include "views/night/NightTimeView.h"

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
    classes[View::OpenChest] = Make<OpenChestView>();
    classes[View::Flowers] = Make<FlowersView>();
    classes[View::FlowerPicker] = Make<FlowerPickerView>();
    classes[View::FlowerPicked] = Make<FlowerPickedView>();
    classes[View::FlowerWillBeLost] = Make<FlowerWillBeLostView>();
    classes[View::FlowerFallenAsleep] = Make<FlowerFallenAsleepView>();
    classes[View::NightTime] = Make<NightTimeView>();
    classes[View::NightSkip] = Make<NightSkipView>();
    classes[View::NightInfo] = Make<NightInfoView>();
    return classes;
}

}  // namespace quillmere
