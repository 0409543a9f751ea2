/*
 * Fills in a card from its scene object once, then lets SetId switch it between picture and lock
 * whenever the id changes. Each part may be missing, and the code that uses it checks for null.
 */
#include "views/garden/FlowerCard.h"

#include "game/BaseView.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "progress/Flowers.h"

namespace quillmere {

FlowerCard::FlowerCard(std::optional<std::string> flowerId, platform::SceneObject& card,
                       const platform::Resources* pictures)
    : object(&card), pictures_(pictures) {
    if (platform::SceneObject* picture = BaseView::FindRecursive(card, "Middle")) {
        middle = picture->GetComponent<platform::UiImage>();
    }
    if (platform::SceneObject* ring = BaseView::FindRecursive(card, "Highlight")) {
        highlight = ring->GetComponent<platform::UiImage>();
        ring->SetActive(false);
    }
    lock = BaseView::FindRecursive(card, "Lock");
    button = card.GetComponent<platform::Button>();
    SetId(std::move(flowerId));
}

// The picture and the lock are switched oppositely, so just one shows. Without pictures_ an
// unlocked card keeps its image active but with no sprite.
void FlowerCard::SetId(std::optional<std::string> flowerId) {
    id = std::move(flowerId);
    if (middle != nullptr) {
        middle->sprite = id && pictures_ != nullptr ? pictures_->Sprite(Flowers::GetFlower(*id).render) : nullptr;
        middle->Object().SetActive(id.has_value());
    }
    if (lock != nullptr) lock->SetActive(!id.has_value());
}

}  // namespace quillmere
