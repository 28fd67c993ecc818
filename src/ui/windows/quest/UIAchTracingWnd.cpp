/*
 * Lays out and draws the traced achievements and handles clicks on them. OnDraw is also the layout
 * step: it places a fixed pool of buttons made in OnCreate and stamps those in use with the
 * achievement's id, which SendMsg gets back on a click. Fold state lives in the shared traced list
 * rather than in the window. A layout message supplies the record that the position is read from
 * and that StoreInfo writes back to.
 */
#include "ui/windows/quest/UIAchTracingWnd.h"

#include "3dlib/Renderer.h"
#include "platform/text/Codepage.h"
#include "state/GameStateAchievements.h"
#include "ui/Colours.h"
#include "ui/WindowIds.h"
#include "ui/controls/UITextButton.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/quest/QuestWndShared.h"
#include "ui/windows/quest/UIAchievementWnd.h"

#include <string>

namespace {
using namespace questwnd;
constexpr int kTitleId = 455, kOpenId = 456;
constexpr int kWidth = 300, kHeight = 150;
constexpr uint32_t kDoneGreen = 0x0DFF6F;

int TracingLen(const std::string& s) { return static_cast<int>(s.size()); }

UITextButton* MakeButton(UIWindow* parent, const char* caption, int id) {
    auto* b = new UITextButton();
    b->SetText(caption, 0, 0, 12, 1, 0);
    b->m_id = id;
    parent->AddChild(b);
    return b;
}

// Points into the shared vector, so use it before the list changes; null when the id is no longer
// traced.
TrackedAchievement* FindEntry(int id) {
    for (TrackedAchievement& t : g_achievementState.m_vecTrackedAchievements)
        if (t.m_nId == id)
            return &t;
    return nullptr;
}
} // namespace

void UIAchTracingWnd::OnCreate(int, int) {
    for (int k = 0; k < kEntries; ++k) {
        m_titleBtns[k] = MakeButton(this, "", kTitleId);
        m_openBtns[k] = MakeButton(this, plat::codepage::K("▶").c_str(), kOpenId);
    }
}

void UIAchTracingWnd::StoreInfo() {
    // The record arrives with kMsgLayout; before that there is nowhere to write.
    if (m_layout) {
        m_layout->x = m_x;
        m_layout->y = m_y;
    }
}

void UIAchTracingWnd::OnDraw() {
    ClearBitmap(kDCColorKey);
    for (int k = 0; k < kEntries; ++k) {
        // Buttons of the last draw are switched off first, or an entry that has gone would keep
        // its title on screen.
        m_titleBtns[k]->Activate(false);
        m_openBtns[k]->Activate(false);
    }
    const auto& list = g_achievementState.m_vecTrackedAchievements;
    int y = 10, k = 0;
    // Pass 0 takes the open entries and pass 1 the completed ones, keeping list order in both:
    // done A, open B, open C comes out as B, C, A. The test on k stops the output at kEntries.
    for (int pass = 0; pass < 2; ++pass)
        for (const TrackedAchievement& t : list) {
            if ((t.m_bCompleted == 1) != (pass == 1) || k >= kEntries)
                continue;
            UITextButton* title = m_titleBtns[k];
            title->Activate(true);
            title->m_caption = title->m_shownText = plat::codepage::K("● [") + t.m_strTitle + "]";
            // The count below is placed from m_w, so the button has to fit its new caption first.
            title->ResetSize();
            title->Move(10, y);
            title->m_data = t.m_nId;
            UITextButton* open = m_openBtns[k];
            open->Activate(true);
            open->Move(m_w - 20, y);
            open->m_data = t.m_nId;
            if (!t.m_bUnfolded) {
                const std::string count = "(+" + std::to_string(t.m_lines.size()) + ")";
                TextOut(title->m_w + 16, y + 1, count.c_str(), TracingLen(count), 0, 12, kWhite, 1);
                TextOut(title->m_w + 15, y, count.c_str(), TracingLen(count), 0, 12, 0, 1);
            }
            y += 15;
            if (t.m_bUnfolded)
                for (const TrackedLine& line : t.m_lines) {
                    TextOut(21, y + 1, line.text.c_str(), TracingLen(line.text), 0, 12, 0, 0);
                    TextOut(20, y, line.text.c_str(), TracingLen(line.text), 0, 12,
                            line.done ? kDoneGreen : kWhite, 0);
                    y += 15;
                }
            y += 5;
            ++k;
        }
}

intptr_t UIAchTracingWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == kMsgLayout) {
        m_layout = reinterpret_cast<UIRectInfo*>(a);
        const int W = g_renderer ? g_renderer->GetWidth() : g_windowMgr.m_screenWidth;
        const int H = g_renderer ? g_renderer->GetHeight() : g_windowMgr.m_screenHeight;
        if (m_layout) {
            UIRectInfo& r = *m_layout;
            // A saved place is kept if the whole panel fits on the screen and both coordinates are
            // above 0. Otherwise the record itself is overwritten: a screen of 1024 by 768 gives
            // 674, 309.
            if (!(r.x > 0 && r.y > 0 && r.x <= W - kWidth && r.y <= H - kHeight)) {
                r.x = W - 350;
                r.y = (H - kHeight) / 2;
            }
            Move(r.x, r.y);
        }
        Invalidate();
        return 0;
    }
    if (msg == kMsgLink) {
        const int id = static_cast<int>(b);
        if (a == kTitleId) {
            if (TrackedAchievement* t = FindEntry(id))
                t->m_bUnfolded = t->m_bUnfolded ? 0 : 1;
        } else if (a == kOpenId) {
            if (auto* book = dynamic_cast<UIAchievementWnd*>(g_windowMgr.MakeWindow(kWndAchievement)))
                book->ShowAchievement(id);
        }
        Invalidate();
        return 0;
    }
    return UIWindow::SendMsg(sender, msg, a, b, c, d);
}
