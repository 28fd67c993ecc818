/*
 * Collects item records from a Lua script and lends their texts to the item description table. The
 * order is CreateInstance, Load, then SetItemInfo: the script's functions store through the global
 * instance and fail without it. SetItemInfo hands out pointers into the records instead of copies,
 * which ties the table's texts to this instance's lifetime. DestroyInstance therefore has those
 * texts dropped before it deletes the records.
 */
#include "data/tables/ItemInfoMgr.h"

#include "data/tables/ItemTables.h"
#include "data/tables/LuaArgs.h"

#include <cstdio>
#include <new>

CItemInfoMgr* g_itemInfoMgr = nullptr;

bool CItemInfoMgr::CreateInstance() {
    if (g_itemInfoMgr)
        return false;
    auto* mgr = new (std::nothrow) CItemInfoMgr;
    if (!mgr)
        return false;
    if (!mgr->m_created) {
        delete mgr;
        return false;
    }
    g_itemInfoMgr = mgr;
    return true;
}

void CItemInfoMgr::DestroyInstance() {
    if (g_itemInfoMgr)
        DropItemInfoTexts(); // the item descriptions must not outlive the texts they point to
    delete g_itemInfoMgr;
    g_itemInfoMgr = nullptr;
}

namespace {

using namespace luaargs;

// The buffer holds 95 characters and the terminator. The callers' texts have 26 characters, so
// even an 11-character id such as -2147483648 gives 47 in total and nothing is cut.
std::string WithId(const char* text, int id) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s [itemID:%d]", text, id);
    return buf;
}

int AddItem(lua_State* L) {
    const int n = 7;
    if (!IsNumber(L, At(L, n, 7)))
        return Fail(L, "7th argment is must number");
    // The id is read ahead of its own check so that the messages below can name the item. When it
    // is not a number they show 0, as in "1st argment is must number [itemID:0]".
    int id = IsNumber(L, At(L, n, 1)) ? ToInt(L, At(L, n, 1)) : 0;
    if (!IsNumber(L, At(L, n, 6)))
        return Fail(L, WithId("6th argment is must number", id));
    if (!IsString(L, At(L, n, 5)))
        return Fail(L, WithId("5th argment is must string", id));
    if (!IsString(L, At(L, n, 4)))
        return Fail(L, WithId("4th argment is must string", id));
    if (!IsString(L, At(L, n, 3)))
        return Fail(L, WithId("3th argment is must string", id));
    if (!IsString(L, At(L, n, 2)))
        return Fail(L, WithId("2nd argment is must string", id));
    if (!IsNumber(L, At(L, n, 1)))
        return Fail(L, WithId("1st argment is must number", id));
    if (!g_itemInfoMgr)
        return Fail(L, "no item information");
    // Adding an id a second time overwrites its names, slot count and class, but keeps the
    // description lines, costume flag and effect already stored.
    CItemInfoMgr::lcData& r = g_itemInfoMgr->Record(id);
    r.unidentifiedName = ToString(L, At(L, n, 2));
    r.unidentifiedResName = ToString(L, At(L, n, 3));
    r.identifiedName = ToString(L, At(L, n, 4));
    r.identifiedResName = ToString(L, At(L, n, 5));
    r.slotCount = ToInt(L, At(L, n, 6));
    r.classNum = ToInt(L, At(L, n, 7));
    return Good(L);
}

// Each call adds one line, so the script's call order is the order of the lines in the
// description.
int AddDesc(lua_State* L, bool identified) {
    if (!IsString(L, At(L, 2, 2)))
        return Fail(L, "2nd argment is must string");
    if (!IsNumber(L, At(L, 2, 1)))
        return Fail(L, "1st argment is must number");
    if (!g_itemInfoMgr)
        return Fail(L, "no item information");
    // Record makes the entry when absent, so a description may come before the AddItem of its id;
    // the names then stay empty until that call.
    CItemInfoMgr::lcData& r = g_itemInfoMgr->Record(ToInt(L, At(L, 2, 1)));
    (identified ? r.identifiedDesc : r.unidentifiedDesc).push_back(ToString(L, At(L, 2, 2)));
    return Good(L);
}

