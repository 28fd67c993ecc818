#pragma once
/// The compact character creation dialog: a name field, a preview of the new character that turns
/// in eight directions, and bars for the hair style and colour. It keeps the new character's
/// record, checks the typed name against the naming rules and hands record and name to the login
/// mode, which asks the character server to create it.
#include "ui/windows/frame/UIFrameWnd.h"

#include <array>
#include <cstdint>
#include <string>

class UIBitmapEditCtrl;
class UIBitmapButton;
class UIScrollBar;

class UIMakeCharWnd : public UIFrameWnd {
  public:
    static constexpr size_t kRecordSize = 155;
    static constexpr int kNameSize = 24;
    static constexpr int kStyleMax = 22;
    static constexpr int kColourMax = 8;
    /// Offsets in the record.
    enum {
        kOffJob = 64,
        kOffHairStyle = 66,
        kOffHairColour = 84,
        kOffName = 88,
        kOffStats = 112,
        kOffSlot = 118,
        kOffSex = 154
    };

    UIMakeCharWnd();
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UIBitmapEditCtrl* m_nameEdit = nullptr;
    /// The new character's record. Its slot is the one chosen in the selection window and its sex
    /// the account's; an accepted name copies it into the login mode's `g_curCharInfo`, the
    /// record the creation request is built from.
    std::array<uint8_t, kRecordSize> m_newChar{};
    std::string m_bodyAct, m_headAct, m_bodySpr, m_headSpr, m_imfName, m_headPalette, m_bodyPalette;
    int16_t m_bodyPaletteNumber = 0;
    int16_t m_hairColor = 0;
    int16_t m_hairStyle = 0;
    int32_t m_previewX = 70, m_previewY = 123;
    int32_t m_dirBase = 0, m_direction = 0, m_frame = 0;
    UIBitmapButton* m_turnLeft = nullptr;
    UIScrollBar* m_styleBar = nullptr;
    UIScrollBar* m_colourBar = nullptr;
    int32_t m_stylePos = 0, m_colourPos = 0;
    /// The login mode's eight creation values as this window last read or wrote them: six stats,
    /// hair colour, hair style.
    int32_t m_creationValues[8] = {};

  private:
    void LookUpHead();
    void CheckName();
    void SendNameAndValues();
    int MoveBar(UIScrollBar* bar, int msg, int a);
    void DrawLayer(int layer, const class CImfRes* imf);
};
