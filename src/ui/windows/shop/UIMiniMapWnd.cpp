// The large mini map and its memo points.
#include "ui/windows/shop/UIMiniMapWnd.h"

#include "3dlib/DC.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/StringHelpers.h"
#include "data/tables/MsgString.h"
#include "data/tables/TownInfoMgr.h"
#include "mode/game/GameMode.h"
#include "navi/NavigationMgr.h"
#include "platform/fs/Fs.h"
#include "platform/text/Codepage.h"
#include "res/BitmapRes.h"
#include "res/ResMgr.h"
#include "res/SprRes.h"
#include "state/GameStateMap.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateSprites.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// The place of a note between the click that chose it and `WriteMemo`. These are window
// coordinates, not map cells.
int g_memoPendingX = 0;
int g_memoPendingY = 0;

namespace {

// `SendMsg` compares these before the number ranges of the memo, town and quest marks, so a new id
// must not fall into one of those ranges.
enum : int {
    kQuestCheck = 338,
    kTownCheck = 171,
    kPartyCheck = 350,
    kClose = 178,
    kMemoButton = 333,
    kBossMark = 182,
    kPlayerMark = 177,
    kOk = 161,
};
constexpr int kMiniMapWindow = 273, kMemoPromptWindow = 274;
// A mark without a place waits here, outside the window. For memo buttons it also means "unused",
// because `SaveMemos` skips positions of 0 or less.
constexpr int kParked = -100;
constexpr int kMemoLinesRead = 39;
// Tested before each word is added, so a text may pass it by the last word.
constexpr size_t kMemoTextLimit = 30;

// Null outside the game mode, which the callers have to test.
CGameMode* GameMode() { return dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode()); }

/// The current map's size in cells; 0 x 0 before its cell attributes are loaded.
void MapCells(int* w, int* h) {
    CGameMode* mode = GameMode();
    *w = mode ? mode->GetMapWidth() : 0;
    *h = mode ? mode->GetMapHeight() : 0;
}

UIBitmapButton* MakeBitmapButton(const std::string& normal, const std::string& hover,
                                 const std::string& pressed) {
    auto* b = new UIBitmapButton();
    b->SetBitmapName(normal.c_str(), 0);
    b->SetBitmapName(hover.c_str(), 1);
    b->SetBitmapName(pressed.c_str(), 2);
    b->Create(std::max(b->m_bitmapWidth, 1), std::max(b->m_bitmapHeight, 1));
    return b;
}

/// A button of one bitmap (a full name) for all three states.
UIBitmapButton* MakeMarkButton(const std::string& path) { return MakeBitmapButton(path, path, path); }

UICheckBox* AddCheckBox(UIWindow* parent, int id, int x, int y, int label, int tip) {
    auto* box = new UICheckBox();
    box->Create(100, 12);
    box->SetBitmapsAndText((UiFolderPrefix() + "checkbox_1.bmp").c_str(),
                           (UiFolderPrefix() + "checkbox_0.bmp").c_str(), GetMsgString(label));
    box->Resize(100, 12);
    // Boxes start ticked; a layout record may change that later.
    box->SetCheckSilent(1);
    box->SetToolTip(GetMsgString(tip));
    box->Move(x, y);
    box->m_id = id;
    parent->AddChild(box);
    return box;
}

/// Splits at the reader's delimiters (tabs, spaces, commas, line ends).
void Tokenize(const std::string& line, std::vector<std::string>& out) {
    // Appends to the caller's vector without clearing it. Runs of delimiters count as one, so "12,
    // 34  inn" gives 12, 34 and inn. A zero byte splits too, since `strchr` also finds the end of
    // its string.
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::strchr("\t ,\r\n", line[i]))
            ++i;
        const size_t start = i;
        while (i < line.size() && !std::strchr("\t ,\r\n", line[i]))
            ++i;
        if (i > start)
            out.push_back(line.substr(start, i - start));
    }
}

} // namespace

UIMiniMapWnd::~UIMiniMapWnd() = default;

