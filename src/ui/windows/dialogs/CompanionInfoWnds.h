#pragma once
/// The companions' information windows: the pet's (picture, name, level, fullness, intimacy,
/// accessory, a command list), the homunculus' and the mercenary's (status values, bars, and
/// their own buttons). Pet and homunculus may be renamed once and fed after a confirmation.
#include "ui/windows/frame/UIFrameWnd.h"

#include <string>

class UIBarGraph4;
class UIBarGraphPlayerHp;
class UIBarGraphPlayerSp;
class UIBitmapButton;
class UICheckBox;
class UIEditCtrl2;
class UINoneVisibleButton;
class UINormalMB;
struct UIRectInfo;

/// A text of a value by bands: the message of the first band whose upper end the value does not
/// pass; values below the first band or above the last are "unknown".
struct CompanionBand {
    int upTo;
    int msgId;
};
int CompanionBandMsg(const CompanionBand* bands, size_t count, int value);
/// The pet's fullness, its intimacy (for the player's displayed job), the homunculus' intimacy.
int PetFullnessMsg(int fullness);
int PetIntimacyMsg(int intimacy, int displayJob);
int HomunIntimacyMsg(int intimacy);
/// The mercenary window's title by the mercenary's job.
int MercTitleMsg(int job);

/// What the pet and homunculus windows share: renaming from the name field and a feed
/// confirmation that they hold by serial (a box removed with all windows must not dangle).
class UICompanionFrameWnd : public UIFrameWnd {
  public:
    ~UICompanionFrameWnd() override;
    void StoreInfo() override;

    /// The pending feed confirmation when it still stands; null otherwise.
    UIWindow* PendingFeedBox() const;

    UIEditCtrl2* m_nameEdit = nullptr;
    UIRectInfo* m_layout = nullptr;
    int m_feedBoxSerial = 0;

  protected:
    /// The rename flow: a too-long or tagged name is refused with a box; otherwise a question
    /// (the pattern filled with the name) and, unless cancelled or banned, the mode message.
    void Rename(std::string& storedName, int tooLongMsg, int questionMsg, int modeMsg);
    /// Opens the feed confirmation, owned by this window.
    void OpenFeedBox();
    /// True when a message should be dropped because a confirmation is pending and did not
    /// send it.
    bool BlockedByFeedBox(UIWindow* sender) const;
    /// Handles the layout record (message 34): a record off the screen takes the kind's default.
    void TakeLayout(intptr_t record, int kind);
    /// The name field at (x, y) with the stored name (the job's name while that is empty).
    void AddNameField(int x, int y, std::string& storedName, int job);
    /// A button of "<base>.bmp", "_a" and "_b" under the interface folder.
    UIBitmapButton* AddInterfaceButton(int id, int x, int y, const char* base);
};

class UIPetInfoWnd : public UICompanionFrameWnd {
  public:
    enum : int { kRenameId = 161, kCommandId = 245 };
    enum : int { kFeed = 444, kPerform = 445, kUnequip = 446, kReturn = 447, kEvolve = 448, kAutoFeed = 449 };

    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// Fills and shows the command list (window 260).
    void OpenCommandList();
    void RunCommand(int id, int data);

    UINoneVisibleButton* m_commandArea = nullptr;
};

class UIHomunInfoWnd : public UICompanionFrameWnd {
  public:
    enum : int { kRenameId = 161, kAutoFeedId = 190, kSkillId = 266, kFeedId = 267, kDeleteId = 268 };

    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UIBarGraphPlayerHp* m_hpBar = nullptr;
    UIBarGraphPlayerSp* m_spBar = nullptr;
    UICheckBox* m_autoFeed = nullptr;
    /// The fullness bar's maximum.
    int m_fullnessMax = 100;
};

class UIMerInfoWnd : public UIFrameWnd {
  public:
    enum : int { kSkillId = 326, kDismissId = 327 };

    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void StoreInfo() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UIBarGraphPlayerHp* m_hpBar = nullptr;
    UIBarGraphPlayerSp* m_spBar = nullptr;
    UIRectInfo* m_layout = nullptr;
};

/// 0x02D8 kind 3: the server feeds the homunculus by itself, or stops.
void SendHomunAutoFeedConfig(uint32_t on);
