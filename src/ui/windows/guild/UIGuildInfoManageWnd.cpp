/*
 * Shows one guild's figures, emblem and relations out of the shared g_guildInfo record and turns
 * the master's clicks into requests to the game mode. OnCreate sends the first requests; when the
 * record has changed, kMsgRefresh copies the guild id and emblem version again, rebuilds the
 * emblem's file name and redraws. An emblem goes from the edit button to a combo box of files,
 * comes back as kMsgListChoice, and is checked, compressed and sent. A relation is selected by a
 * right click, which opens a menu whose choice comes back as kMsgMenuChoice and ends it.
 */
#include "ui/windows/guild/UIGuildInfoManageWnd.h"

#include "3dlib/Renderer.h"
#include "app/ClientInfo.h"
#include "app/FileHelpers.h"
#include "app/Mouse.h"
#include "app/StringHelpers.h"
#include "base/MsgFormat.h"
#include "file/File.h"
#include "mode/game/ModeMessages.h"
#include "platform/text/Codepage.h"
#include "res/BitmapRes.h"
#include "res/EmblemRes.h"
#include "res/ResMgr.h"
#include "state/GameStateParty.h"
#include "ui/WindowIds.h"
#include "ui/controls/UIButton.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/login/LoginShared.h"

#include <zlib.h>

#include <algorithm>

using namespace guildwnd;

namespace {

// The code stored in the menu entry. A menu answer is an index into m_menu, and the code found
// there decides what is done.
enum : int { kCmdEndRelation = 27 };

std::string Format(std::string_view pattern, std::initializer_list<MsgArg> args) {
    return FormatMsgText(pattern, args);
}

// Gives null when the resource is missing or is not a bitmap, so callers test the result before
// reading its size.
CBitmapRes* ResBitmap(const std::string& name) {
    return dynamic_cast<CBitmapRes*>(InstanceCResMgr().GetByString(name));
}

/// The relations of a kind (0 allied, 1 hostile), in list order.
std::vector<const CGuildRelationInfo*> Relations(int kind) {
    // The pointers lead into g_guildInfo.m_listRelation and last only as long as its entries.
    // Callers therefore build the list anew for each use and do not keep it.
    std::vector<const CGuildRelationInfo*> out;
    for (const CGuildRelationInfo& r : g_guildInfo.m_listRelation)
        if (r.m_nRelation == kind)
            out.push_back(&r);
    return out;
}

} // namespace

// The id and version are copied before OnCreate, because RequestData builds the emblem's file name
// from them.
UIGuildInfoManageWnd::UIGuildInfoManageWnd() {
    m_guildId = g_guildInfo.m_nGuildId;
    m_emblemVersion = g_guildInfo.m_nEmblemVersion;
}

void UIGuildInfoManageWnd::OnCreate(int, int) {
    CreateTabs();
    m_selectedAlly = m_selectedEnemy = -1;
    if (g_guildInfo.m_strMasterName.empty())
        ToMode(modemsg::kGuildPage, 0);
    g_guildInfo.m_bBanishedRequested = 1;
    ToMode(modemsg::kGuildPage, 4);
    RequestData();
    // Both buttons start outside the page at -200, -200; PlaceButtons brings them in when the
    // player is the master.
    m_editEmblemButton = login_wnd::AddButton(this, "btn_edit", kEditEmblem, -200, -200);
    m_breakButton = login_wnd::AddButton(this, "btn_disBand", kBreak, -200, -200);
    PlaceButtons();
}

void UIGuildInfoManageWnd::RequestData() {
    g_guildInfo.m_bInfoRequested = 1;
    ToMode(modemsg::kGuildPage, 0);
    g_guildInfo.m_bMembersRequested = 1;
    ToMode(modemsg::kGuildPage, 1);
    // The name has to be rebuilt before the lookup, since it depends on the guild id and emblem
    // version. The emblem itself is requested only when no resource of that name is there.
    UpdateEmblemFileName();
    if (!InstanceCResMgr().IsExistByString(m_emblemFileName))
        ToMode(modemsg::kGuildEmblemRequest, m_guildId);
}

