#pragma once
/// The battlefield queue window (id 157): the battlefields of the queue list, the details and the
/// picture of the one picked, and the applications alone, as a party or as a guild, each asked
/// again and checked against the player's party or guild first.
#include "data/xls/TableMng.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>

class UIBitmapButton;
class UIStaticText;
class UIEntryQueueListBox;
struct UIRectInfo;

class UIEntryQueueWnd : public UIFrameWnd {
  public:
    static constexpr int kRowCount = 7;
    /// Control ids of the buttons.
    enum { kApplyAlone = 0, kApplyParty = 1, kApplyGuild = 2, kHelp = 3 };

    void StoreInfo() override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// Makes the queue the manager's selected one and fills the rows with it (empty rows for none).
    void ShowDetails(ENTRY_QUEUE_INFO* queue);
    /// The list's selected line.
    int GetSelectedLine() const;

    UIBitmapButton* m_helpButton = nullptr;
    UIStaticText* m_labels[kRowCount] = {};
    UIStaticText* m_values[kRowCount] = {};
    UIEntryQueueListBox* m_listBox = nullptr;
    UIRectInfo* m_savedRect = nullptr;

  private:
    /// The checks of an application of the type (1 alone, 2 party, 4 guild); false after the
    /// box that says why not.
    bool MayApply(int type) const;
    void ApplyAfterQuestion(int type, int questionMsg);
};
