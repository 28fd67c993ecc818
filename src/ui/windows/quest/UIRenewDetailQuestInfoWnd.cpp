/*
 * Fills and draws the detail window for one quest. The frame holds two scroll pages at the same
 * position and shows one of them: its ShowQuest chooses the page, which clears its content and
 * builds labels, pictures, text viewers and portrait again from the quest manager's record. A
 * refresh message takes a shorter way, from the frame to the page on show, where the ongoing page
 * rewrites the labels it kept in m_objectives from the last full build. Pages and portraits fill
 * themselves with the colour key and invalidate their parent, so the frame's background stays
 * visible behind them.
 */
#include "ui/windows/quest/UIRenewDetailQuestInfoWnd.h"

#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "Contents/RenewQuest/RenewQuestMgr.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "base/MsgFormat.h"
#include "data/tables/ItemInfoMgr.h"
#include "data/tables/ItemTables.h"
#include "data/tables/MsgString.h"
#include "navi/NavigationMgr.h"
#include "platform/text/Codepage.h"
#include "res/ActRes.h"
#include "res/BitmapRes.h"
#include "res/ResMgr.h"
#include "res/SprRes.h"
#include "ui/WindowIds.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITextViewer.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/item/SpriteClipDraw.h"
#include "ui/windows/quest/QuestWndShared.h"
#include "ui/windows/quest/UIRenewQuestWnd.h"

#include <algorithm>
#include <cstring>

namespace {

using namespace questwnd;
constexpr int kMsgDeadline = 2195, kMsgDetailDone = 2030, kMsgDetailTitle = 3400;
constexpr int kMsgDescription = 3401, kMsgObjectives = 3402, kMsgRewards = 3403;
constexpr int kMsgRewardExp = 3404, kMsgRewardJobExp = 3405, kMsgRewardItems = 3406;
constexpr int kDetailWheelStep = 15;
constexpr int kNaviKindNpc = 2, kNaviFlags = 5, kNaviCaller = 1002;

std::string DetailQuestUi(const char* rest) {
    return UiFolderPrefix() + plat::codepage::K("renew_questui\\") + rest;
}

int DetailLen(const std::string& s) { return static_cast<int>(s.size()); }

// The result is tested for null by each function that uses it; OnDraw then still paints the
// background and leaves out the title.
CRenewQuestMgr* DetailMgr() { return CRenewQuestMgr::GetInstance(); }

/// How many objectives a record holds: its count, never more than its arrays.
int ObjectiveCount(const CQuestInfo& q) { return std::clamp<int>(q.huntCount, 0, CQuestInfo::kMaxHunts); }

/// A static text measured bold at height 12, added as scrolled content.
UIStaticText* AddText(UIScrollWnd* page, const std::string& text, int x, int y, int r = 0, int g = 0,
                      int b = 0) {
    // The width is measured before the text is set, with the same font arguments that
    // RefreshObjectives uses when it resizes a label, so the two must change together. The
    // returned pointer is worth keeping just for labels whose text changes later.
    auto* t = new UIStaticText();
    t->Create(page->GetTextWidth(text.c_str(), DetailLen(text), 0, 12, 1) + 4, 12);
    t->SetText(text.c_str());
    t->SetColor(r, g, b);
    t->Move(x, y);
    page->SetContentWindow(t);
    return t;
}

/// A picture added as scrolled content; its height (0 when it cannot be loaded).
int AddPicture(UIScrollWnd* page, const std::string& name, int x, int y) {
    auto* p = new UIStaticBitmap();
    // The bitmap is set before Create because the window takes its size from it; the minimum of 1
    // keeps a valid window when there is no picture.
    p->SetBitmap(name.c_str());
    p->Create(std::max(p->m_w, 1), std::max(p->m_h, 1));
    p->Move(x, y);
    page->SetContentWindow(p);
    // The height comes from a lookup of its own and not from the window, which is at least 1 high,
    // so a missing picture adds nothing to the caller's running y.
    CBitmapRes* b = GetUiBitmap(name);
    return b ? b->GetHeight() : 0;
}

/// The page's bars made again after its content was cleared: the vertical one the quest window's.
void MakeBars(UIScrollWnd* page) {
    // Each bar stops where the other begins. On a page 342 wide with a 9 pixel vertical bar, the
    // horizontal bar is 342 - 9 = 333 long and the vertical one stands at x 333.
    page->m_hScrollBar = new UIScrollBar();
    page->m_hScrollBar->Create(0, page->m_h - page->m_hBarHeight, 0, page->m_w - page->m_vBarWidth);
    page->m_vScrollBar = new UIRenewQuestScrollBar();
    page->m_vScrollBar->Create(page->m_w - page->m_vBarWidth, 0, 1, page->m_h - page->m_hBarHeight);
    page->AddChild(page->m_hScrollBar);
    page->AddChild(page->m_vScrollBar);
}

UINpcSprWnd* AddPortrait(UIScrollWnd* page, const CQuestBaseInfo& q, int rightGap, int y, bool fromBottom) {
    auto* portrait = new UINpcSprWnd();
    // SetNpc must come before the position is worked out, since it gives the portrait its size.
    // With fromBottom, y is the gap below the portrait: at the default 75 by 145 on a 342 by 322
    // page, a right gap of 40 and y 10 give x 342 - 75 - 40 = 227 and y 322 - 145 - 10 = 167.
    portrait->SetNpc(75, 145, q.npcSprite);
    const int py = fromBottom ? page->m_h - portrait->m_h - y : y;
    portrait->Move(page->m_w - portrait->m_w - rightGap, py);
    // Without a map the target name stays empty, and OnLBtnUp then ignores clicks.
    if (!q.npcMap.empty())
        portrait->SetNavigationTarget(q.npcMap, q.npcX, q.npcY);
    page->SetContentWindow(portrait);
    return portrait;
}

} // namespace

