#pragma once
/// The character server's packed 155-byte record of one character, kept as the bytes that came
/// over the wire and read and written through one field table (never through a struct cast).
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

class CHARACTER_INFO {
  public:
    static constexpr int kSize = 155;

    /// Every field: its offset and size in the record.
    enum Field : int {
        GID,
        EXP,
        MONEY,
        JOBEXP,
        JOBLEVEL,
        BODYSTATE,
        HEALTHSTATE,
        EFFECTSTATE,
        VIRTUE,
        HONOR,
        STATUSPOINT,
        HP,
        MAXHP,
        SP,
        MAXSP,
        SPEED,
        JOB,
        HEAD,
        BODY,
        WEAPON,
        LEVEL,
        SPPOINT,
        ACCESSORY3,
        SHIELD,
        ACCESSORY1,
        ACCESSORY2,
        HEADPALETTE,
        BODYPALETTE,
        NAME,
        STATS,
        CHARNUM,
        EXTRA,
        UNUSED,
        MAPNAME,
        DELETEDATE,
        ROBE,
        SLOTMOVECOUNT,
        RENAMECOUNT,
        SEX,
        FIELD_COUNT
    };
    struct Layout {
        int offset, size;
    };
    static constexpr Layout kLayout[FIELD_COUNT] = {
        {0, 4},   {4, 8},   {12, 4},  {16, 8},   {24, 4},  {28, 4},  {32, 4},  {36, 4},  {40, 4},  {44, 4},
        {48, 2},  {50, 4},  {54, 4},  {58, 2},   {60, 2},  {62, 2},  {64, 2},  {66, 2},  {68, 2},  {70, 2},
        {72, 2},  {74, 2},  {76, 2},  {78, 2},   {80, 2},  {82, 2},  {84, 2},  {86, 2},  {88, 24}, {112, 6},
        {118, 1}, {119, 1}, {120, 2}, {122, 16}, {138, 4}, {142, 4}, {146, 4}, {150, 4}, {154, 1}};

    /// A number field, little-endian; 2-byte fields are signed, 1-byte fields unsigned.
    int64_t Get(Field f) const;
    void Set(Field f, int64_t value);
    /// A text field up to its first zero, never past the field.
    std::string GetText(Field f) const;
    /// The text cut to the field, the rest of the field zeroed.
    void SetText(Field f, const std::string& text);
    /// Base stat i (0-5).
    int GetStat(int i) const { return i >= 0 && i < 6 ? m_bytes[112 + i] : 0; }
    void SetStat(int i, int value) {
        if (i >= 0 && i < 6)
            m_bytes[112 + i] = static_cast<uint8_t>(value);
    }

    int GetGID() const { return static_cast<int>(Get(GID)); }
    int GetJob() const { return static_cast<int>(Get(JOB)); }
    int GetSlot() const { return static_cast<int>(Get(CHARNUM)); }
    int GetSex() const { return static_cast<int>(Get(SEX)); }
    std::string GetName() const { return GetText(NAME); }

    void Clear() { m_bytes.fill(0); }
    /// Takes the record from 155 bytes.
    void Read(const uint8_t* src) { std::memcpy(m_bytes.data(), src, kSize); }
    const uint8_t* Bytes() const { return m_bytes.data(); }
    uint8_t* Bytes() { return m_bytes.data(); }
    bool operator==(const CHARACTER_INFO& o) const { return m_bytes == o.m_bytes; }

  private:
    std::array<uint8_t, kSize> m_bytes{};
};

/// The record of the character being created and, through its slot byte, of the slot chosen in
/// the selection window.
extern CHARACTER_INFO g_curCharInfo;
