/*
 * Reads the list of map sign boards from the data scripts and puts those of the current map into
 * the world as scene objects. For picture and name boards, Render only projects the map point to
 * the screen, and OnProcess moves a separate window to that place. A sprite board is drawn as an
 * object of the world and has no window. The setup order of a windowed board is fixed: m_kind,
 * CreateWindow, then SetImage and SetText, because each step looks at the kind or the window set
 * before it.
 */
#include "world/SignBoard.h"

#include "3dlib/Renderer.h"
#include "actor/Player.h"
#include "app/StringHelpers.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "mode/game/GameMode.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "res/ActRes.h"
#include "res/Attr.h"
#include "res/BitmapRes.h"
#include "res/ResMgr.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/World.h"

#include <cstdlib>

CSignBoardMgr* g_signBoardMgr = nullptr;

namespace {

const std::string& UiFolder() {
    static const std::string folder = plat::codepage::K("유저인터페이스");
    return folder;
}

// Null for an empty path, and also when the resource found is not a bitmap, as dynamic_cast then
// gives null.
CBitmapRes* UiBitmap(const std::string& path) {
    if (path.empty())
        return nullptr;
    return dynamic_cast<CBitmapRes*>(InstanceCResMgr().GetByString(ResolveUiPath(path.c_str())));
}

std::string Text(const char* s) { return s ? s : ""; }

} // namespace

int ScaleByViewHeight(int a) {
    const int h = g_renderer ? g_renderer->GetHeight() : 480;
    // The product is taken in 64 bits so that it cannot overflow. At a height of 1080, 81 becomes
    // 87480 / 480 = 182, the fraction dropped.
    return static_cast<int>(static_cast<int64_t>(a) * h / 480);
}

// ---------------------------------------------------------------- manager

bool CSignBoardMgr::CreateInstance() {
    if (g_signBoardMgr)
        return false;
    g_signBoardMgr = new CSignBoardMgr;
    return true;
}

void CSignBoardMgr::DestroyInstance() {
    delete g_signBoardMgr;
    g_signBoardMgr = nullptr;
}

void CSignBoardMgr::Load() {
    // ReadList appends to m_list, so Load belongs once to a manager; a map change needs
    // BuildForCurrentMap alone.
    ReadList();
    BuildForCurrentMap();
}

void CSignBoardMgr::ReadList() {
    // Sign boards report no errors: data without the list has no boards.
    CLuaScript* lua = DataMainScript();
    int n = 0;
    if (!lua || !lua->IsFunction("GetTableSizeForC") || !lua->IsFunction("GetSignBoardListTable") ||
        !LuaCallFunction(lua, "GetTableSizeForC", "s>d", "SignBoardList", &n))
        return;
    const char *defImage = nullptr, *defText = nullptr, *defColour = nullptr;
    {
        const char* map = nullptr;
        int x = 0, y = 0, h = 0, kind = 0;
        // Row 1 is not placed as a board: it gives the default image, text and colour for the rows
        // from 2 on.
        LuaCallFunction(lua, "GetSignBoardListTable", "d>sddddsss", 1, &map, &x, &y, &h, &kind, &defImage,
                        &defText, &defColour);
    }
    // Copied now: the next call may replace the strings the state handed out.
    const std::string image0 = Text(defImage), text0 = Text(defText), colour0 = Text(defColour);
    for (int i = 2; i <= n; ++i) {
        const char *map = nullptr, *image = nullptr, *text = nullptr, *colour = nullptr;
        int x = 0, y = 0, h = 0, kind = 0;
        if (!LuaCallFunction(lua, "GetSignBoardListTable", "d>sddddsss", i, &map, &x, &y, &h, &kind, &image,
                             &text, &colour))
            continue;
        SignBoardInfo info;
        info.mapName = Text(map);
        info.cellX = x;
        info.cellY = y;
        info.height = h - 3;
        // Any kind but 2 or 3 becomes 1, so a 0 or a 7 is a picture board and CreateWindow later
        // gets a kind it knows.
        info.kind = kind == 2 || kind == 3 ? kind : 1;
        // Only a null takes the default; an empty string from the script stays empty. Text and
        // colour have defaults for name boards alone, the one kind that shows text.
        info.image = image ? image : image0;
        if (info.kind == 3) {
            info.text = text ? text : text0;
            info.textColour = colour ? colour : colour0;
        } else {
            info.text = Text(text);
            info.textColour = Text(colour);
        }
        m_list.push_back(std::move(info));
    }
}

