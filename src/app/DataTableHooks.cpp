/*
 * Fills the shared hook table through which the data tables reach the renderer, resources,
 * windows, effects and sound without including their headers. The lambdas capture nothing and look
 * up the global managers at each call, so installing them does not require the renderer, sound or
 * effect manager to exist yet. Calls made without one of these fall back to a stored value, report
 * failure or do nothing.
 */
#include "app/DataTableHooks.h"

#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "actor/AbleToMakeEffect.h"
#include "app/ModeMgr.h"
#include "app/SoundMgr.h"
#include "data/tables/TableHooks.h"
#include "effect/EffectMgr.h"
#include "mode/game/GameMode.h"
#include "res/ResMgr.h"
#include "res/SprRes.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateLevels.h"
#include "state/GameStateMap.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/partybooking/UISeekPartyListWnd.h"
#include "ui/windows/worldmap/UIVmMapWnd.h"

void InstallDataTableHooks() {
    TableHooks& h = GetTableHooks();
    h.screenSize = [](int& width, int& height) {
        // Before there is a renderer, the size kept in the display state is used.
        width = g_renderer ? g_renderer->GetWidth() : g_displayState.m_screenWidth;
        height = g_renderer ? g_renderer->GetHeight() : g_displayState.m_screenHeight;
    };
    h.currentMapName = [] { return WorldMapCurrentMapName(); };
    h.charName = [](uint32_t charId, std::string& name) {
        auto* mode = dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode());
        if (!mode)
            return false;
        name = mode->GetCharName(static_cast<int>(charId));
        // An empty name counts as not found, as does any mode other than the game mode.
        return !name.empty();
    };
    h.mapDisplayName = [](const std::string& mapName) { return g_mapState.GetMapDisplayName(mapName.c_str()); };
    h.scaleWorldMapPositions = [] {
        int width = 0, height = 0;
        // Asks through the table and not the renderer, so a replaced screenSize hook also governs
        // the scaling.
        GetTableHooks().screenSize(width, height);
        g_mapState.ScaleWorldMapPositions(width, height);
    };
    h.spriteSize = [](const std::string& sprName, int& width, int& height) {
        CResMgr& resources = InstanceCResMgr();
        // Checks existence first, so Get is not called for a missing file; a resource of another
        // type gives null from the cast and ends as false.
        auto* spr = resources.IsExist(sprName.c_str()) ? dynamic_cast<CSprRes*>(resources.Get(sprName.c_str())) : nullptr;
        if (!spr)
            return false;
        // A file's indexed images come before its true-colour ones.
        const CSprImage* first = nullptr;
        for (const auto& images : spr->m_sprites)
            if (!first && !images.empty())
                first = images.front().get();
        if (!first)
            return false;
        width = first->FullWidth();
        height = first->FullHeight();
        return true;
    };
    h.getTexture = [](const std::string& name) { return g_texMgr.GetTexture(name.c_str(), false, true); };
    h.textureSize = [](CTexture* texture, int& width, int& height) {
        // The texture is used unchecked here and in drawStretched, so callers must pass one that
        // is not null.
        width = texture->m_updateWidth;
        height = texture->m_updateHeight;
    };
    h.drawStretched = [](CTexture* texture, int x, int y, int width, int height) {
        texture->DrawSurfaceStretch(x, y, width, height);
    };
    h.baseLevelLimit3rd = [] { return g_levelState.m_baseLevel3rdLimit; };
    h.seekPartyListWindow = []() -> ListWindowHandle {
        // Null when the window is absent or of another class. The two hooks below cast the handle
        // back without a check, so they may only be given a non-null result of this one.
        return dynamic_cast<UISeekPartyListWnd*>(g_windowMgr.GetWindow(169));
    };
    h.listWindowAccepts = [](ListWindowHandle list, const PartyBookingEntry& entry) {
        return static_cast<UISeekPartyListWnd*>(list)->MatchesFilter(entry);
    };
    h.listWindowAlarm = [](ListWindowHandle list) { static_cast<UISeekPartyListWnd*>(list)->PlayAlarm(); };
    h.playWave = [](const char* wave) {
        if (g_soundMgr)
            g_soundMgr->PlayWave(wave, 0, 0, 0, 250, 40, 1.0f);
    };
    // Champion monsters' effects: the effect manager's when it has the id, else a skill effect.
    h.actorPosition = [](CAbleToMakeEffect* actor, float pos[3]) {
        // Without an actor the caller's position is left as it was.
        if (!actor)
            return;
        pos[0] = actor->m_pos.x, pos[1] = actor->m_pos.y, pos[2] = actor->m_pos.z;
    };
    h.effectMgrLaunch = [](int ownerId, int effectId, const float pos[3]) {
        return g_effectMgr &&
               g_effectMgr->LaunchEffect(ownerId, effectId, pos[0], pos[1], pos[2], 0, -1, false);
    };
    h.actorLaunch = [](CAbleToMakeEffect* actor, int effectId, const float pos[3]) {
        if (actor)
            actor->LaunchEffect(effectId, pos[0], pos[1], pos[2], 0);
    };
    h.chatLine = [](const char* text, uint32_t colour, int channel) {
        // The message carries just the address of the text, so the string must stay valid at least
        // until SendMsg returns.
        g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(text), static_cast<intptr_t>(colour), channel, 0);
    };
}
