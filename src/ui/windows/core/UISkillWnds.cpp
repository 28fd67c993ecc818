/*
 * Shows one skill's description in a window that fits its height to the text, and lets the player
 * type a new name for a skill. Both windows are made empty, with skill id -1, and filled later by
 * a message carrying the id. The description window then gathers name, SP cost and script text,
 * and resizes itself around its viewer. The rename box passes the typed name to the current mode
 * and deletes itself.
 */
#include "ui/windows/core/UISkillWnds.h"

#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "data/DataHooks.h"
#include "data/tables/MsgString.h"
#include "data/tables/SkillQuery.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateSkills.h"
#include "state/tables/ScriptAsk.h"
#include "ui/ControlIds.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UITextViewer.h"
#include "ui/input/Language.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>
#include <string>

namespace {
enum { kModeRenameSkill = 98 };
constexpr int kLineHeight = 18;

// Packs the colour with red in the lowest byte and full alpha: r=1, g=2, b=3 gives 0xFF030201.
uint32_t Chip22() {
    int r = 0, g = 0, b = 0;
    GetColorChipRGB(2, 2, &r, &g, &b);
    return 0xFF000000u | static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 |
           static_cast<uint32_t>(b) << 16;
}

int ScreenHeight() { return g_windowMgr.RectContext().screenHeight; }
} // namespace

// ---- skill description ------------------------------------------------------------------------

void UISkillDescribeWnd::OnCreate(int cx, int cy) {
    m_title = GetMsgString(526);
    // No skill is shown yet, so the first real id is not taken for a repeat.
    m_skillId = -1;
    m_textViewer = new UITextViewer();
    m_textViewer->Create(3, 3, cx - 6, cy - 6, 0);
    m_textViewer->m_backColor = Chip22();
    m_textViewer->Invalidate();
    AddChild(m_textViewer);
    m_closeButton = AddCloseButton("ESC", 0);
}

void UISkillDescribeWnd::OnDraw() {
    ClearBitmap(0xFFFF00FFu);
    DrawRoundBox(0, 0, m_w, m_h, 0xFFC3C3C3);
    DrawRoundBox(2, 2, m_w - 4, m_h - 4, 0xFFFFFFFF);
}

intptr_t UISkillDescribeWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                     intptr_t d) {
    if (msg == kMsgControl && a == kCtlClose) {
        g_windowMgr.DeleteWindow(kWndSkillDescribe);
        return 0;
    }
    if (msg != kMsgShowSkill)
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    const int skillId = static_cast<int>(a);
    // Any nonzero d parks the button outside the window. This runs before the repeat test, so
    // showing the same skill again can still switch the button on or off.
    if (m_closeButton)
        m_closeButton->Move(d != 0 ? -100 : m_w - 14, d != 0 ? -100 : 3);
    // A repeat keeps the text and size as they are and does not raise the window; -1 tells the
    // sender so.
    if (skillId == m_skillId)
        return -1;
    const char* name = GetSkillName(skillId);
    m_skillName = name ? name : "";
    m_title = m_skillName;
    CSkillInfo info;
    g_skillState.GetSkillInfo(info, skillId);
    // The cost is added only for a skill with a level above 0 and a nonzero cost; m_skillName
    // stays without it.
    if (info.m_nLevel > 0 && info.m_nSpCost > 0)
        m_title += " (Sp : " + std::to_string(info.m_nSpCost) + ")";
    m_skillId = skillId;
    const char* idName = GetSkillIdName(skillId);
    m_iconPath = UiFolderPrefix() + "item\\" + (idName ? idName : "") + ".bmp";

    m_textViewer->ClearItems();
    // Stricter than the button test above: d must be exactly 1, with b and c both 0.
    const int tooltip = b == 0 && c == 0 && d == 1 ? 1 : 0;
    // An empty answer leaves the viewer blank; only a failed call shows the fallback text.
    if (const auto text = gametables::AskText(DataMainScript(), "GetSkillDescript", "ddd>s",
                                              g_playerState.m_job, skillId, tooltip)) {
        if (!text->empty()) {
            const std::string tagged = (g_language ? g_language->GetCharsetTag(true) : "") + *text;
            m_textViewer->SendMsg(this, kMsgAddText, reinterpret_cast<intptr_t>(tagged.c_str()), 0, 0, 1);
        }
    } else {
        m_textViewer->AddText("Unknown Skill", 33, 0, 0);
    }
    // A long description grows the window up to the screen's height; the viewer scrolls the rest.
    const int lines = m_textViewer->Count();
    // Needs the line count after the text is added. 5 lines give 100 pixels; none would give 10,
    // so the floor of 20 applies.
    const int height = std::max(std::min(lines * kLineHeight + 10, ScreenHeight()), 20);
    // Keeps the 3 pixel margin above and below that OnCreate set.
    m_textViewer->Resize(m_textViewer->m_w, height - 6);
    Resize(m_w, height);
    Invalidate();
    g_windowMgr.BringToFront(this);
    return 0;
}

// ---- skill rename -----------------------------------------------------------------------------

void UISkillNameChangeWnd::OnCreate(int /*cx*/, int /*cy*/) {
    m_edit = new UIEditCtrl();
    m_edit->Create(m_w - 77, 16);
    m_edit->Move(15, 22);
    m_edit->SetMaxLength(29);
    m_edit->SetBackColor(232, 232, 232);
    m_edit->SetText("");
    AddChild(m_edit);
    g_windowMgr.SetFocus(m_edit);
    m_edit->SelectAll();
    auto* ok = new UIBitmapButton();
    const std::string base = UiFolderPrefix() + "btn_ok";
    ok->SetBitmapName((base + ".bmp").c_str(), 0);
    ok->SetBitmapName((base + "_a.bmp").c_str(), 1);
    ok->SetBitmapName((base + "_b.bmp").c_str(), 2);
    ok->Create(ok->m_bitmapWidth, ok->m_bitmapHeight);
    ok->Move(m_w - 55, m_h - 32);
    ok->m_id = kCtlOk;
    AddChild(ok);
    // Until a rename message sets an id, OK just closes the box.
    m_skillId = -1;
    m_enterControlId = kCtlOk;
}

void UISkillNameChangeWnd::OnDraw() {
    DrawSysBox(0, 0, 0, 0);
    TextOut(15, 6, m_oldName.c_str(), 0, 0, 12, 0x000000, 0);
}

intptr_t UISkillNameChangeWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                       intptr_t d) {
    if (msg == kMsgSkillRename) {
        m_skillId = static_cast<int>(a);
        const char* name = GetSkillName(m_skillId);
        m_oldName = name ? name : "";
        m_edit->SetText(m_oldName.c_str());
        g_windowMgr.SetFocus(m_edit);
        // The old name is selected whole, so typing replaces it.
        m_edit->SelectAll();
        Invalidate();
        return 0;
    }
    if (msg == kMsgControl && a == kCtlOk) {
        const std::string text = m_edit->GetText() ? m_edit->GetText() : "";
        // The text is a local copy, so the pointer handed to the mode stays valid during the call.
        // An empty name is not sent, but the box still closes.
        if (m_skillId != -1 && !text.empty())
            if (CMode* mode = g_modeMgr.m_mode)
                mode->SendMsg(kModeRenameSkill, m_skillId, reinterpret_cast<intptr_t>(text.c_str()), 0, 0);
        g_windowMgr.DeleteWindow(kWndSkillNameChange);
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
