/*
 * Shows and controls the player's pet, homunculus and mercenary in three windows. Each draws
 * straight from g_companionState, and its controls become messages to the current mode or config
 * requests. The pet and homunculus windows share the name field, the renaming and the feed
 * question, which stays open as a separate window and answers later by a control message. Because
 * a window can disappear while a question stands, windows are found again by serial number before
 * they are touched.
 */
#include "ui/windows/dialogs/CompanionInfoWnds.h"

#include "Contents/PetEvolution/PetEvolutionMgr.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/StringHelpers.h"
#include "base/DateFormat.h"
#include "base/MsgFormat.h"
#include "data/tables/ItemRecord.h"
#include "data/tables/MsgString.h"
#include "data/tables/WordFilter.h"
#include "mode/game/ModeMessages.h"
#include "mode/game/requests/RequestPackets.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "res/BitmapRes.h"
#include "res/ResMgr.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateItems.h"
#include "state/GameStateJobs.h"
#include "state/GameStateWindows.h"
#include "ui/Colours.h"
#include "ui/ControlIds.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIBarGraph.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/frame/UIMessageBox.h"
#include "ui/windows/system/SystemWndShared.h"

#include <cstdio>
#include <iterator>

namespace {

// The control id under which the feed box reports; the button result comes in the second argument.
enum : int { kCtlBoxAnswer = 465 };
constexpr int kUnknownMsg = 676;
// Rename refuses a text of this size or more, so 23 bytes is the longest name accepted.
constexpr int kNameBytes = 24;

// Each band is its highest value, inclusive, and a message: 10 gives 667 and 11 gives 668. The
// limits must rise, because CompanionBandMsg takes the first that fits.
constexpr CompanionBand kPetFullness[] = {{10, 667}, {25, 668}, {75, 669}, {90, 670}, {100, 671}};
constexpr CompanionBand kPetIntimacy[] = {{100, 672}, {250, 673}, {750, 669}, {900, 674}, {1000, 675}};
/// The jobs for whom a pet's lowest intimacy reads as dislike.
constexpr CompanionBand kPetIntimacyLow[] = {{20, 1022}, {40, 1021}, {100, 672}};
// The lowest steps are much finer than the pet's: 3 still gives 1022, 4 gives 1021 and 11 already
// gives 672.
constexpr CompanionBand kHomunIntimacy[] = {{3, 1022},  {10, 1021}, {100, 672}, {250, 673},
                                            {750, 669}, {910, 674}, {1000, 675}};

// Without a current mode the message is dropped and 0 returned, so callers need no check of their
// own. The mode's third argument is fixed at 0.
intptr_t ModeMsg(int msg, intptr_t a = 0, intptr_t c = 0) {
    return g_modeMgr.m_mode ? g_modeMgr.m_mode->SendMsg(msg, a, 0, c) : 0;
}

void RedLine(int msgId) {
    g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(GetMsgString(msgId)), kRed, 0, 0);
}

int OkBox(const std::string& text) {
    return g_windowMgr.ShowMessageBox(text.c_str(), 0, 1, 0, 0, BoxTitle(), 280, 120, 0);
}

// Returns the pressed button's result. The window that asks may be destroyed before this returns,
// so callers compare serials before using their members.
int OkCancelBox(const std::string& text) {
    return g_windowMgr.ShowMessageBox(text.c_str(), 2, 0, 0, 0, BoxTitle(), 280, 120, 0);
}

CBitmapRes* InterfaceBitmap(const std::string& utf8Rest) {
    return GetBitmapRes(ResolveUiPath(syswnd::Ui(utf8Rest.c_str()).c_str()).c_str());
}

void Text(UIWindow* w, int x, int y, const std::string& text, uint32_t colour = 0) {
    w->TextOut(x, y, text.c_str(), static_cast<int>(text.size()), 0, 12, colour);
}

void RightText(UIWindow* w, int right, int y, const std::string& text) {
    w->TextOutRight(right, y, text.c_str(), static_cast<int>(text.size()), 1, 14, 0, 0);
}

/// The eight status values: seven right-aligned in a column, the attack delay as attacks a
/// second (times ten).
void DrawStatusColumn(UIWindow* w, const int (&values)[8]) {
    // Rows lie 18 pixels apart from y 24 to 132; the eighth value follows at 150. A delay of 500
    // there reads (2000 - 500) / 10 = 150.
    for (int i = 0; i < 7; ++i)
        RightText(w, 79, 24 + 18 * i, std::to_string(values[i]));
    Text(w, 79, 150, std::to_string((2000 - values[7]) / 10));
}

