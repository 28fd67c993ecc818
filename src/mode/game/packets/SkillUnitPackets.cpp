// Skill units on the ground (traps, fields, walls, graffiti) made or updated from five packets, the
// three that act on a unit, and the skill notices: the blessings' announcements, the designation
// balloon at the top of the screen and the refusals of an action on this map.
#include "3dlib/Renderer.h"
#include "actor/Player.h"
#include "actor/Skill.h"
#include "app/SoundMgr.h"
#include "data/tables/ItemRecord.h"
#include "data/tables/MsgString.h"
#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/packets/PacketChat.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateJobs.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/World.h"

#include <algorithm>
#include <string>

namespace {

// The unit type that marks a graffiti in the variable-length packets. The fixed ones use a flag
// byte instead.
constexpr int kGraffitiType = 176;

/// The layout of a unit packet: where its fields stand, the least length a graffiti needs and
/// where its text begins.
struct UnitLayout {
    // Offsets count from the start of the packet, id included. That is why 0 can stand for a field
    // that isn't there: no field can begin on the packet id.
    size_t unit, owner, x, y, type;
    bool wideType;
    size_t range, visible, extra; ///< 0: not carried
    size_t text;
    size_t least;
};

// clang-format off
constexpr UnitLayout kUnit      {2, 6, 10, 12, 14, false, 0, 0, 0, 0, 0};
// A fixed form: byte 16 is the graffiti flag and the text takes the 80 bytes from 17 on.
constexpr UnitLayout kUnitEx    {2, 6, 10, 12, 14, false, 0, 0, 0, 17, 0};
// A length field at 2 pushes the ids and cells two bytes further than in the fixed forms. The
// least length is one past the start of the text, so a graffiti has at least one byte of it.
constexpr UnitLayout kUnit2     {4, 8, 12, 14, 16, false, 17, 18, 0, 19, 20};
// The type grows from one byte to four, so everything after it moves on by three.
constexpr UnitLayout kUnit3     {4, 8, 12, 14, 16, true, 20, 21, 0, 22, 23};
// One more byte at 22, the variant, moves the text to 23.
constexpr UnitLayout kUnit4     {4, 8, 12, 14, 16, true, 20, 21, 22, 23, 24};
// clang-format on

/// Only these types make a new unit; an existing one takes any.
bool MakesUnit(int type) {
    // The ranges leave gaps: 44, 1000 and 3999 to 20020 make nothing. Types above 255 can come
    // only from the layouts with a four-byte type.
    return (type >= 45 && type <= 999) || (type >= 1001 && type <= 3998) || (type >= 20021 && type <= 31999);
}

// The same pointer goes into both lists, so code that removes a unit has to take it out of both
// before deleting it.
void AddToWorld(CWorld& world, CSkill* unit) {
    world.m_objectList.push_back(unit);
    world.m_skillList.push_back(unit);
}

// Handles all five unit packets through their layouts. A graffiti always becomes a new painting
// and returns early; any other unit is looked up by id, created if needed, and then set up from
// one record, so a repeated packet updates the unit already there.
void SkillUnit(CGameMode& mode, const PacketView& p, const UnitLayout& l, bool variable) {
    CWorld* world = mode.m_world;
    if (!world)
        return;
    const uint32_t unitId = p.U32(l.unit);
    const int x = p.I16(l.x), y = p.I16(l.y);
    const int type = l.wideType ? static_cast<int>(p.U32(l.type)) : static_cast<int>(p.U8(l.type));
    const bool graffiti = variable ? type == kGraffitiType : p.U8(16) == 1;
    if (graffiti) {
        // The variable forms name their total length; the text runs to the packet's end.
        if (variable && (p.U16(2) < l.least || p.Size() < l.least))
            return;
        // The end is the smaller of the stated and the actual size, so the text never runs past
        // either. With both at 40 in a layout whose text starts at 22, 18 bytes are read.
        const size_t end = variable ? std::min<size_t>(p.U16(2), p.Size()) : l.text + 80;
        const std::string text = p.Text(l.text, end > l.text ? end - l.text : 0);
        auto* painting = new CGraffiSkill;
        AddToWorld(*world, painting);
        painting->SendGraffitiMsg(0, 22, static_cast<intptr_t>(unitId), 0, 0);
        // The text pointer is valid only during this call, as the string is gone when the function
        // returns.
        painting->SendGraffitiMsg(0, 117, reinterpret_cast<intptr_t>(text.c_str()), x, y);
        return;
    }
    SKILL_UNIT_SETUP r;
    r.id = static_cast<int32_t>(unitId);
    r.ownerId = static_cast<int32_t>(p.U32(l.owner));
    r.job = type;
    r.cellX = x;
    r.cellY = y;
    // Fields a layout doesn't carry get defaults: visible, no range and variant 0. The range byte
    // is taken as signed, so 0xFF becomes -1.
    r.visible = l.visible ? static_cast<int32_t>(p.U8(l.visible)) : 1;
    r.range = l.range ? static_cast<int8_t>(p.U8(l.range)) : 0;
    r.variant = l.extra ? static_cast<int32_t>(p.U8(l.extra)) : 0;
    CSkill* unit = world->FindSkill(unitId);
    if (!unit) {
        // The type is checked only for an unknown id, so an unsupported type adds nothing to the
        // world but can still change a unit that exists.
        if (!MakesUnit(type))
            return;
        unit = new CSkill(static_cast<int>(unitId));
        AddToWorld(*world, unit);
    }
    // The owner is set before the setup message, so it is already in place while the unit handles
    // the record. That record is local and can be read only during the call.
    unit->m_ownerId = r.ownerId;
    unit->SendMsg(nullptr, 45, reinterpret_cast<intptr_t>(&r), 0, 0, 0);
}

void OnSkillUnit(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    SkillUnit(mode, PacketView(packet, length), kUnit, false);
}
void OnSkillUnitEx(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    SkillUnit(mode, PacketView(packet, length), kUnitEx, false);
}
void OnSkillUnit2(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    SkillUnit(mode, PacketView(packet, length), kUnit2, true);
}
void OnSkillUnit3(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    SkillUnit(mode, PacketView(packet, length), kUnit3, true);
}
void OnSkillUnit4(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    SkillUnit(mode, PacketView(packet, length), kUnit4, true);
}

// Gives null both without a world and for an unknown id, so callers need a single check.
CSkill* UnitOf(CGameMode& mode, uint32_t id) { return mode.m_world ? mode.m_world->FindSkill(id) : nullptr; }

void OnTrapRevealed(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    CSkill* unit = UnitOf(mode, p.U32(2));
    // Both ends are included: a unit whose display job is 138 or 154 ignores the packet.
    if (unit && unit->GetDisplayJob() >= 139 && unit->GetDisplayJob() <= 153)
        unit->SendMsg(nullptr, 119, 0, 0, 0, 0);
}

void OnTalkieBoxText(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    CSkill* unit = UnitOf(mode, p.U32(2));
    if (!unit)
        return;
    // The unit keeps no pointer into the packet: a copy whose text ends within its 80 bytes.
    char text[81] = {};
    p.Copy(6, text, 80);
    unit->SendMsg(nullptr, 7, reinterpret_cast<intptr_t>(text), 0, 0, 0);
}

void OnGospelNotice(CGameMode&, const uint8_t* packet, uint16_t length) {
    static constexpr std::pair<uint32_t, int> kNotices[] = {{21, 889}, {22, 890}, {23, 891}, {24, 892},
                                                            {25, 893}, {28, 894}, {29, 895}, {30, 896},
                                                            {31, 897}, {32, 898}, {40, 915}};
    const uint32_t code = PacketView(packet, length).U32(2);
    // A code that isn't in the table, such as 26, posts nothing.
    for (const auto& [c, msg] : kNotices)
        if (c == code)
            ShowPacketChatMsg(msg, {}, 0x9B9BFF, 7);
}

// Turns a reason from 0 to 3 into a message and a colour and sends both to the window manager in
// two messages, 1 and 19. Larger reasons are dropped before the table is indexed.
void OnActionRefused(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    static constexpr struct {
        int msg;
        uint32_t colour;
    } kRefusals[] = {{500, 0x0000FF}, {501, 0xFFFF00}, {1334, 0xFFFF00}, {1335, 0xFFFF00}};
    const uint32_t reason = PacketView(packet, length).U16(2);
    if (reason >= std::size(kRefusals))
        return;
    // This reason also answers an item use, so the wait for that reply ends here.
    if (reason == 3)
        mode.m_isItemUseReplyPending = 0;
    // Held in a local string so that the pointer stays valid through both calls below.
    const std::string text = GetMsgString(kRefusals[reason].msg);
    const uint32_t colour = kRefusals[reason].colour;
    g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(text.c_str()), colour, 0, 0);
    g_windowMgr.SendMsg(19, reinterpret_cast<intptr_t>(text.c_str()), colour, 0, 0);
}

