/*
 * Builds, places and removes the rows of a scrolling list from one hidden template. Find has to
 * succeed first: it keeps the template, its layout node and the content's starting height. Add
 * uses these to place each new row and stretch the content, and Clear goes back to that height.
 * Rows are held as handles, so one destroyed elsewhere reads as null instead of dangling.
 */
#include "views/widgets/RowList.h"

#include <algorithm>

#include "game/BaseView.h"
#include "game/Game.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollList.h"

namespace quillmere {

bool RowList::Find(BaseView& view, std::string_view resource, std::string_view name) {
    view_ = &view;
    template_ = view.FindRecursive(name);
    std::optional<Json> node = view.game->services.layouts->Node(resource, name);
    if (template_ == nullptr || !node || template_->Parent() == nullptr) {
        Log::Error("The list row " + std::string(name) + " is missing from " + std::string(resource));
        template_ = nullptr;
        return false;
    }
    // Kept only once the checks have passed, so a template_ left set by Find means node_ can be
    // built from. Its active flag is forced on so that rows show even if the layout has the
    // template switched off.
    node_ = std::move(node);
    (*node_)["active"] = true;
    content_ = template_->Parent()->GetComponent<platform::RectTransform>();
    if (content_ != nullptr) {
        // Clear returns to this height, so it has to be read before Add has stretched the content.
        contentHeight_ = content_->sizeDelta.y;
        if (platform::SceneObject* viewport = content_->Object().Parent()) {
            auto* scroll = viewport->GetComponent<platform::ScrollList>();
            if (scroll == nullptr) scroll = &viewport->AddComponent<platform::ScrollList>();
            scroll->content = content_;
        }
    }
    template_->SetActive(false);
    return true;
}

platform::SceneObject* RowList::Add() {
    if (template_ == nullptr || view_ == nullptr) return nullptr;
    platform::SceneObject* row =
        view_->game->services.layouts->Build(*node_, template_->GetScene(), template_->Parent());
    if (row == nullptr) return nullptr;
    auto* rect = row->GetComponent<platform::RectTransform>();
    const auto* model = template_->GetComponent<platform::RectTransform>();
    if (rect != nullptr && model != nullptr) {
        const float pitch = model->sizeDelta.y + SPACING;
        // The count is taken before this row joins, so the first lands on the template's own
        // place. With a height of 100 and the template at y -50, the second is at -50 - 116 =
        // -166.
        rect->anchoredPosition.y = model->anchoredPosition.y - pitch * static_cast<float>(rows_.size());
        if (content_ != nullptr) {
            // The rows hang from the content's top edge: it reaches just below the last one.
            const float below = -rect->anchoredPosition.y + model->sizeDelta.y * model->pivot.y + SPACING;
            // For that second row and a pivot of 0.5, below is 166 + 50 + 16 = 232; a content that
            // was taller from the start keeps its height.
            content_->sizeDelta.y = std::max(contentHeight_, below);
        }
    }
    rows_.push_back(row->GetHandle());
    return row;
}

void RowList::Clear() {
    for (const auto& handle : rows_) {
        if (platform::SceneObject* row = handle.Get()) row->GetScene().Destroy(*row);
    }
    rows_.clear();
    if (content_ != nullptr) content_->sizeDelta.y = contentHeight_;
}

void RowList::ScrollToTop() {
    if (content_ != nullptr) content_->anchoredPosition = {0.0f, 0.0f};
}

void RowList::SetText(platform::SceneObject& row, std::string_view name, std::string text, bool fromOutside) {
    platform::SceneObject* found = BaseView::FindRecursive(row, name);
    auto* shown = found != nullptr ? found->GetComponent<platform::UiText>() : nullptr;
    if (shown == nullptr) return;
    shown->richText = !fromOutside;
    // Only richText is set on both paths; a later call without fromOutside leaves these three as
    // they are here.
    if (fromOutside) {
        // A name keeps to its own cell, on one line at the row's size, cut with "…".
        shown->wrap = false;
        shown->shrinkToFit = false;
        shown->ellipsis = true;
    }
    shown->text = std::move(text);
}

void RowList::MarkOwn(platform::SceneObject& row) {
    if (auto* image = row.GetComponent<platform::UiImage>()) image->color = OWN_ROW_COLOR;
}

std::vector<platform::SceneObject*> RowList::Rows() const {
    std::vector<platform::SceneObject*> rows;
    // A row destroyed elsewhere is left out here but still counts in Count and in Add's offset, so
    // its gap stays until Clear.
    for (const auto& handle : rows_) {
        if (platform::SceneObject* row = handle.Get()) rows.push_back(row);
    }
    return rows;
}

}  // namespace quillmere