std::string Fraction(int a, int b) { return std::to_string(a) + " / " + std::to_string(b); }

/// A bar over (current, maximum) at (x, y), owned by the window.
template <class Bar>
Bar* AddBar(UIWindow* parent, int x, int y, int w, int h, const int* current, const int* maximum) {
    auto* bar = new Bar();
    bar->Create(w, h);
    bar->Move(x, y);
    // The bar is handed addresses, not values. The callers pass fields of the global companion
    // state or a member of the window, which do not vanish before the bar does.
    bar->SetSource(current, maximum);
    parent->AddChild(bar);
    return bar;
}

/// The homunculus' job: its status block's when set, else the one its state packet took from
/// the actor (that packet writes no status block).
int HomunJob() {
    if (g_companionState.m_homunStatus.job != -1)
        return g_companionState.m_homunStatus.job;
    // Here -1 stands for no homunculus, and the callers test for it.
    return g_companionState.m_homunId != -1 ? g_companionState.m_homunJob : -1;
}

/// Feeding is refused while a mail is being written: the item chosen as food could be the one
/// attached to it.
bool MailComposeOpen() { return g_windowMgr.GetWindow(kWndZizozCompose) != nullptr; }

} // namespace

// Expects the bands in rising order. A negative value, or one above the last limit, gives the
// unknown message 676; for the pet's intimacy 250 gives 673, 251 gives 669 and 1001 gives 676.
int CompanionBandMsg(const CompanionBand* bands, size_t count, int value) {
    if (value < 0)
        return kUnknownMsg;
    for (size_t i = 0; i < count; ++i)
        if (value <= bands[i].upTo)
            return bands[i].msgId;
    return kUnknownMsg;
}

int PetFullnessMsg(int fullness) { return CompanionBandMsg(kPetFullness, std::size(kPetFullness), fullness); }

int PetIntimacyMsg(int intimacy, int displayJob) {
    // The low table covers only 0 to 100, so higher values must go to the common one. An intimacy
    // of 15 gives 1022 for display job 4051 but 672 for other jobs.
    if (intimacy >= 0 && intimacy <= 100 && displayJob >= 4050 && displayJob <= 4052)
        return CompanionBandMsg(kPetIntimacyLow, std::size(kPetIntimacyLow), intimacy);
    return CompanionBandMsg(kPetIntimacy, std::size(kPetIntimacy), intimacy);
}

int HomunIntimacyMsg(int intimacy) {
    return CompanionBandMsg(kHomunIntimacy, std::size(kHomunIntimacy), intimacy);
}

// Three runs of ten jobs each have a title, and other jobs get 1367. The message numbers do not
// follow the job order: the middle run takes 1183 and the last 1182.
int MercTitleMsg(int job) {
    if (job >= 6017 && job <= 6026)
        return 1181;
    if (job >= 6027 && job <= 6036)
        return 1183;
    if (job >= 6037 && job <= 6046)
        return 1182;
    return 1367;
}

// ---------------------------------------------------------------- shared

UICompanionFrameWnd::~UICompanionFrameWnd() {
    // The feed box was set up with this window as its target, so it must not stay behind to answer
    // a window that is gone.
    if (UIWindow* box = PendingFeedBox())
        g_windowMgr.PostDestroyWindow(box);
}

UIWindow* UICompanionFrameWnd::PendingFeedBox() const {
    // Serial 0 means no question is open. Searching by serial gives null for a box that has
    // closed, where a kept pointer would dangle.
    return m_feedBoxSerial ? g_windowMgr.FindWindowBySerial(m_feedBoxSerial) : nullptr;
}

// While the feed question stands, the pet and homunculus windows accept messages only from the box
// itself. Once the box is gone the block ends without further work.
bool UICompanionFrameWnd::BlockedByFeedBox(UIWindow* sender) const {
    UIWindow* box = PendingFeedBox();
    return box && sender != box;
}

void UICompanionFrameWnd::StoreInfo() { WriteLayout(m_layout, *this); }

