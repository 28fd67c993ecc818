// The windows the mode keeps over the scene: balloons that go when nobody refreshed them or when
// their time is up, the aiming texts, the gauge under the player; and the repeating sounds.
#include "3dlib/Renderer.h"
#include "actor/Player.h"
#include "app/SoundMgr.h"
#include "data/tables/MsgString.h"
#include "data/tables/SkillQuery.h"
#include "mode/game/GameMode.h"
#include "mode/game/chat/ModeChat.h"
#include "platform/time/Time.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateSkills.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/World.h"

#include <string>

namespace {

constexpr uint32_t kAimColour = 0x32FF32;

/// A balloon whose time is up goes, and the mode forgets it in the same step.
template <class T> void ExpireAfter(WndRef<T>& balloon, uint32_t since, uint32_t period, uint32_t now) {
    if (balloon && now - since > period)
        balloon.PostDestroy();
}

std::string AimedSkillText(int skillId) {
    if (skillId == 10000 || skillId == 40000)
        return "Capture Monster";
    if (skillId == 20000)
        return "Please Marry Me";
    if (skillId == 20001)
        return "Be my Baby";
    if (CGameStateSkills::IsHiddenNameSkill(skillId))
        return "????";
    const char* name = GetSkillName(skillId);
    return name ? name : "";
}

UITransBalloonText* NewAimBalloon() {
    auto* b = new UITransBalloonText;
    b->Create(8, 8);
    b->m_textColor = kAimColour;
    b->m_shadowColor = 0;
    g_windowMgr.AddWindow(b);
    return b;
}

/// The top-centre x of a balloon of the width on a screen of the width.
int CentredX(int screenWidth, int balloonWidth) { return (screenWidth - 640) / 2 - balloonWidth / 2 + 320; }

} // namespace

void CGameMode::UpdateBalloons() {
    const uint32_t now = plat::TimeMs();
    const int screenW = g_renderer ? g_renderer->GetWidth() : 640;
    const int screenH = g_renderer ? g_renderer->GetHeight() : 480;
    // Nobody refreshed them since the last pass: they go; else they wait for the next refresh.
    Chat().balloons.ExpireStale();
    ExpireAfter(m_noticeBalloon, m_noticeBalloonTime, 20000, now);
    ExpireAfter(m_noticeBalloon2, m_noticeBalloon2Time, 20000, now);
    if (m_targetMode != 0) {
        bool isNew = false;
        if (!m_targetSkillBalloon) {
            m_targetSkillBalloon = NewAimBalloon();
            isNew = true;
        }
        if (isNew || m_targetSkillId != m_targetBalloonSkillId) {
            m_targetBalloonSkillId = m_targetSkillId;
            UITransBalloonText* b = m_targetSkillBalloon.Get();
            b->SetWrappedText(AimedSkillText(m_targetSkillId), 35);
            b->Move(CentredX(screenW, b->m_w), screenH * 46 / 480);
        }
        if (!m_targetHintBalloon) {
            m_targetHintBalloon = NewAimBalloon();
            UITransBalloonText* b = m_targetHintBalloon.Get();
            b->SetWrappedText(GetMsgString(234), 35);
            b->Move(CentredX(screenW, b->m_w), screenH * 400 / 480);
        }
    } else {
        m_targetSkillBalloon.PostDestroy();
        m_targetHintBalloon.PostDestroy();
    }
    if (UIPlayerGage* gauge = m_playerGage.Get())
        if (const CPlayer* player = m_world ? m_world->m_player : nullptr) {
            const int c = static_cast<int>(static_cast<float>(screenH * 12 / 480) * player->m_pixelRatio);
            gauge->Move(player->m_screenX - 30,
                        g_playerState.IsScreenTimerMode2() ? player->m_screenY - c : player->m_screenY + c);
        }
    ExpireAfter(m_noticeBalloon3, m_noticeBalloon3Time, 10000, now);
}

void CGameMode::ProcessSoundLoops() {
    const uint32_t now = plat::TimeMs();
    for (ModeSoundLoop& loop : m_soundLoops) {
        if (static_cast<int32_t>(now - loop.nextPlayTime) < 0)
            continue;
        if (g_soundMgr) {
            if (loop.gameId == 0) {
                g_soundMgr->PlayWave(loop.wave.c_str(), 0, 0, 0, 250, 40, 1.0f);
            } else if (const CGameActor* actor = m_world ? m_world->FindActor(loop.gameId) : nullptr) {
                const CPlayer* player = m_world->m_player;
                const float px = player ? player->m_pos.x : 0.0f, pz = player ? player->m_pos.z : 0.0f;
                g_soundMgr->PlayWave(loop.wave.c_str(), px - actor->m_pos.x, 0, pz - actor->m_pos.z, 250, 40,
                                     1.0f);
            }
        }
        // An actor out of sight keeps its rhythm: the loop plays again at its next due time.
        loop.nextPlayTime = now + static_cast<uint32_t>(loop.period);
    }
}