// An empty result means that there is no usable file, and each caller tests for it. A map named
// abc gives `Memo\$$abc.txt`.
std::string UIMiniMapWnd::MemoPath() {
    const std::string& map = g_mapState.m_curMapName;
    // The name comes from the server: it must stay a plain file name inside the memo folder.
    if (map.empty() || map.size() > 64 || map.find("..") != std::string::npos)
        return {};
    // Unsigned, so that bytes from 0x80 up are not taken for control characters.
    for (unsigned char c : map)
        if (c < 0x20 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
            c == '>' || c == '|')
            return {};
    return "Memo\\$$" + map + ".txt";
}

// Fits the longer side of the map into the square and centres the shorter one. The vertical origin
// is the lower edge, because cell rows count upwards. For 400 x 200 cells the scale is `kMapSize`
// / 400, and the origin rises by 100 cells, a quarter of the square.
void UIMiniMapWnd::ComputeScale() {
    int w = 0, h = 0;
    MapCells(&w, &h);
    m_originX = kMapLeft;
    m_originY = kMapTop + kMapSize;
    // No cell attributes loaded: a fixed scale rather than a division by zero.
    if (std::max(w, h) <= 0) {
        m_scale = 1.0f;
        return;
    }
    m_scale = static_cast<float>(kMapSize) / static_cast<float>(std::max(w, h));
    if (w < h)
        m_originX = kMapLeft + static_cast<float>(h - w) / 2.0f * m_scale;
    else if (w > h)
        m_originY = kMapTop + kMapSize - static_cast<float>(w - h) / 2.0f * m_scale;
}

namespace {

// A cell comes from the server as any 32-bit number; scaled, it can pass what an int holds. Far off
// the window is far off enough.
int WindowCoord(float v) {
    constexpr float kFar = 1.0e6f;
    // Clamped before the cast, since converting a float beyond the range of an int is undefined. A
    // scaled value of 4e9 becomes 1000000.
    return static_cast<int>(std::clamp(v, -kFar, kFar));
}

} // namespace

// `half` is half the mark's size and centres it on the cell. With scale 0.5 and origin 10, cell
// 100 and half 6 give 50 - 6 + 10 = 54.
int UIMiniMapWnd::CellToWindowX(int cellX, int half) const {
    return WindowCoord(static_cast<float>(cellX) * m_scale - static_cast<float>(half) + m_originX);
}

// Window y grows downwards and cell y upwards, hence the subtraction. With scale 0.5 and origin
// 500, cell 100 and half 6 give 500 - 56 = 444, the mark's top edge.
int UIMiniMapWnd::CellToWindowY(int cellY, int half) const {
    return WindowCoord(m_originY - (static_cast<float>(cellY) * m_scale + static_cast<float>(half)));
}

void UIMiniMapWnd::PlaceAtCell(UIWindow* mark, int cellX, int cellY, int half) {
    if (mark)
        mark->Move(CellToWindowX(cellX, half), CellToWindowY(cellY, half));
}

