#include "ui/window_services.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace mitoran {
namespace {
std::unique_ptr<WindowServices>& installed() {
    static std::unique_ptr<WindowServices> s;
    return s;
}
std::vector<std::function<void()>>& endHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}
}  // namespace

WindowServices& services() {
    auto& s = installed();
    if (!s) {
        // Showing real boxes behind a test's back would hang it; failing loudly is kinder.
        std::fputs("mitoran: window services used before any were installed\n", stderr);
        std::abort();
    }
    return *s;
}

void setServices(std::unique_ptr<WindowServices> s) { installed() = std::move(s); }

void atProcessEnd(std::function<void()> hook) { endHooks().push_back(std::move(hook)); }

void runProcessEndHooks() {
    // Each runs once, even if one of them ends the process itself.
    std::vector<std::function<void()>> hooks = std::move(endHooks());
    endHooks().clear();
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) (*it)();
}

}  // namespace mitoran
