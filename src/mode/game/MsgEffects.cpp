// The game mode's message-effect factory: the marks by request kind with their sprites, actions
// and effect kinds, emotions and miss marks.
#include "mode/game/GameMode.h"

#include "actor/MsgEffect.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "platform/text/Codepage.h"
#include "world/World.h"

#include <string>

namespace {

/// A mark of the factory: its sprite and action files (UTF-8, with their folders), the action it
/// plays and the message-effect kind that drives it.
struct MarkRow {
    // The number a caller of MakeMsgEffect asks for; it is a key to search by, not an index into
    // the table.
    int request;
    const char* spr;
    const char* act;
    // Passed with message 14, after the effect has learned its kind.
    int action;
    // Passed with message 22. Several requests may share a kind and differ only in their files or
    // action, as the many rows of kind 3 do.
    int kind;
};

// The folder joins the file name because adjacent string literals are merged, so each row still
// holds one plain constant string. Both macros are undefined again after the table.
#define FX "이팩트\\"
#define MOB "몬스터\\"
// The sprite and the action file are named apart because they need not match: request 22 plays
// msg.act with bluemsg.spr. Numbers may be missing, as 15 is, and a new row needs a request number
// not used above it, since the first match wins.
constexpr MarkRow kMarks[] = {
    {0, FX "mvp.spr", FX "mvp.act", 0, 2},
    {1, FX "손수레.spr", FX "손수레.act", 0, 3},
    {2, FX "emotion.spr", FX "emotion.act", 8, 4},
    {3, FX "얼음땡.spr", FX "얼음땡.act", 0, 5},
    {4, FX "얼음땡.spr", FX "얼음땡.act", 1, 6},
    {5, FX "smoke.spr", FX "smoke.act", 0, 6},
    {6, FX "Status-curse.spr", FX "Status-curse.act", 0, 7},
    {7, FX "Status-sleep.spr", FX "Status-sleep.act", 0, 8},
    {8, FX "Status-stun.spr", FX "Status-stun.act", 0, 9},
    {9, FX "emotion.spr", FX "emotion.act", 10, 10},
    {10, FX "msg.spr", FX "msg.act", 1, 11},
    {11, FX "msg.spr", FX "msg.act", 2, 12},
    {12, FX "msg.spr", FX "msg.act", 2, 15},
    {13, FX "msg.spr", FX "msg.act", 3, 17},
    {14, FX "매.spr", FX "매.act", 0, 18},
    {16, FX "손수레1.spr", FX "손수레1.act", 0, 3},
    {17, FX "손수레2.spr", FX "손수레2.act", 0, 3},
    {18, FX "손수레3.spr", FX "손수레3.act", 0, 3},
    {19, FX "손수레4.spr", FX "손수레4.act", 0, 3},
    {20, FX "msg.spr", FX "msg.act", 1, 24},
    {21, FX "슈노손수레.spr", FX "슈노손수레.act", 0, 3},
    {22, FX "bluemsg.spr", FX "msg.act", 2, 25},
    {23, FX "매2.spr", FX "매2.act", 0, 18},
    {24, FX "매.spr", FX "베이비매.act", 0, 18},
    {25, FX "손수레.spr", FX "베이비손수레.act", 0, 3},
    {26, FX "손수레1.spr", FX "베이비손수레1.act", 0, 3},
    {27, FX "손수레2.spr", FX "베이비손수레2.act", 0, 3},
    {28, FX "손수레3.spr", FX "베이비손수레3.act", 0, 3},
    {29, FX "손수레4.spr", FX "베이비손수레4.act", 0, 3},
    {30, FX "슈노손수레.spr", FX "베이비슈노손수레.act", 0, 3},
    {31, "cursors.spr", "cursors.act", 10, 26},
    {32, MOB "demon_pungus.spr", MOB "demon_pungus.act", 0, 18},
    {33, MOB "explosion.spr", MOB "explosion.act", 0, 18},
    {34, MOB "lude.spr", MOB "lude.act", 0, 18},
    {35, MOB "워그.spr", MOB "워그.act", 0, 27},
    {36, FX "emotion.spr", FX "emotion.act", 80, 28},
    {37, FX "emotion.spr", FX "emotion.act", 81, 28},
    {38, FX "emotion.spr", FX "emotion.act", 82, 29},
    {39, FX "emotion.spr", FX "emotion.act", 83, 29},
    {40, FX "emotion.spr", FX "emotion.act", 84, 30},
    {41, FX "emotion.spr", FX "emotion.act", 85, 30},
    {42, MOB "워그.spr", MOB "베이비워그.act", 0, 31},
    {43, FX "shield.spr", FX "shield.act", 0, 32},
    {44, FX "costumebody.spr", FX "costumebody.act", 0, 33},
    {45, FX "손수레5.spr", FX "손수레5.act", 0, 3},
    {46, FX "손수레5베이비.spr", FX "손수레5베이비.act", 0, 3},
    {47, FX "손수레6.spr", FX "손수레6.act", 0, 3},
    {48, FX "손수레6베이비.spr", FX "손수레6베이비.act", 0, 3},
    {49, FX "손수레7.spr", FX "손수레7.act", 0, 3},
    {50, FX "손수레7베이비.spr", FX "손수레7베이비.act", 0, 3},
    {51, FX "손수레8.spr", FX "손수레8.act", 0, 3},
    {52, FX "손수레8베이비.spr", FX "손수레8베이비.act", 0, 3},
    {53, FX "OWL.spr", FX "OWL.act", 0, 18},
    {54, FX "선물상자카트.spr", FX "선물상자카트.act", 0, 3},
    {55, FX "선물상자카트_미니.spr", FX "선물상자카트_미니.act", 0, 3},
    {56, FX "포링싣은카트.spr", FX "포링싣은카트.act", 0, 3},
    {57, FX "포링싣은카트_미니.spr", FX "포링싣은카트_미니.act", 0, 3},
    {58, FX "포링카트.spr", FX "포링카트.act", 0, 3},
    {59, FX "포링카트_미니.spr", FX "포링카트_미니.act", 0, 3},
    {60, FX "emotion.spr", FX "emotion.act", 93, 34},
    {61, FX "emotion.spr", FX "emotion.act", 94, 35},
    {62, FX "emotion.spr", FX "emotion.act", 95, 30},
    {63, FX "emotion.spr", FX "emotion.act", 96, 29},
    {64, FX "emotion.spr", FX "emotion.act", 97, 36},
};
/// Kind 15 and any request outside the table: the message sprite's first action, kind 0.
constexpr MarkRow kOtherMark = {-1, FX "msg.spr", FX "msg.act", 0, 0};
#undef FX
#undef MOB

// Does not fail: a request without a row gets kOtherMark. The reference points to constant data
// and stays valid for the whole run.
const MarkRow& MarkOf(int request) {
    for (const MarkRow& r : kMarks)
        if (r.request == request)
            return r;
    return kOtherMark;
}

// Creates an effect and brings it to life in a fixed order: it enters the world's list, message 22
// gives it its owner id and kind, and message 14 its position, files and action. The file names
// must already be in the code page.
CMsgEffect* Make(CWorld* world, int kind, const vector3d& pos, int gameId, int visible,
                 const std::string& spr, const std::string& act, int action) {
    auto* e = new CMsgEffect;
    // The world's list holds the same pointer that the caller receives, so a caller must not
    // delete it on its own.
    world->m_objectList.push_back(e);
    e->SendMsg(nullptr, 22, gameId, kind, 0, 0);
    // Comparing with 0 before the cast keeps every non-zero value visible; a bare cast to 8 bits
    // would turn 256 into 0.
    e->m_isDrawn = static_cast<uint8_t>(visible != 0);
    // names only borrows the characters of spr and act, and it is itself a local. The pointers
    // sent below are good for the length of that call.
    const CMsgEffect::Names names{spr.c_str(), act.c_str()};
    // The message takes a plain address, so it gets a copy and the caller's constant position
    // cannot be changed through it.
    vector3d p = pos;
    // An empty sprite name sends 0 in place of the pair of names.
    e->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(&p),
               spr.empty() ? 0 : reinterpret_cast<intptr_t>(&names), action, 0);
    return e;
}

