/*
 * Connects callbacks of the lower layers to the game state, the windows and the settings, and can
 * report which of them are empty. InstallClientHooks does the wiring, partly through the install
 * functions of other modules. ClientHooks builds a list of live views on the same hook objects,
 * and UnsetClientHooks runs the test of each entry. The size checks at the top tie that list to
 * the hook structures, so a new hook needs its installation, its list entry and its count changed
 * together. Messages for windows that may start on another thread are handed to the main thread
 * first.
 */
#include "app/ClientHooks.h"

#include "3dlib/Renderer.h"
#include "3dlib/SprTexCache.h"
#include "3dlib/TextDC.h"
#include "app/ClientInfo.h"
#include "app/CrashReport.h"
#include "app/DataTableHooks.h"
#include "app/MainThread.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "data/DataHooks.h"
#include "data/tables/TableHooks.h"
#include "effect/EffectMgr.h"
#include "effect/EffectTool.h"
#include "file/ErrorBox.h"
#include "mode/game/GameMode.h"
#include "net/Connection.h"
#include "platform/window/MessageBox.h"
#include "res/GrannyAnimCache.h"
#include "res/ResMgr.h"
#include "res/SprRes.h"
#include "res/UIResourceMgr.h"
#include "state/GameStateData.h"
#include "state/GameStateJobs.h"
#include "state/GameStatePosition.h"
#include "state/GameStateSprites.h"
#include "ui/manager/UIWindowMgr.h"

namespace {

// A hook set of std::function members is listed whole below: one more member changes its size
// and stops the build here.
static_assert(sizeof(TableHooks) == 18 * sizeof(std::function<void()>));
// The struct's size is counted in std::function units: seven members here, matching the seven
// DataHooks entries in ClientHooks. This relies on std::function having one size whatever its
// signature and on the struct holding nothing else.
static_assert(sizeof(DataHooks) == 7 * sizeof(std::function<void()>));
static_assert(sizeof(CTextSettings) == 4 * sizeof(std::function<void()>));
static_assert(sizeof(COverlaySource) == 6 * sizeof(std::function<void()>));
static_assert(sizeof(CUIResourceNames) == 18 * sizeof(std::function<void()>));
static_assert(sizeof(CSprRes::Options) == 2 * sizeof(std::function<void()>));

/// The crash report's game lines. It runs inside the crash handler: it copies what the game state
/// holds and allocates nothing.
void FillCrashGameInfo(CrashGameInfo& info) {
    // A plain bounded copy: printf may allocate, and the crash may have come inside malloc.
    const auto copy = [](char (&out)[64], const char* text, size_t most) {
        // Copying stops at the text's zero, at `most` bytes or at 63 characters, whichever comes
        // first, and a terminator always follows. A full 16-byte source field would therefore give
        // 16 characters without its 17th byte being read, and a null text gives an empty string.
        size_t n = 0;
        for (; text && n < most && n + 1 < sizeof out && text[n]; ++n)
            out[n] = text[n];
        out[n] = '\0';
    };
    copy(info.jobName, g_jobState.GetJobName(g_jobState.GetDisplayJob()), sizeof info.jobName);
    // The cast gives null when there is no game mode or the current one is of another class. The
    // map name and the position then keep what the caller put into info.
    const auto* mode = dynamic_cast<const CGameMode*>(g_modeMgr.GetGameMode());
    info.inGameMode = mode != nullptr;
    if (mode) {
        // The mode's name field need not end in a zero when full.
        copy(info.mapName, mode->m_mapName, sizeof mode->m_mapName);
        info.x = g_positionState.m_playerPosX;
        info.y = g_positionState.m_playerPosY;
    }
}

// Makes a list entry for a std::function hook. The hook is captured by reference, so isSet tells
// its state at the time of the call and clear empties the real hook, not a copy. The hook must
// therefore outlive the entry. The name is kept as a bare pointer, which suits the string literals
// passed below.
template <class F> ClientHook Member(const char* name, std::function<F>& hook) {
    return {name, [&hook] { return static_cast<bool>(hook); }, [&hook] { hook = nullptr; }};
}

} // namespace

