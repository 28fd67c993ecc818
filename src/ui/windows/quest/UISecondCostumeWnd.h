#pragma once
/// The dress room (259): other hair styles and colours, body colours and costume bodies tried on a
/// still preview of the own character from eight directions. The choices come from the data
/// scripts; nothing is sent, nothing of the character changes.
#include "ui/windows/frame/UIFrameWnd.h"

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

class UIComboBoxDefWnd;
class UIListBoxNavi;

class UISecondCostumeWnd : public UIFrameWnd {
  public:
    enum : int { kWindowId = 259, kClose = 178, kLeft = 204, kRight = 203, kChoiceList = 313 };
    enum Category : int { HAIR_COLOUR, HAIR_STYLE, BODY_COLOUR, COSTUME_BODY, CATEGORY_COUNT };
    enum Slot : int { GARMENT_UNDER, BODY, HAIR, HEADGEAR1, HEADGEAR2, HEADGEAR3, GARMENT_OVER, SLOT_COUNT };
    /// A data script that never stops answering is read this far.
    static constexpr int kMaxChoices = 1000;

    struct Choice {
        std::string name;
        int value = 0;
    };

    bool WantsDataRefresh() override { return true; }
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    void LoadChoices();
    void SelectCurrentLook();
    void FillChoiceList(int category);
    /// The value of the category's chosen entry; 0 when the list is empty or the index past it.
    int ChosenValue(int category) const;
    /// The drawing order of the seven slots: the headgears by their priorities, ties by slot,
    /// so every headgear is drawn once.
    static std::array<int, SLOT_COUNT> LayerOrder(const std::array<int, 3>& headgearPriorities);
    /// The act and sprite names of the slots for the chosen look; empty where nothing is drawn.
    void BuildLayerNames(bool& garmentOnTop);

    UIComboBoxDefWnd* m_categoryBox = nullptr;
    UIListBoxNavi* m_choiceList = nullptr;
    int m_category = HAIR_COLOUR;
    std::array<int, CATEGORY_COUNT> m_chosen{};
    std::array<std::vector<Choice>, CATEGORY_COUNT> m_choices;
    uint32_t m_clockStart = 0;
    int m_direction = 0;
    std::array<std::string, SLOT_COUNT> m_actNames, m_sprNames;

  private:
    /// A loaded resource by name; a name that failed once is not looked for again while the
    /// window lives (the window repaints whenever the character's data change).
    template <class T> T* Load(const std::string& name);
    std::set<std::string> m_missing;
};