void UIMiniMapWnd::OnCreate(int, int) {
    // Must come first: the town marks below are placed with this scale and origin.
    ComputeScale();
    const int w = m_w, h = m_h;
    m_questCheck = ::AddCheckBox(this, kQuestCheck, 20, h - 19, 2742, 2743);
    m_townCheck = ::AddCheckBox(this, kTownCheck, 120, h - 19, 2744, 2745);
    m_partyCheck = ::AddCheckBox(this, kPartyCheck, 220, h - 19, 2746, 2747);
    AddCloseButton(GetMsgString(2741), 0);
    const std::string memo = UiFolderPrefix() + "minimap\\memo_ready";
    UIBitmapButton* memoButton = MakeBitmapButton(memo + ".bmp", memo + "_a.bmp", memo + "_b.bmp");
    memoButton->Move(w - 30, h - 23);
    memoButton->m_id = kMemoButton;
    memoButton->SetToolTip(GetMsgString(2748));
    AddChild(memoButton);
    BuildTownMarks();
    m_bossMark = MakeMarkButton(UiFolderPrefix() + "minimap\\boss.bmp");
    m_bossMark->Move(kParked, kParked);
    m_bossMark->m_id = kBossMark;
    m_bossMark->SetToolTip(GetMsgString(2749));
    AddChild(m_bossMark);
    if (CGameMode* mode = GameMode())
        mode->ShowQuestNpcMarks(this);
    // All memo buttons are made once and parked. `LoadMemos` only moves them and sets their text,
    // so they must exist before it runs.
    for (int i = 0; i < kMemoCount; ++i) {
        UIBitmapButton* b = MakeMarkButton(UiFolderPrefix() + "minimap\\memopoint.bmp");
        b->Move(kParked, kParked);
        b->m_id = kFirstMemoId + i;
        AddChild(b);
        m_memoButtons[i] = b;
    }
    LoadMemos();
    m_playerMark = new UIHeadsprButton();
    SetupPlayerMark();
    m_playerMark->Move(kParked, kParked);
    m_playerMark->SetToolTip(GetMsgString(2750));
    m_playerMark->m_id = kPlayerMark;
    AddChild(m_playerMark);
}

void UIMiniMapWnd::SetupPlayerMark() {
    const std::string spr = g_spriteState.GetMyHeadSprName();
    m_playerMark->SetSprite(spr.c_str());
    // With hair colour 0 no palette is set, and the sprite keeps its own.
    if (g_playerState.m_nHairColor > 0)
        m_playerMark->SetPalette(g_spriteState.GetMyHeadPaletteName().c_str());
    // Sized to the sprite's first picture (indexed ones come first in the file).
    const CSprImage* first = nullptr;
    // Falls back to the second picture group when the indexed one is empty. If the sprite is
    // missing or has no size, the mark becomes a hidden 2 x 2 button, so later moves still have a
    // valid target.
    if (auto* res = dynamic_cast<CSprRes*>(InstanceCResMgr().Get(spr.c_str())))
        first = res->GetImage(res->m_sprites[0].empty() ? 1 : 0, 0);
    if (first && first->FullWidth() > 0 && first->FullHeight() > 0) {
        m_playerMark->Create(first->FullWidth(), first->FullHeight());
    } else {
        m_playerMark->Create(2, 2);
        m_playerMark->SetShow(0);
    }
}

// Type 8 entries become points that `OnDraw` paints; the others become buttons with a tooltip that
// can be clicked.
void UIMiniMapWnd::BuildTownMarks() {
    m_markPositions[2].clear();
    if (!g_townInfoMgr)
        return;
    for (unsigned index = 0;; ++index) {
        const STownInfo info = g_townInfoMgr->GetTownInfoList(g_mapState.m_curMapName, index);
        // The list has no count: an entry with a negative type and an empty name marks its end.
        if (info.type < 0 && info.name.empty())
            break;
        if (info.type == 8) {
            m_markPositions[2].emplace_back(CellToWindowX(info.x, 6), CellToWindowY(info.y, 6));
            continue;
        }
        UIBitmapButton* b = MakeMarkButton(info.iconName);
        // The id keeps the list index, so a click can ask for the same entry again. Type 8 entries
        // leave gaps: if index 3 is one, the ids go from offset 2 to offset 4.
        b->m_id = kFirstTownMark + static_cast<int>(index);
        b->SetToolTip(info.name.c_str());
        PlaceAtCell(b, info.x, info.y, 6);
        AddChild(b);
        m_townMarks[static_cast<int>(index)] = b;
    }
}

// Switches only the buttons. The type 8 points are painted whatever this box says.
void UIMiniMapWnd::ShowTownMarks() {
    const bool on = m_townCheck && m_townCheck->m_state;
    for (auto& [index, b] : m_townMarks)
        b->Activate(on);
    Invalidate();
}

void UIMiniMapWnd::ShowQuestMarks() {
    const bool on = m_questCheck && m_questCheck->m_state;
    for (auto& [id, b] : m_questMarks)
        b->Activate(on);
    Invalidate();
}