std::string QuestObjectiveText(const CQuestInfo& q, int i) {
    // The bound is the size of the record's arrays, not the number of objectives in use; callers
    // limit themselves with ObjectiveCount.
    if (i < 0 || i >= CQuestInfo::kMaxHunts)
        return "";
    // A monster id selects the stored name. The name is a fixed-size array that may be filled to
    // its last byte, so the length is taken with strnlen instead of relying on a terminator.
    if (q.huntMobId[i] != 0)
        return std::string(q.huntMobName[i], strnlen(q.huntMobName[i], CQuestInfo::kMobNameSize));
    return CRenewQuestMgr::BuildQuestText(q.huntFlags[i], q.huntMinLevel[i], q.huntMaxLevel[i]);
}

// ---------------------------------------------------------------- UINpcSprWnd

void UINpcSprWnd::SetNpc(int defaultWidth, int defaultHeight, const std::string& spriteName) {
    CResMgr& res = InstanceCResMgr();
    const std::string base = "npc\\" + spriteName;
    m_actName = base + ".act";
    m_sprName = base + ".spr";
    // Existence is checked before each Get, and both files have to load as the right type:
    // m_loaded is false when either fails, and the portrait then draws nothing but its cleared
    // background.
    auto* act = res.IsExist(m_actName.c_str()) ? dynamic_cast<CActRes*>(res.Get(m_actName.c_str())) : nullptr;
    auto* spr = res.IsExist(m_sprName.c_str()) ? dynamic_cast<CSprRes*>(res.Get(m_sprName.c_str())) : nullptr;
    m_loaded = act && spr;
    int w = defaultWidth, h = defaultHeight;
    if (m_loaded) {
        // The first clip of the first motion that names a sprite decides the size. The loop ends
        // there even if its image cannot be fetched, in which case the default size stays.
        const CMotion& motion = act->GetMotion(0, 0);
        for (int i = 0; i < motion.m_numClips; ++i) {
            const CSprClip& clip = motion.GetClip(i);
            if (clip.sprIndex == -1)
                continue;
            if (const CSprImage* image = spr->GetImage(clip.clipType, clip.sprIndex)) {
                w = image->FullWidth();
                h = image->FullHeight();
            }
            break;
        }
    }
    Create(std::max(w, 1), std::max(h, 1));
}

void UINpcSprWnd::SetNavigationTarget(const std::string& name, int x, int y) {
    m_naviName = name;
    m_naviX = x;
    m_naviY = y;
}

