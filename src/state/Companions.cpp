// The player's companions: which actor ids are theirs, the pet's intimacy and hunger as levels and
// texts, pet data from the scripts, the pet's emotion per situation, talk keys and the type names
// under which talk lines are filed, and the shown form of a talk line.
#include "state/GameState.h"

#include "mode/game/GameMode.h"
#include "platform/text/Codepage.h"
#include "state/tables/ScriptAsk.h"
#include "ui/WindowIds.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>

namespace {

/// Hunger and intimacy both fall into these five bands of 0-100.
int Band(int v) {
    // Values outside 0-100 match no band and end up as 0, the same as 0-10: both 5 and 101 give 0.
    if (v >= 91 && v <= 100)
        return 4;
    if (v >= 76 && v <= 90)
        return 3;
    if (v >= 26 && v <= 75)
        return 2;
    if (v >= 11 && v <= 25)
        return 1;
    return 0;
}

// Does nothing outside a game mode. An info window that is not there is skipped, but the data
// windows are still repainted.
void RefreshInfoWnd(int id) {
    if (!CurrentGameMode())
        return;
    if (UIWindow* w = g_windowMgr.GetWindow(id))
        w->Invalidate();
    // The gauge over the companion reads the same values and repaints only with the data windows.
    g_windowMgr.InvalidateDataWindows();
}

// Links a pet's kind number to the name GetPetTypeName hands out. Kinds must be unique, as the
// first match wins; names need not be, and 1519 and 1631 share one.
struct PetType {
    int kind;
    const char* name;
};

constexpr PetType kPetTypes[] = {
    {1010, "wilow"},
    {1011, "chonchon"},
    {1014, "spore"},
    {1019, "pecopeco"},
    {1023, "ork_warrior"},
    {1026, "munak"},
    {1029, "isis"},
    {1031, "poporing"},
    {1035, "hunter_fly"},
    {1040, "GOLEM"},
    {1041, "mummy"},
    {1042, "steel_chonchon"},
    {1049, "picky"},
    {1052, "rocker"},
    {1056, "smokie"},
    {1057, "yoyo"},
    {1058, "metaller"},
    {1063, "lunatic"},
    {1077, "poison_spore"},
    {1090, "mastering"},
    {1096, "angeling"},
    {1101, "baphomet_j"},
    {1107, "desert_wolf_babe"},
    {1109, "deviruchi"},
    {1110, "dokebi"},
    {1113, "drops"},
    {1122, "goblin_1"},
    {1123, "goblin_2"},
    {1125, "goblin_4"},
    {1143, "MARIONETTE"},
    {1148, "MEDUSA"},
    {1150, "moonlight"},
    {1155, "petit"},
    {1159, "phreeoni"},
    {1166, "savage"},
    {1167, "savage_babe"},
    {1170, "sohee"},
    {1179, "WHISPER"},
    {1180, "nine_tail"},
    {1188, "bon_gun"},
    {1200, "zherlthsh"},
    {1208, "wander_man"},
    {1213, "high_orc"},
    {1214, "choco"},
    {1242, "MARIN"},
    {1245, "gobline_xmas"},
    {1275, "alice"},
    {1297, "ancient_mummy"},
    {1299, "GOBLIN_LEADER"},
    {1301, "am_mut"},
    {1307, "cat_o_nine_tail"},
    {1369, "grand_peco"},
    {1370, "SUCCUBUS"},
    {1374, "INCUBUS"},
    {1379, "NIGHTMARE_TERROR"},
    {1382, "diabolic"},
    {1385, "deleter_"},
    {1401, "SHINOBI"},
    {1404, "MIYABI_NINGYO"},
    {1416, "WICKED_NYMPH"},
    {1495, "STONE_SHOOTER"},
    {1504, "DULLAHAN"},
    {1505, "LOLI_RURI"},
    {1512, "hyegun"},
    {1513, "CIVIL_SERVANT"},
    {1519, "CHUNG_E"},
    {1586, "LEAF_CAT"},
    {1622, "teddy_bear"},
    {1630, "BACSOJIN_"},
    {1631, "CHUNG_E"},
    {1632, "gremlin"},
    {1773, "hodremlin"},
    {1782, "roween"},
    {1815, "event_ricecake"},
    {1837, "IMP"},
    {1879, "ECLIPSE_P"},
    {1894, "pouring"},
    {1963, "P_CHUNG_E"},
    {2200, "J_TAINI"},
    {2210, "XMAS_LUNATIC"},
    {2313, "TIKBALANG"},
    {2336, "DOMOVOI"},
    {2398, "LITTLE_PORING"},
    {2995, "xm_teddy_bear"},
    {3257, "male_poring"},
    {3258, "female_poring"},
    {3261, "BLUE_UNICORN"},
    {3495, "dr_eggring"},
    {3496, "dr_lunatic"},
    {3636, "LITTLE_ISIS"},
    {3669, "diabolic2"},
    {3670, "deleter_2"},
    {3731, "scatleton"},
    {3790, "sweets_drops"},
    {3971, "skelion"},
};

/// Rows [hunger][intimacy], the seven situations in order; -2 marks an entry the table leaves alone.
constexpr int kPetEmotions[5][5][7] = {
    {{32, 32, 29, 29, 6, 23, -2},
     {32, 32, 29, 29, 6, 6, 4},
     {20, 32, -1, 32, 4, 20, 9},
     {33, -1, -1, 9, 20, 9, 5},
     {18, -1, -1, 20, 33, 2, 5}},
    {{20, 32, 29, 29, 32, 32, -2},
     {20, 32, -1, 32, 29, 32, 32},
     {33, -1, -1, 9, 20, 9, 5},
     {18, -1, -1, 20, 33, 2, 5},
     {15, -1, -1, 19, 3, 2, 21}},
    {{32, 32, -1, 32, 29, 4, -2},
     {20, -1, -1, 9, 9, 9, 20},
     {33, -1, -1, 20, 33, 2, 5},
     {18, -1, -1, 19, 18, 2, 21},
     {15, 21, -1, 23, 14, 33, 21}},
    {{32, -1, -1, 9, 9, 9, -2},
     {32, -1, -1, 20, 20, 20, 9},
     {20, -1, -1, 19, 21, 2, 5},
     {33, 21, 19, 23, 3, 33, 21},
     {18, 21, 26, 28, 30, 22, 18}},
    {{23, -1, -1, 20, 20, 20, -2},
     {32, -1, -1, 19, 20, 0, 0},
     {32, 21, 19, 23, 18, 33, 21},
     {20, 21, 26, 28, 3, 18, 18},
     {20, 21, 26, 28, 30, 18, 30}},
};

} // namespace

