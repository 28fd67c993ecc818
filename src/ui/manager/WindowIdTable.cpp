#include "ui/manager/WindowIdTable.h"

#include "platform/window/MessageBox.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <set>
#include <string>

namespace {

// Position part of a row, built by the short helpers below and copied field by field into
// SWindowIdRow by Row. What the numbers mean depends on kind: for Right they are a distance from
// the right screen edge, for Half an offset from the middle.
struct Place {
    WndPos kind;
    // PlaceByRule reads dy for the A rule alone, so the other helpers leave it 0.
    int x = 0, y = 0, dy = 0;
};
// Fixed screen pixels, the same at every resolution.
consteval Place At(int x, int y) { return {WndPos::Abs, x, y, 0}; }
// Coordinates laid out for a 640 x 480 screen: x keeps its distance from the middle of the screen,
// y is scaled with the height, and dy is added after the scaling, so it stays a fixed number of
// pixels.
consteval Place A(int x, int y, int dy = 0) { return {WndPos::A, x, y, dy}; }
// Also based on 640 x 480, but y is shifted by half the extra height instead of being scaled. The
// two rules agree only where the scaled and shifted values happen to meet, so A and B can't be
// swapped freely.
consteval Place B(int x, int y) { return {WndPos::B, x, y, 0}; }
// x follows the middle of the screen as in A and B, while y stays an absolute pixel row.
consteval Place SX(int x, int y) { return {WndPos::SXAbs, x, y, 0}; }
// x is measured from the right screen edge to the window's left side, so it has to include the
// width. Right(145, 17) for the 128 wide window 14 leaves 145 - 128 = 17 pixels free on the right.
consteval Place Right(int x, int y) { return {WndPos::Right, x, y, 0}; }
consteval Place RightBottom(int x, int y) { return {WndPos::RightBottom, x, y, 0}; }
consteval Place Bottom(int x, int y) { return {WndPos::Bottom, x, y, 0}; }
consteval Place Half(int x, int y) { return {WndPos::Half, x, y, 0}; }
// Like Half, but the sum is done in double and cut to int at the end. The two differ when the
// result falls just below zero; see PlaceByRule.
consteval Place HalfD(int x, int y) { return {WndPos::HalfD, x, y, 0}; }
// y is left 0 because PlaceByRule derives it from the window height.
consteval Place RightMid(int x) { return {WndPos::RightCentredY, x, 0, 0}; }
// The corner and centred places carry no coordinates: they come wholly from the screen and window
// sizes, so the size must be known first.
constexpr Place kCornerBR{WndPos::CornerBR};
constexpr Place kCentred{WndPos::Centred};
constexpr Place kCentredF{WndPos::CentredF};
// PlaceByRule treats NotMoved and Special alike: it returns false and writes no coordinates. The
// two kinds stay distinct in the row for whoever reads row.pos.
constexpr Place kNotMoved{WndPos::NotMoved};
constexpr Place kSpecialPlace{WndPos::Special};

// Lets a table entry add its rarer fields by chaining, as in Row(...).Closes(21). Each step is
// consteval and returns a changed copy, so the whole chain folds into a constant and nothing runs
// at startup.
struct RowBuilder {
    SWindowIdRow r;
    // Overrides the message that Row picked from the layout argument. Row 28 has a layout name yet
    // uses Message53, and row 1 has none yet uses NullRecord.
    consteval RowBuilder Msg(WndLayoutMsg m) const {
        RowBuilder b = *this;
        b.r.layoutMsg = m;
        return b;
    }
    // Stores the id of another window in the row; 11 names 21 and 37 names 49. Row starts the
    // field at -1 because 0 is a real id and couldn't mean "no window".
    consteval RowBuilder Closes(int id) const {
        RowBuilder b = *this;
        b.r.closes = id;
        return b;
    }
    // Stores a linked id in the same way as Closes: 23 names 50, 41 names 42 and 174 names 175.
    consteval RowBuilder Makes(int id) const {
        RowBuilder b = *this;
        b.r.makes = id;
        return b;
    }
    // Replaces the Fixed size that Row always sets. With any other kind DefaultGeometry ignores
    // the row's w and h, so the 600 x 98 of row 1 is not what it returns.
    consteval RowBuilder Size(WndSize s) const {
        RowBuilder b = *this;
        b.r.size = s;
        return b;
    }
    // Implicit on purpose: kRows is an array of SWindowIdRow, and this conversion lets each chain
    // stand there as an element without a cast.
    consteval operator SWindowIdRow() const { return r; }
};

// Builds one row from the common arguments. The id is the key, not the class name:
// UIItemStoreSubWnd serves 146 to 152 and 309, and arg (0 to 7) tells those rows apart.
consteval RowBuilder Row(int id, const char* cls, int w, int h, Place p, const char* layout = nullptr,
                         uint32_t notes = 0, int arg = 0) {
    // The values are matched to the members of SWindowIdRow by position, so a change in that
    // struct's member order has to be repeated here. A layout name selects the Record message and
    // a null one selects None, unless Msg is chained afterwards.
    return {{id, cls, WndSize::Fixed, w, h, p.kind, p.x, p.y, p.dy, layout,
             layout ? WndLayoutMsg::Record : WndLayoutMsg::None, notes, arg, -1, -1}};
}

// Short names that keep the table readable. kNew stands for two bits, so a row that wants a new
// window on every call without the NoSetShow bit, such as 230, has to spell out kWndNewEveryCall.
constexpr uint32_t kSnap = kWndSnap, kOpen = kWndOpenFlag, kNew = kWndNewEveryCall | kWndNoSetShow,
                   kOnce = kWndOnce, kAsIs = kWndAsIs, kNoShow = kWndNoSetShow,
                   kMsgFirst = kWndLayoutBeforeAdd, kShowFirst = kWndShowBeforeAdd, kReplay = kWndReplayEvent,
                   kHook = kWndHook;

// Records kept in the manager only while the program runs carry names of ours in lower case.
constexpr SWindowIdRow kRows[] = {
    Row(0, "UIBasicInfoWnd", 220, 55, At(0, 0), "BASICINFOWNDINFO", kHook),
    Row(1, "UINewChatWnd", 600, 98, kNotMoved, nullptr, kNoShow | kHook)
        .Size(WndSize::Special)
        .Msg(WndLayoutMsg::NullRecord),
    Row(2, "UISelectServerWnd", 280, 200, A(185, 300, -80), nullptr, kNew),
    Row(3, "UILoginWnd", 280, 120, A(185, 300), nullptr, kNew),
    Row(4, "UIMakeCharWnd", 150, 286, kCentred, nullptr, kNew),
    Row(6, "UIWaitWnd", 280, 120, A(185, 300), nullptr, kNew),
    Row(7, "UILoadingWnd", 240, 15, Half(-100, 160)),
    Row(8, "UIItemWnd", 280, 120, At(0, 120), "ITEMWNDINFO", kSnap | kOpen | kReplay),
    Row(9, "UIToolTipWnd", 200, 120, A(185, 300), nullptr, kNew),
    Row(10, "UIEquipWnd", 280, 167, A(185, 300), "EQUIPWNDINFO", kSnap | kOpen, 0),
    Row(11, "UIStatusWnd", 280, 120, A(185, 300), "STATUSWNDINFO", kSnap | kOpen).Closes(21),
    Row(12, "UIItemCollectionWnd", 280, 120, A(185, 300), "ITEMCOLLECTIONWNDINFO"),
    Row(14, "UIMinimapZoomWnd", 128, 140, Right(145, 17)),
    Row(15, "UIItemDropCntWnd", 182, 46, A(200, 200), nullptr, kAsIs | kNoShow),
    Row(16, "UISayDialogWnd", 280, 180, A(200, 100), "SAYDIALOGWNDINFO"),
    Row(17, "UIChooseWnd", 280, 120, A(200, 300), "CHOOSEWNDINFO"),
    Row(18, "UIMenuWnd", 4, 4, A(200, 300)),
    Row(19, "UIRestartWnd", 280, 120, A(185, 300)),
    Row(20, "UINoticeConfirmWnd", 280, 120, A(185, 300), nullptr, kNew),
    Row(21, "UINotifyLevelUpWnd", 43, 43, RightBottom(43, 43)),
    Row(22, "UIItemShopWnd", 280, 120, At(0, 200), "ITEMSHOPWNDINFO"),
    Row(23, "UIItemPurchaseWnd", 280, 120, At(300, 200), "ITEMPURCHASEWNDINFO").Makes(50),
    Row(24, "UIItemSellWnd", 280, 120, At(300, 200), "ITEMSELLWNDINFO"),
    Row(25, "UIChooseSellBuyWnd", 280, 120, A(185, 300)),
    Row(26, "UIComboBoxWnd", 16, 16, A(200, 300)),
    Row(27, "UIChatRoomMakeWnd", 280, 120, A(185, 300)),
    Row(28, "UIChatRoomWnd", 280, 120, A(200, 300), "CHATROOMWNDINFO").Msg(WndLayoutMsg::Message53),
    Row(29, "UIPasswordWnd", 176, 46, A(200, 200)),
    Row(30, "UIChatRoomChangeWnd", 280, 120, A(185, 300)),
    Row(31, "UIExchangeWnd", 560, 377, A(100, 100)),
    Row(32, "UIExchangeAcceptWnd", 280, 120, A(200, 200), "EXCHANGEACCEPTWNDINFO"),
    Row(33, "UIItemStoreWnd", 280, 458, A(200, 200), "ITEMSTOREWNDINFO"),
    Row(34, "UIMessengerGroupWnd", 273, 326, A(200, 200), "MESSENGERGROUPWNDINFO", kOpen | kHook),
    Row(35, "UIJoinPartyAcceptWnd", 280, 120, A(200, 200)),
    Row(36, "UIShortCutWnd", 290, 34, A(200, 200), "SHORTCUTWNDINFO", kSnap | kAsIs | kNoShow),
    Row(37, "UINewSkillListWnd", 560, 400, A(50, 50), "SKILLLISTWNDINFO", kOpen).Closes(49),
    Row(38, "UITipOfTheDayWnd", 280, 180, A(200, 120)),
    Row(39, "UIChooseWarpWnd", 280, 120, A(200, 300)),
    Row(40, "UIMerchantItemWnd", 280, 120, A(200, 120), "MERCHANTITEMWNDINFO", kOpen | kHook),
    Row(41, "UIMerchantShopMakeWnd", 320, 260, A(185, 200), "MERCHANTSHOPMAKEWNDINFO", 0, 0).Makes(42),
    Row(42, "UIMerchantMirrorItemWnd", 280, 120, A(0, 120), "MERCHANTMIRRORITEMWNDINFO", 0, 0),
    Row(43, "UIMerchantItemShopWnd", 280, 120, At(0, 200), "MERCHANTITEMSHOPWNDINFO", 0, 0),
    Row(44, "UIMerchantItemPurchaseWnd", 280, 120, At(300, 200), "MERCHANTITEMPURCHASEWNDINFO", 0, 0),
    Row(45, "UIMerchantItemMyShopWnd", 280, 120, At(0, 200), "MERCHANTITEMMYSHOPWNDINFO", 0, 0),
    Row(46, "UISkillDescribeWnd", 280, 120, A(185, 300, -120)),
    Row(47, "UICardItemIllustWnd", 300, 417, A(0, 0)),
    Row(48, "UIQuitWnd", 280, 120, A(185, 300)),
    Row(49, "UINotifyJobLevelUpWnd", 43, 43, Bottom(0, 43)),
    Row(50, "UIItemParamChangeDisplayWnd", 280, 34, A(185, 300, -34), "ITEMPARAMCHANGEDISPLAYWNDINFO", kHook),
    Row(51, "UICandidateWnd", 292, 34, kCornerBR, nullptr, kHook).Size(WndSize::Special),
    Row(52, "UICompositionWnd", 34, 34, At(0, 0)),
    Row(53, "UIPartySettingWnd", 130, 180, A(200, 120), "PARTYSETTINGWNDINFO", kHook).Size(WndSize::Special),
    Row(55, "UISkillNameChangeWnd", 280, 48, B(185, 180)),
    Row(56, "UINpcEditDialogWnd", 176, 46, A(200, 200)),
    Row(58, "UINotifyItemObtainWnd", 180, 32, SX(220, 75)),
    Row(59, "", 0, 0, kSpecialPlace, nullptr, kHook),
    Row(60, "UIGuildInfoManageWnd", 400, 317, At(0, 147), "guild"),
    Row(61, "UIGuildMemberManageWnd", 400, 317, At(0, 147), "guild"),
    Row(62, "UIGuildPositionManageWnd", 400, 317, At(0, 147), "guild"),
    Row(63, "UIGuildSkillWnd", 400, 317, At(0, 147), "guild"),
    Row(64, "UIGuildBanishedMemberWnd", 400, 317, At(0, 147), "guild"),
    Row(65, "UIGuildNoticeWnd", 400, 317, At(0, 147), "guild"),
    Row(66, "UIGuildTotalInfoWnd", 400, 317, At(0, 147), "guild"),
    Row(68, "UIFriendOptionWnd", 213, 90, A(200, 120), "FRIENDOPTIONWNDINFO"),
    Row(69, "", 0, 0, kSpecialPlace, nullptr, kHook),
    Row(70, "UIJoinGuildAcceptWnd", 280, 120, A(200, 200)),
    Row(72, "UIAllyGuildAcceptWnd", 280, 120, A(200, 200)),
    Row(73, "UIItemIdentifyWnd", 200, 200, A(200, 200), "ITEMIDENTIFYWNDINFO"),
    Row(74, "UIItemCompositionWnd", 200, 200, A(200, 200), "ITEMCOMPOSITIONWNDINFO"),
    Row(75, "UIGuildLeaveReasonDescWnd", 280, 80, A(200, 120)),
    Row(76, "UIGuildBanReasonDescWnd", 280, 80, A(200, 120)),
    Row(77, "UIMonsterInfoWnd", 400, 200, At(0, 0), nullptr, kNew),
    Row(78, "UIIllustWnd", 4, 4, A(200, 120), nullptr, kHook),
    Row(79, "UIMakeTargetListWnd", 280, 150, A(185, 300, -60)),
    Row(80, "UIMakeTargetProcessWnd", 280, 150, A(185, 300, -60)),
    Row(81, "UIMakeTargetResultWnd", 280, 120, A(185, 300, -60)),
    Row(82, "UICombinedCardItemCollectionWnd", 280, 120, A(185, 300), "COMBINEDCARDITEMCOLLECTIONWNDINFO"),
    Row(84, "UITalkboxTrapInputWnd", 280, 120, A(185, 300, -60), nullptr, kNew),
    Row(85, "UIKeyStrokeWnd", 60, 18, A(185, 300, -60)),
    Row(86, "UIEmotionWnd", 375, 260, A(185, 300, -60), "emotion", kMsgFirst),
    Row(87, "UIEmotionListWnd", 246, 330, A(185, 400, -60), "emotionlist", kMsgFirst),
    Row(88, "UIPetInfoWnd", 280, 160, A(185, 400, -60), "pet", kMsgFirst | kHook),
    Row(90, "UIPetEggListWnd", 200, 200, A(200, 200)),
    Row(91, "UIPetTamingDeceiveWnd", 196, 256, Half(-98, -128)),
    Row(93, "UINoticeWnd", 600, 400, B(33, 40), nullptr, kNew),
    Row(94, "UIMakingArrowListWnd", 200, 200, A(200, 200)),
    Row(95, "UISelectCartWnd", 385, 98, A(200, 200)),
    Row(99, "UISpellListWnd", 200, 200, A(200, 200), nullptr, kHook),
    Row(100, "UINpcTextEditDialogWnd", 346, 46, A(200, 200)),
    Row(101, "UIGraffiStrboxWnd", 280, 120, A(185, 300, -60), nullptr, kNew),
    Row(103, "UIProhibitListWnd", 500, 400, A(100, 100)),
    Row(104, "UICoupleAcceptWnd", 280, 120, A(200, 200)),
    Row(105, "UIBabyAcceptWnd", 280, 120, A(200, 200)),
    Row(106, "UIBookWnd", 600, 420, A(0, 0)),
    Row(107, "UIItemRepairWnd", 280, 150, A(185, 300, -60)),
    Row(109, "UIJoinFriendAcceptWnd", 280, 120, A(200, 200)),
    Row(110, "UIBabyAcceptWnd2", 280, 120, A(200, 200)),
    Row(111, "UIWeaponRefineWnd", 280, 150, A(185, 300, -60)),
    Row(112, "UICommandListWnd", 250, 200, A(400, 200)),
    Row(113, "UIHomunInfoWnd", 280, 208, A(185, 400, -60), "homun", kMsgFirst | kHook),
    Row(114, "UISkillListWnd", 280, 120, A(200, 200), "homunskill", kOpen | kHook, 1),
    Row(116, "UIAutoMessageWnd", 280, 48, B(185, 180)),
    Row(119, "UIStarPlaceAcceptWnd", 280, 120, A(200, 200)),
    Row(125, "UIMerInfoWnd", 280, 180, A(185, 400, -60), "mer", kMsgFirst | kHook),
    Row(126, "UISkillListWnd", 280, 120, A(200, 200), "merskill", kOpen | kHook, 2),
    Row(127, "UISelCharForUServerWnd", 540, 400, kCentred, nullptr, kNew | kHook).Size(WndSize::Special),
    Row(128, "UIChangeNameWnd", 184, 105, B(260, 180)),
    Row(129, "UIRebirthWnd", 280, 143, A(185, 300)),
    Row(130, "UISubChatHisWnd", 300, 95, kNotMoved, "SUBCHATWNDST", kHook),
    Row(131, "UISubChatHisWnd", 300, 95, kNotMoved, "SUBCHATWNDBT", kHook),
    Row(132, "UIBattleMsgOptionWnd", 280, 200, A(400, 200)),
    Row(133, "UISubChatMiniWnd", 5, 5, kNotMoved),
    Row(137, "UIMemorialDunWnd", 200, 150, kSpecialPlace, nullptr, kHook),
    Row(138, "UIYourItemWnd", 280, 120, A(200, 200)),
    Row(139, "UIEquipWnd", 280, 167, A(185, 300), nullptr, kSnap, 1),
    Row(140, "UIVmMapWnd", 0, 0, At(0, 0), nullptr, kHook).Size(WndSize::Screen),
    Row(143, "UINotifyQuestWnd", 43, 43, RightBottom(43, 43)),
    Row(146, "UIItemStoreSubWnd", 140, 145, kNotMoved, "ITEMSTOREWNDINFO_0", kHook, 0),
    Row(147, "UIItemStoreSubWnd", 140, 145, kNotMoved, "ITEMSTOREWNDINFO_1", kHook, 1),
    Row(148, "UIItemStoreSubWnd", 140, 145, kNotMoved, "ITEMSTOREWNDINFO_2", kHook, 2),
    Row(149, "UIItemStoreSubWnd", 140, 145, kNotMoved, "ITEMSTOREWNDINFO_3", kHook, 3),
    Row(150, "UIItemStoreSubWnd", 140, 145, kNotMoved, "ITEMSTOREWNDINFO_4", kHook, 4),
    Row(151, "UIItemStoreSubWnd", 140, 145, kNotMoved, "ITEMSTOREWNDINFO_5", kHook, 5),
    Row(152, "UIItemStoreSubWnd", 140, 145, kNotMoved, "ITEMSTOREWNDINFO_6", kHook, 6),
    Row(153, "UIItemStoreFindWnd", 140, 145, A(200, 200), "ITEMSTOREFINDWNDINFO", kHook),
    Row(155, "UIEscOptionWnd", 280, 143, A(185, 300), nullptr, kHook),
    Row(156, "UIHotKeyWnd", 0, 0, kSpecialPlace, nullptr, kHook).Size(WndSize::Special),
    Row(157, "UIEntryQueueWnd", 350, 350, kNotMoved, "BATTLEFIELDWNDINFO", kNoShow),
    Row(158, "", 0, 0, kSpecialPlace, nullptr, kHook).Size(WndSize::Special),
    Row(159, "UIQuikSlotWnd", 0, 0, kSpecialPlace, "QUICKSLOTWNDINFO", kHook).Size(WndSize::Special),
    Row(160, "UIItemShopWnd2", 280, 120, At(0, 200), "ITEMSHOPWNDINFO"),
    Row(161, "UIItemSellWnd2", 280, 120, At(300, 200), "ITEMSELLWNDINFO"),
    Row(163, "UIMixAcceptWnd", 280, 120, A(200, 200)),
    Row(164, "UISeekPartyWnd", 152, 199, A(200, 200), "BOOKINGWNDINFO", kHook),
    Row(165, "", 0, 0, kSpecialPlace, nullptr, kHook).Size(WndSize::Special),
    Row(166, "", 0, 0, kSpecialPlace, nullptr, kHook).Size(WndSize::Special),
    Row(167, "", 0, 0, kSpecialPlace, nullptr, kHook).Size(WndSize::Special),
    Row(168, "UISeekPartyMBWnd", 360, 350, A(200, 200), "BOOKINGMBWNDINFO", kNoShow | kHook),
    Row(169, "UISeekPartyListWnd", 550, 350, A(200, 200), "BOOKINGLISTWNDINFO", kNoShow | kHook),
    Row(170, "UIJobListWnd", 152, 199, A(200, 200), "BOOKINGMBCHECKWNDINFO", kOnce | kNoShow),
    Row(173, "UIPartyBookingHelpWnd", 320, 199, A(200, 200), nullptr, kOnce | kNoShow),
    Row(174, "UIMerchantShopMakeWnd", 360, 289, A(185, 200), "BUYINGSTOREMAKEWNDINFO", 0, 1).Makes(175),
    Row(175, "UIMerchantMirrorItemWnd", 280, 120, A(0, 120), "BUYINGSTOREMIRRORITEMWNDINFO", 0, 1),
    Row(176, "UIMerchantItemMyShopWnd", 280, 120, At(0, 200), "BUYINGSTOREITEMMYSHOPWNDINFO", 0, 1),
    Row(177, "UIMerchantItemShopWnd", 350, 120, At(0, 200), "BUYINGSTOREITEMSHOPWNDINFO", 0, 1),
    Row(178, "UIMerchantItemPurchaseWnd", 280, 120, At(300, 200), "BUYINGSTOREITEMSELLWNDINFO", 0, 1),
    Row(179, "UIMerchantMirrorItemWnd", 280, 120, At(300, 0), "BUYINGSTOREMIRRORSELLLISTWNDINFO", 0, 2),
    Row(181, "UISerachStoreInfoWnd", 0, 0, kSpecialPlace, nullptr, kHook).Size(WndSize::Special),
    Row(182, "UIButtonsOfBasicWnd", 0, 0, kSpecialPlace, nullptr, kHook).Size(WndSize::Special),
    Row(183, "", 0, 0, kSpecialPlace, nullptr, kHook).Size(WndSize::Special),
    Row(184, "UInCashWnd", 640, 540, A(0, 30), "cash", kSnap),
    // (ScreenCenteredX(320) - 140, ScreenCenteredY(240) - 160) is B(180, 80).
    Row(186, "UISelectReplayDataWnd", 280, 311, B(180, 80), nullptr, kNew),
    // The 640 x 480 corner scaled to the screen, less the size: (W - 197, H - 138).
    Row(187, "UIReplayControlWnd", 197, 138, RightBottom(197, 138), nullptr, kOnce | kNoShow),
    Row(190, "UInCash_CallWnd", 43, 43, Right(187, 16), nullptr, kHook),
    Row(191, "", 0, 0, kSpecialPlace, nullptr, kHook).Size(WndSize::Special),
    Row(196, "CUICollectionSystemWnd", 196, 256, Half(-98, -128)),
    Row(198, "UIReplayRECControlWnd", 194, 34, B(259, 230), "REPLAYRECCONTROLWNDINFO",
        kOnce | kNoShow | kHook),
    Row(199, "UISecondPasswordInputWnd", 540, 365, kSpecialPlace, nullptr, kHook),
    Row(200, "UISecondPasswordEditWnd", 540, 365, kSpecialPlace, nullptr, kHook),
    Row(201, "UIMonsterDisplayWnd", 100, 150, A(0, 0)),
    Row(203, "UINavigationV4Wnd", 272, 338, kNotMoved, "NAVIGATIONWNDINFO",
        kOnce | kReplay | kNoShow | kMsgFirst | kHook),
    Row(204, "UIQuestDisplay", 250, 400, kSpecialPlace, "QUESTDISPWNDINFO", kOnce | kHook),
    Row(207, "UIPartySettingWnd", 130, 220, A(200, 120), "PARTYSETTINGWNDINFO"),
    Row(208, "UIPartyInvitationToWnd", 150, 100, A(200, 120)),
    Row(209, "UIEntryQueueStandByWnd", 0, 0, kNotMoved, nullptr, kHook).Size(WndSize::Special),
    Row(210, "UIEntryQueueRequestWnd", 0, 0, kNotMoved, nullptr, kHook).Size(WndSize::Special),
    Row(211, "UIEntryQueueHelpWnd", 100, 100, kNotMoved),
    Row(212, "UIGuildHelperWnd", 200, 100, B(220, 120), "GUILDHELPERWNDINFO"),
    Row(213, "UICreateGuildWnd", 150, 100, B(200, 120), nullptr, 0, 0),
    Row(214, "UIGuildTipWnd", 330, 230, kNotMoved),
    Row(215, "UICreateGuildWnd", 150, 100, B(200, 120), nullptr, 0, 1),
    Row(227, "CMergeItemWnd", 1, 1, HalfD(0, 0), nullptr, kAsIs | kShowFirst),
    Row(229, "UINavigationHelpWnd", 310, 200, At(100, 100), nullptr, kOnce | kNoShow),
    Row(230, "UIMerchantItemPurchaseMSGWnd", 300, 150, kCentred, nullptr,
        kWndNewEveryCall | kShowFirst | kHook),
    Row(234, "UIItemCollection_ComparisonWnd", 280, 120, kNotMoved).Msg(WndLayoutMsg::NullRecord),
    Row(237, "UIClanInfoManageWnd", 400, 317, At(0, 147), "clan"),
    Row(250, "UICombinedCardItemCollection_ComparisonWnd", 280, 120, A(185, 300),
        "COMBINEDCARDITEMCOLLECTIONWNDINFO"),
    Row(252, "UIBargainSaleToolWnd", 390, 280, A(185, 300), nullptr, kAsIs | kShowFirst),
    Row(253, "UIGuild_Storage_Log", 400, 250, HalfD(-300, -225)),
    Row(254, "UIParaItemShopWnd", 280, 120, At(0, 200), "ITEMSHOPWNDINFO"),
    Row(255, "UIParaItemPurchaseWnd", 280, 120, At(300, 200), "ITEMPURCHASEWNDINFO"),
    Row(256, "UIParaResultWnd", 280, 120, At(300, 200)).Msg(WndLayoutMsg::NullRecord),
    Row(257, "UIMerchantItemLogWnd", 450, 152, At(0, 200), nullptr, kAsIs | kShowFirst | kHook, 0),
    Row(258, "UIMerchantItemLogWnd", 450, 152, At(0, 200), nullptr, kAsIs | kShowFirst | kHook, 1),
    Row(259, "UISecondCostumeWnd", 395, 205, A(200, 200, 46), nullptr, kAsIs | kShowFirst | kHook),
    Row(260, "UIComboBoxIDWnd", 16, 16, A(200, 300)),
    Row(261, "UIPetEvolutionWnd", 290, 400, kCentred),
    Row(262, "UIOpenMailBoxWnd", 43, 43, Right(234, 16)),
    Row(263, "UIZizozInboxWnd", 309, 416, A(100, 100)),
    Row(264, "UIZizozComposeWnd", 300, 400, A(120, 120)),
    Row(265, "UIZizozContentsWnd", 300, 400, A(120, 120)),
    Row(267, "UIMileageWnd", 150, 70, kSpecialPlace, nullptr, kHook),
    Row(268, "UIOpenRoulletteWnd", 43, 43, Right(187, 71), nullptr, kHook),
    Row(269, "UIRoulletteWnd", 640, 497, HalfD(-320, -240)),
    Row(270, "UIAchievementWnd", 750, 468, kCentred, nullptr, kAsIs | kShowFirst | kHook),
    Row(271, "UIAchTracingWnd", 300, 150, RightMid(350), "ACHTRACINGWNDINFO", kAsIs | kShowFirst | kHook),
    Row(273, "UIMiniMapWnd", 516, 559, kNotMoved, "MINIMAPWNDINFO", kOnce | kShowFirst | kHook)
        .Size(WndSize::Special),
    Row(274, "UIEditctrlWnd", 250, 42, kSpecialPlace, nullptr, kOnce | kHook),
    Row(275, "UIBank_NewWnd", 280, 153, HalfD(-140, -77), nullptr, kHook),
    Row(276, "UIRoundBoxTooltipWnd", 100, 200, A(185, 300, -120)),
    Row(277, "UINewSelectCharWnd", 1028, 768, kCentred, nullptr, kNew | kHook),
    Row(278, "UINewMakeCharWnd", 794, 422, kCentred, nullptr, kNew | kHook),
    Row(281, "UIStylingShopWnd", 400, 250, kCentred),
    Row(282, "UIConnectTwitterWnd", 318, 382, kCentred, nullptr, kAsIs | kNoShow),
    Row(283, "UIControlRectWnd", 0, 0, kNotMoved, nullptr, kAsIs | kNoShow).Size(WndSize::Screen),
    Row(284, "UICaptchaRegisterWnd", 290, 211, kCentred),
    Row(285, "UIMacroDetectorWnd", 340, 312, kCentred, nullptr, kHook),
    Row(286, "UIMacroReporterWnd", 209, 308, RightMid(259), "macroreporter", kOpen | kHook),
    Row(287, "UIMacroUserInfoWnd", 200, 37, kCentred),
    Row(288, "UICaptchaPreviewWnd", 220, 90, kCentred),
    Row(289, "UIViewCameraInfoWnd", 150, 100, kSpecialPlace, nullptr, kHook),
    Row(290, "UILapineBoxWnd", 400, 250, kCentred, nullptr, kOnce | kNoShow),
    Row(291, "UITransMenuWnd", 30, 40, kNotMoved, nullptr, kHook),
    Row(293, "UIRenderTargetWnd", 0, 0, At(0, 0), nullptr, kOnce | kNoShow).Size(WndSize::QuarterScreen),
    Row(294, "UIPreviewEquipWnd", 280, 260, kCentredF, "PREVIEWEQUIPWNDINFO", kAsIs | kNoShow | kMsgFirst),
    Row(295, "UIRefiningWnd", 264, 346, kCentredF, nullptr, kHook),
    Row(302, "UILapineUpgradeBoxWnd", 400, 250, kCentred, nullptr, kAsIs | kNoShow),
    Row(303, "UIHotkeyGuideWnd", 934, 498, kCentred, nullptr, kAsIs | kNoShow),
    Row(304, "UIVideoWnd", 0, 0, At(0, 0), nullptr, kAsIs | kNoShow).Size(WndSize::Screen),
    Row(305, "UIGraphicSettingWnd", 400, 350, A(200, 200), "DETAILLEVELWNDINFO"),
    Row(306, "UINavigationroadiconWnd", 158, 102, kSpecialPlace, nullptr, kOnce | kNoShow | kHook),
    Row(307, "UIMenuIconWnd", 220, 197, At(0, 225), nullptr, kAsIs | kNoShow),
    Row(308, "UIShowWarpWnd", 280, 120, A(200, 300)),
    Row(309, "UIItemStoreSubWnd", 140, 145, A(200, 200), "ITEMSTOREWNDINFO_7", kHook, 7),
    Row(314, "UINavigationRuideWnd", 150, 338, kSpecialPlace, nullptr, kOnce | kNoShow | kHook),
    Row(315, "UITipboxWnd", 480, 365, A(120, 120)),
    Row(318, "UICashShopWnd", 723, 540, kCentred, nullptr, kAsIs | kNoShow | kMsgFirst)
        .Msg(WndLayoutMsg::NullRecord),
    Row(321, "UIRenewQuestWnd", 381, 466, kCentred, "QUESTWNDINFO", kSnap | kOpen | kHook),
    Row(322, "UIRenewDetailQuestInfoWnd", 342, 412, kSpecialPlace, nullptr, kSnap | kHook),
    Row(328, "UICheckAttendanceWnd", 488, 413, kCentred, nullptr, kAsIs | kNoShow),
};

// Maps each id straight to its position in kRows, so a lookup needs no search and the rows may
// stand in any order. The array has 329 slots for ids 0 to 328. A row with an id outside that
// range stops the build, since an out-of-bounds access isn't allowed in a constant expression. To
// raise the limit, change the size in every declaration here and the bound in FindWindowIdRow
// together.
consteval std::array<int16_t, 329> BuildIndex() {
    std::array<int16_t, 329> index{};
    // The array starts out as zeros, and 0 is the valid position of the first row. Without this
    // fill every unused id would resolve to window 0.
    for (auto& i : index)
        i = -1;
    // If two rows shared an id, the later one would overwrite the earlier without any error, and
    // the earlier row could no longer be found by id. Keep ids unique when adding rows.
    for (size_t i = 0; i < std::size(kRows); ++i)
        index[static_cast<size_t>(kRows[i].id)] = static_cast<int16_t>(i);
    return index;
}
constexpr std::array<int16_t, 329> kIndex = BuildIndex();

// Both ends of a range are included, so a single id is written as {n, n}. An empty list gives
// false.
bool InRanges(int id, std::initializer_list<std::pair<int, int>> ranges) {
    for (const auto& [lo, hi] : ranges)
        if (id >= lo && id <= hi)
            return true;
    return false;
}

// The map is a function-local static, created on first use. Classes can therefore be registered
// from static initialisers in other source files, whatever order those run in.
std::map<std::string, WindowCreator>& Classes() {
    static std::map<std::string, WindowCreator> classes;
    return classes;
}

} // namespace

