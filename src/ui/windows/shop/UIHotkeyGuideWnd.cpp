// The hot-key guide window.
#include "ui/windows/shop/UIHotkeyGuideWnd.h"

#include "data/tables/MsgString.h"
#include "res/BitmapRes.h"
#include "state/GameStateOptions.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kGuideWindow = 303, kKeyBindingWindow = 156;
constexpr int kPressed = 2;
constexpr uint32_t kKeyColour = 0x2B2625, kActionColour = 0xA55139;

// Art for this window is looked up by name under the hotkey_guide folder of the current UI prefix;
// callers test the result for null and skip that piece of drawing.
CBitmapRes* Guide(const char* name) { return GetUiBitmap(UiFolderPrefix() + "hotkey_guide\\" + name); }

} // namespace

void UIHotkeyGuideWnd::OnCreate(int, int) {
    AddBaseButton();
    AddCloseButton("", 0);
    // The static table is copied into a map by key code. A row without its own caption takes the
    // message string instead, and one code can own two rectangles, so a single caption and a
    // single light serve both places.
    for (const hotkeyguide::KeyRow& row : hotkeyguide::kKeys) {
        KeyInfo& info = m_keys[row.code];
        info.caption = row.caption ? row.caption : GetMsgString(row.captionMsg);
        info.rects[0] = row.rects[0];
        info.rects[1] = row.rects[1];
    }
    for (const hotkeyguide::ActionRow& row : hotkeyguide::kActions) {
        Action action{row.msgId, 0, 0};
        if (row.hotKey < 0) {
            // The options always open with Esc, whatever the bindings say.
            action.key = 27;
        } else {
            // The bindings are read once, here. ActionText and the key lighting work from this
            // copy, so they show the bindings as they stood when the window was created.
            const HOTKEY_INFO info = g_optionState.GetHotKey(1, row.hotKey);
            action.key = info.key;
            action.modifier = info.modifier;
        }
        m_actions.push_back(action);
    }
    // Buttons fill columns of six, 246 pixels apart, with rows 30 apart: n = 7 is column 1, row 1,
    // at 272, 340. OnDraw repeats the same n / 6 and n % 6 for the key texts, so both must change
    // together.
    for (size_t n = 0; n < m_actions.size(); ++n) {
        auto* b = new UIBasicButton();
        b->Create(118, 20);
        b->SetCaption(118, GetMsgString(m_actions[n].msgId));
        b->Move(26 + 246 * static_cast<int>(n / 6), 310 + 30 * static_cast<int>(n % 6));
        // The message id doubles as the button id; OnProcess finds the action again by comparing
        // the two.
        b->m_id = m_actions[n].msgId;
        AddChild(b);
        m_actionButtons.push_back(b);
    }
    auto* settings = new UIBmpTextButton();
    const std::string base = UiFolderPrefix() + "hotkey_guide\\bt_keysettings_";
    settings->SetBitmapName((base + "normal.bmp").c_str(), 0);
    settings->SetBitmapName((base + "over.bmp").c_str(), 1);
    settings->SetBitmapName((base + "press.bmp").c_str(), 2);
    // The size is read from the button's bitmap members, so the names are set first; a zero size
    // becomes one pixel.
    settings->Create(std::max(settings->m_bitmapWidth, 1), std::max(settings->m_bitmapHeight, 1));
    settings->SetCaption(GetMsgString(3148));
    settings->Move(763, 462);
    settings->m_id = kKeySettings;
    AddChild(settings);
}

// Looks up with find, because operator[] would add an empty entry for every unknown code and could
// not be used in a const method.
UIHotkeyGuideWnd::KeyInfo UIHotkeyGuideWnd::Find(int code) const {
    auto it = m_keys.find(code);
    return it == m_keys.end() ? KeyInfo{} : it->second;
}

std::string UIHotkeyGuideWnd::ActionText(const Action& action) const {
    if (action.key == 0)
        return "Non";
    std::string text;
    if (action.modifier != 0)
        text = Find(action.modifier).caption + " + ";
    return text + Find(action.key).caption;
}

// Polls the button states instead of waiting for a message. The first pressed button decides which
// keys are lit, and when none is pressed the lights go out. Invalidate is called only on a change,
// so holding a button does not redraw on each pass.
void UIHotkeyGuideWnd::OnProcess() {
    for (UIBasicButton* b : m_actionButtons) {
        if (b->m_state != kPressed)
            continue;
        if (b->m_id == m_shownAction)
            return;
        m_litKeys.clear();
        // An unbound function has key 0 and leaves the list empty, yet it still becomes the shown
        // action below.
        for (const Action& a : m_actions)
            if (a.msgId == b->m_id && a.key != 0) {
                m_litKeys.push_back(a.key);
                if (a.modifier != 0)
                    m_litKeys.push_back(a.modifier);
                break;
            }
        m_shownAction = b->m_id;
        Invalidate();
        return;
    }
    if (m_shownAction != kNoAction) {
        m_litKeys.clear();
        m_shownAction = kNoAction;
        Invalidate();
    }
}