void UICompanionFrameWnd::TakeLayout(intptr_t record, int kind) {
    // The leading colons pick the shared function; without them the name would find this member,
    // which takes other arguments.
    m_layout = ::TakeLayout(this, record, static_cast<UIRectInfo::Kind>(kind));
}

// Works on the caller's stored name: an empty one is filled with the job's name for good, not just
// for display. If the job has no name it stays empty.
void UICompanionFrameWnd::AddNameField(int x, int y, std::string& storedName, int job) {
    if (storedName.empty())
        if (const char* jobName = g_jobState.GetJobName(job))
            storedName = jobName;
    m_nameEdit = new UIEditCtrl2();
    m_nameEdit->Create(80, 16);
    m_nameEdit->Move(x, y);
    // The field takes more than a valid name may hold; the real limit is checked in Rename, which
    // can then explain the refusal.
    m_nameEdit->SetMaxLength(50);
    m_nameEdit->SetBackColor(232, 232, 232);
    m_nameEdit->SetText(storedName.c_str());
    AddChild(m_nameEdit);
}

UIBitmapButton* UICompanionFrameWnd::AddInterfaceButton(int id, int x, int y, const char* base) {
    const std::string b = base;
    return syswnd::AddButton(this, id, x, y, syswnd::Ui((b + ".bmp").c_str()),
                             syswnd::Ui((b + "_a.bmp").c_str()), syswnd::Ui((b + "_b.bmp").c_str()));
}

// Checks the typed name, asks for confirmation, then sends it with modeMsg and stores it at once,
// without waiting for a reply. The callers supply the stored name, the two texts and the message,
// so pet and homunculus share these rules.
void UICompanionFrameWnd::Rename(std::string& storedName, int tooLongMsg, int questionMsg, int modeMsg) {
    if (!m_nameEdit)
        return;
    // A copy, because the edit field may be destroyed with the window while the question is open.
    const std::string t = m_nameEdit->GetText();
    if (t.size() >= kNameBytes) {
        OkBox(GetMsgString(tooLongMsg));
        return;
    }
    // Item link tags are refused in names, whether the opening or the closing one appears.
    if (t.find("<ITEML>") != std::string::npos || t.find("</ITEML>") != std::string::npos) {
        OkBox(GetMsgString(2812));
        return;
    }
    // The window may go while its question stands: it is looked for by serial afterwards.
    const int serial = m_serial;
    const int answer = OkCancelBox(FormatMsgText(GetMsgString(questionMsg), {t}));
    // Comparing pointers is harmless even when the window is gone, but m_nameEdit and the other
    // members may be used only after this test succeeds.
    if (g_windowMgr.FindWindowBySerial(serial) != this)
        return;
    if (answer == MB_RESULT_NO) {
        m_nameEdit->SetText(storedName.c_str());
        return;
    }
    // The notice opens another box, so the serial is tested a second time before the field is
    // reset to the stored name.
    if (g_wordFilter.HasBannedWord(t.c_str())) {
        OkBox(GetMsgString(2948));
        if (g_windowMgr.FindWindowBySerial(serial) == this)
            m_nameEdit->SetText(storedName.c_str());
        return;
    }
    // The pointer refers to the local copy and holds only for the length of this call.
    ModeMsg(modeMsg, reinterpret_cast<intptr_t>(t.c_str()));
    storedName = t;
    Invalidate();
}

// Opens the question and returns at once. The kept serial is what blocks the window's other
// messages and lets the later answer be matched to this box.
void UICompanionFrameWnd::OpenFeedBox() {
    auto* box = new UINormalMB;
    box->Setup(this, GetMsgString(601), 2, 1, SystemLanguageText("메세지", "Message").c_str(), 280, 120,
               nullptr);
    g_windowMgr.AddWindow(box);
    m_feedBoxSerial = box->m_serial;
}

// ---------------------------------------------------------------- pet

