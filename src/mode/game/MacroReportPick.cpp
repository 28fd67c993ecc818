/*
 * Takes map presses away from the world while the macro reporter window is in pick mode: report
 * type 0 claims left presses on actors, type 1 the cell under the cursor. The cell handler leaves
 * its cell and range in a shared record, which the draw function uses once and switches off, so
 * shading lasts only while the handler runs again before each draw.
 */
#include "mode/game/MacroReportPick.h"

#include "app/Mouse.h"
#include "mode/game/GameMode.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/quest/UIMacroReporterWnd.h"
#include "world/ActorPickNode.h"
#include "world/Ground.h"
#include "world/World.h"

namespace {

constexpr uint32_t kAreaColour = 0x660000FF;

struct Area {
    bool shown = false;
    int x = 0, y = 0, range = 0;
};
Area g_area;

UIMacroReporterWnd* PickingReporter(int reportType) {
    auto* reporter = dynamic_cast<UIMacroReporterWnd*>(g_windowMgr.GetWindow(UIMacroReporterWnd::kWindowId));
    if (!reporter || !reporter->GetPickMode() || reporter->GetReportType() != reportType)
        return nullptr;
    return reporter;
}

} // namespace

bool MacroReportTakesActor(CGameMode& mode, const CPickArea* pick) {
    if (!pick || g_mouse.GetLBtn() != CMouse::BUTTON_PRESSED)
        return false;
    UIMacroReporterWnd* reporter = PickingReporter(0);
    if (!reporter)
        return false;
    // With no world or no such actor null is passed on, and the press still counts as taken.
    reporter->SetTargetFromActor(mode.m_world ? mode.m_world->FindActor(pick->gameId) : nullptr);
    return true;
}

bool MacroReportTakesCell(CGameMode& mode) {
    UIMacroReporterWnd* reporter = PickingReporter(1);
    if (!reporter)
        return false;
    int x, y;
    if (!mode.GetCellUnderCursor(&x, &y))
        return true;
    g_area = {true, x, y, reporter->GetRange()};
    if (g_mouse.GetRBtn() == CMouse::BUTTON_PRESSED)
        reporter->SendReport(x, y, reporter->GetRange());
    return true;
}

void DrawMacroReportArea(C3dGround& ground, const CMatrix& view) {
    if (!g_area.shown)
        return;
    g_area.shown = false;
    // Range 2 shades 5 by 5 cells, 25 in all, and range 0 just the centre.
    for (int dy = -g_area.range; dy <= g_area.range; ++dy)
        for (int dx = -g_area.range; dx <= g_area.range; ++dx)
            ground.DrawGrid(view, g_area.x + dx, g_area.y + dy, kAreaColour);
}
