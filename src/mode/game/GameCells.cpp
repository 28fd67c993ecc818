// Attribute cells and world positions, walk targets and the cell under the mouse.
#include "3dlib/Renderer.h"
#include "actor/Player.h"
#include "app/Mouse.h"
#include "data/lua/LuaScript.h"
#include "mode/game/GameMode.h"
#include "platform/time/Time.h"
#include "res/Attr.h"
#include "state/GameStateData.h"
#include "state/GameStateSkills.h"
#include "world/Ground.h"
#include "world/ModelTree.h"
#include "world/PathFinder.h"
#include "world/PlacedModel.h"
#include "world/View.h"
#include "world/World.h"

#include <cmath>
#include <cstdlib>

namespace {

/// The grid's sizes as the conversions use them; a mode without a grid converts on an empty one.
struct GridSize {
    float w = 0, h = 0, cs = 5.0f, halfW = 0, halfH = 0;
};

GridSize SizeOf(const CWorld* world) {
    GridSize g;
    const C3dAttr* attr = world ? world->m_attr : nullptr;
    if (!attr)
        return g;
    g.w = static_cast<float>(attr->m_width);
    g.h = static_cast<float>(attr->m_height);
    g.cs = static_cast<float>(attr->m_zoom);
    g.halfW = static_cast<float>(attr->m_width / 2);
    g.halfH = static_cast<float>(attr->m_height / 2);
    return g;
}

// A position far off the map (a slide overshooting after a long frame, again and again) gives a
// cell at the end of the integer range, not an undefined conversion.
int FloorCell(float v) { return LuaNumberToInt(static_cast<float>(std::floor(static_cast<double>(v)))); }

bool IsBlockingType(int32_t type) { return type == 1 || type == 5; }

} // namespace

void CGameMode::CellToWorld(int cellX, int cellY, float* x, float* z) const {
    const GridSize g = SizeOf(m_world);
    *x = (static_cast<float>(cellX) - g.w * 0.5f) * g.cs + g.cs * 8.0f * 0.0625f;
    *z = (static_cast<float>(cellY) - g.h * 0.5f) * g.cs + g.cs * 8.0f * 0.0625f;
}

void CGameMode::CellToWorldFine(int cellX, int cellY, int subX, int subY, float* x, float* z) const {
    const GridSize g = SizeOf(m_world);
    *x = (static_cast<float>(cellX) - g.w * 0.5f) * g.cs + static_cast<float>(subX) * g.cs * 0.0625f;
    *z = (static_cast<float>(cellY) - g.h * 0.5f) * g.cs + static_cast<float>(subY) * g.cs * 0.0625f;
}

void CGameMode::WorldToCell(float x, float z, int* cellX, int* cellY) const {
    const GridSize g = SizeOf(m_world);
    *cellX = FloorCell(g.halfW + x / g.cs);
    *cellY = FloorCell(g.halfH + z / g.cs);
}

void CGameMode::WorldToCellFine(float x, float z, int* cellX, int* cellY, int* subX, int* subY) const {
    const GridSize g = SizeOf(m_world);
    WorldToCell(x, z, cellX, cellY);
    // Just below a cell's upper edge the float arithmetic can give 16: that is sub-position 0.
    *subX = FloorCell((g.halfW + x / g.cs - static_cast<float>(*cellX)) * 16.0f) % 16;
    *subY = FloorCell((g.halfH + z / g.cs - static_cast<float>(*cellY)) * 16.0f) % 16;
}

void CGameMode::GetPlayerCell(int* cellX, int* cellY) const {
    *cellX = *cellY = 0;
    if (m_world && m_world->m_player)
        WorldToCell(m_world->m_player->m_pos.x, m_world->m_player->m_pos.z, cellX, cellY);
}

int CGameMode::GetMapWidth() const { return m_world && m_world->m_attr ? m_world->m_attr->m_width : 0; }