void UIPetInfoWnd::OnCreate(int, int) {
    AddCloseButton("", 0);
    AddNameField(135, 24, g_companionState.m_szPetName, g_companionState.m_petJob);
    AddInterfaceButton(kRenameId, 230, 21, "btn_rewrite");
    // An unseen button over the command field shares its id with the arrow button beside it, so a
    // press on either opens the list.
    m_commandArea = new UINoneVisibleButton();
    m_commandArea->Create(120, 18);
    m_commandArea->Move(150, 44);
    m_commandArea->m_id = kCommandId;
    AddChild(m_commandArea);
    const std::string drop = "basic_interface\\txtbox_btn_";
    UIBitmapButton* button =
        syswnd::AddButton(this, kCommandId, 0, 44, syswnd::Ui((drop + "a.bmp").c_str()),
                          syswnd::Ui((drop + "b.bmp").c_str()), syswnd::Ui((drop + "c.bmp").c_str()));
    // Placed from its own width so that its right edge lies at 270 whatever the picture's size,
    // level with the end of the command field.
    button->Move(270 - button->m_w, 44);
    button->SetToolTip("Pet Command");
    m_enterControlId = kCtlClose;
}

void UIPetInfoWnd::OnDraw() {
    ClearBitmap(ColorChipColour(2, 2));
    const int top = DrawTitleBar(0, "", 0);
    DrawBackground(top, 0, "");
    if (CBitmapRes* ld = InterfaceBitmap("sysboxs_ld.bmp"))
        DrawBitmap(0, m_h - ld->GetHeight(), ld, false);
    if (CBitmapRes* rd = InterfaceBitmap("sysboxs_rd.bmp"))
        DrawBitmap(m_w - rd->GetWidth(), m_h - rd->GetHeight(), rd, false);
    if (g_companionState.m_petRenamed) {
        // Green first, then dark one pixel to the right, which leaves a green edge on the left of
        // the letters.
        Text(this, 135, 24, g_companionState.m_szPetName, 0x00FF00);
        Text(this, 136, 24, g_companionState.m_szPetName, 0x1E1E1E);
    }
    Text(this, 5, 2, GetMsgString(584));
    const std::pair<int, int> labels[] = {{407, 24}, {408, 44}, {585, 69}, {586, 89}};
    for (const auto& [msg, y] : labels)
        Text(this, 100, y, GetMsgString(msg));
    Text(this, 135, 44, std::to_string(g_companionState.m_petLevel));
    Text(this, 145, 69, GetMsgString(PetFullnessMsg(g_companionState.m_petHunger)));
    Text(this, 145, 89,
         GetMsgString(PetIntimacyMsg(g_companionState.m_petIntimacy, g_jobState.GetDisplayJob())));
    // Without a valid pet job the picture, command field and accessory lines are left out; the
    // labels and values above are still drawn.
    if (g_companionState.m_petJob == -1 || !IsMonsterJob(g_companionState.m_petJob))
        return;
    // A pet without its picture draws none; asking for the missing file would report it at every
    // draw.
    const std::string illust =
        ResolveUiPath(g_companionState.GetPetIllustName(g_companionState.m_petJob).c_str());
    if (InstanceCResMgr().IsExist(illust.c_str()))
        if (CBitmapRes* picture = GetBitmapRes(illust.c_str()))
            DrawBitmap(5, 21, picture, false);
    FillBox(160, 44, 110, 18, 0xFFFAE6E6);
    const std::string command = "< Command >";
    // The measured width centres the caption on x 206: a text 66 wide starts at 173.
    const int w = GetTextWidth(command.c_str(), static_cast<int>(command.size()), 0, 12);
    Text(this, 206 - w / 2, 48, command);
    Text(this, 100, 119, GetMsgString(597));
    Text(this, 100, 139, GetMsgString(g_companionState.m_petAccessory ? 598 : 600));
}

