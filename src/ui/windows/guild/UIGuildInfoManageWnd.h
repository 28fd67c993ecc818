#pragma once
/// Page 0 of the guild window (id 60): the guild's figures, emblem, tendency chart and allied and
/// hostile guilds; the master registers an emblem from the "emblem" folder, ends relations and
/// breaks the guild up.
#include "ui/windows/guild/UIGuildWnd.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

class UIBitmapButton;

class UIGuildInfoManageWnd : public UIGuildWnd {
  public:
    static constexpr int kEditEmblem = 255, kBreak = 426;
    /// The largest compressed emblem the registration packet carries.
    static constexpr size_t kMaxEmblemBytes = 2044;

    UIGuildInfoManageWnd();
    int GetPageIndex() override { return 0; }
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnRBtnUp(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    void RequestData();
    void PlaceButtons();
    void UpdateEmblemFileName();
    void ListEmblemFiles();
    /// Compresses the emblem file; true when it gave at most kMaxEmblemBytes bytes.
    bool LoadEmblem(const std::string& fileName);

    UIBitmapButton* m_editEmblemButton = nullptr;
    UIBitmapButton* m_breakButton = nullptr;
    std::list<std::string> m_emblemFiles;
    std::vector<MenuEntry> m_menu;
    std::string m_emblemFileName;
    std::vector<uint8_t> m_emblemData;
    uint32_t m_emblemDataSize = 0;
    int m_guildId = 0;
    int m_emblemVersion = 0;
    int m_selectedAlly = -1;
    int m_selectedEnemy = -1;

  private:
    void ChooseEmblem();
    void RegisterEmblem(int index);
    void EndRelation();
    void DrawRelations(int kind, int top, int selected);
};
