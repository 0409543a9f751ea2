#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/Clipboard.h"

namespace quillmere::platform {

// Application services: the launch link and links that arrive while running,
// opening web and mail links in the desktop's handler, focus changes, the
// clipboard, and what the game reports about the device.
class Application final {
public:
    static constexpr const char* SCHEME = "quillmere://";
    using LinkHandler = std::function<void(const std::string& url)>;
    using FocusHandler = std::function<void(bool hasFocus)>;

    // The "quillmere://…" link the game was started with, or empty.
    const std::string& AbsoluteURL() const { return absoluteURL_; }
    void SetLaunchURL(std::string url) { absoluteURL_ = std::move(url); }
    // The launch link, once: later calls give an empty text, so a game that
    // restarts its scene does not act on the same link again.
    std::string TakeLaunchURL() { return std::exchange(absoluteURL_, {}); }

    // Handlers for links that arrive while the game runs and for focus changes.
    void OnDeepLinkActivated(LinkHandler handler) { linkHandlers_.push_back(std::move(handler)); }
    void OnFocusChanged(FocusHandler handler) { focusHandlers_.push_back(std::move(handler)); }
    void DeepLinkActivated(const std::string& url);
    void FocusChanged(bool hasFocus);

    // Hands an http(s) or mailto link to xdg-open (no shell involved); other
    // schemes are refused with a log line. False when it could not be started.
    static bool OpenURL(const std::string& url);
    static bool IsOpenableURL(const std::string& url);
    // A link this game accepts: "quillmere://" and printable, at most 2048 characters.
    static bool IsDeepLink(const std::string& url);

    // Puts a text on the desktop's clipboard, when the game has a window that
    // gave it one (SetClipboard); the last text is kept here in any case, so a
    // headless run can read it back.
    void SetClipboard(Clipboard* clipboard) { clipboard_ = clipboard; }
    void SetClipboardText(const std::string& text);
    const std::string& ClipboardText() const { return clipboardText_; }

    static std::string DeviceModel();
    static std::string Version();
    static std::string Platform() { return "Linux"; }

private:
    std::string absoluteURL_;
    std::vector<LinkHandler> linkHandlers_;
    std::vector<FocusHandler> focusHandlers_;
    Clipboard* clipboard_ = nullptr;  // the window's; outlives the game
    std::string clipboardText_;
};

}  // namespace quillmere::platform
