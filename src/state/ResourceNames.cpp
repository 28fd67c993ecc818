// File names of sprites, actions, palettes and item bitmaps: the character layers through the
// character file-name builder, ground items, monsters and pet accessories here, with their fallbacks;
// and the sprites every screen keeps loaded.
#include "state/GameState.h"

#include "data/tables/ItemTables.h"
#include "platform/text/Codepage.h"
#include "res/Res.h"
#include "res/ResMgr.h"
#include "res/SprRes.h"
#include "res/UIResourceMgr.h"
#include "state/tables/ScriptAsk.h"

using namespace gametables;
using plat::codepage::K;

namespace {

// Turns jobs, sexes, styles and item or monster ids into resource names. The names of the
// character layers are forwarded to one shared builder, and InstallResourceNames fills the
// callback table through which CUIResourceMgr reaches the game state's job, hair, weapon and robe
// names. Item, monster and pet names are put together here, and several are checked against the
// resource manager so that a missing file ends in a fallback or an empty string. The main Lua
// script is asked for pet accessories, robe names and the robe's drawing order. The sprite size
// options installed here are also lifted for a moment while the common sprites are preloaded.
CUIResourceMgr& Builder() {
    static CUIResourceMgr fallback; // the builder keeps no state: a local one serves before start-up
    CUIResourceMgr* mgr = CUIResourceMgr::GetInstance();
    return mgr ? *mgr : fallback;
}

bool Exists(const std::string& name) { return InstanceCResMgr().IsExist(name.c_str()); }

/// The resource name of an item: identified or not, null when the description has none.
const char* ResourceName(const std::string& itemId, bool identified) {
    // atoi gives 0 for text that does not start with a number, so such an id is looked up as item
    // 0. The pointer returned is the description's own text, not a copy.
    const ITEM_DESC& d = FindItemDesc(std::atoi(itemId.c_str()));
    return identified ? d.identifiedResName : d.unidentifiedResName;
}

// A resource that cannot be had is passed over without a message, so one missing file does not
// stop the rest of a preload.
void GetAndLock(const std::string& name) {
    if (CRes* res = InstanceCResMgr().Get(name.c_str()))
        res->Lock();
}

} // namespace

// ---------------------------------------------------------------- forwarders

std::string CGameStateSprites::GetBodyActName(int job, int sex, int costume) const {
    // The builder's first argument picks the kind of file: 0 for the action, 1 for the sprite. The
    // pairs below differ only in that number and must otherwise pass the same values, or the two
    // files of a layer no longer match.
    return Builder().GetBodyName(0, job, sex, costume);
}
std::string CGameStateSprites::GetBodySprName(int job, int sex, int costume) const {
    return Builder().GetBodyName(1, job, sex, costume);
}
std::string CGameStateSprites::GetBodyPaletteName(int job, int sex, int palette, int costume) const {
    return Builder().GetBodyPaletteName(job, sex, palette, costume);
}
// style is taken by reference and handed on, so the caller must pass a variable of its own and
// expect that it may come back changed.
std::string CGameStateSprites::GetHeadActName(int job, int sex, int& style) const {
    return Builder().GetHeadName(0, job, sex, style);
}
std::string CGameStateSprites::GetHeadSprName(int job, int sex, int& style) const {
    return Builder().GetHeadName(1, job, sex, style);
}
std::string CGameStateSprites::GetHeadPaletteName(int style, int job, int sex, int palette) const {
    return Builder().GetHeadPaletteName(style, job, sex, palette);
}
// The sprite goes by the display job, while GetMyHeadPaletteName goes by m_job, so the two calls
// can name different jobs for the same player.
std::string CGameStateSprites::GetMyHeadSprName() {
    return Builder().GetHeadName(1, Self().GetDisplayJob(), Self().m_sex, Self().m_nHairStyle);
}
std::string CGameStateSprites::GetMyHeadPaletteName() const {
    return Builder().GetHeadPaletteName(Self().m_nHairStyle, Self().m_job, Self().m_sex, Self().m_nHairColor);
}
// The third argument plays no part in the name; job and sex alone decide it.
std::string CGameStateSprites::GetImfName(int job, int sex, int /*unused*/) const {
    return Builder().GetImfName(job, sex);
}
std::string CGameStateSprites::GetAccessoryActName(int job, int sex, int& style, int viewId) const {
    return Builder().GetAccessoryName(0, job, sex, style, viewId);
}
std::string CGameStateSprites::GetAccessorySprName(int job, int sex, int& style, int viewId) const {
    return Builder().GetAccessoryName(1, job, sex, style, viewId);
}
std::string CGameStateSprites::GetRobeActName(int job, int sex, int robeId, bool riding) const {
    return Builder().GetRobeName(0, job, sex, robeId, riding);
}
std::string CGameStateSprites::GetRobeSprName(int job, int sex, int robeId, bool riding) const {
    return Builder().GetRobeName(1, job, sex, robeId, riding);
}
std::string CGameStateSprites::GetShieldActName(int job, int sex, int shield) const {
    return Builder().GetShieldName(0, job, sex, shield);
}
std::string CGameStateSprites::GetShieldSprName(int job, int sex, int shield) const {
    return Builder().GetShieldName(1, job, sex, shield);
}

