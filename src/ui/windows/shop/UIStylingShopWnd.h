#pragma once
/// The styling shop: the player tries hair colours and styles, clothes colours and headgears of
/// the shop's catalogue on a preview of the own character, keeps up to three looks as favourites
/// and buys the parts that differ from the current look.
#include "ui/controls/UIButton.h"
#include "ui/UIScrollWnd.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class UICheckBox;
class UIStaticBitmap;
class UIDisplayCharacter;
class UIShowInfoWnd;
class UIMyStyleWnd;

/// A tab or colour button that latches pressed: only its owner puts it back.
class UIStylingShopButton : public UIBitmapButton {
  public:
    void OnMouseMove(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
};

/// The base of every page and of a favourites slot: a preview and its payment panel.
class UIStylingshopTabParentWnd : public UIWindow {
  public:
    void OnCreate(int, int) override {}
    void OnDraw() override {}
    intptr_t SendMsg(UIWindow*, int, intptr_t, intptr_t, intptr_t, intptr_t) override { return 0; }

    UIDisplayCharacter* m_preview = nullptr;
    UIShowInfoWnd* m_panel = nullptr;
};

/// The look a preview holds: goods values and the catalogue positions they were chosen at.
struct StylingLook {
    int32_t slotNum = 0;
    int32_t direction = 0;
    int32_t robe = 0;
    int32_t headStyle = 0;
    int32_t bodyStyle = 0;
    int32_t headPalette = 0;
    int32_t bodyPalette = 0;
    int32_t topAcc = 0;
    int32_t midAcc = 0;
    int32_t bottomAcc = 0;
    /// Hair colour, hair style, clothes colour, top, middle, bottom.
    std::array<int32_t, 6> seq{};
};

class UIDisplayCharacter : public UIWindow {
  public:
    enum Part { kHeadPaletteSeq = 0, kHeadStyleSeq, kBodyPaletteSeq, kTopSeq, kMidSeq, kBottomSeq };

    UIDisplayCharacter() = default;
    explicit UIDisplayCharacter(bool withoutButtons) : m_withoutButtons(withoutButtons ? 1 : 0) {}

    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    void CopyLook(const UIDisplayCharacter& source);
    void SetLook(int headStyle, int bodyPalette, int headPalette, int top, int mid, int bottom, int robe);
    void ResetToPlayer();
    void FindSequence(const char* table, int part);
    void UpdateFavouriteButton(bool isFavourite);
    void SetSelectedShadow(bool selected);
    void StepNext(const char* table, int32_t& sequence, int32_t& value);
    void StepPrevious(const char* table, int32_t& sequence, int32_t& value);
    /// Putting on the headgear worn already takes it off (view id and position 0).
    void ToggleTop(int view);
    void ToggleMid(int view);
    void ToggleBottom(int view);

    std::string m_shadowBitmap;
    StylingLook m_look;
    uint32_t m_createTime = 0;
    UIBitmapButton* m_favouriteButton = nullptr;
    uint8_t m_withoutButtons = 0;
    int m_shadowX = 32, m_shadowY = 76;
};

class UIShowInfoWnd : public UIWindow {
  public:
    static constexpr int kRows = 6;

    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    void Setup(int pageId);
    /// Sends the checked rows as one purchase; false when no row is checked (nothing sent).
    bool SendPurchase();
    void CollectChanges();
    void ResetIfStale(bool& colourAllowed);
    void GetPayment(int kind, int& diru, int& item, int& alternative) const;
    bool CheckAffordable(int row, int64_t diru, int item, int alternative);
    bool CheckDiru(int64_t total, int row);
    void DrawRowIcon(int kind, int diru, int item, bool payable, int row);
    void ResetRows();
    int RowHeight() const { return m_h / kRows; }

    UIDisplayCharacter* m_preview = nullptr;
    std::array<UICheckBox*, kRows> m_checks{};
    uint8_t m_showHelp = 0;
    uint8_t m_showIcon = 0;
    uint8_t m_showDottedLine = 0;
    int m_rowTop = 5;
    int m_fontHeight = 12;
    uint8_t m_allPayable = 0;
    std::array<uint8_t, 6> m_listed{};
    std::vector<int> m_rows;
    int m_iconX = 0, m_iconY = 0;
    int m_textX = 0, m_textY = 0;
    std::string m_rowBoxBitmap;
    std::string m_checkedBitmap, m_uncheckedBitmap;
    int m_checkX = 0;
};

class UIBasicStylingWnd : public UIStylingshopTabParentWnd {
  public:
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    std::vector<UIStylingShopButton*> m_colourButtons;
};

class UI2ndCostumeWnd : public UIStylingshopTabParentWnd {
  public:
    void OnDraw() override;
};

class UIAccBitmapButton : public UIBitmapButton {
  public:
    void OnRBtnUp(int x, int y) override;

