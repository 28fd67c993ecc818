// What the guide shows: the path cells and the destination marker on the ground, the preview of
// the route target (map picture, marker, sprite, labels) and the text lines of the windows.
#include "navi/NavigationMgr.h"

#include "3dlib/Texture.h"
#include "app/ModeMgr.h"
#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "navi/NaviTargetAccess.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "res/ActRes.h"
#include "res/ResMgr.h"
#include "res/SprRes.h"
#include "state/GameStateJobs.h"
#include "state/GameStateMap.h"
#include "world/Ground.h"
#include "world/World.h"

#include <cstdlib>
#include <cstring>

using navi::TargetLink;
using navi::TargetMap;
using navi::TargetObject;

namespace {

constexpr uint32_t kLabelColour = 0xDCDCDC, kLabelSecond = 0xCB6B54;
constexpr uint32_t kBossColour = 0xC8C8C8, kBossSecond = 0x0000FF;
// These are compared with a map record's GetKind() in PreparePreview. An item route step has no
// map record to ask, so it sets the second value itself.
constexpr int kMapPicture = 5001, kItemRoutePicture = 5004;

using plat::codepage::K;

/// A text as a fixed buffer of `size` bytes holds it (terminator included).
std::string Fit(std::string text, size_t size) {
    // Sizes are bytes of the code page text, not characters: with size 50, a text of 60 bytes
    // keeps its first 49. The size must be at least 1, or size - 1 would wrap around.
    if (text.size() >= size)
        text.resize(size - 1);
    return text;
}

std::string Msg(int id, std::initializer_list<MsgArg> args) { return FormatMsgText(GetMsgString(id), args); }

std::string ElementText(int word) {
    // The element code sits in bits 16 to 23. Its last decimal digit picks the name and code / 20
    // is the number put into the message: code 43 gives message 2265 with the number 2. Digit 0
    // takes 2272, so the table does not simply count up.
    const int code = (word >> 16) & 0xFF;
    static constexpr int kIds[10] = {2272, 2263, 2264, 2265, 2266, 2267, 2268, 2269, 2270, 2271};
    return Msg(kIds[code % 10], {code / 20});
}

std::string RaceText(int word) {
    // The race is the low byte. Values 1 to 9 map to messages 2276 to 2284; 0 and everything above
    // 9 share 2285.
    const int race = word & 0xFF;
    return GetMsgString(race >= 1 && race <= 9 ? 2275 + race : 2285);
}

std::string SizeText(int word) {
    // The size is in bits 8 to 15. Only 1 and 2 have their own text, and every other value reads
    // as 2275.
    switch ((word >> 8) & 0xFF) {
    case 1: return GetMsgString(2273);
    case 2: return GetMsgString(2274);
    default: return GetMsgString(2275);
    }
}

// The thresholds are tested from the highest down, so each one only needs a lower bound: 50 gives
// 2450, 49 gives 2451 and 4 gives 2453.
int SpawnGradeMessage(int amount) {
    if (amount >= 100)
        return 2449;
    if (amount >= 50)
        return 2450;
    if (amount >= 20)
        return 2451;
    if (amount >= 5)
        return 2452;
    return 2453;
}

std::string CellText(const std::string& name, int x, int y, const char* tail) {
    return name + " " + std::to_string(x) + " " + std::to_string(y) + tail;
}

// Null whenever the active mode is not the game mode, so callers have to test the result.
CGameMode* GameMode() { return dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode()); }

} // namespace

// Fills one name per walking direction; DrawGuidance indexes the array with a cell's direction.
// The style number is read here and baked into the names, so a new m_pathImageStyle shows only
// after another call.
void CNavigationMgr::BuildPathImageNames() {
    for (int d = 0; d < 8; ++d)
        m_pathImages[static_cast<size_t>(d)] =
            Fit(K("유저인터페이스\\navigation_interface3\\navi_grid") + std::to_string(m_pathImageStyle) + "_" +
                    std::to_string(d) + ".tga",
                260);
}