// The -1 test comes first because an id field that holds -1 would otherwise make an invalid id
// look like one of the player's companions.
bool CGameStateCompanions::IsMyCompanionId(int id) const {
    return id != -1 && (id == m_homunId || id == m_mercId || id == m_petActorId || id == m_spiritId);
}

void CGameStateCompanions::RefreshHomunInfoWnd() { RefreshInfoWnd(kWndHomunInfo); }
void CGameStateCompanions::RefreshMercInfoWnd() { RefreshInfoWnd(kWndMerInfo); }

// Clears only the job and the egg index. The pet's actor id and name stay, so IsMyCompanionId and
// FormatTalkLine still go by them afterwards.
void CGameStateCompanions::ResetPetFields() {
    m_petJob = -1;
    m_petEggIndex = -1;
}

// Intimacy runs to 1000, so it is brought to the scale of Band first. The division drops the last
// digit: 909 becomes 90 and level 3, 910 becomes 91 and level 4.
int CGameStateCompanions::GetPetIntimacyLevel(int intimacy) { return Band(intimacy / 10); }
int CGameStateCompanions::GetPetHungerLevel(int hunger) { return Band(hunger); }

// Works on the raw 0-1000 value with bounds of its own, not through Band: 250 still gets the
// second text and 251 the third. A value outside the range keeps the text set at the start.
std::string CGameStateCompanions::GetPetIntimacyText(int v) {
    const char* text = "저는 모릅니다아아아.";
    if (v >= 0 && v <= 100)
        text = "서먹서먹함";
    else if (v >= 101 && v <= 250)
        text = "어색함";
    else if (v >= 251 && v <= 750)
        text = "보통";
    else if (v >= 751 && v <= 900)
        text = "친함";
    else if (v >= 901 && v <= 1000)
        text = "절친함";
    return plat::codepage::K(text);
}