void CSignBoardMgr::BuildForCurrentMap() {
    CGameMode* mode = CurrentGameMode();
    CWorld* world = mode ? mode->m_world : nullptr;
    if (!world)
        return;
    std::string map = mode->m_mapName;
    // "town.rsw" is cut to "town": the list names are compared without the extension, and in lower
    // case on both sides.
    if (const size_t rsw = map.find(".rsw"); rsw != std::string::npos)
        map.resize(rsw);
    ToLowerString(map);
    for (const SignBoardInfo& info : m_list) {
        std::string name = info.mapName;
        ToLowerString(name);
        if (name != map)
            continue;
        vector3d pos;
        mode->CellToWorld(info.cellX, info.cellY, &pos.x, &pos.z);
        // y grows downwards, so the height is subtracted: ground at -20 and a height of 10 put the
        // board at -30. Without ground data the ground counts as 0.
        pos.y =
            (world->m_attr ? world->m_attr->GetHeight(pos.x, pos.z) : 0.0f) - static_cast<float>(info.height);
        const std::string picture =
            info.image.find(UiFolder()) != std::string::npos ? info.image : UiFolder() + "\\" + info.image;
        if (info.kind == 2) {
            auto* icon = new CIcon;
            icon->m_pos = pos;
            // The sprite takes the name as listed, without the interface folder that is put before
            // the pictures.
            icon->SetSprite(info.image);
            world->m_objectList.push_back(icon);
            continue;
        }
        auto* board = new C3DCooRendering;
        board->m_kind = info.kind;
        board->CreateWindow();
        board->SetImage(picture);
        if (info.kind == 3)
            board->SetText(info.text, info.textColour);
        board->m_pos = pos;
        world->m_objectList.push_back(board);
    }
}

// ---------------------------------------------------------------- scene objects

void C3DCooRendering::CreateWindow() {
    // The sizes below are starting values; when the bitmap loads, FitToBitmap or
    // CSignBoardWnd::OnCreate replaces them with its own.
    UIWindow* w = nullptr;
    if (m_kind == 1) {
        w = new CBmpObjWnd;
        w->Create(170, 170);
    } else if (m_kind == 3) {
        w = new CSignBoardWnd;
        w->Create(162, 36);
    } else {
        return;
    }
    m_window = w;
    g_windowMgr.PushWindow(w);
}

void C3DCooRendering::SetImage(const std::string& path) {
    if (!m_window)
        return;
    if (m_kind == 1) {
        auto* w = static_cast<CBmpObjWnd*>(m_window);
        w->m_bitmapName = path;
        w->FitToBitmap();
    } else if (m_kind == 3) {
        static_cast<CSignBoardWnd*>(m_window)->m_iconName = path;
    }
}

void C3DCooRendering::SetText(const std::string& text, const std::string& colour) {
    if (m_kind != 3 || !m_window)
        return;
    auto* w = static_cast<CSignBoardWnd*>(m_window);
    w->m_text = text;
    w->m_textColour = colour;
    w->ApplyTextColour();
    if (w->m_textCtrl)
        w->m_textCtrl->SetTextFit(text.c_str());
}

void C3DCooRendering::Render(const CMatrix& view) {
    if (!g_renderer)
        return;
    float sx = 0, sy = 0, depth = 0;
    g_renderer->ProjectPoint(m_pos, view, &sx, &sy, &depth);
    m_pixelRatio = g_renderer->GetPixelRatio(depth) / 1.34f;
    SetScreenPos(sx, sy);
}

bool C3DCooRendering::OnProcess() {
    if (!m_window)
        return true;
    CGameMode* mode = CurrentGameMode();
    const CPlayer* player = mode && mode->m_world ? mode->m_world->m_player : nullptr;
    const float ratio = player ? player->m_pixelRatio : 1.0f;
    // The window is centred on the point and then lifted. A 162 by 36 window at (400, 300), with a
    // screen height of 480 and a ratio of 1, goes to x = 400 - 81 = 319 and y = 300 - 18 - 81 =
    // 201.
    const int w = m_window->m_w, h = m_window->m_h;
    // Both halves are whole pixels; only the lift by the player's size is fractional.
    const float y = static_cast<float>(m_screenY - h / 2) - static_cast<float>(ScaleByViewHeight(81)) * ratio;
    m_window->Move(m_screenX - w / 2, static_cast<int>(y));
    return true;
}