// Fills a combo box with the commands that apply to this pet and places it at the command field.
// The choice comes back through kMsgChoice, after this method has returned.
void UIPetInfoWnd::OpenCommandList() {
    UIWindow* list = g_windowMgr.MakeWindow(kWndComboBoxID);
    if (!list)
        return;
    int entries = 0;
    // Each line carries a command id and a data value, which RunCommand receives together.
    // Counting here keeps the list's height in step with its lines.
    auto add = [&](const std::string& text, int id, int data) {
        list->SendMsg(this, kMsgAddLine, reinterpret_cast<intptr_t>(text.c_str()), id, data, 0);
        ++entries;
    };
    add(GetMsgString(592), kFeed, 0);
    add(GetMsgString(593), kPerform, 0);
    add(GetMsgString(595), kUnequip, 0);
    add(GetMsgString(594), kReturn, 0);
    CItemRecord egg;
    g_itemState.FindInventoryItemByIndex(egg, g_companionState.m_petEggIndex);
    const int eggId = egg.GetItemId();
    if (g_petEvolutionMgr) {
        // Evolution depends on the egg's item id, not on the pet's job. Each target is itself an
        // egg id and travels as the line's data.
        const auto [found, targets] = g_petEvolutionMgr->GetEvolutionTargets(eggId);
        if (found)
            for (int target : targets) {
                const int petJob = g_companionState.GetPetJobByEgg(target);
                const char* petText = g_companionState.GetPetString(petJob);
                // The pet's own text is preferred; an empty or absent one falls back to the job
                // name, and a missing job name to an empty string.
                const char* name = petText && *petText ? petText : g_jobState.GetJobName(petJob);
                add(FormatMsgText(GetMsgString(2568), {name ? name : ""}), kEvolve, target);
            }
        if (g_petEvolutionMgr->IsAutoFeedingPet(eggId))
            add(GetMsgString(2577), kAutoFeed, 0);
    }
    list->SendMsg(this, kMsgSelectLine, 0, 0, 0, 0);
    // Sixteen pixels a line: the four fixed commands make 64, and one evolution plus automatic
    // feeding make 96.
    list->Resize(110, 16 * entries);
    list->SendMsg(this, kMsgSetTarget, kWndPetInfo, 0, 0, 0);
    int x = 160, y = 44;
    LocalToScreen(&x, &y);
    list->Move(x, y);
}

// Carries out a line chosen in the command list; data matters only for kEvolve, where it is the
// target egg. For kPetCommand the mode gets 1 to feed, 2 to perform, 3 to return and 4 to unequip.
void UIPetInfoWnd::RunCommand(int id, int data) {
    switch (id) {
    case kFeed:
        if (MailComposeOpen())
            RedLine(2985);
        else
            OpenFeedBox();
        break;
    case kPerform:
        ModeMsg(modemsg::kPetCommand, 2);
        break;
    case kUnequip:
        ModeMsg(modemsg::kPetCommand, 4);
        break;
    case kReturn: {
        ModeMsg(modemsg::kPetCommand, 3);
        CItemRecord egg;
        // The egg is looked up while the pet's fields still hold its index, so this has to come
        // before ResetPetFields.
        g_itemState.FindInventoryItemByIndex(egg, g_companionState.m_petEggIndex);
        if (egg.GetItemId() != 0) {
            // The change is made on a local record and takes effect only through
            // UpdateInventoryItem. An item id of 0 is treated as no egg and skipped.
            egg.m_isDamaged = 0;
            g_itemState.UpdateInventoryItem(egg, true);
        }
        g_companionState.ResetPetFields();
        if (UIWindow* items = g_windowMgr.GetWindow(kWndItem))
            items->Invalidate();
        // Comes last in this case: neither the rest of it nor the caller uses the window's members
        // afterwards.
        g_windowMgr.DeleteWindow(kWndPetInfo);
        break;
    }
    case kEvolve: {
        // Evolving needs the top intimacy band: 900 is refused with a red line and 901 goes
        // through.
        if (g_companionState.m_petIntimacy < 901) {
            RedLine(2576);
            break;
        }
        g_windowMgr.DeleteWindow(kWndComboBoxID);
        CItemRecord egg;
        g_itemState.FindInventoryItemByIndex(egg, g_companionState.m_petEggIndex);
        if (UIWindow* evolution = g_windowMgr.MakeWindow(kWndPetEvolution))
            evolution->SendMsg(this, 142, egg.GetItemId(), data, 0, 0);
        // Closing by its own control message, rather than directly, also records the replay event
        // that a press on the close button would.
        SendMsg(this, kMsgControl, kCtlClose, 0, 0, 0);
        break;
    }
    case kAutoFeed:
        // Sends the opposite of the present setting: 1 becomes 0, and any other value becomes 1.
        // The stored setting is not changed here.
        SendPetAutoFeedConfig(g_companionState.m_petAutoFeed != 1 ? 1 : 0);
        break;
    default:
        break;
    }
}

