// The item rules of the shortcut windows, and the use of an item from a slot.
#include "ui/windows/shortcut/ShortcutRules.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/StringHelpers.h"
#include "base/MsgFormat.h"
#include "data/tables/ItemRecord.h"
#include "data/tables/MsgString.h"
#include "mode/game/ModeMessages.h"
#include "platform/text/Codepage.h"
#include "state/GameStateItems.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateShortcuts.h"
#include "state/GameStateSkills.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/manager/UIWindowMgr.h"

namespace shortcut {

namespace {

// The one item id for which the bar puts a yes/no question before use.
constexpr int kAskedItem = 12802;
constexpr int kMsgAskItem = 2373;
constexpr int kMsgAskConsume = 1226;
constexpr int kAmmunitionLocation = 15;

constexpr ItemTypeRule kConsume{ItemUse::Consume, ItemDrop::Always, true, false};
constexpr ItemTypeRule kWearable{ItemUse::Equip, ItemDrop::WhenEquippable, false, false};
constexpr ItemTypeRule kAmmo{ItemUse::Ammunition, ItemDrop::Always, false, true};
constexpr ItemTypeRule kOther{ItemUse::Equip, ItemDrop::Never, false, false};
// The drop column keeps these items from filling a slot by a drop; the use column still governs a
// slot that names one.
constexpr ItemTypeRule kConfirm{ItemUse::ConfirmConsume, ItemDrop::Never, false, false};

/// By item type 0..19.
constexpr ItemTypeRule kRules[] = {
    kConsume, kConsume,  kConsume,  kOther,    kWearable, kWearable, kOther, kOther, kWearable, kWearable,
    kAmmo,    kWearable, kWearable, kWearable, kWearable, kWearable, kAmmo,  kAmmo,  kConfirm,  kAmmo,
};
// The table is indexed by item type, so a missing entry would shift the rule of the types after
// it. With this check such an edit fails to build.
static_assert(std::size(kRules) == 20);

int AskYesNo(const std::string& text) {
    return g_windowMgr.ShowMessageBox(text.c_str(), 2, 1, 0, 0, BoxTitle(), 280, 120,
                                      0);
}

} // namespace

const ItemTypeRule& RuleOfItemType(int type) {
    // Types outside the table, such as -1 or 20, get kOther, so no index leaves the array. The
    // reference returned is to a constant that lives as long as the program, so it may be kept.
    if (type < 0 || type >= static_cast<int>(std::size(kRules)))
        return kOther;
    return kRules[type];
}

bool MayDropItem(int type, int location) {
    switch (RuleOfItemType(type).drop) {
    case ItemDrop::Always:
        return true;
    case ItemDrop::WhenEquippable:
        // Type 4 is wearable: with location 2 it may fill a slot, with location 0 it may not. Type
        // 10, ammunition, is accepted above whatever its location.
        return location != 0;
    case ItemDrop::Never:
        break;
    }
    return false;
}

// Works only by sending messages to the current mode; the item record and the slots are left as
// they are. The rule picks the branch, and the window matters just where the two windows differ.
void UseSlotItem(SlotWindow window, const CItemRecord& item) {
    const ItemTypeRule& rule = RuleOfItemType(item.m_type);
    switch (rule.use) {
    case ItemUse::Consume:
        // The question stands last in the condition, so the box opens only for the bar and this
        // one item. Any answer other than no goes on to the use.
        if (window == SlotWindow::Bar && rule.barAsksFirst && item.GetItemId() == kAskedItem &&
            AskYesNo(GetMsgString(kMsgAskItem)) == MB_RESULT_NO)
            return;
        ModeMsg(modemsg::kUseItem, item.m_index);
        return;
    case ItemUse::ConfirmConsume:
        // Tested before the question, so the player isn't asked about a use that would then be
        // dropped.
        if (g_playerState.m_statusVars[4] < 0)
            return;
        // The message table is editable: its text is a pattern, never a printf format.
        if (AskYesNo(FormatMsgText(GetMsgString(kMsgAskConsume), {item.GetDisplayName()})) == MB_RESULT_YES)
            ModeMsg(modemsg::kUseItem, item.m_index);
        return;
    case ItemUse::Ammunition:
        // Ammunition that is not worn at the moment is ignored, so a slot can't put it on for the
        // first time.
        if (item.m_wearLocation != kWornAsAmmunition)
            return;
        // The take-off message must go out before the equip message below, or it would remove what
        // was just put on. The bar sends the equip message alone.
        if (window == SlotWindow::Quick && rule.quickTakesOffFirst)
            ModeMsg(modemsg::kTakeOffEquipment, kAmmunitionLocation);
        ModeMsg(modemsg::kEquipItemWithoutChecks, item.m_index, item.m_location);
        return;
    case ItemUse::Equip:
        if (item.m_location != 0 && item.m_wearLocation == 0 && item.m_isIdentified)
            ModeMsg(modemsg::kEquipItem, item.m_index, item.m_location);
        return;
    }
}

void ModeMsg(int msg, intptr_t a, intptr_t b) {
    if (CMode* mode = g_modeMgr.m_mode)
        mode->SendMsg(msg, a, b, 0);
}

CSkillInfo SkillOf(int id) {
    CSkillInfo s;
    g_skillState.GetSkillInfo(s, id);
    return s;
}

CItemRecord SlotItem(int itemId) {
    CItemRecord item;
    g_itemState.FindInventoryItemById(item, itemId, true);
    return item;
}

void AppendSlotLook(std::string& look, const SHORTCUT_SLOT& slot) {
    // Numbers go in as eight raw bytes each, so neighbouring values can't run together: 1 and 23
    // differ from 12 and 3. The bytes are only compared within the running program, so their order
    // in memory doesn't matter.
    auto number = [&look](int64_t v) { look.append(reinterpret_cast<const char*>(&v), sizeof v); };
    number(slot.kind);
    number(slot.id);
    number(slot.count);
    // An empty slot contributes just the three numbers above, 24 bytes, and needs no lookup.
    if (slot.id == 0)
        return;
    if (slot.kind == 1) {
        const CSkillInfo s = SkillOf(slot.id);
        number(s.m_nId);
        number(s.m_nLevel);
        // The closing zero byte separates the name from the next slot's numbers. A null name
        // counts as an empty one, because appending a null pointer to a string is undefined.
        look.append(s.m_pszIdName ? s.m_pszIdName : "").push_back('\0');
        return;
    }
    const CItemRecord item = SlotItem(slot.id);
    number(item.m_index);
    number(item.m_count);
    number(item.m_isIdentified);
    look.append(item.m_itemName).push_back('\0');
}

bool SlotWipesPending() { return !g_shortcutState.m_cooldowns.empty(); }

void ShowSlotDescription(UIWindow* from, int kind, int id, int x, int y) {
    if (kind == 1) {
        if (UIWindow* w = g_windowMgr.MakeWindow(kWndSkillDescribe)) {
            w->SendMsg(from, kMsgSkillDescription, id, 0, 0, 0);
            w->Move(x, y);
        }
        return;
    }
    // The record is a local and its address travels in the message, so it is valid only until
    // SendMsg returns. The position x, y is used for skills alone.
    CItemRecord item = SlotItem(id);
    if (item.m_index == 0)
        return;
    if (UIWindow* w = g_windowMgr.MakeWindow(kWndItemCollection))
        w->SendMsg(from, kMsgItemDescription, reinterpret_cast<intptr_t>(&item), 0, 0, 0);
}

CSkillInfo FindSlotSkill(int skillId) {
    CSkillInfo s;
    g_skillState.GetPlayerSkillInfo(s, skillId);
    // A later list is asked only while the record still has id 0, so a skill found in the player's
    // list is never replaced by a companion's record.
    if (s.m_nId == 0)
        g_skillState.GetHomunSkillInfo(s, skillId);
    if (s.m_nId == 0)
        g_skillState.GetMercSkillInfo(s, skillId);
    return s;
}

} // namespace shortcut