int CGameMode::GetMapHeight() const { return m_world && m_world->m_attr ? m_world->m_attr->m_height : 0; }

int CGameMode::GetCellType(int cellX, int cellY) const {
    const C3dAttr* attr = m_world ? m_world->m_attr : nullptr;
    const CAttrCell* cell = attr ? attr->GetCell(cellX, cellY) : nullptr;
    // Off the grid is as good as a wall.
    return cell ? cell->type : 1;
}

bool CGameMode::IsBlockedCell(int cellX, int cellY) const {
    const C3dAttr* attr = m_world ? m_world->m_attr : nullptr;
    const CAttrCell* cell = attr ? attr->GetCell(cellX, cellY) : nullptr;
    return !cell || IsBlockingType(cell->type);
}

bool CGameMode::IsCellOccupied(int cellX, int cellY) const {
    for (const auto& [id, cell] : m_standingActorCells)
        if (cell.first == cellX && cell.second == cellY)
            return true;
    return false;
}

bool CGameMode::FindPathFromPlayer(int goalX, int goalY) const {
    if (!m_world || !m_world->m_player)
        return false;
    int px, py, sx, sy;
    WorldToCellFine(m_world->m_player->m_pos.x, m_world->m_player->m_pos.z, &px, &py, &sx, &sy);
    CPathInfo path;
    return g_pathFinder.FindPath(plat::TimeMs(), px, py, sx, sy, goalX, goalY, 150, path);
}

bool CGameMode::CanWalkTo(int cellX, int cellY) const {
    if (!m_world || !m_world->m_player || IsBlockedCell(cellX, cellY))
        return false;
    const CPlayer* player = m_world->m_player;
    if (player->m_requestedCell[0] == cellX && player->m_requestedCell[1] == cellY)
        return false;
    return FindPathFromPlayer(cellX, cellY) && !IsCellOccupied(cellX, cellY);
}

bool CGameMode::FindWalkableCellToward(int* cellX, int* cellY) const {
    if (!m_world || !m_world->m_player || !m_world->m_attr)
        return false;
    int px, py, sx, sy;
    WorldToCellFine(m_world->m_player->m_pos.x, m_world->m_player->m_pos.z, &px, &py, &sx, &sy);
    const int tx = *cellX, ty = *cellY;
    const int dx = px - tx, dy = py - ty;
    const bool alongX = std::abs(dx) >= std::abs(dy);
    const int major = alongX ? dx : dy;
    if (major == 0)
        return false;
    const int step = major > 0 ? 1 : -1;
    static constexpr int kOffsets[9][2] = {{0, 0},  {1, 0},   {1, 1}, {1, -1}, {-1, 0},
                                           {-1, 1}, {-1, -1}, {0, 1}, {0, -1}};
    for (int k = 0;; ++k) {
        int c, r;
        if (alongX) {
            c = tx + k * step;
            if (c == px)
                return false;
            r = ty + (k * step * dy) / dx;
        } else {
            r = ty + k * step;
            if (r == py)
                return false;
            c = tx + (k * step * dx) / dy;
        }
        for (const auto& o : kOffsets) {
            const int x = c + o[0], y = r + o[1];
            if (IsBlockedCell(x, y) || IsCellOccupied(x, y))
                continue;
            // Only the first free candidate is asked of the path finder.
            CPathInfo path;
            if (!g_pathFinder.FindPath(plat::TimeMs(), px, py, sx, sy, x, y, 150, path))
                return false;
            *cellX = x;
            *cellY = y;
            return true;
        }
    }
}