void CNavigationMgr::DrawGuidance(const CMatrix& view) {
    if (m_showPath) {
        // The first and last cells are never drawn, so a path needs at least three cells to have
        // one in between. Returning here also leaves out the destination marker for this call.
        const size_t n = m_path.cells.size();
        if (n < 3)
            return;
        int px = 0, py = 0;
        GetPlayerCell(px, py);
        // The phase runs from 0 to 9 once a second and makes a light travel towards the goal. At
        // phase 3, cells 3, 13 and 23 are bright. Only odd cells are drawn, so an even phase
        // brightens none.
        const int phase = static_cast<int>(plat::TimeMs() % 1000) / 100;
        bool near = false;
        for (size_t i = 1; i + 1 < n; i += 2) {
            const CPathCell& c = m_path.cells[i];
            if (std::abs(c.x - px) > 10 || std::abs(c.y - py) > 10)
                continue;
            // Set before the ground is tested: without a ground nothing is drawn, but the player
            // still counts as being on the path and no new search is started.
            near = true;
            if (!m_ground)
                continue;
            const uint32_t colour = static_cast<int>(i % 10) == phase ? 0xEEFFFFFFu : 0x99FFFFFFu;
            // The mask keeps any direction value inside the eight names.
            const std::string& image = m_pathImages[static_cast<size_t>(c.dir) & 7];
            m_ground->DrawCellImage(view, c.x, c.y, colour, g_texMgr.GetTexture(image.c_str(), false));
        }
        // No drawn cell lies within 10 cells of the player, so the player has left the path and it
        // is searched again from the current cell to the same goal.
        if (!near && !m_path.cells.empty()) {
            // Taken by value because FindPathTo clears m_path before it searches, which would
            // leave a reference dangling.
            const CPathCell last = m_path.cells.back();
            FindPathTo(px, py, last.x, last.y, true);
        }
    }
    // The marker belongs to the destination's own map. While the player is still crossing other
    // maps the names differ and nothing is drawn.
    if (m_showDestMarker && m_destMap && m_destMap->GetName() == g_mapState.m_curMapName) {
        static int frame = 1;
        static uint32_t changedAt = plat::TimeMs();
        const uint32_t now = plat::TimeMs();
        // The frame goes 1, 2, 3, 4 and back to 1, a full turn taking about 600 ms. The unsigned
        // subtraction still gives the right gap when the clock wraps. Both statics are shared by
        // all calls, so the animation does not restart with a new destination.
        if (now - changedAt >= 150) {
            frame = frame % 4 + 1;
            changedAt = now;
        }
        const std::string image =
            Fit(K("유저인터페이스\\navigation_interface3\\location") + std::to_string(frame) + ".tga", 100);
        CGameMode* mode = GameMode();
        if (mode && mode->m_world && mode->m_world->m_ground)
            mode->m_world->m_ground->DrawCellMark(view, m_destX, m_destY, 0xFFFFFFFFu,
                                                  g_texMgr.GetTexture(image.c_str(), false));
    }
}

