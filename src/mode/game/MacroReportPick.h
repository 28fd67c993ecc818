#pragma once
/// While the macro reporter (286) picks, the map's presses go to it instead of the world: a left
/// press on an actor lists the player, and in the area report a right press on the ground reports
/// the cells around it, which are shaded under the pointer meanwhile.
class CGameMode;
class CMatrix;
class C3dGround;
struct CPickArea;

/// True when the reporter is open and picking players: the press on the object is its (taken).
bool MacroReportTakesActor(CGameMode& mode, const CPickArea* pick);
/// True when the reporter is open and picking an area: the ground press is its, and the area under
/// the pointer is kept for this frame's drawing.
bool MacroReportTakesCell(CGameMode& mode);
/// Shades the area kept by this frame's `MacroReportTakesCell`, if any, and forgets it.
void DrawMacroReportArea(C3dGround& ground, const CMatrix& view);
