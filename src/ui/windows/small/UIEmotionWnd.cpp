// The emotion shortcut window.
#include "ui/windows/small/UIEmotionWnd.h"

#include "app/ClientInfo.h"
#include "data/tables/MsgString.h"
#include "platform/registry/Registry.h"
#include "state/GameStateChat.h"
#include "state/GameStateOptions.h"
#include "ui/ControlIds.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"

#include <string>

namespace {

// Shows ten rows of a label and an edit field, and carries their texts between the shared shortcut
// list, the registry and the fields. Creation fills each field from the shared list first and then
// lets the registry replace it, so a non-empty stored value wins. Edits stay in the fields until
// Enter or the storing of the window's layout saves them to both places. The remaining code places
// the window from its layout record and opens or closes the emotion list window.
constexpr int kViewButton = 260;

std::string KeyPath() { return g_setupKey + "\\ShortCutList\\"; }

/// A stored text within its byte budget and up to its terminator.
std::string Bounded(std::string value) {
    // The size cap comes first, then the cut at the first zero byte. A stored "abc" read with its
    // terminator has four bytes and comes back as three. A value holding just the terminator
    // becomes empty, which Load relies on to skip it.
    if (value.size() > UIEmotionWnd::kValueBytes)
        value.resize(UIEmotionWnd::kValueBytes);
    if (const size_t zero = value.find('\0'); zero != std::string::npos)
        value.resize(zero);
    return value;
}

} // namespace

void UIEmotionWnd::OnCreate(int, int) {
    const std::vector<std::string>& shared = g_chatState.m_shortCutList;
    for (int i = 0; i < kRows; ++i) {
        // Rows are 21 pixels apart: the labels run from y 23 to y 212, and each field sits 3
        // pixels above its label's y.
        const int y = 23 + 21 * i;
        auto* label = new UIStaticText();
        label->Create(70, 16);
        label->Move(20, y);
        // The remainder turns the tenth row into 0: row 0 reads "Alt + 1", row 9 reads "Alt + 0".
        label->SetText(("Alt + " + std::to_string((i + 1) % 10)).c_str());
        AddChild(label);
        m_labels[static_cast<size_t>(i)] = label;
        auto* edit = new UIEditCtrl2();
        edit->Create(270, 16);
        edit->Move(83, y - 3);
        edit->SetMaxLength(50);
        edit->SetBackColor(232, 232, 232);
        // The shared list may hold fewer entries than there are rows; the rows past its end start
        // empty.
        edit->SetText(static_cast<size_t>(i) < shared.size() ? shared[static_cast<size_t>(i)].c_str() : "");
        AddChild(edit);
        m_edits[static_cast<size_t>(i)] = edit;
    }
    AddCloseButton("Alt+M", 0);
    m_viewButton = new UIBitmapButton();
    const std::string prefix = UiFolderPrefix();
    m_viewButton->SetBitmapName((prefix + "btn_view.bmp").c_str(), 0);
    m_viewButton->SetBitmapName((prefix + "btn_view_a.bmp").c_str(), 1);
    m_viewButton->SetBitmapName((prefix + "btn_view_b.bmp").c_str(), 2);
    // A bitmap width or height of zero falls back to 42 by 20, so the button keeps an area to
    // click.
    m_viewButton->Create(m_viewButton->m_bitmapWidth ? m_viewButton->m_bitmapWidth : 42,
                         m_viewButton->m_bitmapHeight ? m_viewButton->m_bitmapHeight : 20);
    m_viewButton->Move(m_w - 50, m_h - 25);
    m_viewButton->m_id = kViewButton;
    AddChild(m_viewButton);
    // This has to follow the loop above: Load writes through the field pointers without checking
    // them, and its values must land on top of the shared texts.
    Load();
    g_windowMgr.SetFocus(m_edits[0]);
    m_edits[0]->SetCaretPos(255);
    // A row bound to a key names that key; its text stays the row's own.
    for (int i = 0; i < kRows; ++i) {
        const HOTKEY_INFO key = g_optionState.GetHotKey(2, i);
        if (!key.texts[1].empty())
            m_labels[static_cast<size_t>(i)]->SetText(key.texts[0].c_str());
    }
}

