#pragma once
/// The two windows that show a pet's name and state, made without their pictures for packet tests:
/// the pet window with a bare name field, and the item window that keeps each pet block it was
/// asked to show.
#include "ui/controls/UIEditVariants.h"
#include "ui/windows/dialogs/CompanionInfoWnds.h"
#include "ui/windows/item/UIItemCollectionWnd.h"

#include <cstring>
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

} // namespace vel::test
