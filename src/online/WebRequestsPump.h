#pragma once

#include "online/WebRequests.h"
#include "platform/scene/Component.h"

namespace quillmere {

// Hands the web requests' completions to the game once per frame, before the
// routines resume. One per scene; `requests` outlives the scene.
class WebRequestsPump final : public platform::Component {
public:
    explicit WebRequestsPump(WebRequests& requests) : requests_(requests) {}

protected:
    void Update() override { requests_.Pump(); }

private:
    WebRequests& requests_;
};

}  // namespace quillmere
