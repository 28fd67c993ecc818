/*
 * Decodes a raw monster record into a sheet of texts, element boxes and a sprite. SendMsg copies
 * the record into m_record and asks for a redraw; OnDraw reads the fields through the accessors
 * each time, so no parsed copy can go stale. The name does not come from the record: it is looked
 * up through the last target of one skill, both when drawing and when hovering. The static helpers
 * turn codes outside their tables into empty texts, so an odd record leaves gaps in the sheet.
 */
#include "ui/windows/dialogs/UIMonsterInfoWnd.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "platform/text/Codepage.h"
#include "res/ActRes.h"
#include "res/ResMgr.h"
#include "res/SprRes.h"
#include "state/GameStateJobs.h"
#include "state/GameStateSkills.h"
#include "ui/ControlIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/system/SystemWndShared.h"

#include <cstring>
#include <iterator>

namespace {

/// The skill whose last target is the monster the server describes.
constexpr int kSenseSkill = 93;
// Pixels allowed for the name. OnDraw fits the name to this width, and OnMouseHover shows a
// balloon only for names wider than it, so both must use the same value.
constexpr int kNameWidth = 100;
// Indexed directly by the race code; RaceText takes its upper bound from the array's size, so an
// added entry needs no other change.
constexpr const char* kRaces[] = {"Unknown", "Undead", "Animal", "Plant", "Insect",
                                  "Marine",  "Devil",  "Human",  "Angel", "Dragon"};

struct ElementBox {
    int x, y;
};
/// Water, earth, fire, wind, poison, holy, dark, ghost, undead.
constexpr ElementBox kElementBoxes[9] = {{120, 110}, {120, 128}, {120, 146}, {200, 110}, {200, 128},
                                         {200, 146}, {280, 110}, {280, 128}, {280, 146}};

void MonsterText(UIWindow* w, int x, int y, const std::string& text, uint32_t colour = 0) {
    w->TextOut(x, y, text.c_str(), static_cast<int>(text.size()), 0, 12, colour);
}

} // namespace

// Stays empty when the skill has no recorded target or the current mode is not a CGameMode. The
// cut drops the '#' and all after it: "Wolf#3" becomes "Wolf".
std::string UIMonsterInfoWnd::ShownName() {
    std::string name;
    const auto target = g_skillState.m_skillLastTargets.find(kSenseSkill);
    if (target != g_skillState.m_skillLastTargets.end())
        if (auto* mode = dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode()))
            name = mode->GetActorName(static_cast<int>(target->second));
    if (const size_t hash = name.find('#'); hash != std::string::npos)
        name.resize(hash);
    return name;
}

// Sizes 0 to 2 map to messages 443 to 445.
std::string UIMonsterInfoWnd::SizeText(int size) {
    return size >= 0 && size <= 2 ? GetMsgString(443 + size) : "";
}

std::string UIMonsterInfoWnd::RaceText(int race) {
    return race >= 0 && race < static_cast<int>(std::size(kRaces)) ? kRaces[race] : "";
}

std::string UIMonsterInfoWnd::ElementText(int element) {
    // The element's level sits in its tens; the type is the rest.
    const int type = element % 20;
    // Element 43 leaves 43 % 20 = 3 and gives message 417, while 30 leaves 10 and gives an empty
    // text. The remainder of a negative number is not positive in C++, hence the lower bound.
    return type >= 0 && type <= 9 ? GetMsgString(414 + type) : "";
}

// The class is a signed 16-bit field of the record, so it is checked for being negative before the
// cast to an index. The path has no extension; OnDraw adds ".spr" and ".act".
std::string UIMonsterInfoWnd::SpriteBase(int monsterClass) {
    const std::vector<std::string>& names = g_jobState.m_jobNames;
    if (monsterClass < 0 || static_cast<size_t>(monsterClass) >= names.size())
        return "";
    return plat::codepage::K("몬스터\\") + names[static_cast<size_t>(monsterClass)];
}

// Joins bytes 8 to 11 starting with the highest: hex 10 27 00 00 becomes 0x2710, or 10000. The
// shifts run on an unsigned value so that a set top bit causes no signed overflow.
int32_t UIMonsterInfoWnd::HitPoints() const {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | m_record[static_cast<size_t>(8 + i)];
    return static_cast<int32_t>(v);
}

void UIMonsterInfoWnd::OnCreate(int, int) {
    // Placed from the window's right and bottom edges, so m_w and m_h must be set before this
    // runs.
    syswnd::AddButton(this, kCtlOk, m_w - 46, m_h - 24, syswnd::Ui("btn_ok.bmp"), syswnd::Ui("btn_ok_a.bmp"),
                      syswnd::Ui("btn_ok_b.bmp"));
    m_enterControlId = kCtlOk;
}

