#pragma once
/// An item list window placed from a layout record and resized by one grip: it keeps the record
/// (message 34), checks it by the window's kind, takes the record's size through the grip and
/// its place, writes its place and size back, and hands the grip's requests and list changes to
/// the window.
#include "ui/manager/UIRectInfo.h"
#include "ui/windows/item/UIItemBaseWnd.h"

#include <functional>

class UIItemListWnd : public UIItemBaseWnd {
  public:
    void StoreInfo() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UIRectInfo* m_layout = nullptr;

  protected:
    /// `grip`: the direction of the grip whose requests resize the window.
    explicit UIItemListWnd(int grip) : m_grip(grip) { m_useButtonBar2 = 1; }
    /// The kind the layout record is checked as.
    virtual UIRectInfo::Kind LayoutKind() const = 0;
    /// A request of the grip, snapped as the window snaps it.
    virtual void ResizeByGrip(int width, int height) = 0;
    /// The list again from the game state.
    virtual void Rebuild() = 0;
    /// The records of a saved block (message 44's bytes as the message carries them) after its
    /// first one, which must be `begin` or `otherBegin`: each goes to `each` until it returns
    /// false. False when the block starts otherwise.
    static bool
    WalkSavedBlock(intptr_t data, intptr_t size, uint16_t begin, uint16_t otherBegin,
                   const std::function<bool(uint16_t type, const uint8_t* payload, uint32_t length)>& each);
    /// A saved block that starts with `begin`: `each` sees its records up to `end`; true when `end`
    /// closed it.
    static bool ReadSavedBlock(
        intptr_t data, intptr_t size, uint16_t begin, uint16_t end,
        const std::function<void(uint16_t type, const uint8_t* payload, uint32_t length)>& each = {});
    /// A store limit record's value, when the record holds its four bytes.
    static bool LimitFromRecord(const uint8_t* payload, uint32_t length, int32_t& limit);
    /// A block of state records: `begin`, the records of `inner`, `end`.
    static std::vector<uint8_t> SavedBlock(uint16_t begin, uint16_t end,
                                           const std::vector<uint8_t>& inner = {});

  private:
    int m_grip;
};