// Returns null for ids outside 0 to 328 and for gaps in the table such as 5 and 13, so callers
// must check the result. A row pointer refers to constant static data: it stays valid for the
// whole run and must not be freed.
const SWindowIdRow* FindWindowIdRow(int id) {
    // The range test has to come first, because the id is used as an array index right after it.
    if (id < 0 || id > 328 || kIndex[static_cast<size_t>(id)] < 0)
        return nullptr;
    return &kRows[static_cast<size_t>(kIndex[static_cast<size_t>(id)])];
}

// Chooses how to tell whether a window of this kind already exists. The ranges are kept separately
// from the row notes and can't be derived from them: 99 is in the None list without the kNew bits,
// and 230 has kWndNewEveryCall yet gets GetWindow. A new row may need an entry here as well.
WndExist ExistenceTestOf(int id) {
    if (InRanges(id, {{2, 4},
                      {6, 6},
                      {9, 9},
                      {20, 20},
                      {77, 77},
                      {84, 84},
                      {93, 93},
                      {99, 99},
                      {101, 101},
                      {127, 127},
                      {186, 186},
                      {277, 278}}))
        return WndExist::None;
    // No id appears in both lists, so the order of the two tests doesn't affect the result. Keep
    // it that way when extending a range.
    if (InRanges(id, {{157, 157},
                      {209, 211},
                      {227, 227},
                      {229, 230},
                      {252, 252},
                      {257, 259},
                      {261, 261},
                      {267, 267},
                      {270, 271},
                      {276, 276},
                      {281, 283},
                      {289, 291},
                      {293, 295},
                      {302, 308},
                      {314, 315},
                      {318, 318},
                      {321, 322},
                      {328, 328}}))
        return WndExist::GetWindow;
    // The default for everything not listed, including ids that have no row at all. A KindPointer
    // answer therefore doesn't prove that the id is known.
    return WndExist::KindPointer;
}