void UIMiniMapWnd::OnDraw() {
    int cx = 0, cy = 0;
    if (CGameMode* mode = GameMode())
        mode->GetPlayerCell(&cx, &cy);
    char title[256];
    std::snprintf(title, sizeof title, "%s ( %s ) %d %d", g_mapState.GetCurrentMapDisplayName().c_str(),
                  g_mapState.m_curMapName.c_str(), cx, cy);
    const int top = DrawTitleBar(0, title, 0);
    DrawBackground(top, 0, "");
    DrawButtonBar(1, 0, 1);
    // The grey square stays visible when the map has no picture.
    FillBox(kMapLeft, kMapTop, kMapSize, kMapSize, 0xFFAAAAAA);
    if (CBitmapRes* picture = GetUiBitmap(UiFolderPrefix() + "map\\" + g_mapState.m_curMapName + ".bmp")) {
        DrawBitmap(kMapLeft, kMapTop, picture, true);
        // Darkens the picture before the marks are painted, so the marks keep their full
        // brightness.
        if (m_dc)
            m_dc->AddBrightness(kMapLeft, kMapTop, kMapSize, kMapSize, -50);
    }
    auto drawAll = [this](const std::vector<std::pair<int, int>>& points, const char* name) {
        CBitmapRes* bitmap = GetUiBitmap(UiFolderPrefix() + name);
        if (!bitmap)
            return;
        for (const auto& [x, y] : points)
            DrawBitmap(x, y, bitmap, true);
    };
    drawAll(m_markPositions[2], "minimap\\warp.bmp");
    if (m_partyCheck && m_partyCheck->m_state) {
        // List 1 goes first, so points of list 0 lie on top where they overlap.
        drawAll(m_markPositions[1], "minimap\\guild.bmp");
        drawAll(m_markPositions[0], "minimap\\Party.bmp");
    }
}

// The top 17 pixels belong to the frame. Below them a click matters only while a memo is being
// placed, and one outside the allowed area leaves that state on.
void UIMiniMapWnd::OnLBtnDown(int x, int y) {
    if (y <= 17) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    if (m_isPlacingMemo != 1 || x < 2 || x > m_w - 2 || y < 19 || y > m_h - 19)
        return;
    // One press of the memo button allows one note.
    m_isPlacingMemo = 0;
    // The reader refuses x 0: a click at the left edge still writes a note it reads back.
    g_memoPendingX = std::max(x - 6, 1);
    g_memoPendingY = std::max(y - 6, 1);
    // The prompt is a window of its own, so it gets the click in screen coordinates.
    int sx = x, sy = y;
    LocalToScreen(&sx, &sy);
    g_windowMgr.m_memoEditorX = sx;
    g_windowMgr.m_memoEditorY = sy;
    g_windowMgr.MakeWindow(kMemoPromptWindow);
}

void UIMiniMapWnd::OnSetCursor(int, int) {
    if (g_modeMgr.m_mode)
        g_modeMgr.m_mode->SetCursorAction(m_isPlacingMemo == 1 ? 1 : 0);
}

// The slots used for the three boxes must match those read back under `kMsgLayout`. A box that
// does not exist yet is stored as ticked.
void UIMiniMapWnd::StoreInfo() {
    if (!m_layoutRecord)
        return;
    // The record keeps the position in its width and height fields (the kind's own order).
    m_layoutRecord->w = m_x;
    m_layoutRecord->h = m_y;
    m_layoutRecord->extra[0] = m_w;
    m_layoutRecord->extra[1] = m_h;
    m_layoutRecord->extra[2] = m_questCheck ? m_questCheck->m_state : 1;
    m_layoutRecord->extra[3] = m_townCheck ? m_townCheck->m_state : 1;
    m_layoutRecord->extra[4] = m_partyCheck ? m_partyCheck->m_state : 1;
}

