#include "app/DataTableHooks.h"

#include "3dlib/Renderer.h"
#include "app/SoundMgr.h"
#include "3dlib/Texture.h"
#include "data/tables/TableHooks.h"
#include "state/GameState.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/worldmap/UIVmMapWnd.h"

void InstallDataTableHooks() {
    TableHooks& h = GetTableHooks();
    h.screenSize = [](int& width, int& height) {
        width = g_renderer ? g_renderer->GetWidth() : g_gameState.m_screenWidth;
        height = g_renderer ? g_renderer->GetHeight() : g_gameState.m_screenHeight;
    };
    h.currentMapName = [] { return WorldMapCurrentMapName(); };
    h.getTexture = [](const std::string& name) { return g_texMgr.GetTexture(name.c_str(), false, true); };
    h.textureSize = [](CTexture* texture, int& width, int& height) {
        width = texture->m_updateWidth;
        height = texture->m_updateHeight;
    };
    h.drawStretched = [](CTexture* texture, int x, int y, int width, int height) {
        texture->DrawSurfaceStretch(x, y, width, height);
    };
    h.baseLevelLimit3rd = [] { return g_gameState.m_baseLevel3rdLimit; };
    h.seekPartyListWindow = []() -> ListWindowHandle { return g_windowMgr.GetWindow(169); };
    h.playWave = [](const char* wave) {
        if (g_soundMgr)
            g_soundMgr->PlayWave(wave, 0, 0, 0, 250, 40, 1.0f);
    };
    h.chatLine = [](const char* text, uint32_t colour, int channel) {
        g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(text), static_cast<intptr_t>(colour), channel, 0);
    };
}