// Turns m_routeTarget into what the preview shows. Only names and numbers are stored;
// PreviewPicture, PreviewAction and PreviewSprite fetch the resources from them. Set m_routeTarget
// first, as SelectRouteStep and ContinueFromCurrentMap do. False means there is no target, and
// then the earlier preview has already been wiped.
bool CNavigationMgr::PreparePreview() {
    // A marker of -1, -1 means that no point is marked. It stays that way unless a real map
    // picture is found below and the target has a cell.
    m_markerX = m_markerY = -1;
    m_previewAction.clear();
    m_previewSprite.clear();
    m_previewPicture.clear();
    if (!m_routeTarget.record || !BuildPreviewLabels())
        return false;
    m_previewMode = 1;
    int kind = 0;
    std::string name;
    const CNavi_Map* pictureMap = nullptr;
    if (navi::IsMapKind(m_routeTarget.kind)) {
        pictureMap = TargetMap(m_routeTarget);
    } else if (m_routeTarget.kind == kRouteStep) {
        const CNavi_Link* link = TargetLink(m_routeTarget);
        // An item route starts from no map, so it gets a fixed picture instead of the map picture
        // of a place.
        if (link->GetKind() == CNavi_Link::kItemRoute) {
            name = link->GetName();
            kind = kItemRoutePicture;
        } else {
            pictureMap = link->GetMap();
        }
    } else {
        // Whatever is neither a map kind nor a route step is read as an object record.
        const CNavi_Object* record = TargetObject(m_routeTarget);
        pictureMap = record->GetMap();
        m_previewMode = 2;
        if (record->GetId() >= 0 && (m_routeTarget.kind == kNpc || m_routeTarget.kind == kMonster)) {
            const char* job = g_jobState.GetJobName(record->GetId());
            const std::string sprite = job ? job : "";
            const std::string folders[2] = {K("npc\\"), K("몬스터\\")};
            // Each row is a search order over the two folders. An NPC is looked up under the NPC
            // folder first and then the monster folder, a monster the other way round, so one that
            // borrows the other's look is still found.
            const int order[2][2] = {{0, 1}, {1, 0}};
            for (int f : order[m_routeTarget.kind == kNpc ? 0 : 1]) {
                const std::string spr = folders[f] + sprite + ".spr", act = folders[f] + sprite + ".act";
                CResMgr& res = InstanceCResMgr();
                // Both files must exist in the same folder. If only the sprite is there, the next
                // folder is tried, and if neither has the pair both names stay empty.
                if (res.IsExist(spr.c_str()) && res.IsExist(act.c_str())) {
                    m_previewSprite = spr;
                    m_previewAction = act;
                    break;
                }
            }
        }
    }
    if (pictureMap) {
        kind = pictureMap->GetKind();
        name = pictureMap->GetName();
    }
    CTexture* picture = nullptr;
    if (kind == kItemRoutePicture) {
        picture = g_texMgr.GetTexture(K("유저인터페이스\\collection\\불의주문서.bmp").c_str(), false);
    } else if (kind == kMapPicture) {
        picture = g_texMgr.GetTexture(Fit(K("유저인터페이스\\map\\") + name + ".bmp", 60).c_str(), false);
        // A missing or default texture is no map, so a marker computed for it would point at
        // nothing.
        if (picture && !picture->m_missingImage && picture != g_texMgr.GetDefaultTexture()) {
            std::pair<int, int> marker{-1, -1};
            switch (m_routeTarget.kind) {
            case kCell:
                // A negative x means the target carries no cell of its own, so the stored
                // destination is marked instead. The edge of 126 has to match the one FindPathTo
                // uses, or marker and path would not line up.
                marker = m_routeTarget.x < 0 ? MapCellToPicture(m_destMap, m_destX, m_destY, 126)
                                             : MapCellToPicture(TargetMap(m_routeTarget), m_routeTarget.x,
                                                                m_routeTarget.y, 126);
                break;
            case kNpc:
            case kRouteStep: {
                // GetStepTarget stores a link through its CNavi_Object base, which is why a route
                // step can be read here in the same way as an NPC.
                const CNavi_Object* record = TargetObject(m_routeTarget);
                const auto [x, y] = record->GetPosition();
                marker = MapCellToPicture(record->GetMap(), x, y, 126);
                break;
            }
            // A whole map has no cell, and a monster's position pair holds its level and a packed
            // word rather than coordinates. Both keep -1, -1.
            default: break;
            }
            std::tie(m_markerX, m_markerY) = marker;
        }
    } else {
        picture = g_texMgr.GetTexture(K("유저인터페이스\\navigation_interface\\Interior.bmp").c_str(), false);
    }
    // Last resort for all three branches above, so a picture that cannot be loaded still leaves
    // something to show.
    if (!picture || picture->m_missingImage || picture == g_texMgr.GetDefaultTexture())
        picture = g_texMgr.GetTexture(K("유저인터페이스\\navigation_interface\\NoImage.bmp").c_str(), false);
    // The name is kept rather than the pointer, and PreviewPicture looks the texture up again on
    // each call. It is empty if even the fallback gave none.
    m_previewPicture = picture ? picture->m_texName : std::string();
    return true;
}

CTexture* CNavigationMgr::PreviewPicture() const {
    return m_previewPicture.empty() ? nullptr : g_texMgr.GetTexture(m_previewPicture.c_str(), false);
}

// Null when no action was found for the target, or when the resource under that name is of another
// type.
CActRes* CNavigationMgr::PreviewAction() const {
    return m_previewAction.empty() ? nullptr
                                   : dynamic_cast<CActRes*>(InstanceCResMgr().Get(m_previewAction.c_str()));
}

CSprRes* CNavigationMgr::PreviewSprite() const {
    return m_previewSprite.empty() ? nullptr
                                   : dynamic_cast<CSprRes*>(InstanceCResMgr().Get(m_previewSprite.c_str()));
}