// The answer is awaited before anything changes; any reply other than yes keeps the note.
void UIMiniMapWnd::DeleteMemo(int id) {
    const int i = id - kFirstMemoId;
    if (i < 0 || i >= kMemoCount)
        return;
    const int answer = g_windowMgr.ShowMessageBox(GetMsgString(2751), 2, 1, 0, 0, BoxTitle(), 280, 120, 0);
    if (answer != MB_RESULT_YES)
        return;
    m_memoButtons[i]->SetToolTip("");
    // Parking is what deletes the note, as `SaveMemos` leaves parked buttons out. Reading the file
    // again then closes the gap: with the second of three gone, the third moves to the second
    // button. If the write failed, the reload brings the note back.
    m_memoButtons[i]->Move(kParked, kParked);
    SaveMemos();
    m_memoCount = LoadMemos();
    Invalidate();
}

// Messages that carry data are finished in the first switch. Only a control message leaves it, and
// its `a` is then matched against the fixed ids and after them the ranges.
intptr_t UIMiniMapWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgLayout: {
        m_layoutRecord = reinterpret_cast<UIRectInfo*>(a);
        // A null record detaches the window from its layout, after which `StoreInfo` does nothing.
        if (!m_layoutRecord)
            return 0;
        // Checked before its position and box states are used.
        UIRectInfo::Validate(UIRectInfo::MINIMAP, *m_layoutRecord, g_windowMgr.RectContext());
        Move(m_layoutRecord->w, m_layoutRecord->h);
        m_questCheck->SetCheck(m_layoutRecord->extra[2]);
        m_townCheck->SetCheck(m_layoutRecord->extra[3]);
        m_partyCheck->SetCheck(m_layoutRecord->extra[4]);
        return 0;
    }
    case kMsgPlayerCell:
        PlaceAtCell(m_playerMark, static_cast<int>(a), static_cast<int>(b), 13);
        Invalidate();
        return 0;
    case kMsgBossCell:
        PlaceAtCell(m_bossMark, static_cast<int>(a), static_cast<int>(b), 12);
        Invalidate();
        return 0;
    case kMsgMarkCell: {
        // `a` picks the list and `b` the entry. The entry must already exist, which is what the
        // mark count message is for.
        if (a < 0 || a > 2 || b < 0 || static_cast<size_t>(b) >= m_markPositions[a].size())
            return 0;
        const int half = a == 2 ? 8 : 6;
        m_markPositions[a][static_cast<size_t>(b)] = {CellToWindowX(static_cast<int>(c), half),
                                                      CellToWindowY(static_cast<int>(d), half)};
        Invalidate();
        return 0;
    }
    case kMsgMarkCount:
        // A count above the limit is refused whole, not cut down. An unchanged count needs no
        // redraw.
        if (a < 0 || a > 2 || b < 0 || b > kMaxMarkCount ||
            static_cast<size_t>(b) == m_markPositions[a].size())
            return 0;
        // New entries wait off the map until a cell message places them.
        m_markPositions[a].resize(static_cast<size_t>(b), {kParked, kParked});
        Invalidate();
        return 0;
    case kMsgQuestMark: {
        // Numbered by the current count, which stays unique because quest marks are only ever
        // removed all together.
        const int id = static_cast<int>(m_questMarks.size()) + kFirstQuestMark;
        char name[96];
        std::snprintf(name, sizeof name, "minimap\\Quest_%d_%d.bmp", static_cast<int>(a),
                      static_cast<int>(b));
        UIBitmapButton* mark = MakeMarkButton(UiFolderPrefix() + name);
        mark->m_id = id;
        mark->SetToolTip(GetMsgString(2752));
        PlaceAtCell(mark, static_cast<int>(c), static_cast<int>(d), 6);
        AddChild(mark);
        m_questMarks[id] = mark;
        // The cell is kept beside the button, since navigation needs the exact cell and the window
        // position has been scaled and rounded.
        m_questMarkCells[id] = {static_cast<int>(c), static_cast<int>(d)};
        Invalidate();
        return 0;
    }
    case kMsgClearQuestMarks:
        // The buttons are removed while the map still names them. Both maps are then emptied
        // together, as numbering restarts from the first id.
        for (auto& [id, mark] : m_questMarks)
            RemoveChild(mark, true);
        m_questMarks.clear();
        m_questMarkCells.clear();
        Invalidate();
        return 0;
    case kMsgControl:
        break;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
    switch (a) {
    case kTownCheck:
        ShowTownMarks();
        return 0;
    case kPlayerMark:
        return 0;
    case kClose:
        g_windowMgr.DeleteWindow(kMiniMapWindow);
        return 0;
    case kMemoButton:
        // Only arms the placing; the next click inside the map area opens the prompt.
        m_isPlacingMemo = 1;
        return 0;
    case kQuestCheck:
        ShowQuestMarks();
        return 0;
    case kPartyCheck:
        Invalidate();
        return 0;
    default:
        break;
    }
    // The order of the range tests matters: the quest range comes last and has no upper limit, so
    // it would take ids meant for a range above its start.
    if (a >= kFirstMemoId && a < kFirstMemoId + kMemoCount) {
        DeleteMemo(static_cast<int>(a));
        return 0;
    }
    if (a >= kFirstTownMark && a < 2000) {
        if (!g_townInfoMgr)
            return 0;
        const STownInfo info = g_townInfoMgr->GetTownInfoList(g_mapState.m_curMapName,
                                                              static_cast<unsigned>(a - kFirstTownMark));
        // An index that no longer names an entry gives an empty name, and no navigation starts.
        if (!info.name.empty())
            g_navigationMgr.StartNavigation(g_mapState.m_curMapName, 0, 5, 1, info.x, info.y, 1002);
        return 0;
    }
    if (a >= kFirstQuestMark) {
        auto it = m_questMarkCells.find(static_cast<int>(a));
        if (it != m_questMarkCells.end())
            g_navigationMgr.StartNavigation(g_mapState.m_curMapName, 0, 5, 1, it->second.first,
                                            it->second.second, 1002);
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}