// The bounds are those of Band, so text and hunger level change at the same values; a change to
// one needs the other. Unlike Band, a value outside 0-100 gets a text of its own.
std::string CGameStateCompanions::GetPetHungerText(int v) {
    const char* text = "몰라요.";
    if (v >= 0 && v <= 10)
        text = "배고픔";
    else if (v >= 11 && v <= 25)
        text = "출출함";
    else if (v >= 26 && v <= 75)
        text = "보통";
    else if (v >= 76 && v <= 90)
        text = "배부름";
    else if (v >= 91 && v <= 100)
        text = "아주 배부름";
    return plat::codepage::K(text);
}

// Expects a level from GetPetHungerLevel, not the raw hunger value. Level 0 has no case and shares
// "hungry" with anything outside 1-4.
const char* CGameStateCompanions::GetHungerStateName(int level) {
    switch (level) {
    case 1:
        return "bit_hungry";
    case 2:
        return "noting";
    case 3:
        return "full";
    case 4:
        return "so_full";
    default:
        return "hungry";
    }
}

// Flattens the rows into one array of 5 * 5 * 7 = 175 entries, with the situation running fastest.
// GetPetEmotion computes its index from this same order.
void CGameStateCompanions::InitPetEmotionTable() {
    size_t i = 0;
    for (const auto& hunger : kPetEmotions)
        for (const auto& intimacy : hunger)
            for (int e : intimacy) {
                if (e != -2)
                    m_petEmotionTable[i] = e;
                // Counts skipped entries too; otherwise each entry after a -2 would land one place
                // too early. The skipped places keep the value m_petEmotionTable already had.
                ++i;
            }
}

int CGameStateCompanions::GetPetEmotion(int hungerLevel, int intimacyLevel, int situation) const {
    // All three come from packets: an index outside the table has no emotion.
    if (hungerLevel < 0 || hungerLevel > 4 || intimacyLevel < 0 || intimacyLevel > 4 || situation < 0 ||
        situation > 6)
        return -1;
    // Hunger 2, intimacy 3 and situation 3 give (2 * 5 + 3) * 7 + 3 = 94, where the table holds
    // 19, and the answer is 192.
    const int e = m_petEmotionTable[size_t((hungerLevel * 5 + intimacyLevel) * 7 + situation)];
    // -1 means no emotion and is passed on as it is; put through the formula it would become -8
    // and no longer be recognised.
    return e == -1 ? -1 : e * 10 + 2;
}

// Packs four values into one decimal number: 12, 3 and 4 with sex 1 give 12341. b, c and the sex
// must each be a single digit, or keys collide: a 1 with b 10 gives the same key as a 2 with b 0.
// The call also copies the current sex to m_sexCopy.
int CGameStateCompanions::MakePetTalkKey(int a, int b, int c) {
    Self().m_sexCopy = Self().m_sex;
    return a * 1000 + b * 100 + c * 10 + Self().m_sex;
}

int CGameStateCompanions::GetPetFood(int petJob) const {
    return gametables::AskInt(Self().m_luaScript.get(), "GetPetFood", -1, petJob);
}

int CGameStateCompanions::GetPetJobByEgg(int eggItemId) const {
    return gametables::AskInt(Self().m_luaScript.get(), "GetPetJTID_by_PetEggITID", -1, eggItemId);
}