void InstallClientHooks() {
    // ReadClientInfo calls this one too. Running it twice is harmless, as it assigns the same
    // functions again.
    InstallServiceHooks();
    InstallDataTableHooks();
    InstallEffectToolFunctions();
    g_spriteState.InstallResourceNames();
    // The script is looked up at each call, so one created or replaced after start-up is found.
    // The caller gets a plain pointer and no ownership, and null while there is no script.
    GetDataHooks().mainScript = [] { return g_dataState.m_luaScript.get(); };
    CGameMode::ConnectRendererOverlays();
    CEffectMgr::InstallFlushHook();
    // The connection's boxes are the application's "Error" boxes over the main window.
    SetNetErrorMsgHandler([](const char* text) { ErrorMsg(text, plat::MB_OK); });
    // So are the file and resource readers'; a damaged file asked for in every frame fails in
    // every frame, so each text is shown once and then only logged.
    SetFileErrorBoxHook(
        [](const std::string& text, unsigned) { RunOnMainThread([text] { ErrorMsgOnce(text.c_str()); }); });
    // FillCrashGameInfo looks at job, map and position when it is called, so the report describes
    // that moment and not the start-up.
    SetCrashGameInfoProvider(FillCrashGameInfo);
    // A model's first animation is named after its job in the game state's job-name table.
    g_grannyAnimCache.SetJobNameSource([](int jobId) { return std::string(g_jobState.GetJobName(jobId)); });
}

void InstallResourceErrorLines() {
    // The sink runs on whatever thread reports the failed load, so it must not touch the windows
    // itself.
    ResourceErrorOutput().SetSink([](const char* text, uint32_t colour) {
        // Written at once on the calling thread, so the debug log has the line even if the main
        // thread takes its work up late.
        plat::DebugOutput(text);
        // The text is copied into the closure because the caller's buffer may be gone by the time
        // the main thread runs it. The pointer handed to SendMsg points into that copy and is
        // valid only until the closure ends.
        RunOnMainThread([line = std::string(text), colour] {
            g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(line.c_str()), colour, 0, 0);
        });
    });
}