// ---- memo points ----

std::string UIMiniMapWnd::GetMemoText(UIBitmapButton* button) const {
    // The tooltip is the only store of a note's text, so changing it changes what the next save
    // writes.
    return button ? button->m_toolTip : "";
}

// All buttons are reset first, so a map without a memo file shows no notes. The result is the
// number of notes placed.
int UIMiniMapWnd::LoadMemos() {
    for (UIBitmapButton* b : m_memoButtons) {
        b->Move(kParked, kParked);
        b->SetToolTip("");
    }
    const std::string path = MemoPath();
    std::vector<uint8_t> bytes;
    if (path.empty() || !plat::fs::ReadFile(path, bytes))
        return 0;
    int placed = 0;
    std::vector<std::string> tokens;
    size_t pos = 0;
    // Stops at the line limit, at the last button or at the end of the data, whichever comes
    // first. Skipped lines count towards the limit too.
    for (int line = 0; line < kMemoLinesRead && placed < kMemoCount && pos < bytes.size(); ++line) {
        // A line of at most 1023 characters, as the reader's buffer holds; the rest is the next.
        size_t end = pos;
        while (end < bytes.size() && end - pos < 1023 && bytes[end] != '\n')
            ++end;
        if (end < bytes.size() && bytes[end] == '\n' && end - pos < 1023)
            ++end;
        Tokenize(std::string(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                             bytes.begin() + static_cast<std::ptrdiff_t>(end)),
                 tokens);
        pos = end;
        // The words of a short line stay in `tokens` and join those of the next: "12" followed by
        // "34 inn" is read as x 12, y 34 and the text inn.
        if (tokens.size() < 2)
            continue;
        const int x = std::atoi(tokens[0].c_str()), y = std::atoi(tokens[1].c_str());
        // A word that is no number reads as 0 and fails here. One bad position ends the reading,
        // so the lines after it are not shown.
        if (x <= 0 || x > m_w || y <= 0 || y > m_h)
            break;
        std::string text;
        // Each word gets one space in front, so the text starts with a space and runs of spaces
        // shrink to one. Splitting again on the next load keeps that space from piling up.
        for (size_t t = 2; t < tokens.size() && text.size() <= kMemoTextLimit; ++t)
            text += " " + tokens[t];
        tokens.clear();
        m_memoButtons[placed]->Move(x, y);
        m_memoButtons[placed]->SetToolTip(text.c_str());
        ++placed;
    }
    Invalidate();
    return placed;
}