    int32_t m_tableIndex = 0;
    int32_t m_kind = 0;
};

class UIAccessoryShowCase : public UIScrollWnd {
  public:
    UIAccessoryShowCase(int width, int height);
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    void BuildCatalogue();
    void FindSequence(const char* table, int goods, int32_t& position) const;
    void SelectAccessory(int itemId, int kind);

    std::array<int32_t, 3> m_currentSeq{};
    std::vector<UIStaticBitmap*> m_shadows;
    std::vector<UIAccBitmapButton*> m_icons;
    int m_width = 0, m_height = 0;
};

class UIAccessoryCusWnd : public UIStylingshopTabParentWnd {
  public:
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UIAccessoryShowCase* m_showCase = nullptr;
};

class UISlotOfMyStyleWnd : public UIStylingshopTabParentWnd {
  public:
    void OnCreate(int cx, int cy) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
};

class UISlotForSelectWnd : public UIWindow {
  public:
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
};

/// One record of the favourites file.
struct FavouriteRecord {
    std::string characterName;
    StylingLook look;
};

class UIMyStyleWnd : public UIStylingshopTabParentWnd {
  public:
    static constexpr int kSlots = 3;

    ~UIMyStyleWnd() override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    bool AddSlot(UIDisplayCharacter& preview);
    bool ContainsLook(const UIDisplayCharacter& preview) const;
    void BuySelected();
    /// The server took the purchase sent from the selected slot: the look leaves the favourites.
    void ConfirmPurchase();
    void LoadFavourites();
    void SaveFavourites();
    std::string FormatSlotRecord(int slot) const;

    /// Walks the records of a favourites file's text in file order and hands each complete one to
    /// `take`; a record it takes has its goods values and garment cleared and its slot set to 4
    /// before the scan goes on, so a stray "*" adds nothing. Names and positions carry over.
    static void ParseFavourites(const std::string& text, const std::function<bool(const FavouriteRecord&)>& take);
    static std::string FormatRecord(const FavouriteRecord& record);
    static const char* const kFileName;

    int m_selected = 0;
    std::array<UISlotOfMyStyleWnd*, kSlots> m_slots{};
    std::array<UIBitmapButton*, kSlots> m_deleteButtons{};
    std::array<UIBitmapButton*, kSlots> m_turnLeftButtons{};
    std::array<UIBitmapButton*, kSlots> m_turnRightButtons{};
    /// The slot whose look was sent to be bought; -1 for none. A refused purchase keeps it.
    int m_pendingPurchase = -1;

  private:
    UISlotOfMyStyleWnd* MakeSlot(int slot, const UIDisplayCharacter& look);
    void RemoveSlot(int slot);
    void ActivateButtons(int slot, bool on);
};

class UIStylingShopWnd : public UIFrameWnd {
  public:
    static constexpr int kWindowId = 281;
    enum : int { kTabHair = 177, kTabAccessory = 474, kTab2ndCostume = 475, kTabFavourite = 473 };

    ~UIStylingShopWnd() override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    void AddTab(const std::string& normal, const std::string& hover, const std::string& pressed, int id,
                UIStylingshopTabParentWnd* page, int tooltip);
    void SetBuyEnabled(bool enabled);
    bool IsFavouritesPageShown() const;
    void UpdateBuyFromFavourites();
    bool AreFavouriteSlotsFull() const;
    bool AddToFavourites();
    void ApplySavedLook(const UIDisplayCharacter& preview);
    UIAccessoryCusWnd* FindAccessoryPage() const;
    void RefreshFavouriteMark();

    UIBitmapButton* m_buyButton = nullptr;
    UIDisplayCharacter* m_sharedPreview = nullptr;
    std::map<UIStylingShopButton*, UIStylingshopTabParentWnd*> m_tabs;

  private:
    UIStylingshopTabParentWnd* ShownPage() const;
    UIStylingshopTabParentWnd* PageOf(int id) const;
    UIMyStyleWnd* Favourites() const;
};

/// The styling shop's purchase was accepted (result 0 of its answer).
void StylingShopPurchaseAccepted();