// Hides the master's buttons by moving them off the page, not by deleting them, so a refresh can
// show or hide them again when the master flag changes.
void UIGuildInfoManageWnd::PlaceButtons() {
    if (g_guildInfo.m_bIsMaster) {
        if (m_editEmblemButton)
            m_editEmblemButton->Move(m_w - m_editEmblemButton->m_w - 8, 69);
        if (m_breakButton)
            m_breakButton->Move(m_w - m_breakButton->m_w - 15, m_h - m_breakButton->m_h - 5);
        return;
    }
    for (UIBitmapButton* b : {m_editEmblemButton, m_breakButton})
        if (b)
            b->Move(-200, -200);
}

void UIGuildInfoManageWnd::UpdateEmblemFileName() {
    m_emblemFileName = g_partyState.GetEmblemFileName(m_guildId, m_emblemVersion);
}

void UIGuildInfoManageWnd::ListEmblemFiles() {
    m_emblemFiles.clear();
    // The working folder is the client folder, which holds the player's "emblem" folder.
    ListFiles(m_emblemFiles, "emblem\\", "*.bmp");
}

// Clears the earlier emblem first and stores the new one last, so after a failure m_emblemData is
// empty and m_emblemDataSize is 0, not left over from another file.
bool UIGuildInfoManageWnd::LoadEmblem(const std::string& fileName) {
    m_emblemData.clear();
    m_emblemDataSize = 0;
    CFile file;
    if (!file.Open(("..\\emblem\\" + fileName).c_str(), CFile::MODE_READ) || !file.GetBuf())
        return false;
    // The picture is decoded just to check that it is a readable 24 by 24 bitmap. What gets
    // compressed below is the file's own bytes, header included, not the decoded pixels.
    CBitmapRes decoded;
    if (!decoded.LoadImageFromBuffer(fileName.c_str(), file.GetBuf(), file.GetLength(), false) ||
        decoded.GetWidth() != 24 || decoded.GetHeight() != 24)
        return false;
    // The compressed form gets the room zlib may need, and only a success that the registration
    // packet can carry is kept.
    uLongf size = compressBound(file.GetLength());
    // compress reads size as the room available and overwrites it with the length produced, which
    // is why the vector is cut to size afterwards.
    std::vector<uint8_t> data(size);
    if (compress(data.data(), &size, file.GetBuf(), file.GetLength()) != Z_OK || size > kMaxEmblemBytes)
        return false;
    data.resize(size);
    m_emblemData = std::move(data);
    m_emblemDataSize = static_cast<uint32_t>(size);
    return true;
}

void UIGuildInfoManageWnd::ChooseEmblem() {
    // A combo box left open by another control is removed first, so the new one starts without
    // lines and answers to this page.
    if (g_windowMgr.GetWindow(kWndComboBox))
        g_windowMgr.DeleteWindow(kWndComboBox);
    ListEmblemFiles();
    if (m_emblemFiles.empty()) {
        g_windowMgr.ShowMessageBox(Msg(3037), 0, 1, 0, 0, "Caution", 280, 120, 0);
        return;
    }
    UIWindow* list = g_windowMgr.MakeWindow(kWndComboBox);
    if (!list)
        return;
    // Lines are added in the order of m_emblemFiles, so the line index that comes back in
    // kMsgListChoice picks the same file in RegisterEmblem.
    for (const std::string& name : m_emblemFiles)
        list->SendMsg(nullptr, kMsgAddLine, reinterpret_cast<intptr_t>(name.c_str()), 0, 0, 0);
    list->SendMsg(nullptr, kMsgSelectLine, 0, 0, 0, 0);
    // A line takes 16 pixels and the box stops growing at 160: 3 files give 48, 10 or more give
    // 160.
    list->Resize(160, std::min(16 * static_cast<int>(m_emblemFiles.size()), 160));
    list->SendMsg(nullptr, kMsgAnswerTo, kWndGuildInfoManage, 0, 0, 0);
    int x = m_w - 163, y = 86;
    // The position is worked out inside this page, but the list is a window of its own and needs
    // screen coordinates.
    LocalToScreen(&x, &y);
    list->Move(x + 1, y + 1);
}

