#pragma once
/// List boxes of particular windows: lines with their own colour, lines with an integer key, the
/// equipment window's title list, the navigation route steps, the server list with a tool tip per
/// line, and the member list of a chat room.
#include "ui/controls/UIChatHisBox.h"
#include "ui/controls/UIListBox.h"

#include <cstdint>
#include <string>
#include <vector>

class UIWindow;

/// Each line drawn afresh in its own colour (0x00BBGGRR).
class UIListBoxEx : public UIListBox {
  public:
    virtual void AddItem(const char* text, uint32_t colour);
    void AddItem(const char* text) override { AddItem(text, 0); }
    void ClearItems() override;
    void Resize(int cx, int cy) override;
    void OnDraw() override;
    void OnLBtnDblClk(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    std::vector<uint32_t> m_colours;

  protected:
    /// The colour a line starts in; `carried` is the colour the line before ended in.
    virtual uint32_t LineStartColour(int line, uint32_t carried) const;
    /// The fill behind a line that is not selected; 0 for none.
    virtual uint32_t MarkColour(int) const { return 0; }
    /// The value a double click on the selected line reports.
    virtual int DoubleClickValue() const { return m_selected; }
};

/// Lines with an integer key; the colour starts black and carries over from line to line, and a
/// double click reports the key.
class UIListBoxID : public UIListBoxEx {
  public:
    void AddItem(const char* text, uint32_t key) override;
    void ClearItems() override;
    int KeyOf(int line) const;

    std::vector<int32_t> m_keys;

  protected:
    uint32_t LineStartColour(int line, uint32_t carried) const override;
    int DoubleClickValue() const override { return KeyOf(m_selected); }
};

/// The equipment window's titles: lines whose key is a marked title get the mark colour.
class UIListBoxTitle : public UIListBoxID {
  public:
    UIListBoxTitle() { m_lineHeight = 15; }
    uint32_t m_markColour = 0x92C0FA;

  protected:
    uint32_t MarkColour(int line) const override;
};

/// Navigation route steps with marked lines; a click reports the line at once.
class UIListBoxNavi : public UIListBox {
  public:
    void AddItem(const char* text) override;
    void ClearItems() override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    /// Marks the line `step + step base` (steps count from 1 with the base -1).
    void SetLineMark(int step, int value);
    void ClearLineMarks();
    int GetStepBase() const { return m_stepBase; }
    void SetStepBase(int value) { m_stepBase = value; }
    void SetMarkColour(uint32_t colour);

    uint32_t m_markColour = 0xD2D2D2;
    std::vector<int32_t> m_marks;
    int32_t m_stepBase = -1;
};

/// The server list: resting the mouse on a line shows its tool tip in a balloon.
class UIServerListBox : public UIListBox {
  public:
    ~UIServerListBox() override;
    void OnMouseHover(int x, int y) override;

    std::vector<std::string> m_toolTips;
    UIWindow* m_balloon = nullptr;
    int m_balloonSerial = 0;

  private:
    void DropBalloon();
};

/// A chat room's members: own drawing with a teal selection bar; a right click selects and tells
/// the parent; hovering a cut line shows the whole line.
class UIMemberListBox : public UIChatHisBox2 {
  public:
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void OnRBtnUp(int x, int y) override;
    void OnMouseHover(int x, int y) override;
};
