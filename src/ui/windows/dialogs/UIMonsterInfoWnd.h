#pragma once
/// What the map server reported about one monster: name, level, hit points, defences, size, race
/// and element, the other elements' damage against it, and its sprite.
#include "ui/windows/frame/UIFrameWnd.h"

#include <array>
#include <cstdint>
#include <string>

class UIMonsterInfoWnd : public UIFrameWnd {
  public:
    static constexpr size_t kRecordBytes = 29;

    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnMouseHover(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// The record's fields (little-endian, as the packet carries them).
    int Class() const { return S16(2); }
    int Level() const { return S16(4); }
    int Size() const { return S16(6); }
    int32_t HitPoints() const;
    int Defence() const { return S16(12); }
    int Race() const { return S16(14); }
    int MagicDefence() const { return S16(16); }
    int Element() const { return S16(18); }
    int DamagePercent(int element) const { return m_record[static_cast<size_t>(20 + element)]; }

    /// The monster's name up to its first '#'.
    static std::string ShownName();
    /// The texts of a size, race and element; empty outside their tables.
    static std::string SizeText(int size);
    static std::string RaceText(int race);
    static std::string ElementText(int element);
    /// The sprite's base path under the monster folder; empty for a class outside the job names.
    static std::string SpriteBase(int monsterClass);

    std::array<uint8_t, kRecordBytes> m_record{};

  private:
    int S16(size_t at) const {
        return static_cast<int16_t>(static_cast<uint16_t>(m_record[at] | m_record[at + 1] << 8));
    }
};
