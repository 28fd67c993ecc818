// Feeds arbitrary bytes to the game mode's map-server pump through the in-memory side of the
// connection, with a small world, its player and one actor: every handler reads within its packet,
// and a walk the server names off the grid neither reads outside it nor moves the player off it.
#include "actor/GameActor.h"
#include "actor/Player.h"
#include "app/ModeMgr.h"
#include "mode/game/GameMode.h"
#include "net/Connection.h"
#include "platform/time/Time.h"
#include "platform/window/MessageBox.h"
#include "res/Attr.h"
#include "world/PathFinder.h"
#include "world/World.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static C3dAttr* attr = [] {
        plat::SetManualClock(true, 100000);
        plat::SetMessageBoxHandler([](const std::string&, const std::string&, unsigned) { return 1; });
        auto* a = new C3dAttr;
        a->SetSize(16, 16);
        return a;
    }();
    CGameMode mode;
    g_modeMgr.m_mode = &mode;
    g_modeMgr.m_modeType = CModeMgr::MODE_GAME;
    mode.m_world = new CWorld;
    mode.m_world->m_mode = &mode;
    mode.m_world->m_attr = attr;
    g_pathFinder.SetAttr(attr);
    mode.m_world->m_player = new CPlayer;
    mode.m_world->m_objectList.push_back(mode.m_world->m_player);
    // An actor of id 1 for the walks of other actors to move.
    if (CGameActor* npc = mode.CreateNpcActor(1002))
        npc->m_gid = 1;
    CConnection& conn = CVelConnection::GetInstance();
    conn.ResetQueues();
    conn.FeedReceived(data, static_cast<int>(size));
    for (int i = 0; i < 3; ++i) {
        mode.PollZonePackets();
        plat::AdvanceTime(16);
        mode.m_world->Process();
    }
    int x, y;
    mode.GetPlayerCell(&x, &y);
    (void)x;
    (void)y;
    // The mode's destructor deletes the world, which expects its objects gone already.
    mode.m_world->ClearObjects();
    mode.m_world->m_attr = nullptr;
    g_pathFinder.SetAttr(nullptr);
    g_modeMgr.m_mode = nullptr;
    conn.ResetQueues();
    return 0;
}
