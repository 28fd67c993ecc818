// Lines that pets and monsters say, monster skill animations, and the documents they come from: each name
// looked for is letter-mirrored first and each text found mirrored back, as the home service stores them. One
// line of a run is chosen at random from the client's one random source.
#include "state/GameState.h"

#include "app/XmlNode.h"
#include "data/DataHooks.h"
#include "data/tables/MsgString.h"
#include "file/File.h"
#include "platform/time/Random.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

std::string Mirrored(std::string text) {
    MirrorLetters(text.data());
    return text;
}

const CXmlNode* Child(const CXmlNode* node, const std::string& plainName) {
    return node ? node->FindChild(Mirrored(plainName).c_str()) : nullptr;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

/// One text of the run that starts at the element (it and its same-named followers), mirrored
/// back; empty when there is no run.
std::string ChooseLine(const CXmlNode* first) {
    std::vector<const CXmlNode*> run;
    for (const CXmlNode* n = first; n; n = n->FindNextSibling(first->GetName()))
        run.push_back(n);
    if (run.empty())
        return {};
    return Mirrored(run[size_t(plat::Random()) % run.size()]->GetText());
}

/// The leading decimal number of a text; digits beyond an int's range saturate.
int ToInt(const std::string& text) {
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

std::unique_ptr<CXmlNode> ParseFile(const char* name) {
    CFile file;
    if (!file.Open(name, CFile::MODE_READ))
        return nullptr;
    auto doc = std::make_unique<CXmlNode>();
    const char* begin = reinterpret_cast<const char*>(file.GetBuf());
    if (!doc->Parse(begin, begin + file.GetLength()))
        return nullptr;
    return doc;
}

} // namespace

const char* CGameStateCompanions::GetPetTalkStateName(int state) {
    static constexpr const char* kNames[] = {"feeding",  "hunting",  "danger",  "dead",
                                             "stand",    "perfor_s", "levelup", "perfor_1",
                                             "perfor_2", "perfor_3", "connect"};
    return state >= 0 && state < 11 ? kNames[state] : "normal";
}

std::string CGameStateCompanions::GetMonsterTalk(int petKind, int hungerState, int talkState) const {
    const CXmlNode* table = Child(Self().m_petTalkXml.get(), "monster_talk_table");
    const CXmlNode* kind = Child(table, GetPetTypeName(petKind));
    const CXmlNode* hunger = Child(kind, GetHungerStateName(hungerState));
    return ChooseLine(Child(hunger, GetPetTalkStateName(talkState)));
}

std::string CGameStateCompanions::GetEnemyMonsterTalk(int job, int situation, int skillId, int speakerId) const {
    const char* situationName = GetMonsterTalkSituationName(situation);
    const CXmlNode* table = Child(Self().m_monsterTalkXml.get(), "enemy_monster_talk_table");
    if (!table || !situationName || job < 0 || static_cast<size_t>(job) >= Self().m_jobNames.size())
        return {};
    const CXmlNode* monster = Child(table, Lower(Self().m_jobNames[size_t(job)]));
    const CXmlNode* first = Child(monster, situationName);
    if (situation >= 1 && situation <= 3)
        first = Child(first, std::to_string(skillId));
    const std::string line = ChooseLine(first);
    return line.empty() ? std::string() : FormatTalkLine(line, speakerId, false);
}

void CGameStateSkills::GetMonsterSkillInfo(const std::string& monsterName, int skillId, int* action,
                                     int* loopType) const {
    *action = -1;
    if (!Self().m_monsterSkillXml)
        return;
    const CXmlNode* table = Self().m_monsterSkillXml->FindChild(Mirrored("Monster_Action_Table").c_str());
    const CXmlNode* monster = table ? table->FindChild(Mirrored(Lower(monsterName)).c_str()) : nullptr;
    const CXmlNode* skill =
        monster ? monster->FindChild(Mirrored("_" + std::to_string(skillId)).c_str()) : nullptr;
    if (!skill)
        return;
    const CXmlNode* a = skill->FindChild(Mirrored("action").c_str());
    const CXmlNode* l = skill->FindChild(Mirrored("loopType").c_str());
    // An element holding only one of the two is outside the format: no action, as for none.
    if (!a || !l)
        return;
    *action = ToInt(Mirrored(a->GetText()));
    *loopType = ToInt(Mirrored(l->GetText()));
}

void CGameStateData::LoadXmlTables() {
    // The pet lines are the service's language: its folder's copy wins where there is one.
    const std::string petTalk = GetDataHooks().localizedPath ? GetDataHooks().localizedPath("PetTalkTable.xml")
                                                              : std::string("PetTalkTable.xml");
    m_petTalkXml = ParseFile(petTalk.c_str());
    m_monsterTalkXml = ParseFile("MonsterTalkTable.xml");
    m_monsterSkillXml = ParseFile("MonsterSkillInfo.xml");
}
