/*
 * Passes links and focus changes on to the registered handlers, starts the desktop's link opener,
 * and answers questions about the device and version. Links pass a check of prefix, length and
 * printable characters before they go further: IsDeepLink() for those coming in, IsOpenableURL()
 * for those going out.
 */
#include "platform/app/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <fstream>

#include "platform/core/Log.h"

extern char** environ;

namespace quillmere::platform {

void Application::DeepLinkActivated(const std::string& url) {
    if (!IsDeepLink(url)) {
        Log::Warning("Ignored a link that is not the game's: " + url.substr(0, 80));
        return;
    }
    // Handlers run from a copy, so one that registers another does not disturb this loop; the new
    // one is first called for the next link.
    const std::vector<LinkHandler> handlers = linkHandlers_;
    for (const LinkHandler& handler : handlers) handler(url);
}

void Application::FocusChanged(bool hasFocus) {
    const std::vector<FocusHandler> handlers = focusHandlers_;
    for (const FocusHandler& handler : handlers) handler(hasFocus);
}

void Application::SetClipboardText(const std::string& text) {
    // The copy is kept before the window is asked, so it does not depend on the answer.
    clipboardText_ = text;
    if (clipboard_ != nullptr) clipboard_->SetText(text);
}

bool Application::IsDeepLink(const std::string& url) {
    const std::string scheme = SCHEME;
    if (url.size() > 2048 || url.compare(0, scheme.size(), scheme) != 0) return false;
    for (const char c : url) {
        if (std::isprint(static_cast<unsigned char>(c)) == 0) return false;
    }
    return true;
}

bool Application::IsOpenableURL(const std::string& url) {
    const char* const schemes[] = {"https://", "http://", "mailto:"};
    bool known = false;
    for (const char* scheme : schemes) {
        // Only a match at position 0 counts, so the text cannot begin with "-" and be taken by
        // xdg-open as an option.
        known = known || url.rfind(scheme, 0) == 0;
    }
    if (!known || url.size() > 4096) return false;
    for (const char c : url) {
        if (std::isprint(static_cast<unsigned char>(c)) == 0) return false;
    }
    return true;
}

bool Application::OpenURL(const std::string& url) {
    if (!IsOpenableURL(url)) {
        Log::Error("Refused to open the link: " + url.substr(0, 80));
        return false;
    }
    // The link is one argument of xdg-open: nothing in it is interpreted by a shell.
    std::string program = "xdg-open";
    std::string argument = url;
    // posix_spawnp wants writable strings, hence the local copies.
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::Error("Could not start xdg-open to open " + url.substr(0, 80));
        return false;
    }
    // xdg-open hands the link on and returns quickly; reap it so no zombie stays.
    int status = 0;
    // This blocks until xdg-open ends; the result is true only for a normal exit with code 0.
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string Application::DeviceModel() {
    std::ifstream product("/sys/devices/virtual/dmi/id/product_name");
    std::string model;
    // A file that is absent or unreadable, or an empty first line, leads to the general name
    // below.
    if (product && std::getline(product, model) && !model.empty()) return model;
    return "Linux desktop";
}

std::string Application::Version() { return QUILLMERE_VERSION; }

}  // namespace quillmere::platform
