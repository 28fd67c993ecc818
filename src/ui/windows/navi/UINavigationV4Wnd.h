#pragma once
/// The navigation window (id 203): the user's whole interface to route guidance. A search field
/// with a kind filter, the result groups and their entries, a preview of the chosen destination,
/// guidance start, the route view, sharing a map position into the chat, user route files, and a
/// small translucent compact view that shows only the next step. Every result, target, text and
/// picture lives in the navigation manager; the window reads it to lay itself out and draw, and
/// calls the manager's operations on user actions.
#include "ui/ControlIds.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class UIBitmapButton;
class UICheckBox;
class UIComboBox_BmpWnd;
class UIBitmapEditCtrl;
class UIStaticText;
class UIListBox_NaviSearch;
class UIPrivateAirplaneWnd;
struct UIRectInfo;

class UINavigationV4Wnd : public UIFrameWnd {
  public:
    /// Control ids of the children.
    enum Control {
        kCtlRoadIcon = 166,
        kCtlRouteFileLoaded = 167,
        kCtlRouteFile = 168,
        kCtlMaximise = 177,
        kCtlBack = 261,
        kCtlSearch = 298,
        kCtlResultList = 313,
        kCtlHelp = 320,
        kCtlShare = 331,
        kCtlGuide = 407,
        kCtlEntryList = 418,
        kCtlRouteList = 419,
        kCtlMove = 476,
        kCtlSearchEdit = 493,
    };
    static constexpr int kWidth = 272, kHeight = 338;
    static constexpr int kCompactWidth = 134, kCompactHeight = 61;
    /// The map-pick hint stays this long after the share button opened the view.
    static constexpr uint32_t kHintMs = 5000;

    ~UINavigationV4Wnd() override;
    void StoreInfo() override;
    void OnCreate(int cx, int cy) override;
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnUp(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// Sizes and places everything for the manager's compact view flag and list view, shows or
    /// hides the window by the window-hidden flag, refills both lists and rebuilds the texts.
    void Relayout();
    void LayoutSearchView();
    void LayoutRouteView();
    void RefreshResultList();
    void SelectGroup(int line);
    void SelectEntry(int line);
    void SetRoadIconStyle(int style);
    /// Puts a navigation link to the cell (or, with 1000, 1000, to the map) into the chat input.
    void ShareLocation(const std::string& mapName, int x, int y);
    /// Replaces the manager's results by the places of listed route file `index`.
    bool LoadRouteFile(int index);
    void ClearRouteFileNames() { m_routeFileNames.clear(); }
    /// Lists the route files and opens the drop-down list of their names.
    void ListRouteFiles();
    /// Whether the expanded window shows its lists (the game mode collapses it then).
    bool IsResultPanelOpen() const;

    // ---- drawing steps (UINavigationV4WndDraw.cpp) ----
    void DrawMapPicture(int x, int y, int size);
    void DrawPathPoints(int x, int y, int size);
    void DrawPlayerLocation(int x, int y, int size);
    void DrawLabels(int style);
    void DrawNpcFigure(int x, int y, int w, int h, const char* background);

    UIBitmapButton* m_closeButton = nullptr;
    UIBitmapButton* m_compactCloseButton = nullptr;
    UIBitmapButton* m_miniButton = nullptr;
    UIBitmapButton* m_helpButton = nullptr;
    UIBitmapButton* m_maximiseButton = nullptr;
    UIBitmapButton* m_roadIconButton = nullptr;
    UIBitmapButton* m_routeFileButton = nullptr;
    UIBitmapButton* m_backButton = nullptr;
    UICheckBox* m_minimizeBox = nullptr;
    UIBitmapButton* m_routeListButton = nullptr;
    UIComboBox_BmpWnd* m_kindCombo = nullptr;
    UIBitmapEditCtrl* m_searchEdit = nullptr;
    UIBitmapButton* m_searchButton = nullptr;
    UIStaticText* m_resultCountText = nullptr;
    UIListBox_NaviSearch* m_resultList = nullptr;
    UIListBox_NaviSearch* m_entryList = nullptr;
    UICheckBox* m_serviceBox = nullptr;
    UIBitmapButton* m_shareButton = nullptr;
    UIBitmapButton* m_guideButton = nullptr;
    UIBitmapButton* m_moveButton = nullptr;
    std::vector<std::string> m_routeFileNames;
    UIRectInfo* m_layoutRecord = nullptr;
    uint32_t m_hintDeadline = 0;
    int32_t m_figureCycle = 2000;

    /// The airship pay window, added on top with the notices of what stands against a flight
    /// (its item buttons then disabled); the move button runs it modally.
    UIPrivateAirplaneWnd* OpenPrivateAirplane();

  private:
    void OnControl(int id, intptr_t b, intptr_t c, intptr_t d);
    void OnClose();
    void OnBack();
    void OnGuide();
    void OnShare();
    void OnSearch();
    void OnResultListClick(int line, intptr_t c, intptr_t d);
    void OnEntryListClick(int line, intptr_t c, intptr_t d);
    void OnChoice(UIWindow* sender, int index);
    void RestoreLayout(UIRectInfo* record);
    void HideAll();
};