// The index comes from the combo box and is checked against the current file list, as that list is
// filled separately from the answer.
void UIGuildInfoManageWnd::RegisterEmblem(int index) {
    if (index < 0 || index >= static_cast<int>(m_emblemFiles.size()))
        return;
    const std::string name = *std::next(m_emblemFiles.begin(), index);
    CBitmapRes* bitmap = ResBitmap("..\\..\\emblem\\" + name);
    if (!bitmap || bitmap->GetWidth() != 24 || bitmap->GetHeight() != 24)
        return;
    if (!LoadEmblem(name))
        return;
    // The block is passed as a pointer to the member buffer, which outlives this call. The emblem
    // is asked for again right after it is sent.
    ToMode(modemsg::kGuildDataBlock, reinterpret_cast<intptr_t>(m_emblemData.data()), m_emblemDataSize,
           m_guildId);
    ToMode(modemsg::kGuildEmblemRequest, m_guildId);
}

void UIGuildInfoManageWnd::EndRelation() {
    // Only the three rows shown of each kind can be selected.
    auto endIn = [](int kind, int row) {
        // The list is rebuilt here because it may have become shorter since the row was selected;
        // a row past its end sends nothing.
        const std::vector<const CGuildRelationInfo*> list = Relations(kind);
        if (row < 0 || row >= std::min<int>(3, static_cast<int>(list.size())))
            return false;
        // A relation whose guild id is 0 names no guild to the server, so no request goes out for
        // it.
        if (list[static_cast<size_t>(row)]->m_nGuildId != 0)
            ToMode(modemsg::kGuildRequest0183, list[static_cast<size_t>(row)]->m_nGuildId, kind);
        return true;
    };
    // At most one of the two selections is set, since OnRBtnUp clears both before it stores one.
    if (m_selectedAlly >= 0)
        endIn(0, m_selectedAlly);
    else if (m_selectedEnemy >= 0)
        endIn(1, m_selectedEnemy);
}

void UIGuildInfoManageWnd::DrawRelations(int kind, int top, int selected) {
    FillBox(200, top - 2, 168, 48, Chip(14, 6));
    int row = 0;
    for (const CGuildRelationInfo* r : Relations(kind)) {
        // With top 157 the rows start at 157, 173 and 189; a fourth would start at 205, which is
        // top + 48, and ends the loop.
        const int y = top + 16 * row;
        if (y >= top + 48)
            break;
        if (row == selected)
            FillBox(204, y, 80, 16, Chip(6, 2));
        TextOut(204, y, r->m_strName.c_str(), 0, 0, 12, 0, 0);
        ++row;
    }
}

void UIGuildInfoManageWnd::OnDraw() {
    UIGuildWnd::OnDraw();
    const CGuildInfo& g = g_guildInfo;
    auto line = [this](int x, int y, const std::string& text, uint32_t colour = 0) {
        TextOut(x, y, text.c_str(), 0, 0, 12, colour, 0);
    };
    line(8, 49, Format("%s : %s", {Msg(328), g.m_strName}));
    line(8, 65, Format("%s : %d", {Msg(329), g.m_nLevel}));
    line(8, 81, Format("%s : %s", {Msg(330), StripNamelessTag(g.m_strMasterName)}));
    const std::string members = Format("%s : %d / %d", {Msg(331), g.m_nMemberCount, g.m_nMaxMembers});
    line(8, 97, members);
    // The width is measured from the text just drawn, because in one of the two layouts below the
    // online icon follows that text.
    const int membersWidth = GetTextWidth(members.c_str(), 0, 0, 12, 0);
    line(8, 113, Format("%s : %d", {Msg(332), g.m_nAverageLevel}));
    line(8, 129, Format("%s : %s", {Msg(333), g.m_strTerritory}));
    line(8, 161, Msg(334));
    line(200, 49, Format("%s : %d", {Msg(335), g.m_nExp}), g.m_nLevel >= 50 ? kRed : 0);
    line(200, 73, Msg(336));
    line(200, 97, Format("%s : %d", {Msg(337), g.m_nTributePoints}));
    line(200, 139, Msg(338));
    line(200, 213, Msg(339));

    CBitmapRes* online = GetUiBitmap(UiName("basic_interface\\grp_online.bmp"));
    // Service type 0 has the online icon and count at fixed places; otherwise they move with the
    // width of the member text.
    if (g_serviceType == 0) {
        DrawBitmap(128, 95, online, true);
        line(138, 97, Format("   %d", {g.m_nOnlineCount}));
    } else {
        DrawBitmap(membersWidth + 16, 95, online, true);
        line(membersWidth + 16 + (online ? online->GetWidth() : 0), 97, Format(" %d", {g.m_nOnlineCount}));
    }

    FillBox(299, 64, 26, 26, Chip(6, 2));
    // Until the emblem is available under its current name, the box drawn above stays empty.
    if (InstanceCResMgr().IsExistByString(m_emblemFileName))
        if (auto* emblem = dynamic_cast<CEmblemRes*>(InstanceCResMgr().GetByString(m_emblemFileName)))
            DrawBitmap(300, 65, &emblem->m_bitmap, true);

    FillBox(23, 188, 90, 90, Chip(14, 6));
    FillBox(24, 189, 88, 88, Chip(6, 2));
    FillBox(67, 189, 2, 88, Chip(22, 2));
    FillBox(24, 232, 88, 2, Chip(22, 2));
    // The chart's centre is 67, 232 and a point of tendency is 0.42 pixels, cut to whole pixels.
    // An X of 100 lands at 67 + 42 = 109 and an X of -100 at 25; a Y of 100 lands at 232 - 42 =
    // 190, so positive Y goes up.
    const int px = 67 - static_cast<int>(-0.42f * static_cast<float>(g.m_nTendencyX));
    const int py = 232 - static_cast<int>(0.42f * static_cast<float>(g.m_nTendencyY));
    FillBox(px, py, 2, 2, Chip(2, 2));
    line(63, 176, "R");
    line(11, 227, "V");
    line(64, 281, "W");
    line(116, 227, "F");

    DrawRelations(0, 157, m_selectedAlly);
    DrawRelations(1, 231, m_selectedEnemy);
}