// Builds a new vector at each call, but its entries refer to the real hooks: clearing one through
// the list changes what the client does from then on.
std::vector<ClientHook> ClientHooks() {
    TableHooks& t = GetTableHooks();
    DataHooks& d = GetDataHooks();
    CTextSettings& x = TextSettings();
    COverlaySource& o = g_overlaySource;
    CUIResourceNames& n = CUIResourceMgr::Names();
    CSprRes::Options& s = CSprRes::GetOptions();
    // The size checks cover the members of the six hook structures. CSprTexCache::ServiceType,
    // g_flushDeletedEffects and the four entries at the end have no such check, so another hook of
    // their kind must be added here by hand. Those last four are not reached as std::function
    // objects and are tested and cleared through their Has and Set functions instead. The resource
    // error sink is absent because InstallClientHooks does not install it.
    return {
        Member("TableHooks::charName", t.charName),
        Member("TableHooks::mapDisplayName", t.mapDisplayName),
        Member("TableHooks::currentMapName", t.currentMapName),
        Member("TableHooks::screenSize", t.screenSize),
        Member("TableHooks::getTexture", t.getTexture),
        Member("TableHooks::textureSize", t.textureSize),
        Member("TableHooks::drawStretched", t.drawStretched),
        Member("TableHooks::scaleWorldMapPositions", t.scaleWorldMapPositions),
        Member("TableHooks::spriteSize", t.spriteSize),
        Member("TableHooks::actorPosition", t.actorPosition),
        Member("TableHooks::effectMgrLaunch", t.effectMgrLaunch),
        Member("TableHooks::actorLaunch", t.actorLaunch),
        Member("TableHooks::baseLevelLimit3rd", t.baseLevelLimit3rd),
        Member("TableHooks::seekPartyListWindow", t.seekPartyListWindow),
        Member("TableHooks::listWindowAccepts", t.listWindowAccepts),
        Member("TableHooks::listWindowAlarm", t.listWindowAlarm),
        Member("TableHooks::playWave", t.playWave),
        Member("TableHooks::chatLine", t.chatLine),
        Member("DataHooks::serviceType", d.serviceType),
        Member("DataHooks::multiLanguage", d.multiLanguage),
        Member("DataHooks::arabicInterface", d.arabicInterface),
        Member("DataHooks::localizedPath", d.localizedPath),
        Member("DataHooks::charsetTag", d.charsetTag),
        Member("DataHooks::mainScript", d.mainScript),
        Member("DataHooks::registerMainFunctions", d.registerMainFunctions),
        Member("CTextSettings::fontSet", x.fontSet),
        Member("CTextSettings::serviceType", x.serviceType),
        Member("CTextSettings::userLanguage", x.userLanguage),
        Member("CTextSettings::charsetTagsOn", x.charsetTagsOn),
        Member("CSprTexCache::ServiceType", CSprTexCache::ServiceType()),
        Member("COverlaySource::serviceType", o.serviceType),
        Member("COverlaySource::isBattleMap", o.isBattleMap),
        Member("COverlaySource::teamScores", o.teamScores),
        Member("COverlaySource::drawRotatedTexture", o.drawRotatedTexture),
        Member("COverlaySource::drawActMotion", o.drawActMotion),
        Member("COverlaySource::effectsOn", o.effectsOn),
        Member("g_flushDeletedEffects", g_flushDeletedEffects),
        Member("CUIResourceNames::sexName", n.sexName),
        Member("CUIResourceNames::isDoramJob", n.isDoramJob),
        Member("CUIResourceNames::jobSprName", n.jobSprName),
        Member("CUIResourceNames::paletteJob", n.paletteJob),
        Member("CUIResourceNames::paletteJobName", n.paletteJobName),
        Member("CUIResourceNames::imfJobName", n.imfJobName),
        Member("CUIResourceNames::weaponJobName", n.weaponJobName),
        Member("CUIResourceNames::hairName", n.hairName),
        Member("CUIResourceNames::doramHairName", n.doramHairName),
        Member("CUIResourceNames::accessoryName", n.accessoryName),
        Member("CUIResourceNames::shieldName", n.shieldName),
        Member("CUIResourceNames::weaponTypeName", n.weaponTypeName),
        Member("CUIResourceNames::weaponName", n.weaponName),
        Member("CUIResourceNames::itemClass", n.itemClass),
        Member("CUIResourceNames::canShowShield", n.canShowShield),
        Member("CUIResourceNames::ridingJob", n.ridingJob),
        Member("CUIResourceNames::robeSprName", n.robeSprName),
        Member("CUIResourceNames::isExist", n.isExist),
        Member("CSprRes::Options::halfWidth", s.halfWidth),
        Member("CSprRes::Options::halfHeight", s.halfHeight),
        {"net error messages", [] { return HasNetErrorMsgHandler(); },
         [] { SetNetErrorMsgHandler(nullptr); }},
        {"file error boxes", [] { return HasFileErrorBoxHook(); }, [] { SetFileErrorBoxHook(nullptr); }},
        {"crash report game info", [] { return HasCrashGameInfoProvider(); },
         [] { SetCrashGameInfoProvider(nullptr); }},
        {"granny job names", [] { return g_grannyAnimCache.HasJobNameSource(); },
         [] { g_grannyAnimCache.SetJobNameSource(nullptr); }},
    };
}

// Names come back in list order. With everything else set, clearing TableHooks::playWave makes the
// result exactly that one name.
std::vector<std::string> UnsetClientHooks() {
    std::vector<std::string> unset;
    for (const ClientHook& h : ClientHooks())
        if (!h.isSet())
            unset.emplace_back(h.name);
    return unset;
}
