// What hangs over or under an actor: the speech balloon, chat-room and shop titles, the casting
// and HP gauges, emotions, the cart and the small sprites of status marks and companions, each a
// message effect in its slot or a window the window manager owns.
#include "actor/GameActor.h"

#include "3dlib/Renderer.h"
#include "actor/GameActorInternal.h"
#include "actor/MsgEffect.h"
#include "actor/Player.h"
#include "mode/game/GameMode.h"
#include "net/Connection.h"
#include "platform/time/Time.h"
#include "state/GameStateJobs.h"
#include "state/GameStateWindows.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/controls/UIGage.h"
#include "ui/controls/UISigns.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/markup/TagCodec.h"
#include "ui/windows/chat/UINewChatWnd.h"
#include "world/World.h"

#include <algorithm>
#include <initializer_list>
#include <string>

using namespace actor_detail;

namespace {

/// Cart kinds by cart type: {plain, baby}.
constexpr int kCartKinds[13][2] = {{21, 30}, {1, 25},  {16, 26}, {17, 27}, {18, 28}, {19, 29}, {45, 46},
                                   {47, 48}, {49, 50}, {51, 52}, {54, 55}, {56, 57}, {58, 59}};

/// The slot of a kind among `m_kindSprites`, −1 for kinds without one.
int KindSlot(int kind) {
    // The position in this list is the index into `m_kindSprites`. `OnOverheadMsg` uses the result
    // without testing for −1, so a kind added to `kSlotRows` must be added here, and the array
    // must have room for it.
    static constexpr int kKinds[9] = {2, 3, 6, 7, 8, 9, 10, 11, 31};
    for (int i = 0; i < 9; ++i)
        if (kKinds[i] == kind)
            return i;
    return -1;
}

/// Messages that attach a slotted kind, and those that remove it.
struct SlotRow {
    int kind;
    std::initializer_list<int> attach, remove;
    bool hiddenWithActor = false; ///< made with the actor's visible-effects flag, not always shown
};
// The id lists live as long as this table because it is a namespace constant that initialises them
// directly. The rows are searched before the switch in `OnOverheadMsg`, so an id used here never
// reaches a case there.
const SlotRow kSlotRows[] = {
    {2, {56}, {57}}, {3, {58}, {59, 107}, true}, {6, {67}, {68}},  {7, {69}, {70}},    {8, {71}, {72}},
    {9, {73}, {74}}, {10, {75}, {76}},           {11, {78}, {79}}, {31, {134}, {135}},
};

// Distances are written for a view 480 high: 110 becomes 220 at a height of 960. Without a
// renderer they stay unscaled.
int ScaleByViewHeight(int a) { return g_renderer ? a * g_renderer->GetHeight() / 480 : a; }

} // namespace

// Drops each reference the actor has to the object, named slots and list alike, so that no stale
// pointer stays behind. It compares addresses only and does not delete the object.
void CGameActor::ForgetAttached(const CGameObject* object) {
    if (!object)
        return;
    CGameObject** slots[] = {&m_jobSprite, &m_cartSprite, &m_emotion34Sprite};
    for (CGameObject** s : slots)
        if (*s == object)
            *s = nullptr;
    for (CGameObject*& s : m_kindSprites)
        if (s == object)
            s = nullptr;
    m_attached.remove(const_cast<CGameObject*>(object));
}