// For marks whose sprite and action files share one stem; the two extensions are added here.
CMsgEffect* Make(CWorld* world, int kind, const vector3d& pos, int gameId, int visible,
                 const std::string& base, int action) {
    return Make(world, kind, pos, gameId, visible, base + ".spr", base + ".act", action);
}

} // namespace

// Looks the request up in the table and converts the row's UTF-8 names for Make. An installed
// s_makeMsgEffect replaces all of this and is asked even when there is no world. Without a world
// the result is null, which callers must expect.
CGameObject* CGameMode::MakeMsgEffect(int request, const vector3d& pos, int gameId, int visible) {
    if (s_makeMsgEffect)
        return s_makeMsgEffect(request, pos, gameId, visible);
    if (!m_world)
        return nullptr;
    const MarkRow& mark = MarkOf(request);
    return Make(m_world, mark.kind, pos, gameId, visible, plat::codepage::K(mark.spr),
                plat::codepage::K(mark.act), mark.action);
}

// Emotions do not go through the table: they share one sprite and kind 1, and the emotion number
// selects the action.
CGameObject* CGameMode::MakeEmotion(const vector3d& pos, int emotion, int gameId) {
    if (!m_world)
        return nullptr;
    // The emotion number is the answer when there is no script or it lacks the function; otherwise
    // the script's result overwrites it.
    int action = emotion;
    CLuaScript* lua = DataMainScript();
    if (lua && lua->IsFunction("GetEmotionAction"))
        LuaCallFunction(lua, "GetEmotionAction", "d>d", emotion, &action);
    // An emotion the script does not know plays the first action.
    if (action == -1)
        action = 0;
    return Make(m_world, 1, pos, gameId, 1, plat::codepage::K("이팩트\\emotion"), action);
}

// The mark is made with kind 13 and the first action of the message sprite.
CGameObject* CGameMode::MakeMissMarker(const vector3d& pos, uint32_t colour, int gameId) {
    if (!m_world)
        return nullptr;
    CMsgEffect* e = Make(m_world, 13, pos, gameId, 1, plat::codepage::K("이팩트\\msg"), 0);
    // Make takes no colour, so it is set once both messages are done and replaces whatever they
    // left there.
    e->m_argb = colour;
    return e;
}