// Computes the top-left corner for a window of w x h on a W x H screen. On true both outputs are
// written; on false neither is touched, so the caller keeps whatever it had there. The size is
// passed in rather than read from the row, because for some rows it depends on the screen.
bool PlaceByRule(const SWindowIdRow& row, int w, int h, int W, int H, int* x, int* y) {
    // Half of the width beyond 640, shared by A, B and SXAbs. At W = 1024 it adds 192; on a screen
    // narrower than 640 it is negative and moves the window left.
    const int sx = row.x + (W - 640) / 2;
    switch (row.pos) {
    case WndPos::Abs:
        *x = row.x, *y = row.y;
        return true;
    // Row 2, A(185, 300, -80), at 1024 x 768 gives x = 185 + 192 = 377 and y = 300 * 768 / 480 -
    // 80 = 400. The multiplication must come before the division: 768 / 480 in integers is 1 and
    // would lose the scaling.
    case WndPos::A:
        *x = sx, *y = row.y * H / 480 + row.dy;
        return true;
    // Row 186, B(180, 80), at 1024 x 768 gives x = 180 + 192 = 372 and y = 80 + 144 = 224.
    case WndPos::B:
        *x = sx, *y = row.y + (H - 480) / 2;
        return true;
    case WndPos::SXAbs:
        *x = sx, *y = row.y;
        return true;
    case WndPos::Right:
        *x = W - row.x, *y = row.y;
        return true;
    // Row 187, RightBottom(197, 138), at 1024 x 768 gives 827, 630. The offsets equal the window's
    // own size there, so it sits exactly in the corner; if the size changes, the offsets must
    // change too.
    case WndPos::RightBottom:
        *x = W - row.x, *y = H - row.y;
        return true;
    case WndPos::Bottom:
        *x = row.x, *y = H - row.y;
        return true;
    // The screen size is halved in integers before the offset is added, so an odd pixel is dropped
    // first.
    case WndPos::Half:
        *x = W / 2 + row.x, *y = H / 2 + row.y;
        return true;
    // Here the cast cuts toward zero after the offset is added. With W = 599 and an offset of
    // -300, this gives -0.5 and so 0, where Half would give 299 - 300 = -1.
    case WndPos::HalfD:
        *x = static_cast<int>(W * 0.5 + row.x);
        *y = static_cast<int>(H * 0.5 + row.y);
        return true;
    // Row 271, 150 high with x = 350, lands at 674, 309 on a 1024 x 768 screen.
    case WndPos::RightCentredY:
        *x = W - row.x, *y = (H - h) / 2;
        return true;
    // Uses the w and h passed in, so the window touches both edges whatever its size. Row 51
    // combines this rule with a Special size, which means its position can't be known until that
    // size is.
    case WndPos::CornerBR:
        *x = W - w, *y = H - h;
        return true;
    // A window larger than the screen gets negative coordinates and hangs over on both sides.
    // Window 277, 1028 wide, starts at x = -2 on a 1024 wide screen.
    case WndPos::Centred:
        *x = (W - w) / 2, *y = (H - h) / 2;
        return true;
    case WndPos::CentredF:
        *x = static_cast<int>(static_cast<float>(W - w) * 0.5f);
        *y = static_cast<int>(static_cast<float>(H - h) * 0.5f);
        return true;
    // x and y are deliberately left unwritten, so the return value has to be checked before they
    // are used.
    case WndPos::NotMoved:
    case WndPos::Special:
        return false;
    }
    // Reached only if row.pos holds a value that none of the cases names.
    return false;
}