void UIEmotionWnd::OnDraw() {
    const int top = DrawTitleBar(1, GetMsgString(574), 0);
    DrawBackground(top, 0, "");
    DrawButtonBar(2, 0, 1);
}

void UIEmotionWnd::OnLBtnDown(int x, int y) {
    // Only the title bar drags the window.
    if (y > 16)
        return;
    UIFrameWnd::OnLBtnDown(x, y);
}

void UIEmotionWnd::Load() {
    plat::Registry key;
    // When the key can't be opened, the fields keep the texts they already have.
    if (!key.Open(plat::Registry::LocalMachine, KeyPath()))
        return;
    for (int n = 0; n < kRows; ++n) {
        std::string value;
        // The value is bounded inside the condition, so the emptiness test sees the trimmed text
        // and not the raw bytes.
        if (key.QueryString(std::to_string(n), value) && !(value = Bounded(value)).empty())
            m_edits[static_cast<size_t>(n)]->SetText(value.c_str());
    }
}

void UIEmotionWnd::Save() {
    plat::Registry key;
    if (!key.Create(plat::Registry::LocalMachine, KeyPath()))
        return;
    std::vector<std::string>& shared = g_chatState.m_shortCutList;
    // The list only ever grows here, which makes the indexing below valid for each row; entries
    // past the tenth are left alone.
    if (shared.size() < kRows)
        shared.resize(kRows);
    for (int n = 0; n < kRows; ++n) {
        const std::string text = m_edits[static_cast<size_t>(n)]->GetText();
        // The terminator is stored with the text.
        key.Set(std::to_string(n), plat::Registry::String, text.c_str(), text.size() + 1);
        // An emptied row is written to the registry as an empty text, while its shared entry keeps
        // the previous one.
        if (!text.empty())
            shared[static_cast<size_t>(n)] = text;
    }
    key.Close();
}

void UIEmotionWnd::SetSlotText(const char* text, int slot) {
    UIEditCtrl* target = nullptr;
    if (slot == -1) {
        UIWindow* focus = g_windowMgr.GetFocus();
        for (UIEditCtrl* edit : m_edits)
            if (edit && edit == focus)
                target = edit;
    } else if (slot >= 0 && slot < kRows) {
        // Any slot other than -1 and 0 to 9 leaves the target null, and the call changes nothing.
        target = m_edits[static_cast<size_t>(slot)];
    }
    if (!target)
        return;
    // A null text clears the row. Only the field changes here; the registry and the shared list
    // follow at the next Save.
    target->SetText(text ? text : "");
    target->Invalidate();
}

void UIEmotionWnd::StoreInfo() {
    WriteLayout(m_layout, *this);
    Save();
}

intptr_t UIEmotionWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgEnter:
        Save();
        return 0;
    case kMsgControl:
        if (a == kCtlClose) {
            // Return straight after the deletion, so that no member is touched once the window may
            // be gone.
            g_windowMgr.DeleteWindow(kWndEmotion);
            return 0;
        }
        if (a == kViewButton) {
            if (g_windowMgr.GetWindow(kWndEmotionList))
                g_windowMgr.DeleteWindow(kWndEmotionList);
            else
                g_windowMgr.MakeWindow(kWndEmotionList);
            return 0;
        }
        break;
    case kMsgLayout:
        // The record is kept by pointer, not copied, and StoreInfo hands it to WriteLayout later,
        // so it must outlive this window's use of it. It is validated in place before its position
        // is read.
        m_layout = reinterpret_cast<UIRectInfo*>(a);
        if (m_layout) {
            UIRectInfo::Validate(UIRectInfo::EMOTION, *m_layout, g_windowMgr.RectContext());
            Move(m_layout->x, m_layout->y);
        }
        return 0;
    default:
        break;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