intptr_t UIPetInfoWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    // This stands before the switch, so an open feed question holds back layout messages and list
    // choices as well as buttons. Enter is swallowed in every case.
    if (BlockedByFeedBox(sender) || msg == kMsgEnter)
        return 0;
    switch (msg) {
    case kMsgControl:
        if (a == kRenameId || a == kCtlClose)
            RecordReplayEvent(static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c),
                              static_cast<int32_t>(d));
        if (a == kRenameId) {
            Rename(g_companionState.m_szPetName, 682, 2931, modemsg::kRequest01A5);
        } else if (a == kCtlClose) {
            g_windowMgr.DeleteWindow(kWndPetInfo);
        } else if (a == kCommandId) {
            OpenCommandList();
        } else if (a == kCtlBoxAnswer && sender && sender == PendingFeedBox()) {
            // Feeding: the mode checks for the pet's food first.
            if (b == MB_RESULT_YES)
                ModeMsg(modemsg::kPetCommand, 1, 1);
            // Cleared for any answer, not just yes, because a serial left set could keep the
            // window blocked while the box exists.
            m_feedBoxSerial = 0;
        }
        return 0;
    case kMsgLayout:
        TakeLayout(a, UIRectInfo::PETINFO);
        return 0;
    case kMsgChoice:
        RunCommand(static_cast<int>(a), static_cast<int>(b));
        // The list closes after every choice. Evolving has already closed it by then, so this call
        // must also cope with no list being open.
        g_windowMgr.DeleteWindow(kWndComboBoxID);
        return 0;
    default:
        UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
        return 0;
    }
}

// ---------------------------------------------------------------- homunculus

void UIHomunInfoWnd::OnCreate(int, int) {
    // A reference into the global state, since the bars below need the addresses of the live
    // fields and not of a copy.
    HomunStatus& h = g_companionState.m_homunStatus;
    AddCloseButton("", 0);
    // HomunJob rather than the status block alone, so that an unnamed homunculus known only from
    // its state packet still gets its job's name.
    AddNameField(135, 22, g_companionState.m_homunName, HomunJob());
    AddInterfaceButton(kDeleteId, 187, 44, "btn_del");
    AddInterfaceButton(kSkillId, 232, 44, "btn_skill");
    AddInterfaceButton(kFeedId, 210, 105, "btn_feed");
    AddInterfaceButton(kRenameId, 232, 21, "btn_rewrite");
    m_autoFeed = new UICheckBox();
    m_autoFeed->Create(12, 12);
    m_autoFeed->Move(210, 142);
    m_autoFeed->SetBitmaps(syswnd::Ui("checkbox_1.bmp").c_str(), syswnd::Ui("checkbox_0.bmp").c_str());
    m_autoFeed->m_id = kAutoFeedId;
    // The configuration flag is reduced to 0 or 1: any non-zero value ticks the box.
    m_autoFeed->SetCheckSilent(g_windowState.m_configFlag3 ? 1 : 0);
    AddChild(m_autoFeed);
    m_hpBar = AddBar<UIBarGraphPlayerHp>(this, 117, 73, 85, 9, &h.hp, &h.maxHp);
    m_spBar = AddBar<UIBarGraphPlayerSp>(this, 117, 88, 85, 9, &h.sp, &h.maxSp);
    AddBar<UIBarGraph4>(this, 101, 119, 102, 6, &h.exp, &h.nextExp);
    // The maximum has to be an int with an address, hence the member m_fullnessMax; the text in
    // OnDraw uses a plain 100.
    AddBar<UIBarGraph4>(this, 101, 145, 102, 6, &h.fullness, &m_fullnessMax);
    m_enterControlId = kCtlClose;
}

void UIHomunInfoWnd::OnDraw() {
    const HomunStatus& h = g_companionState.m_homunStatus;
    if (CBitmapRes* bg = InterfaceBitmap("basic_interface\\homuninfo_bg.bmp"))
        DrawBitmap(0, 0, bg, false);
    FillBox(0, m_h - 40, m_w, 40, 0xFFFFFFFF);
    Text(this, 5, 2, GetMsgString(936));
    const std::pair<int, int> labels[] = {{407, 24}, {408, 47}, {1019, 105}, {585, 131}, {586, 159}};
    for (const auto& [msg, y] : labels)
        Text(this, 100, y, GetMsgString(msg));
    Text(this, 140, 159, ":");
    DrawStatusColumn(this, h.values);
    // Only the lowest bit of the flags counts here: 1 and 3 draw the name as text, 2 does not.
    if (h.flags & 1) {
        Text(this, 135, 24, g_companionState.m_homunName, 0x00FF00);
        Text(this, 136, 24, g_companionState.m_homunName, 0x1E1E1E);
    }
    Text(this, 135, 47, std::to_string(h.level));
    // With no homunculus the title, labels, status column and level are still drawn, but the
    // figures tied to the bars are not.
    if (HomunJob() == -1)
        return;
    TextOut(218, 70, Fraction(h.hp, h.maxHp).c_str(), 0, 1, 14, 0);
    TextOut(218, 85, Fraction(h.sp, h.maxSp).c_str(), 0, 1, 14, 0);
    RightText(this, 200, 104, std::to_string(h.nextExp));
    RightText(this, 200, 130, Fraction(h.fullness, 100));
    Text(this, 150, 159, GetMsgString(HomunIntimacyMsg(h.intimacy)));
    // The third argument after the text is the width to wrap in: here up to the right edge, below
    // with 8 pixels left free on both sides.
    TextOutMarkup(225, 136, GetMsgString(3279), m_w - 225, 0, 0, 12, 0, 0);
    TextOutMarkup(8, 180, GetMsgString(3284), m_w - 16, 0, 0, 12, 0xFF, 0);
}