// Rebuilds m_labels for m_routeTarget at fixed window positions. BuildDetailLabels fills the same
// list, so whichever ran last decides what it holds. A route step gets no labels here, yet the
// result is still true.
bool CNavigationMgr::BuildPreviewLabels() {
    ClearLabels();
    if (!m_routeTarget.record)
        return false;
    switch (m_routeTarget.kind) {
    case kWholeMap: AddWrappedLabel(1, 141, 46, TargetMap(m_routeTarget)->GetDisplayName()); break;
    case kNpc: {
        const CNavi_Object* npc = TargetObject(m_routeTarget);
        AddWrappedLabel(2, 141, 46, npc->GetName());
        const auto [x, y] = npc->GetPosition();
        m_labels.push_back({2, 142, 149, Fit("( " + std::to_string(x) + " " + std::to_string(y) + " )", 50),
                            kLabelColour, kLabelSecond});
        break;
    }
    case kMonster: {
        const CNavi_Object* monster = TargetObject(m_routeTarget);
        AddWrappedLabel(2, 141, 46, monster->GetName());
        // For a monster the pair is the level and a packed word: race in the low byte, size in the
        // next, element in the third. 0x2B0103 reads as race 3 (message 2278), size 1 (2273) and
        // element code 43 (2265 with the number 2).
        const auto [level, word] = monster->GetPosition();
        m_labels.push_back({2, 142, 77, Fit("Lv. " + std::to_string(level), 50), kLabelColour, kLabelSecond});
        m_labels.push_back({2, 142, 93, Fit(ElementText(word), 50), kLabelColour, kLabelSecond});
        m_labels.push_back({2, 142, 109, Fit(RaceText(word), 50), kLabelColour, kLabelSecond});
        m_labels.push_back({2, 142, 125, Fit(SizeText(word), 50), kLabelColour, kLabelSecond});
        // Kind 301 gets an extra line in its own colours, in the spot where an NPC shows its
        // coordinates.
        if (monster->GetKind() == 301)
            m_labels.push_back({2, 142, 149, Fit(GetMsgString(2230), 50), kBossColour, kBossSecond});
        break;
    }
    case kCell:
        AddWrappedLabel(1, 141, 46, TargetMap(m_routeTarget)->GetName());
        m_labels.push_back({1, 142, 149,
                            Fit("( " + std::to_string(m_routeTarget.x) + " " + std::to_string(m_routeTarget.y) + " )",
                                50),
                            kLabelColour, kLabelSecond});
        break;
    default: break;
    }
    return true;
}

// Puts the text in square brackets and breaks it into labels of 11 UTF-16 units, 14 pixels apart.
// A name of 25 units becomes 26 with the opening bracket and gives lines of 11, 11 and 4 at y, y +
// 14 and y + 28. Returns the number of lines.
int CNavigationMgr::AddWrappedLabel(int style, int x, int y, const std::string& text) {
    const unsigned cp = plat::codepage::Current();
    // Wrapping works on UTF-16 because cutting the code page bytes could split a two-byte
    // character.
    std::u16string wide = plat::codepage::ToUtf16("[" + text, cp);
    // At most 99 units, opening bracket included, which makes nine full lines.
    if (wide.size() > 99)
        wide.resize(99);
    const size_t n = wide.size();
    int lines = 0;
    for (size_t at = 0; at < n; at += 11, ++lines) {
        std::string line = plat::codepage::FromUtf16(std::u16string_view(wide).substr(at, 11), cp);
        if (line.size() > 40)
            line.resize(40);
        m_labels.push_back({style, x, y + 14 * lines, line, kLabelColour, kLabelSecond});
    }
    // Added after wrapping, so the closing bracket does not count towards the 11 units and cannot
    // start a line of its own.
    if (!m_labels.empty())
        m_labels.back().text += "]";
    return lines;
}

void CNavigationMgr::ClearLabels() { m_labels.clear(); }

