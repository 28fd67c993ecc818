// The window classes that are built, bound to their names in the window id table.
#include "app/VideoWnd.h"
#include "ui/controls/UIRoundBoxTooltipWnd.h"
#include "ui/manager/WindowIdTable.h"
#include "ui/windows/chat/UIBattleMsgOptionWnd.h"
#include "ui/windows/chat/UINewChatWnd.h"
#include "ui/windows/chat/UISubChatHisWnd.h"
#include "ui/windows/chat/UISubChatMiniWnd.h"
#include "ui/windows/core/UIEquipWnd.h"
#include "ui/windows/core/UISkillWnds.h"
#include "ui/windows/core/UIStatusWnd.h"
#include "ui/windows/dialogs/DialogWindowClasses.h"
#include "ui/windows/entryqueue/UIEntryQueueHelpWnd.h"
#include "ui/windows/entryqueue/UIEntryQueueRequestWnd.h"
#include "ui/windows/entryqueue/UIEntryQueueStandByWnd.h"
#include "ui/windows/entryqueue/UIEntryQueueWnd.h"
#include "ui/windows/equip/UIPreviewEquipWnd.h"
#include "ui/windows/guild/GuildWindowClasses.h"
#include "ui/windows/hotkey/HotKeyWindowClasses.h"
#include "ui/windows/hud/UIBasicInfoWnd.h"
#include "ui/windows/hud/UIButtonsOfBasicWnd.h"
#include "ui/windows/ime/UIImeWnds.h"
#include "ui/windows/item/ItemWindowClasses.h"
#include "ui/windows/itemwork/CMergeItemWnd.h"
#include "ui/windows/itemwork/ItemChoiceWnds.h"
#include "ui/windows/itemwork/MakeTargetWnds.h"
#include "ui/windows/itemwork/UILapineBoxWnd.h"
#include "ui/windows/itemwork/UILapineUpgradeBoxWnd.h"
#include "ui/windows/login/UILoginWnd.h"
#include "ui/windows/login/UIMakeCharWnd.h"
#include "ui/windows/login/UINoticeWnd.h"
#include "ui/windows/login/UISelectServerWnd.h"
#include "ui/windows/mail/MailWindowClasses.h"
#include "ui/windows/menu/UIComboBoxWnd.h"
#include "ui/windows/menu/UIMenuWnd.h"
#include "ui/windows/merchant/UIMerchantShopMakeWnd.h"
#include "ui/windows/navi/UINavigationHelpWnd.h"
#include "ui/windows/navi/UINavigationRuideWnd.h"
#include "ui/windows/navi/UINavigationV4Wnd.h"
#include "ui/windows/navi/UINavigationroadiconWnd.h"
#include "ui/windows/party/PartyWindowClasses.h"
#include "ui/windows/partybooking/PartyBookingWindowClasses.h"
#include "ui/windows/quest/UIAchTracingWnd.h"
#include "ui/windows/quest/UIAchievementWnd.h"
#include "ui/windows/quest/UICaptchaWnds.h"
#include "ui/windows/quest/UICheckAttendanceWnd.h"
#include "ui/windows/quest/UIEventIcons.h"
#include "ui/windows/quest/UIIllustWnds.h"
#include "ui/windows/quest/UIMacroReporterWnd.h"
#include "ui/windows/quest/UIPetEvolutionWnd.h"
#include "ui/windows/quest/UIQuestDisplay.h"
#include "ui/windows/quest/UIRenewDetailQuestInfoWnd.h"
#include "ui/windows/quest/UIRenewQuestWnd.h"
#include "ui/windows/quest/UIRoulletteWnd.h"
#include "ui/windows/quest/UISecondCostumeWnd.h"
#include "ui/windows/refining/UIRefiningWnd.h"
#include "ui/windows/replay/UIReplayControlWnd.h"
#include "ui/windows/replay/UIReplayRECControlWnd.h"
#include "ui/windows/replay/UISelectReplayDataWnd.h"
#include "ui/windows/select/UIChangeNameWnd.h"
#include "ui/windows/select/UINewMakeCharWnd.h"
#include "ui/windows/select/UINewSelectCharWnd.h"
#include "ui/windows/select/UISelCharForUServerWnd.h"
#include "ui/windows/served/CUICollectionSystemWnd.h"
#include "ui/windows/served/UIMemorialDunWnd.h"
#include "ui/windows/served/UISerachStoreInfoWnd.h"
#include "ui/windows/shop/ShopWindowClasses.h"
#include "ui/windows/shop/UICashShopWnd.h"
#include "ui/windows/shop/UIGraphicSettingWnd.h"
#include "ui/windows/shop/UIHotkeyGuideWnd.h"
#include "ui/windows/shop/UIMenuIconWnd.h"
#include "ui/windows/shop/UIMiniMapWnd.h"
#include "ui/windows/shop/UIRenderTargetWnd.h"
#include "ui/windows/shop/UIStylingShopWnd.h"
#include "ui/windows/skill/UINewSkillListWnd.h"
#include "ui/windows/small/UIEmotionWnd.h"
#include "ui/windows/small/UIMinimapZoomWnd.h"
#include "ui/windows/small/UINotifyWnds.h"
#include "ui/windows/sns/SnsWindowClasses.h"
#include "ui/windows/system/ChatRoomWnds.h"
#include "ui/windows/system/SmallPromptWnds.h"
#include "ui/windows/system/SystemMenus.h"
#include "ui/windows/system/UICommandListWnd.h"
#include "ui/windows/system/UISecondPasswordWnd.h"
#include "ui/windows/system/UITipOfTheDayWnd.h"
#include "ui/windows/system/UITipboxWnd.h"
#include "ui/windows/talk/TalkWindowClasses.h"
#include "ui/windows/wait/UIWaitWnd.h"
#include "ui/windows/worldmap/UIVmMapWnd.h"