bool CIcon::OnProcess() {
    m_curAction = m_baseAction;
    // The count is kept at 1 or more because it divides below. With 3 motions, a time of 50 and a
    // delay of 10 give 5 % 3 = 2.
    int count = m_actRes ? m_actRes->GetMotionCount(m_curAction) : 1;
    if (count < 1)
        count = 1;
    m_curMotion = static_cast<int>(GetAnimTime() / m_motionDelay) % count;
    return true;
}

void CIcon::SetSprite(const std::string& name) {
    // "flag.bmp" gives "flag.spr" and "flag.act"; a name without a dot gives an empty base.
    const size_t dot = name.find('.');
    const std::string base = dot == std::string::npos ? std::string() : name.substr(0, dot);
    SetSpr((base + ".spr").c_str());
    SetAct((base + ".act").c_str());
    m_motionStartTime = plat::TimeMs();
    SetAction(0, 10, 0);
}

// ---------------------------------------------------------------- windows

void CBmpObjWnd::FitToBitmap() {
    if (const CBitmapRes* bmp = UiBitmap(m_bitmapName))
        Resize(bmp->GetWidth(), bmp->GetHeight());
}

void CBmpObjWnd::OnDraw() { DrawBitmap(0, 0, UiBitmap(m_bitmapName), false); }

namespace {
const std::string& FrameBitmapName() {
    static const std::string name = plat::codepage::K("유저인터페이스\\signboard\\bg_signboard.bmp");
    return name;
}
} // namespace

void CSignBoardWnd::OnCreate(int, int) {
    // The frame's size comes first since the text is centred by m_h: a height of 36 puts the
    // 14-pixel line at 36 / 2 - 7 = 11.
    if (const CBitmapRes* frame = UiBitmap(FrameBitmapName()))
        Resize(frame->GetWidth(), frame->GetHeight());
    m_textCtrl = new UIStaticText;
    m_textCtrl->Create(126, 14);
    m_textCtrl->Move(30, m_h / 2 - 7);
    m_textCtrl->SetText("");
    m_textCtrl->SetFont(0, 12, 0);
    m_textCtrl->SetColor(158, 189, 255);
    AddChild(m_textCtrl);
}

void CSignBoardWnd::OnDraw() {
    // The order matters: the frame would cover an icon drawn before it.
    ClearBitmap(0xFFFF00FFu);
    DrawBitmap(0, 0, UiBitmap(FrameBitmapName()), false);
    DrawBitmap(5, 5, UiBitmap(m_iconName), true);
}

void CSignBoardWnd::ParseColour(const std::string& text, int* red, int* green, int* blue) {
    *red = *green = *blue = 0;
    if (text.empty())
        return;
    if (text.find(',') != std::string::npos) {
        // Numbers keep their low byte and missing ones stay 0: "300,5" gives 44, 5 and 0.
        int* parts[3] = {red, green, blue};
        size_t start = 0;
        // A text ending in a comma leaves start equal to the size, where substr is still valid and
        // gives an empty piece, read as 0.
        for (int i = 0; i < 3 && start <= text.size(); ++i) {
            const size_t comma = text.find(',', start);
            // A channel is the byte of its number; strtol keeps huge numbers defined (atoi does not).
            const std::string piece =
                text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            *parts[i] = static_cast<int>(std::strtol(piece.c_str(), nullptr, 10) & 0xFF);
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
    }
    // Runs after the comma form, so a '#' wins when a text has both. "#9EBDFF" gives 158, 189 and
    // 255.
    if (const size_t hash = text.find('#'); hash != std::string::npos) {
        const unsigned long v = std::strtoul(text.c_str() + hash + 1, nullptr, 16);
        *red = static_cast<int>((v >> 16) & 0xFF);
        *green = static_cast<int>((v >> 8) & 0xFF);
        *blue = static_cast<int>(v & 0xFF);
    }
}

void CSignBoardWnd::ApplyTextColour() {
    int r = 0, g = 0, b = 0;
    ParseColour(m_textColour, &r, &g, &b);
    if (m_textCtrl)
        m_textCtrl->SetColor(r, g, b);
}