// Slotted sprites are settled by the table at the top, the rest by the switch. Slots hold at most
// one object each; marks without a slot, such as those of 62, 92 or 95, are made anew for each
// message.
void CGameActor::OnOverheadMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3) {
    CGameMode* mode = Mode();
    // Gives null without a mode or when nothing was made, so a slot filled from it can stay empty
    // and the next message tries again. On success the object is listed in `m_attached` and told
    // its actor with message 50.
    const auto attach = [this, mode](int kind, int visible) -> CGameObject* {
        CGameObject* e = mode ? mode->MakeMsgEffect(kind, m_pos, m_gid, visible) : nullptr;
        if (e) {
            m_attached.push_back(e);
            e->SendMsg(this, 50, 0, 0, 0, 0);
        }
        return e;
    };
    // Empties the slot at once, so that a new sprite can be attached right away. The entry in
    // `m_attached` is not touched here; `ForgetAttached` takes it out.
    const auto remove = [](CGameObject*& slot) {
        if (slot)
            slot->SendMsg(nullptr, 53, 0, 0, 0, 0);
        slot = nullptr;
    };

    for (const SlotRow& row : kSlotRows) {
        CGameObject*& slot = m_kindSprites[KindSlot(row.kind)];
        if (In(message, row.attach)) {
            // A repeated message keeps the sprite that is there instead of stacking a second one.
            if (!slot)
                slot = attach(row.kind, row.hiddenWithActor ? EffectsVisible() : 1);
            // Kind 7 also puts the actor in state 10, even if its sprite was already there or
            // could not be made. Its removal returns the actor to `m_oldStateId`.
            if (row.kind == 7)
                SetState(10, 1);
            return;
        }
        if (In(message, row.remove)) {
            remove(slot);
            if (row.kind == 7)
                SetState(m_oldStateId, 1);
            return;
        }
    }

    switch (message) {
    case 48:
        // The sender here is the attached object itself, reporting that the actor should let go of
        // it.
        ForgetAttached(sender);
        return;
    case 51: {
        // With option bit 1 or 2 set no cart is made. A cart already shown is not replaced either,
        // so a new cart type shows only after 52 or 138 has removed the old one.
        if ((m_option & ((1u << 1) | (1u << 2))) || m_cartSprite)
            return;
        // Cart types outside the table show no cart.
        const int type = CGameStateJobs::IsAnySuperNoviceJob(GetDisplayJob()) ? 0 : m_cartType;
        if (type < 0 || type >= 13)
            return;
        // The row is the cart type, the column tells baby jobs from others: type 3 gives kind 17,
        // or 27 for a baby job. The bound of 13 above must follow the table's length.
        m_cartSprite = attach(kCartKinds[type][CGameStateJobs::IsBabyJob(GetDisplayJob()) ? 1 : 0], 1);
        return;
    }
    case 52:
    case 138:
        remove(m_cartSprite);
        return;
    case 137: {
        // Shares its slot with the cart of message 51, so whichever comes first keeps the other
        // out, and 52 or 138 removes either. Jobs not listed below get nothing.
        if (m_cartSprite)
            return;
        const int job = GetDisplayJob();
        if (In(job, {4056, 4062, 4084, 4085}))
            m_cartSprite = attach(35, 1);
        else if (In(job, {4098, 4111}))
            m_cartSprite = attach(42, 1);
        return;
    }
    case 62:
        attach(4, EffectsVisible());
        return;
    case 63:
        attach(5, 1);
        return;
    case 92:
        attach(12, 1);
        return;
    case 95:
        attach(13, 1);
        return;
    case 131:
        attach(22, 1);
        return;
    case 101: {
        if (m_jobSprite)
            return;
        const int job = GetDisplayJob();
        // The kind used for jobs without a branch of their own.
        int kind = 14;
        if (job == 4012)
            kind = 23;
        else if (job == 4034)
            kind = 24;
        else if (job == 4050)
            kind = 32;
        else if (job == 4051)
            kind = 33;
        else if (job == 4052)
            kind = 34;
        else if (In(job, {4056, 4062, 4098}))
            kind = 53;
        m_jobSprite = attach(kind, 1);
        // The cast also covers a null sprite, when nothing could be made.
        if (auto* sprite = dynamic_cast<CRenderObject*>(m_jobSprite))
            sprite->m_motionDelay = 6.0f;
        return;
    }
    case 102:
        remove(m_jobSprite);
        return;
    case 21: {
        const int emotion = static_cast<int>(p1);
        // Numbers from 93 up are not drawn here but passed to the game mode.
        if (emotion >= 93) {
            ModeMsg(modemsg::kEmotionAnswered, emotion, 0, 0);
            return;
        }
        // Emotion 34 is kept in a slot, so it shows once at a time and message 118 can find it
        // again. Other emotions are made anew each time and only listed.
        if (emotion == 34) {
            if (!m_emotion34Sprite && mode)
                if ((m_emotion34Sprite = mode->MakeEmotion(m_pos, 34, m_gid))) {
                    m_attached.push_back(m_emotion34Sprite);
                    m_emotion34Sprite->SendMsg(this, 50, 0, 0, 0, 0);
                }
            return;
        }
        if (CGameObject* e = mode ? mode->MakeEmotion(m_pos, emotion, m_gid) : nullptr) {
            m_attached.push_back(e);
            e->SendMsg(this, 50, 0, 0, 0, 0);
        }
        return;
    }
    case 118:
        if (m_emotion34Sprite)
            if (CWorld* world = World())
                world->DeleteObject(m_emotion34Sprite);
        return;
    case 20:
        LaunchEffect(7, 0, 0, 0, 0);
        return;
    case 36:
        if (CVelEffect* e = LaunchEffect(68, 0, 0, 0, 0))
            e->SendMsg(this, 50, 0, 0, 0, 0);
        return;
    case 7: {
        const char* raw = reinterpret_cast<const char*>(p1);
        // Null or empty text changes nothing; a balloon already open stays as it is.
        if (!raw || !*raw)
            return;
        auto* balloon = dynamic_cast<UITransBalloonText*>(m_overheadWnds[0]);
        const bool made = balloon == nullptr;
        if (made) {
            balloon = new UITransBalloonText;
            balloon->Create(8, 8);
            g_windowMgr.PushWindow(balloon);
            m_overheadWnds[0] = balloon;
        }
        // Link tags show as the chat shows them: the balloon is made 8 pixels wide and sized to
        // its text only afterwards.
        std::string text = raw;
        if (g_tagCodec)
            text = ExpandTextTags(text);
        text = CTagCodec::FormatFirstNaviLink(text);
        // Text can become empty only now, once its tags are worked out. A balloon made for it is
        // taken down again, while an older one keeps its text and time.
        if (text.empty()) {
            if (made) {
                g_windowMgr.PostDestroyWindow(balloon);
                m_overheadWnds[0] = nullptr;
            }
            return;
        }
        m_balloonTime = plat::TimeMs();
        balloon->m_fontStyle = IsLocalPlayer() ? g_windowState.m_playerChatFont : m_chatFont;
        balloon->SetWrappedText(text, 35);
        // Zero keeps the balloon's colours. Any other value becomes the text colour, and the
        // shadow colour is set to 0.
        if (p2 != 0) {
            balloon->m_textColor = static_cast<uint32_t>(p2);
            balloon->m_shadowColor = 0;
        }
        m_balloonW = balloon->m_w;
        m_balloonH = balloon->m_h;
        // Uses the width after wrapping to centre the balloon: 120 wide at screen x 400, it starts
        // at 340.
        balloon->Move(m_screenX - balloon->m_w / 2, m_screenY - ScaleByViewHeight(110));
        return;
    }
    case 32:
    case 55:
    case 141: {
        // Slot 0 is the speech balloon and 3 the casting gauge, which leaves 1, 2 and 4 for the
        // titles. The removing messages below repeat this mapping, and the two must agree.
        const int slot = message == 32 ? 1 : message == 55 ? 2 : 4;
        if (!m_overheadWnds[slot]) {
            UIWindow* w = nullptr;
            if (message == 32)
                w = new UIChatRoomTitle;
            else
                w = new UIMerchantShopTitle(message == 141 ? 1 : 0);
            w->Create(140, 34);
            g_windowMgr.PushWindow(w);
            m_overheadWnds[slot] = w;
        }
        UIWindow* w = m_overheadWnds[slot];
        w->SendMsg(nullptr, 34, p1, m_chatFont, 0, 0);
        if (message != 32)
            w->SendMsg(nullptr, 28, m_gid, 0, 0, 0);
        // 70 is half the width of 140 given to `Create`.
        w->Move(m_screenX - 70, m_screenY - ScaleByViewHeight(110));
        return;
    }
    case 33:
    case 54:
    case 142: {
        const int slot = message == 33 ? 1 : message == 54 ? 2 : 4;
        if (m_overheadWnds[slot])
            g_windowMgr.PostDestroyWindow(m_overheadWnds[slot]);
        // Cleared together with the request to destroy the window, so that the next title message
        // makes a new window and does not write to the old one.
        m_overheadWnds[slot] = nullptr;
        return;
    }
    case 82: {
        if (!m_overheadWnds[3]) {
            auto* gauge = new UIRechargeGage;
            gauge->Create(60, 6);
            g_windowMgr.PushWindow(gauge);
            m_overheadWnds[3] = gauge;
        }
        // Worked out once, for the first gauge, and kept after that: a view 960 high gives 162.
        // The actor's pixel ratio is applied on each message instead.
        static const int k = g_renderer ? g_renderer->GetHeight() * 81 / 480 : 81;
        m_overheadWnds[3]->Move(m_screenX - 30,
                                m_screenY - static_cast<int>(m_pixelRatio * static_cast<float>(k)));
        const uint32_t now = plat::TimeMs();
        // `p1` is the duration in milliseconds, counted from now; a repeated message reuses the
        // gauge and starts the time over.
        m_progressEnd = now + static_cast<uint32_t>(p1);
        m_progressStart = now;
        // A timed pose lasts as long as the gauge it is shown with.
        m_poseEndTime = m_progressEnd;
        return;
    }
    case 83:
        if (m_overheadWnds[3])
            g_windowMgr.PostDestroyWindow(m_overheadWnds[3]);
        m_overheadWnds[3] = nullptr;
        // The bar the server started (its progress packet) is reported finished once.
        if (IsLocalPlayer() && g_windowState.m_progressBarOn == 1) {
            uint8_t packet[2] = {0xF1, 0x02};
            CVelConnection::GetInstance().SendPacket(2, packet);
            g_windowState.m_progressBarOn = 0;
        }
        return;
    case 145: {
        // −1 in either value takes the gauge away and resets the stored values to −1.
        if (p1 == -1 || p2 == -1) {
            if (m_hpGauge)
                g_windowMgr.PostDestroyWindow(m_hpGauge);
            m_hpGauge = nullptr;
            m_hpGaugeValues[0] = m_hpGaugeValues[1] = -1;
            return;
        }
        // With `p3` 1 the gauge is built afresh; otherwise an existing one is only refilled and
        // moved.
        if (p3 == 1 && m_hpGauge) {
            g_windowMgr.PostDestroyWindow(m_hpGauge);
            m_hpGauge = nullptr;
        }
        if (!m_hpGauge) {
            m_hpGauge = new UIMonsterGage;
            m_hpGauge->Create(60, 5);
            g_windowMgr.PushWindow(m_hpGauge);
        }
        // A gauge that is not a `UIPcGage` is not filled, but its values are still stored and it
        // is still moved.
        if (auto* gauge = dynamic_cast<UIPcGage*>(m_hpGauge))
            gauge->SetHp(static_cast<int>(p1), static_cast<int>(p2));
        m_hpGaugeValues[0] = static_cast<int32_t>(p1);
        m_hpGaugeValues[1] = static_cast<int32_t>(p2);
        // Centred under the actor's screen point: with a view 960 high and a pixel ratio of 1.5
        // the gauge lies 24 × 1.5 = 36 pixels below it.
        m_hpGauge->Move(m_screenX - m_hpGauge->m_w / 2,
                        m_screenY +
                            static_cast<int>(static_cast<float>(ScaleByViewHeight(12)) * m_pixelRatio));
        return;
    }
    default:
        return;
    }
}
