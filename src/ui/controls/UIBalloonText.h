#pragma once
/// Windows that only show text: help balloons, translucent tooltips with coloured lines,
/// achievement notices and names over actors. Their owners create, place and expire them; the
/// mouse passes through them.
#include "ui/UIWindow.h"

#include <cstdint>
#include <string>
#include <vector>

class UIBalloonText : public UIWindow {
  public:
    UIBalloonText() : UIWindow(false) {}

    /// The lines become the text broken into lines of at most lineBytes bytes; 0 (nothing
    /// changed) for an empty text.
    int SetText(const char* text, int lineBytes);

    bool IsHitTestable() override { return false; }
    /// Counts frames so that owners can let the balloon expire.
    void OnProcess() override { ++m_frameCount; }
    void OnDraw() override;

    /// The face a font style draws with (0 for style 0 and unknown styles).
    static int StyleFont(int style);

    uint8_t m_flag = 0;
    int m_fontHeight = 12;
    std::vector<std::string> m_lines;
    uint32_t m_textColor = 0xFFFFFF;
    uint32_t m_shadowColor = 0;
    /// The owner's value (the modes' help balloon keeps its caller's here).
    int16_t m_userValue = 0;
    int16_t m_fontStyle = 0;
    uint8_t m_colorCodes = 0;
    int m_frameCount = 0;

  protected:
    /// The drawing height: the font height, or 12 with a font style.
    int DrawHeight() const { return m_fontStyle != 0 ? 12 : m_fontHeight; }
};

/// A balloon over a translucent box with a thin frame; each line may have its own colour.
class UITransBalloonText : public UIBalloonText {
  public:
    void AddLine(const char* text);
    void AddColoredLine(const char* text, uint32_t colour);
    void SetColoredText(const char* text, uint32_t colour);
    void SetWrappedText(const char* text, int lineBytes);
    void SetWrappedText(const std::string& text, int lineBytes) { SetWrappedText(text.c_str(), lineBytes); }
    /// Index -1: the last line. Only an existing, non-empty line is replaced.
    void ReplaceLine(const char* text, int index);
    void SetFontHeight(int height);
    void SetBackColor(uint32_t argb) { m_boxColor = argb; }
    /// Sizes the balloon to its lines.
    void Layout();

    void Resize(int cx, int cy) override;
    void Move(int x, int y) override;
    void OnCreate(int cx, int cy) override;
    bool GetBackgroundBox(UIBackgroundBox* out) override;
    void OnDraw() override;

    int m_boxX = 0, m_boxY = 0, m_boxW = 0, m_boxH = 0;
    uint32_t m_boxColor = 0;
    std::vector<uint32_t> m_lineColors;
    uint32_t m_frameColor = 0x5C5C5C;

  protected:
    /// The line's colour, or the text colour when it has none.
    uint32_t LineColor(size_t i) const;
};

/// An achievement notice: the lines centred in the box, without a frame.
class UIAchBalloonText : public UITransBalloonText {
  public:
    void OnDraw() override;
    int m_fontId = 0;
};

/// The character information balloon; its owner draws its contents.
class UICharInfoBalloonText : public UITransBalloonText {};

/// One line of colour-coded text over the translucent box.
class UIColorTransBalloonText : public UITransBalloonText {
  public:
    void OnDraw() override;
};

/// What a name balloon shows of an actor.
struct UINameRecord {
    std::string name;
    std::string guildName;
    /// The second line's left and right parts; the right part is used up to its stored length.
    std::string secondLeft;
    std::string secondRight;
    std::string partyName;
    std::string topLine;
    bool noMonsterIcon = false;
};

/// A name over an actor, with an emblem or a monster-rank icon beside it.
class UINameBalloonText : public UIBalloonText {
  public:
    virtual void SetIcon(const char* name, int iconKind);
    virtual void SetActorName(const UINameRecord& record, bool cut, int monsterKind);
    /// 0 when the text is already the first line.
    virtual int SetText(const char* text);
    void OnDraw() override;

    std::string m_iconName;
    int m_textWidth = 0;
    uint8_t m_monsterKind = 0;
    uint8_t m_iconKind = 0;

  protected:
    /// Width of a text in the name font.
    int NameWidth(const std::string& text);
    /// The monster-rank bitmap of a kind (none for other kinds).
    static std::string MonsterIconName(int kind);
};

/// A name written from top to bottom (the name balloon's left and right placements), its icon
/// above it.
class UIVerticalNameBalloonText : public UINameBalloonText {
  public:
    int SetText(const char* text) override;
    /// The lines of the record, each a column; the balloon is sized down, not across.
    void SetActorName(const UINameRecord& record, bool cut, int monsterKind) override;
    void SetIcon(const char* name, int iconKind) override;
    void OnDraw() override;
    int m_textLength = 0;

  private:
    /// A column per line and the icon's room above them: what is drawn is inside the balloon.
    void SizeDown();
};