void UIMonsterInfoWnd::OnDraw() {
    ClearBitmap(ColorChipColour(2, 2));
    const int top = DrawTitleBar(0, "", 0);
    DrawBackground(top, 0, "");
    DrawButtonBar(2, 0, 1);
    // The white copy goes first, one pixel right and down, and the black text over it leaves a
    // light edge.
    MonsterText(this, 17, 3, GetMsgString(406), 0xFFFFFF);
    MonsterText(this, 16, 2, GetMsgString(406));

    std::string name;
    const std::string whole = ShownName();
    FitTextToWidth(name, kNameWidth, whole.c_str(), 0, 12, 0);
    // Each row is a label's message number, its position and its value, which is drawn 40 pixels
    // to the right. The name therefore starts at 160, 30, and OnMouseHover's rectangle depends on
    // that position.
    const struct {
        int msg, x, y;
        std::string value;
    } rows[] = {
        {407, 120, 30, name},
        {408, 120, 50, std::to_string(Level())},
        {409, 120, 70, std::to_string(HitPoints())},
        {270, 120, 90, std::to_string(Defence())},
        {410, 260, 30, SizeText(Size())},
        {411, 260, 50, RaceText(Race())},
        {412, 260, 70, std::to_string(MagicDefence())},
        {413, 260, 90, ElementText(Element())},
    };
    for (const auto& r : rows) {
        MonsterText(this, r.x, r.y, GetMsgString(r.msg));
        MonsterText(this, r.x + 40, r.y, r.value);
    }

    const uint32_t edge = ColorChipColour(22, 2), body = ColorChipColour(2, 2);
    // Box e pairs message 415 + e with record byte 20 + e, so the nine boxes use bytes 20 to 28,
    // the last of the record. ElementText counts from 414, so box e stands for its type e + 1.
    for (int e = 0; e < 9; ++e) {
        const ElementBox& box = kElementBoxes[e];
        FillBox(box.x, box.y, 70, 16, edge);
        // The inner fill is one pixel smaller on each side, which leaves the first fill visible as
        // a border.
        FillBox(box.x + 1, box.y + 1, 68, 14, body);
        const std::string text = std::string(GetMsgString(415 + e)) + ":" + std::to_string(DamagePercent(e));
        const int w = GetTextWidth(text.c_str(), static_cast<int>(text.size()), 0, 12);
        // Centres the text: one 40 pixels wide starts 15 pixels into the 70-pixel box.
        MonsterText(this, box.x + (70 - w) / 2, box.y + 2, text, edge & 0xFFFFFF);
    }

    // The sprite comes last, so the early returns below skip nothing but the picture.
    const std::string base = SpriteBase(Class());
    if (base.empty())
        return;
    CResMgr& res = InstanceCResMgr();
    const std::string spr = base + ".spr", act = base + ".act";
    if (!res.IsExist(spr.c_str()) || !res.IsExist(act.c_str()))
        return;
    auto* sprite = dynamic_cast<CSprRes*>(res.Get(spr.c_str()));
    auto* action = dynamic_cast<CActRes*>(res.Get(act.c_str()));
    DrawSpriteToBitmap(sprite, action, 16, 32, 100, 120, 0, false, nullptr);
}

void UIMonsterInfoWnd::OnMouseHover(int x, int y) {
    // Covers x 161 to 259 and y 31 to 41, just inside the place where OnDraw puts the name.
    if (x < 161 || x > 259 || y < 31 || y > 41)
        return;
    const std::string name = ShownName();
    if (GetTextWidth(name.c_str(), static_cast<int>(name.size()), 0, 12) <= kNameWidth)
        return;
    // The balloon is placed in screen coordinates, while the mouse position is relative to this
    // window.
    int sx = x, sy = y;
    LocalToScreen(&sx, &sy);
    if (CMode* mode = g_modeMgr.m_mode)
        mode->ShowHelpBalloon(name.c_str(), sx, sy, 0xFFFFFFFFu, 0);
}

intptr_t UIMonsterInfoWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                   intptr_t d) {
    // The pointer must lead to at least kRecordBytes bytes, counted from the packet's start,
    // because the accessors' offsets count from there. A null pointer keeps the previous record
    // and still redraws.
    if (msg == kMsgRecord) {
        if (const auto* packet = reinterpret_cast<const uint8_t*>(a))
            std::memcpy(m_record.data(), packet, kRecordBytes);
        Invalidate();
        return 0;
    }
    if (msg != kMsgControl)
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    if (a == kCtlOk)
        g_windowMgr.PostDestroyWindow(this);
    return 0;
}