void UIGuildInfoManageWnd::OnRBtnUp(int x, int y) {
    if (x <= 200 || x >= 288)
        return;
    int kind = -1, row = 0;
    // The tops 157 and 231 must match those OnDraw gives to DrawRelations. A y of 204 gives (204 -
    // 157) / 16 = 2, so the result stays within rows 0 to 2.
    if (y >= 158 && y <= 204)
        kind = 0, row = (y - 157) / 16;
    else if (y >= 232 && y <= 278)
        kind = 1, row = (y - 231) / 16;
    if (kind < 0)
        return;
    m_selectedAlly = m_selectedEnemy = -1;
    const int count = g_guildInfo.CountRelations(kind);
    if (count > 0) {
        (kind == 0 ? m_selectedAlly : m_selectedEnemy) = row;
        // A click on an empty row still stores that row, but opens no menu: with one relation, row
        // 2 is kept, matches nothing drawn and is refused by EndRelation's range check.
        if (row < count)
            SendMsg(this, kMsgOpenMenu, 0, 0, 0, 0);
    }
    Invalidate();
}

intptr_t UIGuildInfoManageWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                       intptr_t d) {
    switch (msg) {
    case kMsgControl:
        if (a == kCtlClose) {
            g_windowMgr.DeleteWindow(kWndGuild);
        } else if (a == kEditEmblem) {
            ChooseEmblem();
        } else if (a == kBreak) {
            g_windowMgr.ShowMessageBox(Msg(2564), 0, 1, 0, 0, BoxTitle(), 280, 120, 0);
            g_windowMgr.MakeWindow(kWndBreakPrompt);
        } else {
            return UIGuildWnd::SendMsg(sender, msg, a, b, c, d);
        }
        return 0;
    case 13:
        return 0;
    case kMsgListChoice:
        RegisterEmblem(static_cast<int>(a));
        return 0;
    case kMsgMenuChoice:
        // The menu is empty for a player who is not the master, so the index is checked before the
        // entry is read.
        if (a >= 0 && a < static_cast<intptr_t>(m_menu.size()) &&
            m_menu[static_cast<size_t>(a)].code == kCmdEndRelation)
            EndRelation();
        return 0;
    case kMsgOpenMenu:
        m_menu.clear();
        if (g_guildInfo.m_bIsMaster)
            m_menu.push_back({Msg(351), kCmdEndRelation});
        OpenMenu(m_menu, kWndGuildInfoManage);
        return 0;
    case kMsgRefresh:
        // The id and version are copied before the file name is built from them; in the other
        // order the page would go on showing the earlier emblem.
        m_guildId = g_guildInfo.m_nGuildId;
        m_emblemVersion = g_guildInfo.m_nEmblemVersion;
        UpdateEmblemFileName();
        PlaceButtons();
        InvalidateAll();
        return 0;
    default:
        return UIGuildWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