void UINpcSprWnd::OnDraw() {
    ClearBitmap(kDCColorKey);
    if (m_parent)
        m_parent->Invalidate();
    if (!m_loaded)
        return;
    // The resources are fetched by name on each draw, so no resource pointer is kept between
    // draws; either may come back null even though m_loaded was set.
    auto* act = dynamic_cast<CActRes*>(InstanceCResMgr().Get(m_actName.c_str()));
    auto* spr = dynamic_cast<CSprRes*>(InstanceCResMgr().Get(m_sprName.c_str()));
    if (!act || !spr)
        return;
    const CMotion& motion = act->GetMotion(0, 0);
    for (int i = 0; i < motion.m_numClips; ++i) {
        const CSprClip& clip = motion.GetClip(i);
        const CSprImage* image = clip.sprIndex == -1 ? nullptr : spr->GetImage(clip.clipType, clip.sprIndex);
        if (!image)
            continue;
        // The window follows the size of the image being drawn, because the image is placed at 0,
        // 0 and fills it. The resized surface has to be cleared again before drawing.
        if (image->FullWidth() != m_w || image->FullHeight() != m_h) {
            Resize(std::max(image->FullWidth(), 1), std::max(image->FullHeight(), 1));
            ClearBitmap(kDCColorKey);
        }
        const SClipTexture t = FindClipTexture(image, clip.clipType, spr->m_pal);
        if (!t.tex || !m_dc)
            continue;
        // The half-size flags become scale factors: a flag of 0 draws at 1.0, a flag of 1
        // stretches the stored pixels by 2.0 along that axis.
        m_dc->DrawTextureTinted(
            0, 0, m_w, m_h, t.tex, image->m_width, image->m_height, static_cast<float>(image->m_isHalfW + 1),
            static_cast<float>(image->m_isHalfH + 1), ClipTint(clip), false, 0, 0, t.srcX, t.srcY);
    }
}

void UINpcSprWnd::OnSetCursor(int, int) {
    if (CMode* mode = g_modeMgr.m_mode)
        mode->SetCursorAction(2);
}

void UINpcSprWnd::OnLBtnUp(int, int) {
    if (!m_naviName.empty())
        g_navigationMgr.StartNavigation(m_naviName, kNaviKindNpc, kNaviFlags, 0, m_naviX, m_naviY,
                                        kNaviCaller);
}

intptr_t UINpcSprWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    // The base class still sees the message, but its result is dropped and the sender is answered
    // with 0.
    UIWindow::SendMsg(sender, msg, a, b, c, d);
    return 0;
}

// ---------------------------------------------------------------- the pages

void UIQuestScrollPage::OnCreate(int cx, int cy) {
    // The width is set first because both branches below lay out the bars with it.
    m_vBarWidth = 9;
    // Bars made already (by the scroll window's constructor) are placed again at the new width.
    if (m_vScrollBar)
        Resize(cx, cy);
    else
        UIScrollWnd::OnCreate(cx, cy);
}

void UIQuestScrollPage::OnDraw() {
    ClearBitmap(kDCColorKey);
    if (m_parent)
        m_parent->Invalidate();
}

void UIQuestScrollPage::OnWheel(int delta) {
    // A negative delta scrolls forward through the content, any other delta back. The bar is named
    // as the sender, as if it had been dragged itself, and nothing is sent while the content fits.
    if (m_vScrollBar && m_vBarNeeded)
        SendMsg(m_vScrollBar, kMsgScrollBy, delta < 0 ? kDetailWheelStep : -kDetailWheelStep, 0, 0, 0);
}

intptr_t UIQuestScrollPage::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                    intptr_t d) {
    if (msg == kMsgControl && a == kCloseId)
        g_windowMgr.DeleteWindow(kWndRenewDetailQuestInfo);
    return UIScrollWnd::SendMsg(sender, msg, a, b, c, d);
}

// ---------------------------------------------------------------- UIOngoingQuestScrollWnd

intptr_t UIOngoingQuestScrollWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                          intptr_t d) {
    // The labels are brought up to date first; the message then still runs through the base
    // classes, whose result is returned.
    if (msg == kMsgRefreshData)
        RefreshObjectives();
    return UIQuestScrollPage::SendMsg(sender, msg, a, b, c, d);
}