// ---------------------------------------------------------------- own names

std::string CGameStateSprites::GetItemBitmapName(const std::string& itemId, bool identified) const {
    // Without a resource name the path is still built, with an empty file part:
    // "유저인터페이스\item\.bmp". No existence check is made, so the caller has to cope with a bitmap
    // that is not there.
    const char* name = ResourceName(itemId, identified);
    return GetUiItemBitmapPath(name ? name : "");
}

std::string CGameStateSprites::GetUiItemBitmapPath(const std::string& resourceName) {
    return K("유저인터페이스\\item\\") + resourceName + ".bmp";
}

std::string CGameStateSprites::GetItemSpriteName(const std::string& itemId, bool identified) const {
    const char* name = ResourceName(itemId, identified);
    // An item without a resource name is shown as "사과" instead. The result has the folder but no
    // extension, unlike the monster names below.
    return K("아이템\\") + (name ? std::string(name) : K("사과"));
}

// Expects the bare sprite name: one that already has the folder, such as a result of
// GetItemSpriteName, would get it twice. The ".act" is added for the check only and is not part of
// the result. The fallback itself is not checked.
std::string CGameStateSprites::GetItemActName(const std::string& spriteName) {
    const std::string name = K("아이템\\") + spriteName;
    return Exists(name + ".act") ? name : K("아이템\\am_berserkpitcher");
}

// Monsters share the job name table, so the monster id goes straight to GetJobName. The result
// includes the extension, and an empty string means that the file does not exist.
std::string CGameStateSprites::GetMonsterActName(int monsterId) const {
    const std::string name = K("몬스터\\") + Self().GetJobName(monsterId) + ".act";
    return Exists(name) ? name : std::string();
}

std::string CGameStateSprites::GetMonsterSprName(int monsterId) const {
    const std::string name = K("몬스터\\") + Self().GetJobName(monsterId) + ".spr";
    return Exists(name) ? name : std::string();
}

std::string CGameStateSprites::GetPetAccActName(int accessoryId) {
    // The script's answer counts only if it names an existing file. No answer and a wrong name
    // both lead to the fixed accessory below, which is returned unchecked.
    if (auto name = AskText(Self().m_luaScript.get(), "GetPetAccActName", "d>s", accessoryId); name && Exists(*name))
        return *name;
    return K("몬스터\\chocho_방독면.act");
}

// The result tells whether the view id is this special accessory, not whether anything was loaded.
// Either output pointer may be null when the caller needs only one of the two.
bool CGameStateSprites::GetMohicanAccessory(int viewId, CRes** sprite, CRes** action) {
    if (viewId != 331)
        return false;
    const char* folder = Self().m_sex == 0   ? "악세사리\\여\\여_모히칸"
                         : Self().m_sex == 1 ? "악세사리\\남\\남_모히칸"
                                      : nullptr;
    // For a sex other than 0 or 1 the answer is still true but the outputs are left untouched, so
    // callers should set them to null beforehand.
    if (!folder)
        return true;
    const std::string base = K(folder);
    if (sprite)
        *sprite = InstanceCResMgr().Get((base + ".spr").c_str());
    if (action)
        *action = InstanceCResMgr().Get((base + ".act").c_str());
    return true;
}