int CGameMode::GetSkillAttackRange(int skillId, int level) {
    // The special aiming action of capturing a monster has no skill record.
    if (skillId == 10000)
        return 5;
    CSkillInfo record;
    g_skillState.GetSkillInfo(record, skillId);
    bool granted = false;
    if (record.m_nId == 0 || record.m_nId != skillId) {
        g_skillState.FindGrantedSkill(record, skillId);
        if (record.m_nId <= 0 || record.m_nId != skillId)
            return 1;
        granted = true;
    }
    // A granted skill is used at its own level.
    int add = 0, sub = 0;
    LuaCallFunction(g_dataState.m_luaScript.get(), "GetSkillAttackRange", "ddd>dd", skillId,
                    granted ? record.m_nLevel : level, record.m_nLevel, &add, &sub);
    return add + record.m_nRange - sub;
}

bool CGameMode::FindCellUnderRay(const ray3d& ray, int* cellX, int* cellY) const {
    const C3dAttr* attr = m_world ? m_world->m_attr : nullptr;
    if (!attr)
        return false;
    CRayQuery query;
    query.CollectRayLeaves(ray.origin, ray.dir, m_world->m_modelTree);
    float best = 999999.0f;
    bool found = false;
    for (const CModelTreeNode* leaf : query.m_leaves)
        for (int y = leaf->m_attrRange[1]; y <= leaf->m_attrRange[3]; ++y)
            for (int x = leaf->m_attrRange[0]; x <= leaf->m_attrRange[2]; ++x) {
                // Cells off the grid answer 0 and cells behind the eye a negative distance:
                // neither is under the mouse, and either would win over every real cell.
                if (!attr->GetCell(x, y))
                    continue;
                const float t = attr->IntersectRay(ray, x, y);
                if (!(t > 0.0f) || !(t < best))
                    continue;
                best = t;
                *cellX = x;
                *cellY = y;
                found = true;
            }
    return found;
}

bool CGameMode::GetCellUnderCursor(int* cellX, int* cellY) const {
    // A failed world load leaves no grid: nothing is under the mouse.
    if (!g_renderer || !m_view || !m_world || !m_world->m_attr)
        return false;
    ray3d ray;
    g_renderer->UnprojectRay(static_cast<float>(g_mouse.GetX()), static_cast<float>(g_mouse.GetY()),
                             m_view->m_eye, m_view->m_invViewMatrix, &ray);
    return FindCellUnderRay(ray, cellX, cellY);
}

void CGameMode::MarkModelsHidingPlayer() {
    if (!m_world || !m_world->m_player || !g_renderer || !m_view)
        return;
    const CPlayer& player = *m_world->m_player;
    // Aimed at the player's body rather than the feet, so that a low wall in front of the feet
    // does not count.
    const float x = static_cast<float>(player.m_screenX);
    const float y = static_cast<float>(player.m_screenY) - 23.0f * g_renderer->GetYFactor();
    ray3d ray;
    g_renderer->UnprojectRay(x, y, m_view->m_eye, m_view->m_invViewMatrix, &ray);
    CRayQuery query;
    query.CollectRayLeaves(ray.origin, ray.dir, m_world->m_modelTree);
    // Only what stands before the player: the ray ends short of the player.
    query.m_maxDistance = player.m_pos.y + m_view->m_curDistance - 16.0f;
    for (const CModelTreeNode* leaf : query.m_leaves)
        for (C3dPlacedModel* model : leaf->m_models) {
            const vector3d centre = (model->m_worldMin + model->m_worldMax) * 0.5f;
            const vector3d half = (model->m_worldMax - model->m_worldMin) * 0.5f;
            if (query.RayMeetsBox(centre, half))
                model->MarkSeeThrough();
        }
    // The ground in front of the player too, with the see-through option: its marks stay.
    C3dGround* ground = m_seeThroughGround ? m_world->m_ground : nullptr;
    if (!ground)
        return;
    for (const CModelTreeNode* leaf : query.m_leaves)
        for (int row = leaf->m_tileRange[1]; row <= leaf->m_tileRange[3]; ++row)
            for (int col = leaf->m_tileRange[0]; col <= leaf->m_tileRange[2]; ++col)
                ground->MarkHitSurfaces(ray, col, row, query.m_maxDistance);
}