void UIOngoingQuestScrollWnd::ShowQuest(uint32_t questId) {
    CRenewQuestMgr* mgr = DetailMgr();
    if (!mgr)
        return;
    const CQuestInfo& q = mgr->GetQuestInfo(questId, nullptr);
    // The labels that m_objectives points to are part of the content being cleared, so the list is
    // emptied along with it, before RefreshObjectives can run again.
    ClearContent();
    m_objectives.clear();
    m_questId = questId;
    const std::string poring = DetailQuestUi("img_poring.bmp"), line = DetailQuestUi("img_line.bmp");

    AddPicture(this, poring, 9, 9);
    AddText(this, GetMsgString(kMsgDescription), 24, 9);
    auto* viewer = new UITextViewer();
    viewer->Create(32, 30, 290, 200, 1);
    viewer->m_textColor = 0x38302E;
    for (const std::string& text : q.descriptions)
        viewer->SendMsg(this, kMsgAddText, reinterpret_cast<intptr_t>(text.c_str()), 1, 1, 1);
    // The viewer is created 200 high, filled, and then fitted to its row count. Four rows give 4 *
    // 18 = 72, so the next section starts at 30 + 72 + 18 = 120. With no description one blank row
    // is reserved.
    const int h = q.descriptions.empty() ? m_lineHeight : viewer->Count() * m_lineHeight;
    viewer->Resize(290, h);
    SetContentWindow(viewer);

    int y = 30 + h + m_lineHeight;
    y += AddPicture(this, line, -1, y) + 8;
    AddPicture(this, poring, 9, y);
    AddText(this, GetMsgString(kMsgObjectives), 24, y);
    y += 22;
    for (int i = 0; i < ObjectiveCount(q); ++i) {
        // The labels start empty at a token size, since RefreshObjectives sets both text and
        // width. Building and updating thus share one piece of code, and each label takes 17
        // pixels of height whatever its text.
        UIStaticText* t = AddText(this, "", 32, y);
        t->Resize(10, 12);
        m_objectives.push_back(t);
        y += 17;
    }
    // This has to follow the loop, because it fills just the labels already in m_objectives.
    RefreshObjectives();
    y += AddPicture(this, line, -1, y) + 8;
    // The portrait does not advance y: it stands at the right, beside the rewards section that
    // starts at the same height.
    if (!q.npcSprite.empty())
        AddPortrait(this, q, 30, y, false);
    AddPicture(this, poring, 9, y);
    AddText(this, GetMsgString(kMsgRewards), 24, y);
    y += 22;
    AddText(this, GetMsgString(kMsgRewardExp), 32, y);
    AddText(this, q.rewardExp, 109, y, 29, 85, 160);
    y += 20;
    AddText(this, GetMsgString(kMsgRewardJobExp), 32, y);
    AddText(this, q.rewardJobExp, 109, y, 29, 85, 160);
    y += 20;
    AddText(this, GetMsgString(kMsgRewardItems), 32, y);
    const std::string frame = DetailQuestUi("img_questIocn.bmp");
    for (const CQuestRewardItem& item : q.rewardItems) {
        // The frame is drawn before the id is looked at. An entry with item id 0 leaves y alone,
        // so the next entry uses the same place.
        const int frameHeight = AddPicture(this, frame, 109, y);
        if (item.itemId == 0)
            continue;
        const ITEM_DESC& desc = FindItemDesc(item.itemId);
        // The resource name may be null or empty; the picture named 사과 (apple) then stands in for
        // it. A null display name becomes an empty label.
        const std::string res = desc.identifiedResName && *desc.identifiedResName ? desc.identifiedResName
                                                                                  : plat::codepage::K("사과");
        AddPicture(this, UiFolderPrefix() + "item\\" + res + ".bmp", 116, y + 7);
        AddText(this, desc.identifiedName ? desc.identifiedName : "", 154, y + 5);
        const std::string count = FormatMsgText(plat::codepage::K("%d 개"), {item.count});
        AddText(this, count, 154, y + 20, 29, 85, 160);
        y += frameHeight + 3;
    }
    // The bars are made once the content stands, and UpdateScrollBars comes last because it needs
    // both the new bars and the full extent of the content.
    MakeBars(this);
    UpdateScrollBars();
    Invalidate();
}

