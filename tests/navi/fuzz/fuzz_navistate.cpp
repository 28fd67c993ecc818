// Arbitrary bytes as the navigation's replay block 23, as the result list of a route file and as
// each record encoding, read into small tables.
#include "NaviFuzzTables.h"
#include "ui/manager/UIWindowMgr.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    navifuzz::BuildTables(g_navigationMgr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> block(data, data + size);
    g_navigationMgr.ReadStateRecords(block);
    // What the restored state answers the windows with.
    g_navigationMgr.GetStepText();
    g_navigationMgr.GetStepMapDisplayName();
    g_navigationMgr.GetDestinationText();
    g_navigationMgr.BuildDetailLabels(g_navigationMgr.m_routeTarget, 0, 0, 120);
    char text[16];
    g_navigationMgr.FormatTargetText(text, sizeof text);
    if (g_navigationMgr.ReadResultList(block)) {
        // What a played-back route-file list is read by.
        g_navigationMgr.GroupResultsSingly();
        int weight = 0;
        g_navigationMgr.GetResultText(0, weight);
        g_navigationMgr.SelectResult(0);
    }
    g_navigationMgr.DecodeNaviTarget(data, size);
    g_navigationMgr.DecodeNaviObject(data, size);
    g_navigationMgr.DecodeNaviLink(data, size);
    // The guide's chat lines and windows would pile up from run to run.
    g_windowMgr.RemoveAllWindows();
    g_windowMgr.m_pendingChatLines.clear();
    g_navigationMgr.ResetRoute(true);
    return 0;
}