intptr_t UIHomunInfoWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (BlockedByFeedBox(sender) || msg == kMsgEnter)
        return 0;
    switch (msg) {
    case kMsgControl:
        // Recorded before the switch, so every control message that passes the block is noted,
        // where the pet window notes only renaming and closing.
        RecordReplayEvent(static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c),
                          static_cast<int32_t>(d));
        switch (a) {
        case kRenameId:
            Rename(g_companionState.m_homunName, 938, 2977, modemsg::kRequest0231);
            break;
        case kCtlClose:
            g_windowMgr.DeleteWindow(kWndHomunInfo);
            break;
        case kAutoFeedId:
            // Only the window's own check box may change the setting. Its value is cut to two
            // states: below 1 sends 0, anything else sends 1.
            if (sender == m_autoFeed)
                SendHomunAutoFeedConfig(b < 1 ? 0 : 1);
            break;
        case kSkillId:
            // The button works as a switch: an open skill list is closed, otherwise one is made.
            if (g_windowMgr.GetWindow(kWndSkillList))
                g_windowMgr.DeleteWindow(kWndSkillList);
            else
                g_windowMgr.MakeWindow(kWndSkillList);
            break;
        case kFeedId:
            OpenFeedBox();
            break;
        case kDeleteId: {
            const int serial = m_serial;
            // The order matters: the question runs first, and only after a yes is the window
            // looked for again. If it has gone meanwhile, nothing is sent.
            if (OkCancelBox(GetMsgString(955)) == MB_RESULT_YES &&
                g_windowMgr.FindWindowBySerial(serial) == this) {
                // The mode is told while the homunculus state is still whole. Then the skill list
                // goes, the state is cleared, and this window is deleted last.
                ModeMsg(modemsg::kHomunculusCommand, 2);
                g_windowMgr.DeleteWindow(kWndSkillList);
                g_companionState.ClearHomunStatus();
                g_companionState.m_isHomunPresent = 0;
                g_windowMgr.DeleteWindow(kWndHomunInfo);
            }
            break;
        }
        case kCtlBoxAnswer:
            if (UIWindow* box = PendingFeedBox(); box && sender == box) {
                if (b == MB_RESULT_YES)
                    ModeMsg(modemsg::kHomunculusCommand, 1);
                // The box is the sender of the message being handled, so its destruction is posted
                // for later instead of done under its feet.
                g_windowMgr.PostDestroyWindow(box);
                m_feedBoxSerial = 0;
            }
            break;
        default:
            break;
        }
        return 0;
    case kMsgLayout:
        TakeLayout(a, UIRectInfo::HOMUNINFO);
        return 0;
    default:
        UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
        return 0;
    }
}

// ---------------------------------------------------------------- mercenary

void UIMerInfoWnd::OnCreate(int, int) {
    // As with the homunculus, the bars are tied to the live status fields, so later changes need
    // no new bars.
    MercStatus& m = g_companionState.m_mercStatus;
    AddCloseButton("", 0);
    syswnd::AddButton(this, kDismissId, 187, 44, syswnd::Ui("btn_fired.bmp"), syswnd::Ui("btn_fired_a.bmp"),
                      syswnd::Ui("btn_fired_b.bmp"));
    syswnd::AddButton(this, kSkillId, 232, 44, syswnd::Ui("btn_skill.bmp"), syswnd::Ui("btn_skill_a.bmp"),
                      syswnd::Ui("btn_skill_b.bmp"));
    m_hpBar = AddBar<UIBarGraphPlayerHp>(this, 117, 73, 85, 9, &m.hp, &m.maxHp);
    m_spBar = AddBar<UIBarGraphPlayerSp>(this, 117, 88, 85, 9, &m.sp, &m.maxSp);
    m_enterControlId = kCtlClose;
}