void UIOngoingQuestScrollWnd::RefreshObjectives() {
    CRenewQuestMgr* mgr = DetailMgr();
    if (!mgr)
        return;
    const CQuestInfo& q = mgr->GetQuestInfo(m_questId, nullptr);
    // The record can change between the full build and a refresh, so the loop stops at the smaller
    // of its count and the labels made. With 3 objectives now and 2 labels, the first 2 are
    // updated.
    const int n = std::min(ObjectiveCount(q), static_cast<int>(m_objectives.size()));
    for (int i = 0; i < n; ++i) {
        std::string text = QuestObjectiveText(q, i);
        // A goal of 0 shows the bare text. Otherwise the progress follows, as in "Poring ( 3 / 10
        // )", and the completion message replaces the numbers when both are equal.
        if (q.huntRequired[i] > 0)
            text =
                q.huntCurrent[i] == q.huntRequired[i]
                    ? FormatMsgText("%s ( %s )", {text, GetMsgString(kMsgDetailDone)})
                    : FormatMsgText("%s ( %d / %d )", {text, int(q.huntCurrent[i]), int(q.huntRequired[i])});
        UIStaticText* t = m_objectives[static_cast<size_t>(i)];
        // The text grows and shrinks with its counts, so the label is measured and resized again
        // for each new text.
        t->Resize(GetTextWidth(text.c_str(), DetailLen(text), 0, 12, 1) + 4, 12);
        t->SetText(text.c_str());
        t->Invalidate();
    }
    Invalidate();
}

// ---------------------------------------------------------------- UIRecommededQuestScrollWnd

void UIRecommededQuestScrollWnd::ShowQuest(uint32_t questId) {
    CRenewQuestMgr* mgr = DetailMgr();
    if (!mgr)
        return;
    const CRecommendedQuestInfo& q = mgr->GetRecommendedQuestInfo(questId, nullptr);
    ClearContent();
    m_questId = questId;
    struct Block {
        int x, y, w, h;
        uint32_t colour;
    };
    // One block per text list, matched by index. The lowest ends at 225 + 83 = 308 and the widest
    // at 18 + 298 = 316, so all three lie inside the 342 by 322 page.
    static constexpr Block kBlocks[3] = {
        {18, 12, 298, 121, 0x000000}, {17, 158, 200, 60, 0x2A2A2A}, {18, 225, 182, 83, 0x000000}};
    for (size_t k = 0; k < 3; ++k) {
        auto* viewer = new UITextViewer();
        viewer->Create(kBlocks[k].x, kBlocks[k].y, kBlocks[k].w, kBlocks[k].h, 1);
        viewer->m_textColor = kBlocks[k].colour;
        // The middle block alone gets bold text with a white outline.
        if (k == 1) {
            viewer->m_backColor = 0xFFFFFF;
            viewer->m_bOutlineText = 1;
            viewer->m_bBoldText = 1;
        }
        for (const std::string& text : q.textLists[k])
            viewer->SendMsg(this, kMsgAddText, reinterpret_cast<intptr_t>(text.c_str()), 1, 1, 1);
        SetContentWindow(viewer);
    }
    if (!q.npcSprite.empty())
        AddPortrait(this, q, 40, 10, true);
    Invalidate();
}

// ---------------------------------------------------------------- UIRenewDetailQuestInfoWnd

void UIRenewDetailQuestInfoWnd::OnCreate(int, int) {
    // Both pages take the same place, ending at 62 + 322 = 384, just above the close button at
    // 388. ShowQuest must show one and hide the other.
    m_ongoing = new UIOngoingQuestScrollWnd(342, 322);
    m_ongoing->Move(0, 62);
    AddChild(m_ongoing);
    m_recommended = new UIRecommededQuestScrollWnd(342, 322);
    m_recommended->Move(0, 62);
    AddChild(m_recommended);
    questwnd::AddCloseButton(this, 288, 388);
}

void UIRenewDetailQuestInfoWnd::ShowQuest(uint32_t questId, bool recommended) {
    CRenewQuestMgr* mgr = DetailMgr();
    if (questId == 0 || !mgr)
        return;
    if (recommended) {
        m_isRecommended = 1;
        m_questId = questId;
        m_deadline.clear();
        // The pages are switched before the new one is filled, and m_isRecommended is set along
        // with them, since OnDraw and SendMsg choose by that flag.
        m_ongoing->SetShow(0);
        m_recommended->SetShow(1);
        m_recommended->ShowQuest(questId);
        const std::string& image = mgr->GetRecommendedQuestInfo(questId, nullptr).imageName;
        m_pictureName = image.empty() ? "" : DetailQuestUi(image.c_str());
    } else {
        bool found = false;
        const CQuestInfo& q = mgr->GetQuestInfo(questId, &found);
        // The check comes before any member is changed, so an unknown id leaves the window on the
        // quest it showed before.
        if (!found) {
            ErrorMsg(FormatMsgText("Not found Quest Info = %d", {questId}).c_str());
            return;
        }
        m_isRecommended = 0;
        m_questId = questId;
        m_deadline.clear();
        m_recommended->SetShow(0);
        m_ongoing->SetShow(1);
        m_ongoing->ShowQuest(questId);
        // 1970 is the year of Unix time zero, so a year up to that counts as no deadline and
        // m_deadline stays empty as cleared above.
        if (q.endYear > 1970)
            m_deadline = FormatMsgText("%s [%02d/%02d/%02d %02d:%02d]",
                                       {GetMsgString(kMsgDeadline), int(q.endYear), int(q.endMonth),
                                        int(q.endDay), int(q.endHour), int(q.endMinute)});
    }
    Invalidate();
}

