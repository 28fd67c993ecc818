#pragma once
/// The small question boxes of one look: the NPC shop's buy, sell or cancel choice (25), and the
/// requests of other players and last confirmations that answer OK or cancel: a trade (32), a
/// party (35), a guild (70), an alliance (72), marriage (104), adoption (105, then 110), a friend
/// (109), a star place (119), an item that binds when worn (138) and a merge that uses items up
/// (163). Each is filled by one message and answers the current mode, or the server for 138.
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class UITextViewer;
struct UIRectInfo;

class UIChooseSellBuyWnd : public UIFrameWnd {
  public:
    static constexpr int kWindowId = 25;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    std::vector<uint8_t> GetStateRecords() override;

    int32_t m_npcId = 0;
    UITextViewer* m_textViewer = nullptr;

  protected:
    /// The question viewer with its first text.
    void MakeViewer(int cx, int cy, const char* text);
    /// The viewer emptied and given one text (wrap value 38, or 138 for lines without markup).
    void ShowText(const std::string& text, int wrap = 38);
    void AddText(const std::string& text, int wrap = 38);
};

/// One row per dialog of the family: its fill message, its question, its answers and records.
struct SAcceptDialogRow {
    int windowId;
    int fillMsg;
    int questionMsg; ///< the message after "(name)", or the whole question
    int answerMode;  ///< mode message of the answer; 0 none
    bool recorded;   ///< the answer is recorded for a replay
    uint16_t block;  ///< first state record type; 0 for the shared trade block
    int suffixMsg;   ///< the question the name record leaves out; 0: no name record
};

class UIExchangeAcceptWnd : public UIChooseSellBuyWnd {
  public:
    static constexpr int kWindowId = 32;
    UIExchangeAcceptWnd() : UIExchangeAcceptWnd(kWindowId) {}
    void StoreInfo() override;
    void OnCreate(int cx, int cy) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    std::vector<uint8_t> GetStateRecords() override;

    /// The trade requester's number in letters, one per digit from the hundred-millions down.
    static std::string NumberInLetters(uint32_t number);
    /// The second line of a trade request; empty when the number or level shows none.
    static std::string CodeLine(int32_t number, int32_t level);
    /// The payload of a name record: the viewer's text less the question, cut within the text.
    std::string NameRecordText() const;

    UIRectInfo* m_layout = nullptr;
    int32_t m_requestId = 0;
    int32_t m_requestId2 = 0;

  protected:
    explicit UIExchangeAcceptWnd(int windowId);
    const SAcceptDialogRow& Row() const { return *m_row; }
    /// The request's values kept and its question shown.
    virtual void Fill(intptr_t a, intptr_t b, intptr_t c);
    /// OK (true) or cancel.
    virtual void Answer(bool ok);
    /// What message 123 does with a name or value read back.
    virtual void Restore(const std::string& text, const uint8_t* payload, uint32_t length);
    void Close(int windowId) const;
    intptr_t ToMode(int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0) const;

  private:
    const SAcceptDialogRow* m_row;
};

/// The dialogs whose fill and answers are their row's alone.
#define VEL_ACCEPT_DIALOG(Name, Id)                                                                          \
    class Name : public UIExchangeAcceptWnd {                                                                \
      public:                                                                                                \
        static constexpr int kWindowId = Id;                                                                 \
        Name() : UIExchangeAcceptWnd(Id) {}                                                                  \
    }
VEL_ACCEPT_DIALOG(UIJoinPartyAcceptWnd, 35);
VEL_ACCEPT_DIALOG(UIAllyGuildAcceptWnd, 72);
VEL_ACCEPT_DIALOG(UICoupleAcceptWnd, 104);
#undef VEL_ACCEPT_DIALOG

class UIJoinGuildAcceptWnd : public UIExchangeAcceptWnd {
  public:
    static constexpr int kWindowId = 70;
    UIJoinGuildAcceptWnd() : UIExchangeAcceptWnd(kWindowId) {}

  protected:
    void Fill(intptr_t a, intptr_t b, intptr_t c) override;
    void Answer(bool ok) override;
};

class UIBabyAcceptWnd : public UIExchangeAcceptWnd {
  public:
    static constexpr int kWindowId = 105;
    UIBabyAcceptWnd() : UIExchangeAcceptWnd(kWindowId) {}

  protected:
    void Answer(bool ok) override;
};

class UIBabyAcceptWnd2 : public UIExchangeAcceptWnd {
  public:
    static constexpr int kWindowId = 110;
    UIBabyAcceptWnd2() : UIExchangeAcceptWnd(kWindowId) {}

  protected:
    void Fill(intptr_t a, intptr_t b, intptr_t c) override;
};

class UIJoinFriendAcceptWnd : public UIExchangeAcceptWnd {
  public:
    static constexpr int kWindowId = 109;
    UIJoinFriendAcceptWnd() : UIExchangeAcceptWnd(kWindowId) {}

  protected:
    void Fill(intptr_t a, intptr_t b, intptr_t c) override;
    void Answer(bool ok) override;
};

class UIMixAcceptWnd : public UIExchangeAcceptWnd {
  public:
    static constexpr int kWindowId = 163;
    UIMixAcceptWnd() : UIExchangeAcceptWnd(kWindowId) {}
    int32_t m_placeIndex = 0;

  protected:
    void Fill(intptr_t a, intptr_t b, intptr_t c) override;
    void Answer(bool ok) override;
};

class UIStarPlaceAcceptWnd : public UIExchangeAcceptWnd {
  public:
    static constexpr int kWindowId = 119;
    UIStarPlaceAcceptWnd() : UIExchangeAcceptWnd(kWindowId) {}
    std::vector<uint8_t> GetStateRecords() override;
    int32_t m_placeIndex = 0;

  protected:
    void Fill(intptr_t a, intptr_t b, intptr_t c) override;
    void Answer(bool ok) override;
    void Restore(const std::string& text, const uint8_t* payload, uint32_t length) override;
};

class UIYourItemWnd : public UIExchangeAcceptWnd {
  public:
    static constexpr int kWindowId = 138;
    UIYourItemWnd() : UIExchangeAcceptWnd(kWindowId) {}
    int32_t m_itemIndex = 0;
    int32_t m_equipLocation = 0;

  protected:
    void Fill(intptr_t a, intptr_t b, intptr_t c) override;
    void Answer(bool ok) override;
};
