#pragma once

#include "platform/ui/Layout.h"

namespace quillmere {

// The game's widgets as layout element kinds, for the layout loader:
//   {"kind": "PrimaryButton", "label": "Play", "style": "Go" | "Buy" | "Close",
//    "labelName": "Label"} (sized by its rect, which takes the pointer);
//   {"kind": "Badge", "text": "3", "color": [r, g, b, a]} (its rect's height);
//   {"kind": "Popup", "header": "…", "body": "…", "bodyName": "PopUpText", "panelName": "Popup",
//    "size": [w, h], "headerColor": [r, g, b, a],
//    "buttons": [{"name": "Play", "label": "Play", "style": "Go"}, …],
//    "content": [ elements placed on the panel ]}
//     (stretched over its parent: the dimmed screen with the panel on it).
platform::LayoutKinds WidgetKinds();

}  // namespace quillmere
