#pragma once
/// The game mode's chat commands, chat sending, balloons over actors, status tooltip and actor
/// menu, together with what they ask of the mode and its world.
#include "mode/game/balloons/ActorBalloons.h"
#include "mode/game/balloons/StatusTooltip.h"
#include "mode/game/chat/ChatCommands.h"
#include "mode/game/chat/ChatModeHost.h"
#include "mode/game/chat/ChatSender.h"
#include "mode/game/menu/ActorMenu.h"

class CGameMode;
struct CPickArea;

class CModeChat : public ChatModeHost, public ActorBalloonHost, public ActorMenuHost, public StatusTooltipHost {
  public:
    explicit CModeChat(CGameMode& mode);

    // What the services ask of the mode.
    intptr_t SendModeMsg(int message, intptr_t a, intptr_t b, intptr_t c) override;
    bool HasPlayerStatus(int statusId) const override;
    int GetPlayerActionState() const override;
    int GetPlayerGuildId() const override;
    bool IsClanMember() const override;
    bool HasPartyMembers() const override;
    int32_t& WhisperBlockRequested() override;
    std::string& WhisperBlockName() override;
    uint32_t* HeadShakeTimes() override;
    CPlayer* GetPlayer() override;
    CView* GetView() override;
    std::string GetMapName() const override;
    void WorldToCell(float x, float z, int* cellX, int* cellY) const override;
    int FindActorIdByName(const std::string& name) override;
    UIWindow* GetStateInfoBalloon() override;
    bool FindActor(int id, BalloonActor* out) override;
    bool FindActor(int id, MenuActor* out) override;
    bool FindGroundItem(int id, std::string* name, int* x, int* y) override;
    CNameCaches& Names() override;
    bool IsBattleWorld() const override;
    bool IsWarWorld() const override;
    bool IsCopyNameOn() const override { return commands.m_copyNameOn != 0; }
    void RunChatCommand(int code, const std::string& arg) override;
    bool IsNpcTalking() const override;
    bool IsMailComposeOpen() const override;
    uint32_t PlayerOption() const override;
    int MyGuildId() const override;
    bool MayInviteToGuild() const override;
    bool IsGuildMaster() const override;
    bool CanAdopt(int id) const override;
    bool IsIgnoredName(const std::string& name) const override;
    int GetChatBanCount(int id) const override;
    void CompanionStandBy(bool mercenary) override;
    void ApplyMapFog(int on) override;
    void ResetActorEffects(bool onlyPlayer) override;
    int ScreenWidth() const override { return ActorBalloonHost::ScreenWidth(); }
    int ScreenHeight() const override { return ActorBalloonHost::ScreenHeight(); }

    // The input code's calls, each pass.
    /// The right-button menu over the picked object (`flag` is the window manager's answer).
    void OpenActorMenu(const CPickArea* pick, int flag);
    /// The target balloon over the actor of the id, kept for this pass.
    void FillTargetBalloon(int id);
    /// The status-icon description under the pointer, over the player's status icons in the
    /// order they came.
    void UpdateStatusIconTooltip(int x, int y);
    /// The lines centred near the top of the screen for 5 s (the quest hunting counts).
    void ShowCenterBalloon(const std::vector<std::string>& lines);
    /// After the player's HP or SP changed: the gauge over the player and the party lists redraw.
    void RefreshPlayerVitals();

    CChatCommands commands{*this};
    CChatSender sender{*this};
    CActorBalloons balloons{*this, commands.m_nameBalloonPos};
    CActorMenu menu{*this};
    CStatusTooltip tooltip{*this};

  private:
    CGameMode& m_mode;
};
