#pragma once
/// Map sign boards: the list the data scripts give per map, and the scene objects built from it
/// at every map entry: picture boards and name boards (windows hanging over their map point)
/// and looping sprites standing on the map.
#include "actor/RenderObject.h"
#include "ui/UIWindow.h"

#include <string>
#include <vector>

class UIStaticText;

/// One board of the list, its strings copied out of the script state.
struct SignBoardInfo {
    int32_t cellX = 0, cellY = 0;
    int32_t height = 0; ///< above the ground: the script's value minus 3
    std::string mapName;
    int32_t kind = 1; ///< 1 picture board, 2 sprite, 3 name board
    std::string text;
    std::string image;
    std::string textColour;
};

class CSignBoardMgr {
  public:
    /// Makes `g_signBoardMgr` when none exists; false when one does.
    static bool CreateInstance();
    static void DestroyInstance();
    void Load();
    void ReadList();
    /// Places the boards of the current map in its world; nothing without a world.
    void BuildForCurrentMap();

    std::vector<SignBoardInfo> m_list;
};

extern CSignBoardMgr* g_signBoardMgr;

/// a × the current screen height / 480, in integers: sizes laid out for 480 lines.
int ScaleByViewHeight(int a);

/// An invisible object that keeps a picture or name board window over its projected point.
class C3DCooRendering : public CRenderObject {
  public:
    ~C3DCooRendering() override = default;
    bool OnProcess() override;
    void Render(const CMatrix& view) override;
    void CreateWindow();
    void SetImage(const std::string& path);
    void SetText(const std::string& text, const std::string& colour);

    int32_t m_kind = 0;
    UIWindow* m_window = nullptr; ///< owned by the window manager
};

/// A looping animated sprite standing on the map; never picked.
class CIcon : public CRenderObject {
  public:
    bool OnProcess() override;
    void SendMsg(CGameObject*, int, intptr_t, intptr_t, intptr_t, intptr_t) override {}
    void Render(const CMatrix& view) override { RenderBody(view, false); }
    void RegisterPickArea(const CPickRect&, float screenX, float screenY) override {
        SetScreenPos(screenX, screenY);
    }
    /// Loads "<base>.spr" and "<base>.act", base being the name before its first '.'.
    void SetSprite(const std::string& name);
};

/// The picture board window: its bitmap, the window taking the bitmap's size.
class CBmpObjWnd : public UIWindow {
  public:
    void OnCreate(int, int) override {}
    void OnDraw() override;
    /// Takes the bitmap's size; a missing bitmap leaves the size as it is.
    void FitToBitmap();
    std::string m_bitmapName;
};

/// The name board window: a frame bitmap, an icon and one coloured text line.
class CSignBoardWnd : public UIWindow {
  public:
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    /// The text colour from "r,g,b" (missing numbers read as 0) or "#RRGGBB"; black otherwise.
    void ApplyTextColour();
    /// The colour a colour text names, as (red, green, blue).
    static void ParseColour(const std::string& text, int* red, int* green, int* blue);

    UIStaticText* m_textCtrl = nullptr;
    std::string m_text;
    std::string m_iconName;
    std::string m_textColour;
};
