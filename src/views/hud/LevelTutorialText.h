#pragma once

#include <memory>
#include <string>

namespace quillmere {

// One line of a level's guidance and the line shown after it (each move
// moves on to the next line of the chain).
class LevelTutorialText final {
public:
    explicit LevelTutorialText(std::string line) : text(std::move(line)) {}

    std::string text;
    std::unique_ptr<LevelTutorialText> next;

    // Appends `following` at the end of the chain; returns this text.
    LevelTutorialText& FollowedBy(std::unique_ptr<LevelTutorialText> following) {
        LevelTutorialText* last = this;
        while (last->next) last = last->next.get();
        last->next = std::move(following);
        return *this;
    }
};

}  // namespace quillmere