namespace {
// Adapts a window class with a default constructor to the creator signature the name table
// expects. The int is left unnamed because the constructor takes nothing from it, so an argument
// set in a row or by the factory is dropped here without notice. A class that has to see its
// argument needs MakeKind or a lambda instead. T must be a complete type derived from UIWindow, so
// its header has to be included above.
template <class T> UIWindow* Make(int) { return new T; }
// Hands the creator argument on to a constructor that takes one int. ConstructWindow calls the
// creator with plan.arg, which starts as the row's arg and may be replaced in MakeSpecial, so the
// value that stands there last is the one the constructor sees. The result is a bare pointer to a
// window that is constructed and no more: Create, placing and adding are the factory's later
// steps.
template <class T> UIWindow* MakeKind(int kind) { return new T(kind); }
} // namespace

// Fills the table from class name to creator that ConstructWindow searches with the className of a
// row. A name that is not found there stops nothing at run time: the factory builds a
// UIPlaceholderFrameWnd that carries the name. The registration therefore has to run before the
// first MakeWindow, or windows asked for earlier come out as placeholder frames. IsPlaceholderOf
// looks names up in the same table. To add a class, include its header and register it under the
// exact text its row uses.
void RegisterWindowClasses() {
    // The string and the template argument are independent, and the compiler does not check that
    // they agree. Renaming the type leaves the string as it was, so the row in the window id table
    // goes on matching; changing the string without the row makes the lookup miss.
    RegisterWindowClass("UIStatusWnd", Make<UIStatusWnd>);
    // The manager passes 0 for the own equipment (10) and 1 for an inspected character's (139).
    RegisterWindowClass("UIEquipWnd", [](int source) -> UIWindow* { return new UIEquipWnd(source); });
    // These calls construct no window. Each passes the address of a Make instance, and the
    // constructor runs when ConstructWindow calls it, once for each window made. Constructors may
    // therefore rely on state that does not yet exist while the classes are being registered.
    RegisterWindowClass("UISkillDescribeWnd", Make<UISkillDescribeWnd>);
    RegisterWindowClass("UISkillNameChangeWnd", Make<UISkillNameChangeWnd>);
    RegisterWindowClass("UIAchievementWnd", Make<UIAchievementWnd>);
    RegisterWindowClass("UIAchTracingWnd", Make<UIAchTracingWnd>);
    RegisterWindowClass("UIQuestDisplay", Make<UIQuestDisplay>);
    RegisterWindowClass("UIRenewQuestWnd", Make<UIRenewQuestWnd>);
    // The key is an identifier, not text for the player. Its spelling has to agree letter for
    // letter with the className of the row, whatever the word looks like.
    RegisterWindowClass("UIRoulletteWnd", Make<UIRoulletteWnd>);
    RegisterWindowClass("UICheckAttendanceWnd", Make<UICheckAttendanceWnd>);
    RegisterWindowClass("UIMileageWnd", Make<UIMileageWnd>);
    RegisterWindowClass("UIOpenMailBoxWnd", Make<UIOpenMailBoxWnd>);
    RegisterWindowClass("UIOpenRoulletteWnd", Make<UIOpenRoulletteWnd>);
    RegisterWindowClass("UIViewCameraInfoWnd", Make<UIViewCameraInfoWnd>);
    RegisterWindowClass("UIIllustWnd", Make<UIIllustWnd>);
    RegisterWindowClass("UIRenewDetailQuestInfoWnd", Make<UIRenewDetailQuestInfoWnd>);
    RegisterWindowClass("UICandidateWnd", Make<UICandidateWnd>);
    RegisterWindowClass("UICompositionWnd", Make<UICompositionWnd>);
    RegisterWindowClass("UIKeyStrokeWnd", Make<UIKeyStrokeWnd>);
    RegisterWindowClass("UILoginWnd", Make<UILoginWnd>);
    RegisterWindowClass("UIMakeCharWnd", Make<UIMakeCharWnd>);
    RegisterWindowClass("UINoticeWnd", Make<UINoticeWnd>);
    RegisterWindowClass("UIReplayControlWnd", Make<UIReplayControlWnd>);
    // The manager passes 1 while the replay manager records, and the window opens recording.
    RegisterWindowClass("UIReplayRECControlWnd",
                        [](int arg) -> UIWindow* { return new UIReplayRECControlWnd(arg); });
    RegisterWindowClass("UISelectReplayDataWnd", Make<UISelectReplayDataWnd>);
    RegisterWindowClass("UISelectServerWnd", Make<UISelectServerWnd>);
    RegisterWindowClass("UITipboxWnd", Make<UITipboxWnd>);
    RegisterWindowClass("UITipOfTheDayWnd", Make<UITipOfTheDayWnd>);
    RegisterWindowClass("UILoadingWnd", Make<UILoadingWnd>);
    RegisterWindowClass("UIQuitWnd", Make<UIQuitWnd>);
    RegisterWindowClass("UIRestartWnd", Make<UIRestartWnd>);
    RegisterWindowClass("UIChatRoomMakeWnd", Make<UIChatRoomMakeWnd>);
    RegisterWindowClass("UIChatRoomChangeWnd", Make<UIChatRoomChangeWnd>);
    RegisterWindowClass("UIPasswordWnd", Make<UIPasswordWnd>);
    RegisterWindowClass("UIGraffiStrboxWnd", Make<UIGraffiStrboxWnd>);
    RegisterWindowClass("UIAutoMessageWnd", Make<UIAutoMessageWnd>);
    RegisterWindowClass("UIProhibitListWnd", Make<UIProhibitListWnd>);
    RegisterWindowClass("UICommandListWnd", Make<UICommandListWnd>);
    RegisterWindowClass("UINewChatWnd", Make<UINewChatWnd>);
    // The detached windows take their index; the rows of ids 130 and 131 pass -1.
    RegisterWindowClass("UISubChatHisWnd", [](int index) -> UIWindow* { return new UISubChatHisWnd(index); });
    RegisterWindowClass("UIBattleMsgOptionWnd", Make<UIBattleMsgOptionWnd>);
    RegisterWindowClass("UISubChatMiniWnd", Make<UISubChatMiniWnd>);
    RegisterWindowClass("UIRoundBoxTooltipWnd", Make<UIRoundBoxTooltipWnd>);
    RegisterWindowClass("UIEmotionWnd", Make<UIEmotionWnd>);
    RegisterWindowClass("UIMinimapZoomWnd", Make<UIMinimapZoomWnd>);
    RegisterWindowClass("UIMiniMapWnd", Make<UIMiniMapWnd>);
    RegisterWindowClass("UICashShopWnd", Make<UICashShopWnd>);
    RegisterWindowClass("UIRenderTargetWnd", Make<UIRenderTargetWnd>);
    RegisterWindowClass("UIStylingShopWnd", Make<UIStylingShopWnd>);
    RegisterWindowClass("UIEditctrlWnd", Make<UIEditctrlWnd>);
    RegisterWindowClass("UIMenuIconWnd", Make<UIMenuIconWnd>);
    RegisterWindowClass("UIGraphicSettingWnd", Make<UIGraphicSettingWnd>);
    RegisterWindowClass("UIHotkeyGuideWnd", Make<UIHotkeyGuideWnd>);
    RegisterWindowClass("UINotifyLevelUpWnd", Make<UINotifyLevelUpWnd>);
    RegisterWindowClass("UINotifyJobLevelUpWnd", Make<UINotifyJobLevelUpWnd>);
    RegisterWindowClass("UINotifyQuestWnd", Make<UINotifyQuestWnd>);
    RegisterWindowClass("UInCash_CallWnd", Make<UInCash_CallWnd>);
    // MakeSpecial casts the window it gets for ids 199 and 200 to this type, and builds the keypad
    // and sets its mode when the cast succeeds. A window of another type under those ids is still
    // shown, but gets neither call.
    RegisterWindowClass("UISecondPasswordInputWnd", Make<UISecondPasswordInputWnd>);
    RegisterWindowClass("UISecondPasswordEditWnd", Make<UISecondPasswordEditWnd>);
    RegisterWindowClass("UIWaitWnd", Make<UIWaitWnd>);
    RegisterWindowClass("UIVideoWnd", Make<UIVideoWnd>);
    RegisterWindowClass("UINoticeConfirmWnd", Make<UINoticeConfirmWnd>);
    RegisterWindowClass("UINewSelectCharWnd", Make<UINewSelectCharWnd>);
    RegisterWindowClass("UINewMakeCharWnd", Make<UINewMakeCharWnd>);
    RegisterWindowClass("UIMenuWnd", Make<UIMenuWnd>);
    // The factory also depends on this type directly: for id 127 it calls the static SlotCount()
    // before any window is constructed, to choose between a width of 540 and one of 783.
    RegisterWindowClass("UISelCharForUServerWnd", Make<UISelCharForUServerWnd>);
    RegisterWindowClass("UIChangeNameWnd", Make<UIChangeNameWnd>);
    RegisterWindowClass("UINewSkillListWnd", Make<UINewSkillListWnd>);
    RegisterWindowClass("UIMemorialDunWnd", Make<UIMemorialDunWnd>);
    // The key is the whole class name, with its leading C. No prefix is added or taken off on the
    // way to the lookup, so the row has to carry it too.
    RegisterWindowClass("CUICollectionSystemWnd", Make<CUICollectionSystemWnd>);
    RegisterWindowClass("UISerachStoreInfoWnd", Make<UISerachStoreInfoWnd>);
    RegisterWindowClass("UIEntryQueueWnd", Make<UIEntryQueueWnd>);
    // For ids 209 and 210 the factory replaces the usual Create call with Init() when the window
    // proves to be of this type or of UIEntryQueueRequestWnd. Any size or position these two need
    // has to come from their Init, since the plan's 300 by 100 does not reach them.
    RegisterWindowClass("UIEntryQueueStandByWnd", Make<UIEntryQueueStandByWnd>);
    RegisterWindowClass("UIEntryQueueRequestWnd", Make<UIEntryQueueRequestWnd>);
    RegisterWindowClass("UIEntryQueueHelpWnd", Make<UIEntryQueueHelpWnd>);
    RegisterWindowClass("UIMakeTargetListWnd", Make<UIMakeTargetListWnd>);
    RegisterWindowClass("UIMakeTargetProcessWnd", Make<UIMakeTargetProcessWnd>);
    RegisterWindowClass("UIMakeTargetResultWnd", Make<UIMakeTargetResultWnd>);
    RegisterWindowClass("UIItemRepairWnd", Make<UIItemRepairWnd>);
    RegisterWindowClass("UIWeaponRefineWnd", Make<UIWeaponRefineWnd>);
    RegisterWindowClass("UIPreviewEquipWnd", Make<UIPreviewEquipWnd>);
    RegisterWindowClass("UIRefiningWnd", Make<UIRefiningWnd>);
    RegisterWindowClass("UIBasicInfoWnd", Make<UIBasicInfoWnd>);
    RegisterWindowClass("UIButtonsOfBasicWnd", Make<UIButtonsOfBasicWnd>);
    RegisterWindowClass("UIComboBoxWnd", Make<UIComboBoxWnd>);
    RegisterWindowClass("UINavigationV4Wnd", Make<UINavigationV4Wnd>);
    // The kind comes from the arg of the row unless the factory sets another. Plain Make would not
    // compile for a class without a default constructor, and for one that has it the kind would be
    // lost silently.
    RegisterWindowClass("UIMerchantShopMakeWnd", MakeKind<UIMerchantShopMakeWnd>);
    RegisterWindowClass("UINavigationRuideWnd", Make<UINavigationRuideWnd>);
    RegisterWindowClass("UINavigationroadiconWnd", Make<UINavigationroadiconWnd>);
    RegisterWindowClass("UINavigationHelpWnd", Make<UINavigationHelpWnd>);
    RegisterWindowClass("UIVmMapWnd", Make<UIVmMapWnd>);
    RegisterWindowClass("UICaptchaRegisterWnd", Make<UICaptchaRegisterWnd>);
    RegisterWindowClass("UIMacroDetectorWnd", Make<UIMacroDetectorWnd>);
    RegisterWindowClass("UIMacroReporterWnd", Make<UIMacroReporterWnd>);
    RegisterWindowClass("UIMacroUserInfoWnd", Make<UIMacroUserInfoWnd>);
    RegisterWindowClass("UIPetEvolutionWnd", Make<UIPetEvolutionWnd>);
    RegisterWindowClass("UISecondCostumeWnd", Make<UISecondCostumeWnd>);
    RegisterWindowClass("UICaptchaPreviewWnd", Make<UICaptchaPreviewWnd>);
    RegisterWindowClass("UILapineBoxWnd", Make<UILapineBoxWnd>);
    RegisterWindowClass("UILapineUpgradeBoxWnd", Make<UILapineUpgradeBoxWnd>);
    RegisterWindowClass("CMergeItemWnd", Make<CMergeItemWnd>);
    // The remaining classes are bound by one function for each group of windows, so their types
    // need not be named here. They follow the same contract: a group whose call is left out has
    // its windows built as placeholder frames, with no error at compile time or at registration.
    RegisterGuildWindowClasses();
    RegisterTalkWindowClasses();
    RegisterDialogWindowClasses();
    RegisterItemWindowClasses();
    RegisterShopWindowClasses();
    RegisterHotKeyWindowClasses();
    RegisterPartyBookingWindowClasses();
    RegisterMailWindowClasses();
    RegisterSnsWindowClasses();
    RegisterPartyWindowClasses();
}