void UIHotkeyGuideWnd::OnDraw() {
    if (CBitmapRes* bg = Guide("bg_shortcuts.bmp"))
        DrawBitmap(0, 0, bg, false);
    DrawTitleBar(0, GetMsgString(3128), 0);
    // Lit keys go over the background but under the captions drawn later, so the key names stay
    // readable.
    for (int code : m_litKeys)
        for (const hotkeyguide::KeyRect& r : Find(code).rects) {
            if (!r.present)
                continue;
            // Keys 36 wide have a ready bitmap, and the 75-high one has its own; other widths are
            // put together from pieces.
            if (r.width == 36) {
                if (CBitmapRes* lit = Guide(r.height == 75 ? "bt_enter2.bmp" : "bt_keyboard.bmp"))
                    DrawBitmap(r.x, r.y, lit, true);
                continue;
            }
            // A wide key from 6-pixel pieces: left end, middles, one more to close a remainder, right end.
            CBitmapRes* left = Guide("bt_left.bmp");
            CBitmapRes* mid = Guide("bt_mid.bmp");
            CBitmapRes* right = Guide("bt_right.bmp");
            if (left)
                DrawBitmap(r.x, r.y, left, true);
            // For a width of 57 there are 45 / 6 = 7 middles, covering 6 to 48. The remainder of 3
            // adds one more at 45, overlapping the last, and the right end closes 51 to 57.
            const int middles = (r.width - 12) / 6;
            for (int k = 1; k <= middles && mid; ++k)
                DrawBitmap(r.x + 6 * k, r.y, mid, true);
            if ((r.width - 12) % 6 != 0 && mid)
                DrawBitmap(r.x + r.width - 12, r.y, mid, true);
            if (right)
                DrawBitmap(r.x + r.width - 6, r.y, right, true);
        }
    for (const auto& [code, info] : m_keys)
        for (const hotkeyguide::KeyRect& r : info.rects) {
            if (!r.present)
                continue;
            const int width = GetTextWidth(info.caption.c_str(), 0, 0, 12, 0);
            // Centred unless the row says otherwise: a 20-pixel caption on a 50-pixel key starts
            // 15 in, or with right alignment and an offset of 4, 26 in.
            int x = r.x + (r.width - width) / 2;
            if (r.align == hotkeyguide::kLeft)
                x = r.x + r.offset;
            else if (r.align == hotkeyguide::kRight)
                x = r.x + r.width - r.offset - width;
            TextOut(x, r.y + (r.height - 12) / 2, info.caption.c_str(), 0, 0, 12, kKeyColour, 0);
        }
    for (size_t n = 0; n < m_actions.size(); ++n) {
        const std::string text = ActionText(m_actions[n]);
        TextOutCentered(156 + 246 * static_cast<int>(n / 6), 315 + 30 * static_cast<int>(n % 6), text.c_str(),
                        100, 0, 12, kActionColour, 1);
    }
    char pair[256];
    std::snprintf(pair, sizeof pair, "%s / %s", GetMsgString(3129), GetMsgString(3045));
    TextOutCentered(4, 32, pair, 75, 0, 12, kKeyColour, 0);
    TextOutCentered(207, 34, GetMsgString(3130), 159, 0, 11, 0x5B2C24, 0);
    TextOutCentered(604, 32, GetMsgString(3131), 75, 0, 12, kKeyColour, 0);
    std::snprintf(pair, sizeof pair, "%s / %s", GetMsgString(3132), GetMsgString(3133));
    TextOutCentered(791, 313, pair, 102, 0, 12, kKeyColour, 0);
    TextOutCentered(770, 346, GetMsgString(3139), 55, 0, 12, kKeyColour, 0);
    TextOutCentered(859, 346, GetMsgString(3140), 55, 0, 12, kKeyColour, 0);
}

intptr_t UIHotkeyGuideWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                   intptr_t d) {
    if (msg == kMsgControl && a == 178) {
        g_windowMgr.DeleteWindow(kGuideWindow);
    } else if (msg == kMsgControl && a == kKeySettings) {
        if (UIWindow* keys = g_windowMgr.MakeWindow(kKeyBindingWindow))
            keys->SendMsg(this, kMsgPage, 1, 0, 0, 0);
        g_windowMgr.DeleteWindow(kGuideWindow);
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
