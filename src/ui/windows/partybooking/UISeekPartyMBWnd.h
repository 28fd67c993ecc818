#pragma once
/// The party recruitment form (id 168): a minimum level, a region and map, and up to six wanted
/// jobs ticked in the boxes of one job group at a time; OK sends the registration.
#include "data/tables/PartyBookingJobs.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>
#include <map>

class UIBitmapButton;
class UICheckBox;
class UIComboBoxDefWnd;
class UIEditCtrl;
class UIStaticText;
struct UIRectInfo;

class UISeekPartyMBWnd : public UIFrameWnd {
  public:
    /// The form's groups: the list window's groups 1 to 8, and a ninth that stays empty.
    static constexpr int kGroupCount = 9;

    void StoreInfo() override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// Shows the boxes of the form's group g (0: the roles); hidden boxes keep their ticks.
    void ShowGroup(int group);
    /// The six job codes of the request body as the server reads them.
    void RequestJobs(int16_t (&codes)[6]) const;

    UIStaticText* m_title = nullptr;
    UIEditCtrl* m_levelEdit = nullptr;
    UIComboBoxDefWnd* m_regionCombo = nullptr;
    UIComboBoxDefWnd* m_mapCombo = nullptr;
    UIComboBoxDefWnd* m_jobGroupCombo = nullptr;
    std::map<int16_t, UICheckBox*> m_jobBoxes[kGroupCount];
    PartyBookingRegionTable m_regionTable;
    UIBitmapButton* m_cancelButton = nullptr;
    UIBitmapButton* m_okButton = nullptr;
    int32_t m_shownGroup = -1;
    int16_t m_regionChoice = 0;
    int16_t m_mapChoice = 0;
    int32_t m_savedHeight = 0;
    uint8_t m_minimised = 0;
    /// Minimum level, map code and six job codes, little-endian as packet 0x0802 carries them.
    uint8_t m_requestBody[16] = {};
    UIRectInfo* m_layout = nullptr;

  private:
    void Register();
};