void UIMerInfoWnd::OnDraw() {
    const MercStatus& m = g_companionState.m_mercStatus;
    if (CBitmapRes* bg = InterfaceBitmap("basic_interface\\homuninfo_bg.bmp"))
        DrawBitmap(0, 0, bg, false);
    Text(this, 5, 2, GetMsgString(MercTitleMsg(m.job)));
    const std::pair<int, int> labels[] = {{407, 24}, {408, 47}, {1184, 111}, {1185, 135}, {1186, 159}};
    for (const auto& [msg, y] : labels)
        Text(this, 100, y, GetMsgString(msg));
    Text(this, 230, 133, GetMsgString(1187));
    DrawStatusColumn(this, m.values);
    // The grey copy is drawn first, one pixel to the right, and the black name over it, which
    // gives a shadow.
    Text(this, 136, 24, g_companionState.m_mercName, 0x646464);
    Text(this, 135, 24, g_companionState.m_mercName);
    Text(this, 135, 47, std::to_string(m.level));
    // Without a mercenary job the contract end, faith and counts are left out, so the date is
    // never formatted for an empty status.
    if (m.job == -1)
        return;
    TextOut(218, 70, Fraction(m.hp, m.maxHp).c_str(), 0, 1, 14, 0);
    TextOut(218, 85, Fraction(m.sp, m.maxSp).c_str(), 0, 1, 14, 0);
    // The contract end is a 32-bit calendar time; it is read in 64 bits.
    const std::string end = FormatDatePattern(
        GetMsgString(1260), plat::LocalTimeOf(static_cast<std::time_t>(static_cast<uint32_t>(m.contractEnd))),
        128);
    // Passing through uint32_t keeps end times above 2147483647 positive when they are widened;
    // read as signed they would fall before 1970.
    Text(this, 155, 111, end, 0xFF);
    TextOut(170, 133, std::to_string(m.faith).c_str(), 0, 1, 14, 0);
    TextOut(170, 157, std::to_string(m.summonCount).c_str(), 0, 1, 14, 0);
    TextOut(245, 157, std::to_string(m.killCount).c_str(), 0, 1, 14, 0);
}

void UIMerInfoWnd::StoreInfo() { WriteLayout(m_layout, *this); }

intptr_t UIMerInfoWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgEnter:
        return 0;
    case kMsgControl:
        RecordReplayEvent(static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c),
                          static_cast<int32_t>(d));
        // Control 161 only asks for a repaint, which is enough because OnDraw reads the current
        // status each time.
        if (a == 161) {
            Invalidate();
        } else if (a == kCtlClose) {
            g_windowMgr.DeleteWindow(kWndMerInfo);
        } else if (a == kSkillId) {
            if (g_windowMgr.GetWindow(kWndMercSkill))
                g_windowMgr.DeleteWindow(kWndMercSkill);
            else
                g_windowMgr.MakeWindow(kWndMercSkill);
        } else if (a == kDismissId) {
            // Taken before the question, because this member can no longer be read if the window
            // is destroyed while the box is open.
            const int serial = m_serial;
            if (OkCancelBox(GetMsgString(1370)) == MB_RESULT_YES &&
                g_windowMgr.FindWindowBySerial(serial) == this) {
                // The dismissal goes out first, then the skill window closes and the status is
                // cleared; the window itself is deleted last, as no member is used after it.
                ModeMsg(modemsg::kMercenaryCommand, 2);
                g_windowMgr.DeleteWindow(kWndMercSkill);
                g_companionState.ClearMercStatus();
                g_companionState.m_isMercPresent = 0;
                g_windowMgr.DeleteWindow(kWndMerInfo);
            }
        }
        return 0;
    case kMsgLayout:
        // The record taken here is the one StoreInfo later writes the window's layout to.
        m_layout = ::TakeLayout(this, a, UIRectInfo::MERINFO);
        return 0;
    default:
        UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
        return 0;
    }
}