// Lays out labels for any target inside a given area. Bottom lines are placed by their distance
// from top + height, and right-hand texts by left + height, which treats the area as a square.
// With left 10 and height 126, the element text starts at x = 92.
bool CNavigationMgr::BuildDetailLabels(NaviSearchResult destination, int left, int top, int height) {
    ClearLabels();
    if (!destination.record)
        return false;
    const int l = left + 1;
    const auto line = [&](int style, int x, int y, const std::string& text) {
        m_labels.push_back({style, x, y, Fit(text, 50), kLabelColour, kLabelSecond});
    };
    switch (destination.kind) {
    case kCell: {
        const CNavi_Map* map = TargetMap(destination);
        AddWrappedLabel(1, l, top + 3, map->GetDisplayName());
        // A cell target with a negative x has no cell of its own, so the stored destination
        // supplies both coordinates.
        const int x = destination.x < 0 ? m_destX : destination.x;
        const int y = destination.x < 0 ? m_destY : destination.y;
        line(1, l, top + height - 15, Msg(2292, {x, y}));
        break;
    }
    case kWholeMap: AddWrappedLabel(1, l, top + 3, TargetMap(destination)->GetDisplayName()); break;
    case kNpc: {
        const CNavi_Object* npc = TargetObject(destination);
        AddWrappedLabel(2, l, top + 3, npc->GetName());
        const auto [x, y] = npc->GetPosition();
        line(2, left + height - 58, top + height - 73, "( " + std::to_string(x) + " " + std::to_string(y) + " )");
        if (const CNavi_Map* map = npc->GetMap())
            AddWrappedLabel(1, l, top + 3, map->GetDisplayName());
        break;
    }
    case kMonster: {
        const CNavi_Object* monster = TargetObject(destination);
        AddWrappedLabel(2, l, top + 3, monster->GetName());
        const auto [level, word] = monster->GetPosition();
        line(2, l, top + height - 15, Msg(monster->GetKind() == 301 ? 2261 : 2262, {level}));
        line(2, left + height - 44, top + 18, ElementText(word));
        line(2, left + height - 37, top + 34, RaceText(word));
        line(2, left + height - 25, top + 50, SizeText(word));
        // The amount is turned into a grade text, which is then inserted into message 2448: 30
        // picks 2451. Zero or less adds no line.
        if (const int amount = monster->GetIdHigh(); amount > 0)
            line(2, l, top + height - 30, Msg(2448, {GetMsgString(SpawnGradeMessage(amount))}));
        if (const CNavi_Map* map = monster->GetMap())
            AddWrappedLabel(1, l, top + 3, map->GetDisplayName());
        break;
    }
    case kRouteStep: {
        const CNavi_Link* link = TargetLink(destination);
        const CNavi_Map* dest = link->GetDestinationMap();
        // A link without a destination map yields empty texts, so the messages below can still be
        // formatted.
        const std::string destDisplay = dest ? dest->GetDisplayName() : std::string();
        const std::string destName = dest ? dest->GetName() : std::string();
        if (link->GetKind() == CNavi_Link::kItemRoute) {
            line(1, l, top + 3, Msg(2286, {destDisplay}));
            line(1, l, top + height - 15, destDisplay);
            line(1, l, top + height - 45, GetMsgString(2287));
            line(1, l, top + height - 30, GetMsgString(2288));
            // Leaves the switch early, because the lines after it describe walking to a cell and
            // an item route has none to walk to.
            break;
        }
        const CNavi_Map* map = link->GetMap();
        if (map)
            AddWrappedLabel(1, l, top + 3, map->GetDisplayName());
        const auto [x, y] = link->GetPosition();
        line(1, l, top + height - 15,
             (map ? map->GetName() : std::string()) + " (" + std::to_string(x) + " " + std::to_string(y) + ")");
        // The link kind picks the instructions. 201 gets two fixed lines, 202 to 204 name the
        // destination map by its map name, 205 uses its display name, and any other kind gets a
        // single line.
        const int kind = link->GetKind();
        if (kind == 201) {
            line(1, l, top + height - 45, GetMsgString(2287));
            line(1, l, top + height - 30, GetMsgString(2288));
        } else if (kind >= 202 && kind <= 204) {
            line(1, l, top + height - 45, GetMsgString(2287));
            line(1, l, top + height - 30, Msg(2289, {destName}));
        } else if (kind == 205) {
            line(1, l, top + height - 45, GetMsgString(2290));
            line(1, l, top + height - 30, Msg(2289, {destDisplay}));
        } else {
            line(1, l, top + height - 45, GetMsgString(2291));
        }
        break;
    }
    default: break;
    }
    return true;
}