// Gives the size and, where a rule exists, the position of a window on a W x H screen. Check
// placed before using x and y, since the NotMoved and Special rules don't set them.
SWndGeometry DefaultGeometry(const SWindowIdRow& row, int W, int H) {
    SWndGeometry g;
    switch (row.size) {
    case WndSize::Fixed:
        g.w = row.w, g.h = row.h;
        break;
    case WndSize::Screen:
        g.w = W, g.h = H;
        break;
    // The fraction is cut off: a width of 1366 gives 341.5 and so 341.
    case WndSize::QuarterScreen:
        g.w = static_cast<int>(static_cast<float>(W) / 4.0f);
        g.h = static_cast<int>(static_cast<float>(H) / 4.0f);
        break;
    // Leaves before any size or position is set, so the result is a default SWndGeometry even when
    // the row has a usable place rule, as row 53 does with A(200, 120). Once the real size is
    // known, PlaceByRule can be called directly with it.
    case WndSize::Special:
        return g;
    }
    // Must follow the switch, because the centred and corner rules use g.w and g.h. Row 294, 280 x
    // 260, comes out at 372, 254 on a 1024 x 768 screen.
    g.placed = PlaceByRule(row, g.w, g.h, W, H, &g.x, &g.y);
    return g;
}

// A null or empty name or an empty creator is ignored without a report. Registering a name again
// replaces the earlier creator, so the last call wins.
void RegisterWindowClass(const char* className, WindowCreator creator) {
    if (className && *className && creator)
        Classes()[className] = creator;
}