// The script's answer is a local text that ends with this call, so it is put into the
// m_scriptTexts set and the pointer leads to the stored copy. It stays valid as long as the set
// keeps the entry, and asking for the same text again adds nothing. Null means the script gave no
// text.
const char* CGameStateCompanions::GetPetString(int id) {
    auto text = gametables::AskText(Self().m_luaScript.get(), "GetPetString", "d>s", id);
    return text ? Self().m_scriptTexts.insert(*text).first->c_str() : nullptr;
}

// Returns the text by value, so nothing has to be stored as in GetPetString. Without an answer
// from the script the placeholder picture is named, so the path is not empty for that reason.
std::string CGameStateCompanions::GetPetIllustName(int petJob) const {
    auto text = gametables::AskText(Self().m_luaScript.get(), "GetPetIllustName_V3", "db>s", petJob, true);
    return text ? *text : std::string("UserInterface\\illust\\PET_NOIMAGE.bmp");
}

bool CGameStateCompanions::IsPetAccessory(int itemId) const {
    return gametables::AskBool(Self().m_luaScript.get(), "IsPetAccessory", itemId);
}

// Searches the list from the front; a kind that is not in it is given the name "poring" rather
// than null, so callers need no check.
const char* CGameStateCompanions::GetPetTypeName(int kind) {
    for (const PetType& t : kPetTypes)
        if (t.kind == kind)
            return t.name;
    return "poring";
}

// Builds "name : text" for a talk line. One tab at the front of the text and one at the end are
// removed, and a feminine form swaps terms of address. The result is empty when no name can be
// found, which a caller has to tell from a line to show.
std::string CGameStateCompanions::FormatTalkLine(const std::string& textIn, int actorId, bool feminine) const {
    std::string text = textIn;
    if (!text.empty() && text[0] == '\t')
        text.erase(0, 1);
    if (feminine) {
        // Built on the first feminine line and kept, so the words are not converted again for each
        // line.
        static const std::pair<std::string, std::string> kPairs[] = {
            {plat::codepage::K("아빠"), plat::codepage::K("엄마")},
            {plat::codepage::K("형님"), plat::codepage::K("누님")},
            {plat::codepage::K("오빠"), plat::codepage::K("언니")},
            {plat::codepage::K("도련님"), plat::codepage::K("아가씨")},
            {plat::codepage::K("형씨"), plat::codepage::K("아가씨")},
            {plat::codepage::K("도련님은"), plat::codepage::K("아가씨는")},
            {plat::codepage::K("도련님을"), plat::codepage::K("아가씨를")},
            {plat::codepage::K("도련님과"), plat::codepage::K("아가씨와")},
            {plat::codepage::K("아빠"), plat::codepage::K("엄마")},
            {plat::codepage::K("아빠"), plat::codepage::K("엄마")},
            {plat::codepage::K("아빠"), plat::codepage::K("엄마")},
            {plat::codepage::K("아빠"), plat::codepage::K("엄마")},
            {plat::codepage::K("아빠"), plat::codepage::K("엄마")},
        };
        size_t pos = 0;
        for (;;) {
            const std::pair<std::string, std::string>* hit = nullptr;
            size_t at = std::string::npos;
            // The order of the list decides, not the place in the text: the first pair found at or
            // after pos is taken for this round.
            for (const auto& p : kPairs)
                if ((at = text.find(p.first, pos)) != std::string::npos) {
                    hit = &p;
                    break;
                }
            if (!hit)
                break;
            text.replace(at, hit->first.size(), hit->second);
            // The search goes on behind the inserted word, so a replacement is not itself searched
            // again and the loop comes to an end.
            pos = at + hit->second.size();
        }
    }
    std::string name;
    if (CGameMode* mode = CurrentGameMode())
        name = mode->GetActorName(actorId);
    // The stored pet name helps only the player's own pet, for instance while the mode has no name
    // for its actor. For other actors a missing name drops the whole line.
    if (name.empty()) {
        if (actorId != m_petActorId)
            return {};
        name = m_szPetName;
    }
    std::string out = name + " : " + text;
    // The separator is in the line by now, so a text that was only a tab still gives the name and
    // " : ".
    if (!out.empty() && out.back() == '\t')
        out.pop_back();
    return out;
}
