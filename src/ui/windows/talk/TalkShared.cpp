/*
 * Holds the helpers the talk windows share: answers passed to the current mode, layout checks,
 * chat window parts and state records. A chat window's layout goes through TakeLayout, which
 * corrects the record, resizes the window by message and then moves it. Saved state is written
 * with AppendRecord and walked again with ForEachInBlock, whose callback can turn a payload into
 * text with RecordText.
 */
#include "ui/windows/talk/TalkShared.h"

#include "3dlib/Renderer.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "ui/UIWindow.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/frame/StateRecord.h"

#include <algorithm>
#include <cstring>

namespace talk {

namespace {
constexpr size_t kSharedRecordTextBytes = 259;
}

intptr_t ToMode(int msg, intptr_t a, intptr_t b, intptr_t c) {
    CMode* mode = g_modeMgr.m_mode;
    return mode ? mode->SendMsg(msg, a, b, c) : 0;
}

// The bounds are inclusive: a 280 wide window on a 640 wide screen passes with x from 0 to 360.
// Without a renderer the screen counts as 640 x 480.
bool LayoutFits(const UIRectInfo& r, int w, int h) {
    const int screenW = g_renderer ? g_renderer->GetWidth() : 640;
    const int screenH = g_renderer ? g_renderer->GetHeight() : 480;
    return r.w == w && r.h == h && r.x >= 0 && r.y >= 0 && r.x <= screenW - w && r.y <= screenH - h;
}

void KeepLayoutOnScreen(UIRectInfo& r, int minW, int minH, int x, int y) {
    const int screenW = g_renderer ? g_renderer->GetWidth() : 640;
    const int screenH = g_renderer ? g_renderer->GetHeight() : 480;
    // A record wider than the screen fails here too: 700 on 640 gives a limit of -60, which even x
    // = 0 exceeds. The fallback place itself is not checked, so callers must pass one that fits.
    if (r.w < minW || r.h < minH || r.x < 0 || r.y < 0 || r.x > screenW - r.w || r.y > screenH - r.h)
        r.x = x, r.y = y, r.w = minW, r.h = minH;
}

UIResizer* AddCornerGrip(UIWindow* parent) {
    auto* grip = new UIResizer();
    grip->SetDirection(7);
    grip->SetBitmap((UiFolderPrefix() + "btn_resize.bmp").c_str());
    grip->SetColors(static_cast<int>(0xFFFF00FF), static_cast<int>(0xFFFF00FF));
    grip->Create(16, 16);
    if (parent)
        parent->AddChild(grip);
    return grip;
}

UIRectInfo* TakeLayout(UIWindow& w, UIRectInfo* r, int minW, int minH, int x, int y) {
    if (!r)
        return nullptr;
    KeepLayoutOnScreen(*r, minW, minH, x, y);
    // The window takes its size through its own grip message, with the direction number
    // AddCornerGrip sets, so its handler can lay out the children. It needs the corrected record,
    // so this follows KeepLayoutOnScreen.
    w.SendMsg(&w, kMsgGrip, 7, r->w, r->h, 0);
    w.Move(r->x, r->y);
    return r;
}

UIChatEditCtrl* AddChatEdit(UIWindow* parent, int cx, int id) {
    auto* edit = new UIChatEditCtrl();
    edit->Create(cx - 30, 16);
    edit->SetMaxLength(70);
    edit->m_id = id;
    parent->AddChild(edit);
    g_windowMgr.SetFocus(edit);
    return edit;
}

void PlaceGripAndEdit(const UIWindow& w, UIResizer* grip, UIChatEditCtrl* edit) {
    if (grip)
        grip->Move(w.m_w - 15, w.m_h - 15);
    if (edit) {
        edit->Resize(w.m_w - 30, 16);
        edit->Move(3, w.m_h - 18);
    }
}

void AppendRecord(std::vector<uint8_t>& out, uint16_t type, const void* data, size_t n) {
    AppendStateRecord(out, MakeStateRecord(type, data, static_cast<uint32_t>(n)));
}

// The payload need not end in a zero, so the search for one stops at the length limit. A null
// payload gives an empty text.
std::string RecordText(const uint8_t* payload, uint32_t length) {
    const size_t n = std::min<size_t>(length, kSharedRecordTextBytes);
    const auto* p = reinterpret_cast<const char*>(payload);
    return p ? std::string(p, strnlen(p, n)) : std::string();
}

void ForEachInBlock(const uint8_t* data, size_t size, uint16_t begin, uint16_t end,
                    const std::function<void(uint16_t type, const uint8_t* payload, uint32_t length)>& each) {
    CStateRecordReader reader(data, size);
    SStateRecordHeader h;
    const uint8_t* payload = nullptr;
    bool inBlock = false;
    while (reader.Next(h, payload)) {
        if (!inBlock) {
            inBlock = h.type == begin;
            continue;
        }
        const uint16_t type = h.type;
        // The end record is handed over before the walk stops, so a callback can do its closing
        // work on it. If the end record is absent, the walk runs to the last readable record.
        each(type, payload, h.length);
        if (type == end)
            return;
    }
}

} // namespace talk