int AddItemUnidentifiedDesc(lua_State* L) { return AddDesc(L, false); }
int AddItemIdentifiedDesc(lua_State* L) { return AddDesc(L, true); }

int AddItemEffectInfo(lua_State* L) {
    if (!IsNumber(L, At(L, 2, 2)))
        return Fail(L, "2nd argment is must number");
    if (!IsNumber(L, At(L, 2, 1)))
        return Fail(L, "1st argment is must number");
    if (!g_itemInfoMgr)
        return Fail(L, "no item information");
    g_itemInfoMgr->Record(ToInt(L, At(L, 2, 1))).effectId = ToInt(L, At(L, 2, 2));
    return Good(L);
}

int AddItemIsCostume(lua_State* L) {
    if (!IsBoolean(L, At(L, 2, 2)))
        return Fail(L, "2nd argment is must boolean");
    if (!IsNumber(L, At(L, 2, 1)))
        return Fail(L, "1st argment is must number");
    if (!g_itemInfoMgr)
        return Fail(L, "no item information");
    g_itemInfoMgr->Record(ToInt(L, At(L, 2, 1))).costume = lua_toboolean(L, At(L, 2, 2)) ? 1 : 0;
    return Good(L);
}

} // namespace

bool CItemInfoMgr::Load() {
    // The state closes on return. The records keep their own std::string copies, so no text
    // depends on Lua memory afterwards.
    NLuaState state;
    // The registered functions store into the global instance, not into the object Load is called
    // on, so the two must be the same.
    return state.RunMain("System/iteminfo_true.lub", "CItemInfoMgr", NLuaState::FailWording::ErrorFound,
                         [](lua_State* L) {
                             lua_register(L, "AddItem", AddItem);
                             lua_register(L, "AddItemUnidentifiedDesc", AddItemUnidentifiedDesc);
                             lua_register(L, "AddItemIdentifiedDesc", AddItemIdentifiedDesc);
                             lua_register(L, "AddItemEffectInfo", AddItemEffectInfo);
                             lua_register(L, "AddItemIsCostume", AddItemIsCostume);
                         });
}

// Call this after loading is done: another AddItem for the same id may move a name's characters
// and leave the table with a stale pointer. Description lines are appended, so a second call on
// the same table turns 3 lines into 6.
void CItemInfoMgr::SetItemInfo(ItemDescMap& table) const {
    // Appends a pointer to each line's characters; the records outlive the table's use of them.
    struct lcMyInsertDesc {
        virtual ~lcMyInsertDesc() = default;
        std::vector<const char*>* dest;
        void operator()(const std::string& s) const { dest->push_back(s.c_str()); }
    };
    for (const auto& [id, r] : m_records) {
        // Creates the entry when the table lacks the id. An existing entry keeps its equipLocation
        // and params, which the records do not supply.
        ITEM_DESC& d = table[id];
        d.identifiedName = r.identifiedName.c_str();
        d.identifiedResName = r.identifiedResName.c_str();
        lcMyInsertDesc ins;
        ins.dest = &d.identifiedDesc;
        for (const std::string& s : r.identifiedDesc)
            ins(s);
        d.unidentifiedName = r.unidentifiedName.c_str();
        d.unidentifiedResName = r.unidentifiedResName.c_str();
        // The same inserter is pointed at the other list, so this must stay between the two loops.
        ins.dest = &d.unidentifiedDesc;
        for (const std::string& s : r.unidentifiedDesc)
            ins(s);
        d.slotCount = r.slotCount;
        d.classNum = r.classNum;
    }
}

bool CItemInfoMgr::IsCostume(int itemId) const {
    auto it = m_records.find(itemId);
    // Looks up with find, as operator[] would add an empty record for each id asked about, and
    // this method is const.
    return it != m_records.end() && it->second.costume != 0;
}

int CItemInfoMgr::GetEffectId(int itemId) const {
    auto it = m_records.find(itemId);
    // A record whose effect was never set gives 0, so -1 and 0 are different answers.
    return it == m_records.end() ? -1 : it->second.effectId;
}