// The robe is on top unless a script function says otherwise; with neither function defined the
// starting value stands.
bool CGameStateSprites::IsDrawOnTop(int action, int motion, bool riding) {
    bool onTop = true;
    int job = Self().m_job;
    CLuaScript* lua = Self().m_luaScript.get();
    if (Self().m_isNew2DLayerTable) {
        // Only the newer function is given the riding job. The older one gets the plain job, and
        // riding has no effect there.
        if (riding)
            job = CGameStateJobs::GetRidingJob(job);
        // The newer function returns a bool and a number, as "bd" says. The number needs a place
        // to go even though it is not read.
        int unused = 0;
        if (HasFunction(lua, "_New_DrawOnTop"))
            LuaCallFunction(lua, "_New_DrawOnTop", "ddddd>bd", Self().m_lookValues[CGameStatePlayer::LOOK_ROBE], Self().m_sex, job, action, motion,
                            &onTop, &unused);
    } else if (HasFunction(lua, "DrawOnTop")) {
        LuaCallFunction(lua, "DrawOnTop", "ddddd>b", Self().m_lookValues[CGameStatePlayer::LOOK_ROBE], Self().m_sex, job, action, motion, &onTop);
    }
    return onTop;
}

void CGameStateSprites::PreloadCommonSprites() {
    // The shadow is loaded while the size options are still in force, so it follows them; moving
    // these two lines below the block would change that.
    GetAndLock("shadow.act");
    GetAndLock("shadow.spr");
    // Cursors and damage digits are drawn at full size whatever the sprite option says.
    CSprRes::Options& options = CSprRes::GetOptions();
    auto halfWidth = std::move(options.halfWidth);
    auto halfHeight = std::move(options.halfHeight);
    // A moved-from callable is not guaranteed to be empty, so both are cleared explicitly before
    // the loads.
    options.halfWidth = nullptr;
    options.halfHeight = nullptr;
    GetAndLock("cursors.act");
    GetAndLock("cursors.spr");
    GetAndLock(K("이팩트\\숫자.act"));
    GetAndLock(K("이팩트\\숫자.spr"));
    // Put back only after the last full-size sprite, so that later loads follow the player's
    // option again.
    options.halfWidth = std::move(halfWidth);
    options.halfHeight = std::move(halfHeight);
}

// The callbacks hold a plain pointer to the game state, which must therefore outlive their use.
// They read it when called, so later changes to the state are seen without installing again.
void CGameStateSprites::InstallResourceNames() {
    CUIResourceNames& n = CUIResourceMgr::Names();
    CGameState* gs = &Self();
    n.sexName = [gs](int sex) { return gs->GetSexFolderName(sex); };
    n.isDoramJob = [](int job) { return CGameStateJobs::IsDoramJob(job); };
    n.jobSprName = [gs](int i) { return gs->GetJobSprName(i); };
    n.paletteJob = [](int job) { return CGameStateJobs::GetPaletteJob(job); };
    n.paletteJobName = [gs](int i) { return gs->GetJobPalName(i); };
    n.imfJobName = [gs](int i) { return gs->GetJobImfName(i); };
    // Weapon folders are listed by sprite index, so the job is converted first; passing the job
    // itself would pick the wrong entry.
    n.weaponJobName = [gs](int job) { return gs->GetJobWeaponFolder(CGameStateJobs::GetSpriteIndex(job)); };
    n.hairName = [gs](int style, int sex) { return gs->GetHeadNumberName(style, sex, false); };
    n.doramHairName = [gs](int style, int sex) { return gs->GetHeadNumberName(style, sex, true); };
    n.accessoryName = [gs](int viewId) { return gs->GetAccessoryName(viewId); };
    n.shieldName = [gs](int shieldClass) { return gs->GetShieldName(shieldClass); };
    n.weaponTypeName = [gs](int weaponType) { return gs->GetWeaponSpriteName(weaponType); };
    n.weaponName = [gs](int itemId) { return gs->GetWeaponName(itemId); };
    n.itemClass = [](int itemId) { return CGameStateJobs::GetShieldViewId(itemId); };
    n.canShowShield = [](int job, int shield) { return CGameStateJobs::HasShieldSprite(job, shield); };
    n.ridingJob = [](int job) { return CGameStateJobs::GetRidingJob(job); };
    // False means that the script gave no name, and out then keeps what it held.
    n.robeSprName = [gs](int robeId, std::string& out) {
        auto name = AskText(gs->m_luaScript.get(), "ReqRobSprName", "d>s", robeId);
        if (!name)
            return false;
        out = std::move(*name);
        return true;
    };
    n.isExist = [](const std::string& name) { return InstanceCResMgr().IsExist(name.c_str()); };
    // The "SPRITEMODE" option: 0 halves both sides, 1 the height only, 2 (default) neither.
    CSprRes::GetOptions().halfWidth = [gs] { return gs->m_spriteHalfWidth != 0; };
    // Evaluated at each query, so a changed option needs no new callback.
    CSprRes::GetOptions().halfHeight = [gs] { return gs->m_spriteHalfHeight != 0; };
}