void UIRenewDetailQuestInfoWnd::OnDraw() {
    ClearBitmap(0xFFFFFFFF);
    CRenewQuestMgr* mgr = DetailMgr();
    if (m_isRecommended) {
        DrawBackground(0, 0, plat::codepage::K("renew_questui\\bg_questSub2.bmp").c_str());
        if (mgr) {
            const std::string& title = mgr->GetRecommendedBaseInfo(m_questId, nullptr).title;
            TextOutCentered(0, 39, title.c_str(), m_w, 0, 12, 0x55321D, 1);
        }
        if (!m_pictureName.empty())
            if (CBitmapRes* picture = GetUiBitmap(m_pictureName))
                DrawBitmap(3, 64, picture, false);
        const char* textures[2] = {"bg_quest01.bmp", "bg_quest02.bmp"};
        // The boxes are in window coordinates, the text blocks in page coordinates, 62 lower. The
        // first text block starts at 62 + 12 = 74, inside the box from 70; the third at 62 + 225 =
        // 287, inside the box from 283. Moving the pages means moving these too.
        const int boxes[2][4] = {{9, 70, 324, 138}, {9, 283, 208, 92}};
        for (int i = 0; i < 2; ++i) {
            CTexture* tex =
                g_texMgr.GetTexture(ResolveUiPath(DetailQuestUi(textures[i]).c_str()).c_str(), false);
            // The size test also protects the divisions below, which stretch the texture to its
            // box: a texture 162 wide in the box 324 wide is scaled by 2.0.
            if (!tex || tex->m_missingImage || !m_dc || tex->m_updateWidth <= 0 || tex->m_updateHeight <= 0)
                continue;
            const int* box = boxes[i];
            m_dc->DrawTextureTinted(box[0], box[1], box[2], box[3], tex, tex->m_updateWidth,
                                    tex->m_updateHeight,
                                    static_cast<float>(box[2]) / static_cast<float>(tex->m_updateWidth),
                                    static_cast<float>(box[3]) / static_cast<float>(tex->m_updateHeight),
                                    0x80FFFFFF, false, box[0], box[1], 0, 0);
        }
    } else {
        DrawBackground(0, 0, plat::codepage::K("renew_questui\\bg_questSub.bmp").c_str());
        if (mgr) {
            const std::string& title = mgr->GetQuestBaseInfo(m_questId, nullptr).title;
            TextOutCentered(0, 39, title.c_str(), m_w, 0, 12, 0x55321D, 1);
        }
        TextOut(12, 393, m_deadline.c_str(), DetailLen(m_deadline), 0, 12, 0x161BD2, 0);
    }
    TextOut(16, 2, GetMsgString(kMsgDetailTitle), 0, 0, 13, 0, 0);
}

void UIRenewDetailQuestInfoWnd::OnLBtnDown(int x, int y) {
    // Presses in the top 17 pixel rows go to the frame's own handling; lower ones are swallowed.
    if (y <= 16)
        UIFrameWnd::OnLBtnDown(x, y);
}

intptr_t UIRenewDetailQuestInfoWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                            intptr_t d) {
    if (msg == kMsgControl) {
        if (a == kCloseId)
            g_windowMgr.DeleteWindow(kWndRenewDetailQuestInfo);
        return 0;
    }
    if (msg == kMsgRefreshData) {
        // The cast gives the conditional a common type, as the two page classes are unrelated
        // pointers to it. The hidden page gets no refresh; it is rebuilt in full when ShowQuest
        // next selects it.
        UIWindow* page = m_isRecommended ? static_cast<UIWindow*>(m_recommended) : m_ongoing;
        return page->SendMsg(this, kMsgRefreshData, 0, 0, 0, 0);
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