// An unknown name yields a null creator, which the caller must test before calling it. The name
// has to match exactly, including case.
WindowCreator FindWindowClass(const char* className) {
    // The map's key is a std::string, and building one from a null pointer is undefined, so null
    // is turned away first.
    if (!className)
        return nullptr;
    auto it = Classes().find(className);
    return it == Classes().end() ? nullptr : it->second;
}

// Empties the map; every lookup after this returns null until classes are registered again.
void ClearWindowClasses() { Classes().clear(); }

// A null class name is stored as an empty one, so OnDraw can append it to the label without a
// test.
UIPlaceholderFrameWnd::UIPlaceholderFrameWnd(int id, const char* className)
    : m_placeholderId(id), m_className(className ? className : "") {}

// Both arguments are ignored; the call only requests a redraw.
void UIPlaceholderFrameWnd::OnCreate(int, int) { Invalidate(); }

void UIPlaceholderFrameWnd::OnDraw() {
    // A dark body with a light rim, the id and the class: plain enough to tell from a built window.
    ClearBitmap(0xFF403830);
    // Has to come after ClearBitmap, which would otherwise paint over the rim. The box takes its
    // size from m_w and m_h, so it follows the window's current size.
    DrawBox(0, 0, m_w, m_h, 0xFFC0C0C0);
    // Serves both as the text on the window and as the key for the log below. Because the id is
    // part of it, windows 10 and 139, which share the class UIEquipWnd, count as two kinds.
    const std::string label = std::to_string(m_placeholderId) + " " + m_className;
    TextOut(6, 5, label.c_str(), 0, 0, 12, 0x00FFFFFF, 0);
    // Told once per kind: a window that stands in for one not built yet is worth a log line.
    static std::set<std::string> told;
    // insert reports true only the first time a label is added. The set is static and shared by
    // all placeholders, so redraws and further windows with the same label log nothing, and a
    // frame that is never drawn isn't logged at all.
    if (told.insert(label).second)
        plat::DebugOutput("placeholder frame shown: " + label);
}