// Rebuilds the whole file from the buttons, so they must show the wanted state before the call. A
// result of 0 means no path, no notes or a failed write.
int UIMiniMapWnd::SaveMemos() {
    const std::string path = MemoPath();
    if (path.empty())
        return 0;
    std::string out;
    int written = 0;
    for (UIBitmapButton* b : m_memoButtons) {
        if (b->m_x <= 0 || b->m_y <= 0)
            continue;
        char head[32];
        std::snprintf(head, sizeof head, "%d\t%d\t", b->m_x, b->m_y);
        // Tabs part the position from the text, and `Tokenize` splits at them on loading.
        out += head + GetMemoText(b) + "\r\n";
        ++written;
    }
    // Whole or not at all: a failed write keeps the notes the file had.
    if (!plat::fs::WriteFileAtomic(path, out.data(), out.size()))
        return 0;
    return written;
}

// ---- the memo prompt ----

void UIEditctrlWnd::OnCreate(int, int) {
    AddCloseButton(GetMsgString(2741), 0);
    const std::string ok = UiFolderPrefix() + "minimap\\memo_ok";
    UIBitmapButton* b = MakeBitmapButton(ok + ".bmp", ok + "_a.bmp", ok + "_b.bmp");
    b->Move(205, 19);
    b->m_id = kOk;
    b->SetToolTip(GetMsgString(2754));
    AddChild(b);
    m_memoEdit = new UIEditCtrl();
    m_memoEdit->Create(200, 18);
    m_memoEdit->Move(5, 19);
    // Twenty characters stay below `kMemoTextLimit`, so the reader takes back every word of a note
    // typed here.
    m_memoEdit->SetMaxLength(20);
    m_memoEdit->SetBackColor(232, 232, 232);
    m_memoEdit->SetFrameColor(200, 100, 100);
    m_memoEdit->SetFillFlag(0);
    m_memoEdit->SetText(GetMsgString(2753));
    AddChild(m_memoEdit);
    // Lets the user type at once, without clicking the field.
    g_windowMgr.SetFocus(m_memoEdit);
}

void UIEditctrlWnd::OnDraw() {
    ClearBitmap(0xFFFFFFFF);
    DrawTitleBar(0, GetMsgString(2755), 0);
}

// Appends a line, so the notes already in the file stay as they are. If the write fails, the
// prompt stays open with its text.
void UIEditctrlWnd::WriteMemo() {
    const std::string path = UIMiniMapWnd::MemoPath();
    if (path.empty())
        return;
    char head[32];
    std::snprintf(head, sizeof head, "%d\t%d\t", g_memoPendingX, g_memoPendingY);
    const std::string line = head + std::string(m_memoEdit->GetText()) + "\r\n";
    if (!plat::fs::AppendFile(path, line.data(), line.size()))
        return;
    // The map window may have been closed in the meantime. The note is in the file all the same
    // and appears when the map is opened again.
    if (auto* mini = dynamic_cast<UIMiniMapWnd*>(g_windowMgr.GetWindow(kMiniMapWindow)))
        mini->m_memoCount = mini->LoadMemos();
    // Comes last, because it removes the window this method runs in.
    g_windowMgr.DeleteWindow(kMemoPromptWindow);
}

intptr_t UIEditctrlWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    // Message 0 from the edit field acts like the OK button, but only when the field holds text.
    if (msg == 0 && sender == m_memoEdit && m_memoEdit->GetTextLength() > 0) {
        WriteMemo();
        return 0;
    }
    if (msg != kMsgControl)
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    if (a == kOk)
        WriteMemo();
    else if (a == kClose)
        g_windowMgr.DeleteWindow(kMemoPromptWindow);
    return 0;
}
