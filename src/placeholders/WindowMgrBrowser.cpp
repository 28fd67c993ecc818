// Stand-in for the window manager's hosted-browser map until the window manager is built.
#include "app/MainWnd.h"
#include "app/WebBrowser.h"
#include "data/tables/MsgString.h"
#include "placeholders/WindowMgr.h"

#include <map>
#include <memory>
#include <vector>

namespace stand_in {
namespace {
// The map owns the browsers; main and active only point into it, so removing an entry must clear
// them too.
struct Browsers {
    std::map<const plat::browser::Frame*, std::unique_ptr<CWebBrowser>> byFrame;
    CWebBrowser* main = nullptr;
    CWebBrowser* active = nullptr;
    std::vector<const plat::browser::Frame*> posted;
};
Browsers& State() {
    static Browsers b;
    return b;
}
constexpr size_t kMaxBrowsers = 5;

CWebBrowser* Register(std::unique_ptr<CWebBrowser> b) {
    CWebBrowser* raw = b.get();
    // The key is the browser's frame, so both callers register only after CreatePopup has
    // succeeded.
    State().byFrame[raw->GetFrame()] = std::move(b);
    return raw;
}
} // namespace

CWebBrowser* UIWindowMgr::GetWebBrowser(int width, int height) {
    Browsers& s = State();
    // One shared browser: once it exists, later calls return it and ignore their width and height.
    if (s.main)
        return s.main;
    auto b = std::make_unique<CWebBrowser>();
    if (!b->CreatePopup(nullptr, width, height))
        return nullptr;
    s.main = Register(std::move(b));
    return s.main;
}

CWebBrowser* UIWindowMgr::OpenWebBrowser(int width, int height) {
    // The shared browser sits in the same map and counts too, so while it is open only four more
    // can be opened here.
    if (State().byFrame.size() >= kMaxBrowsers) {
        SendMsg(3, 0, 0, 0, 0);
        SendMsg(1, reinterpret_cast<intptr_t>(GetMsgString(1578)), 0xFF, 0, 0);
        return nullptr;
    }
    auto b = std::make_unique<CWebBrowser>();
    if (!b->CreatePopup(nullptr, width, height))
        return nullptr;
    return Register(std::move(b));
}

void UIWindowMgr::DestroyWebBrowser(const plat::browser::Frame* frame) {
    Browsers& s = State();
    auto it = s.byFrame.find(frame);
    if (it == s.byFrame.end())
        return;
    // Taken out of the map first, so the object is still alive for the two comparisons and is
    // destroyed at the end of the function.
    std::unique_ptr<CWebBrowser> gone = std::move(it->second);
    s.byFrame.erase(it);
    if (s.main == gone.get())
        s.main = nullptr;
    if (s.active == gone.get())
        s.active = nullptr;
}

void UIWindowMgr::PostDestroyWebBrowser(const plat::browser::Frame* frame) {
    State().posted.push_back(frame);
}

void UIWindowMgr::ProcessPostedWebBrowsers() {
    // Working on a moved-out list lets a destructor post another frame without disturbing the
    // loop; that one waits for the next pass. A frame posted twice is not found the second time.
    auto posted = std::move(State().posted);
    State().posted.clear();
    for (auto* f : posted)
        DestroyWebBrowser(f);
}

CWebBrowser* UIWindowMgr::FindWebBrowser(const void* frame) const {
    auto& m = State().byFrame;
    auto it = m.find(static_cast<const plat::browser::Frame*>(frame));
    return it == m.end() ? nullptr : it->second.get();
}

CWebBrowser* UIWindowMgr::GetActiveWebBrowser() const { return State().active; }

void UIWindowMgr::SetActiveWebBrowser(const plat::browser::Frame* frame) {
    // A frame that is not in the map leaves no browser active.
    State().active = FindWebBrowser(frame);
}

void UIWindowMgr::UpdateWebBrowsers() {
    auto& m = State().byFrame;
    for (auto& [frame, b] : m) {
        b->Update();
        if (m.empty())
            break;
    }
}

size_t UIWindowMgr::WebBrowserCount() const { return State().byFrame.size(); }

void UIWindowMgr::DestroyAllWebBrowsers() {
    Browsers& s = State();
    s.main = s.active = nullptr;
    s.posted.clear();
    s.byFrame.clear();
}

} // namespace stand_in