/// Message `first + index` with (me, name).
std::string DesignationText(int first, int index, const std::string& me, const std::string& name) {
    // Each group has three consecutive messages: a first of 837 with index 2 gives 839.
    return FormatPacketMsg(first + index, {me, name});
}

// Shows a notice in the single balloon at the top of the screen. The balloon is found or made
// first, the type then picks the text and any effect or sound, and finally the style and position
// are set again, even when the text is left as it was.
void OnMissionNotice(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    mode.m_noticeBalloonTime = plat::TimeMs();
    // The cast gives null both when there is no balloon and when the window held is of another
    // class; either way a new one is made and remembered for the next notice.
    auto* balloon = dynamic_cast<UITransBalloonText*>(mode.m_noticeBalloon.Get());
    if (!balloon) {
        balloon = new UITransBalloonText;
        balloon->Create(8, 8);
        g_windowMgr.PushWindow(balloon);
        mode.m_noticeBalloon = balloon;
    }
    // The name may fill its 24 bytes without a terminator.
    std::string name = p.Text(2, 24);
    // Its meaning depends on the type: a job for 10 and 11, an item for 22 and a signed HP figure
    // for 40.
    const uint32_t value = p.U32(26);
    const int index = static_cast<int>(p.U8(30));
    const int type = static_cast<int>(p.U8(31));
    const std::string me = g_characterState.GetCharName();
    CGameActor* player = mode.m_world ? mode.m_world->m_player : nullptr;
    // Does nothing without a player in the world, so the cases below can call it unconditionally.
    const auto effect = [player](int id) {
        if (player)
            player->LaunchEffect(id, 0, 0, 0, 0);
    };
    const auto sound = [] {
        if (g_soundMgr)
            g_soundMgr->PlayWave(plat::codepage::K("effect\\T_피링.wav").c_str(), 0, -250.0f, 0, 250, 40,
                                 1.0f);
    };
    std::string text;
    // The designations carry no text for an index past their three.
    const bool designation = type == 0 || type == 1 || type == 10 || type == 11;
    // An index past the group would run into the next one: type 1 with index 3 would give 843, the
    // first message of type 10. The text is then built but not shown, while the effect and sound
    // of the type still play.
    bool hasText = !designation || (index >= 0 && index <= 2);
    switch (type) {
    case 0:
    case 1:
        text = DesignationText(type == 0 ? 837 : 840, index, me, name);
        if (type == 1) {
            effect(543);
            sound();
        }
        break;
    case 10:
    case 11:
        // The job's name stands in only when the packet brings no name; if the job has none
        // either, the name stays empty.
        if (name.empty())
            if (const char* job = g_jobState.GetJobName(static_cast<int>(value)))
                name = job;
        text = DesignationText(type == 10 ? 843 : 846, index, me, name);
        if (type == 11) {
            effect(543);
            sound();
        }
        break;
    case 20:
        text = FormatPacketMsg(927, {name, index});
        effect(543);
        break;
    case 21:
        text = FormatPacketMsg(1190, {name});
        effect(543);
        break;
    case 22: {
        CItemRecord item;
        item.SetItemId(static_cast<int>(value));
        std::string base;
        item.GetBaseName(base);
        text = FormatPacketMsg(1265, {base});
        effect(543);
        break;
    }
    case 30:
        text = GetMsgString(1033);
        effect(432);
        break;
    case 40:
        text = "Target HP : " + std::to_string(static_cast<int32_t>(value));
        break;
    // An unknown type leaves the balloon's text alone.
    default:
        hasText = false;
        break;
    }
    if (hasText)
        balloon->SetWrappedText(text, 72);
    balloon->SetFontHeight(14);
    const int width = g_renderer ? g_renderer->GetWidth() : 640;
    // Centres the balloon on the screen: at a width of 1024 this is 192 + 320 = 512, less half the
    // balloon's width. It uses the width the balloon has after the text was set, so it must stay
    // below that step.
    balloon->Move((width - 640) / 2 - balloon->m_w / 2 + 320, 51);
    balloon->m_textColor = 0xFFC8C8;
    balloon->m_shadowColor = 0;
}

} // namespace

// The five unit ids differ only in layout and end in the same function, so a new form needs a
// layout, a thin handler and an entry here.
void RegisterSkillUnitPacketHandlers(ZonePacketTable& table) {
    table.Set(0x011f, OnSkillUnit);
    table.Set(0x01c9, OnSkillUnitEx);
    table.Set(0x08c7, OnSkillUnit2);
    table.Set(0x099f, OnSkillUnit3);
    table.Set(0x09ca, OnSkillUnit4);
    table.Set(0x01ac, OnTrapRevealed);
    table.Set(0x0191, OnTalkieBoxText);
    table.Set(0x0215, OnGospelNotice);
    table.Set(0x020e, OnMissionNotice);
    table.Set(0x0189, OnActionRefused);
}
