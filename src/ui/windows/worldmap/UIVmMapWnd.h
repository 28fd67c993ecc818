#pragma once
/// The full-screen world map (id 140): the picture of one world with its regions, dungeons and
/// monster areas, the party on it, a preview of the map under the mouse, the route guide's
/// search results, route and target, the teleport service's arrows and the airship lines. The
/// world picture and its markers go straight to the screen each frame (DrawWorldView); names,
/// boxes and captions are painted into the window's bitmap, which is see-through elsewhere.
#include "data/tables/WorldViewData.h"
#include "ui/Colours.h"
#include "ui/ControlIds.h"
#include "ui/windows/frame/UIFrameWnd.h"
#include "ui/windows/worldmap/FlyingShipRoute.h"
#include "ui/windows/worldmap/WorldMapNodes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CTexture;
class UIBitmapButton;
class UICheckBox;
class UIComboBoxDefWnd;
class UIEditCtrl;

class UIVmMapWnd : public UIFrameWnd {
  public:
    enum Control { kCtlMonsters = 169, kCtlUndock = 177, kCtlSearch = 298 };
    static constexpr int kTitleHeight = 17;
    static constexpr int kPreviewSide = 130;

    struct PopupRect {
        int x = 0, y = 0, w = 0, h = 0;
        bool valid = false;
    };

    UIVmMapWnd();
    ~UIVmMapWnd() override;

    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    /// The map is never dragged and never takes the mouse capture.
    void OnLBtnDown(int, int) override {}
    void OnMouseMove(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnRBtnUp(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// Shows the map's own search controls in the title bar unless the navigation window shows
    /// its full form.
    void LayoutSearchControls();
    void ClearPartyMarks();
    void RebuildPartyMarks();
    bool LocateMark(CWorldViewMapRef& entry) const;
    bool AddToPartyMark(const std::string& mapName, const std::string& charName);

    // ---- the route guide's state on the map ----
    void ShowNavigationRoute();
    void ShowNavigationTarget();
    void ShowSearchResults();

    // ---- the world-view layer, straight to the screen ----
    void DrawWorldView();
    void AddScreenQuad(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3,
                       CTexture* texture, uint32_t colour);
    void DrawSearchResults();
    void DrawRouteSteps();
    void DrawSelectedMap();
    void DrawPartyFaces();
    void DrawDungeonMarks();
    void DrawHoverBackdrops();
    void DrawGrowingArrow(float sx, float sy, float tx, float ty, const SWorldMapNode& source,
                          const SWorldMapNode& target, float t, CTexture* body, float u, CTexture* head,
                          float f, uint32_t colour);
    void DrawArrowHead(float tx, float ty, float dx, float dy, float px, float py, float t, float u,
                       CTexture* head, uint32_t colour);
    void DrawDedirSprite(int x, int y);
    void DrawMapLabel(const SWorldMapNode& node, bool skipHovered);
    void DrawAirshipLeg(float ax, float ay, float bx, float by, float e, float f, CTexture* dash, float g,
                        CTexture* ship, float h, uint32_t colour, float m);
    void DrawOrientedSprite(float x, float y, float dx, float dy, float px, float py, float f, float g,
                            CTexture* texture, uint32_t colour);

    // ---- the bitmap layer ----
    int CenterTextX(const char* text, int height, int weight, int left, int right);
    void DrawFieldNames();
    void DrawPartyMarkBoxes();
    void DrawMonsterInfo();
    void DrawPartyPopup();
    void DrawHoveredMapInfo();

    std::vector<CWorldViewMapRef> m_partyMarks;
    CWorldViewMapRef* m_hoveredPartyMark = nullptr;
    std::unique_ptr<CWorldViewMapRef> m_hoveredMap;
    std::unique_ptr<PopupRect> m_partyPopupRect;
    std::unique_ptr<WorldViewRect> m_previewRect; // flag: valid
    CTexture* m_previewTexture = nullptr;         // owned by the texture manager
    uint8_t m_showMonsters = 0;
    uint32_t m_lastFrameTime = 0;
    uint8_t m_firstFrame = 1;
    CDedirMoveMapServiceInfo m_teleportService;
    CFlyingShipRouteInfo m_routeA;
    CFlyingShipRouteInfo m_routeB;
    int m_lastMouseX = 0, m_lastMouseY = 0;
    int m_comboHeight = 18;
    UIComboBoxDefWnd* m_worldCombo = nullptr;
    UICheckBox* m_monsterCheck = nullptr;
    std::vector<std::string> m_popupNames;
    int m_clickedField = 0;
    /// The world of the last click popup: a pick after a world change finds no field.
    int m_clickedWorld = -1;
    UIBitmapButton* m_searchButton = nullptr;
    UIBitmapButton* m_undockButton = nullptr;
    UIEditCtrl* m_searchEdit = nullptr;
    int m_spriteHole[4] = {0, 0, 0, 0};

  private:
    void PickPopupEntry(int index);
    /// Hands a map file name, less its extension, to the route guide's search.
    void SearchMap(const std::string& mapFileName);
};

/// The current map's file name from the game mode; empty outside the game.
std::string WorldMapCurrentMapName();