// Formats the cell of the current step into one slot of m_textBuffers and returns a copy. Each
// text getter has its own slot, so they do not overwrite one another.
std::string CNavigationMgr::BuildStepText(const char* tail, int buffer, bool keepOnMiss) {
    std::string& out = m_textBuffers[static_cast<size_t>(buffer)];
    // Without a link route, guidance in state 2 is a walk on the destination's own map, so the
    // destination takes the place of a step.
    if (m_route.empty() || m_currentStep < 0) {
        out = m_state == 2 && m_destMap ? Fit(CellText(m_destMap->GetName(), m_destX, m_destY, tail), 50)
                                         : std::string();
        return out;
    }
    const CNavi_Link* link = GetRouteStep(m_currentStep);
    if (!link) {
        // A step that cannot be found always returns an empty text; the flag only decides whether
        // the slot keeps what it held before.
        if (!keepOnMiss)
            out.clear();
        return std::string();
    }
    const CNavi_Map* map = link->GetMap();
    const auto [x, y] = link->GetPosition();
    out = Fit(CellText(map ? map->GetName() : std::string(), x, y, tail), 50);
    return out;
}

std::string CNavigationMgr::GetStepText() { return BuildStepText("...", 3, false); }

std::string CNavigationMgr::GetStepPlainText() { return BuildStepText("", 1, true); }

std::string CNavigationMgr::GetStepMapDisplayName() {
    std::string& out = m_textBuffers[0];
    if (m_route.empty() || m_currentStep < 0) {
        out = m_state == 2 && m_destMap ? Fit(m_destMap->GetDisplayName(), 50) : std::string();
        return out;
    }
    const CNavi_Link* link = GetRouteStep(m_currentStep);
    const CNavi_Map* map = link ? link->GetMap() : nullptr;
    // Returns empty but leaves slot 0 with its last text, as BuildStepText does with keepOnMiss.
    if (!map)
        return std::string();
    out = Fit(map->GetDisplayName(), 50);
    return out;
}

std::string CNavigationMgr::GetDestinationText() {
    std::string& out = m_textBuffers[2];
    if (!m_destMap)
        out.clear();
    else if (m_destX <= 0)
        out = Fit(K("[목적지] ") + m_destMap->GetName(), 50);
    else
        out = Fit(CellText(K("[목적지] -> ") + m_destMap->GetName(), m_destX, m_destY, ""), 50);
    return out;
}

std::string CNavigationMgr::GetDestinationShortText() {
    std::string& out = m_textBuffers[4];
    if (!m_destMap)
        out.clear();
    else if (m_destX <= 0)
        out = Fit(">." + m_destMap->GetName(), 50);
    else
        out = Fit(CellText(">." + m_destMap->GetName(), m_destX, m_destY, ""), 50);
    return out;
}

// Writes m_currentTarget into the caller's buffer of length bytes. On false the buffer is
// untouched; a route step is not accepted as a target here.
bool CNavigationMgr::FormatTargetText(char* buffer, int length) const {
    if (!buffer || !m_currentTarget.record || length <= 0)
        return false;
    std::string text;
    switch (m_currentTarget.kind) {
    case kNpc: {
        const CNavi_Object* npc = TargetObject(m_currentTarget);
        const auto [x, y] = npc->GetPosition();
        text = CellText(npc->GetMap() ? npc->GetMap()->GetName() : std::string(), x, y, "");
        break;
    }
    case kMonster: {
        const CNavi_Map* map = TargetObject(m_currentTarget)->GetMap();
        text = map ? map->GetName() : std::string();
        break;
    }
    case kWholeMap: text = TargetMap(m_currentTarget)->GetName(); break;
    case kCell: text = CellText(TargetMap(m_currentTarget)->GetName(), m_destX, m_destY, ""); break;
    default: return false;
    }
    text = Fit(text, 260);
    // Zeroing the whole buffer first supplies the terminator for each copy below.
    std::memset(buffer, 0, static_cast<size_t>(length));
    if (static_cast<int>(text.size()) < length) {
        std::memcpy(buffer, text.data(), text.size());
    } else if (length >= 4) {
        std::memcpy(buffer, text.data(), static_cast<size_t>(length - 4));
        std::memcpy(buffer + length - 4, "...", 3);
    }
    return true;
}
