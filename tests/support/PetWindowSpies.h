#pragma once
/// The two windows that show a pet's name and state, made without their pictures for packet tests:
/// the pet window with a bare name field, and the item window that keeps each pet block it was
/// asked to show.
#include "StandInSpies.h"
#include "state/GameStateCompanions.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/windows/dialogs/CompanionInfoWnds.h"
#include "ui/windows/item/UIItemCollectionWnd.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace vel::test {

/// The pet window (88) with only its name field.
class PetNameWnd : public UIPetInfoWnd {
  public:
    void OnCreate(int, int) override {
        m_nameEdit = new UIEditCtrl2;
        AddChild(m_nameEdit);
    }
    std::string ShownName() { return m_nameEdit->GetText(); }
};

/// The item window (12): message 29 keeps the pet block as it stands then.
class PetBlockWnd : public UIItemCollectionWnd {
  public:
    struct Block {
        int level, hunger, intimacy, accessory;
        uint32_t renamed;
        std::string name;
        bool operator==(const Block&) const = default;
    };
    void OnCreate(int, int) override {}
    intptr_t SendMsg(UIWindow*, int msg, intptr_t, intptr_t, intptr_t, intptr_t) override {
        if (msg == 29)
            shown.push_back({m_petLevel, m_petHunger, m_petIntimacy, m_petAccessory, m_petRenamed,
                             std::string(m_petName, strnlen(m_petName, sizeof m_petName))});
        return 0;
    }
    std::vector<Block> shown;
};

/// The window manager makes these two for the pet window (88) and the item window (12).
inline void MakePetWindows(WindowMgrSpy& windows) {
    windows.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
        if (id == 12)
            return std::make_unique<PetBlockWnd>();
        if (id == 88)
            return std::make_unique<PetNameWnd>();
        return nullptr;
    };
}

/// The pet window opened for the player's pet of the id: it is made only while there is a pet.
inline PetNameWnd* OpenPetWindow(int petId) {
    g_companionState.m_petActorId = petId;
    return dynamic_cast<PetNameWnd*>(g_windowMgr.MakeWindow(88));
}

} // namespace vel::test
