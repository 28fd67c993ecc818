// The client's chat commands: the word-to-code table built at start-up, the parse of a typed line
// into a code, argument texts and the place of a free text, the chat-command switches the scripts
// set, the greeting of all friends and the text checks of name and chat inputs.
#include "state/GameState.h"

#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/SoundMgr.h"
#include "app/StringHelpers.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "platform/text/Codepage.h"
#include "state/tables/ScriptAsk.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>
#include <cstring>

namespace {

// One code with up to eight spellings. Entries not filled in are null, and InitClientCommands
// stops at the first null, so a gap in the list would hide the words after it.
struct CommandWords {
    int code;
    const char* words[8]; // "#N": the text of message N
};

// The command words by code; a word of message N follows the service's message table.
const CommandWords kCommandWords[] = {
    {2, {"/stat"}},
    {5, {"/killall"}},
    {6, {"/wjqthrwk", "/snrn", "/who", "/w", "/접속자", "/누구", "/ㅈ", "/좨"}},
    {7, {"/dmadkr", "/bgm", "/음악", "/ㅠ흐"}},
    {8, {"/effect", "/dlvprxm", "/이펙트"}},
    {9, {"/whkvy", "/wkdth", "/where", "/좌표", "/장소"}},
    {10, {"/skip", "/나ㅑㅔ"}},
    {11, {"/sound", "/gyrhkdma", "/효과음"}},
    {14, {"/help", "/h", "/ㅗ"}},
    {15, {"/ex", "/차단"}},
    {16, {"/exall", "/차단전부"}},
    {17, {"/inall", "/해제전부"}},
    {21, {"/stand", "/tjrl", "/서기", "/ㄴㅅ뭉"}},
    {22, {"/sit", "/dkswrl", "/앉기", "/냣"}},
    {23, {"/coxldqkd", "/chat", "/채팅방", "/촘ㅅ"}},
    {24, {"/q", "/ㅂ"}},
    {27, {"/xkfxhl", "/leave", "/탈퇴"}},
    {29, {"#544"}},
    {30, {"#545"}},
    {31, {"/delight", "/rlQma", "#546", "/ㄱ"}},
    {32, {"/heart", "/gkxm", "#547"}},
    {33, {"/sweat", "/Eka", "#549"}},
    {34, {"/aha", "/dkgk", "#550"}},
    {35, {"/fret", "/Wkwmd", "#551"}},
    {36, {"/ghk", "/anger", "#552"}},
    {37, {"/money", "/ehs", "#553"}},
    {38, {"#554"}},
    {39, {"/rkdnl", "/gawi", "/가위"}},
    {40, {"/wnajr", "/bawi", "/qkdnl", "/주먹", "/바위"}},
    {41, {"/qh", "/bo", "/보"}},
    {42, {"/tip", "/샤ㅔ"}},
    {43, {"/rldjr", "/memo", "/기억"}},
    {45, {"/skillsnap", "/tmzlftmsoq", "/나ㅑㅣㅣ누메", "/스킬스냅"}},
    {46, {"/snap", "/tmsoq", "/누메", "/스냅"}},
    {47, {"/itemsnap", "/dkdlxpatmsoq", "/ㅑㅅ드누메", "/아이템스냅"}},
    {51, {"/rkfanfl", "/savechat", "/갈무리"}},
    {53, {"/miss"}},
    {54, {"/camera"}},
    {59, {"/tp"}},
    {60, {"/fog"}},
    {65, {"/objlight"}},
    {66, {"#555", "/ㄳ"}},
    {67, {"#556"}},
    {68, {"#557", "/sorry"}},
    {69, {"#558", "/하하", "/ㅇ", "/smile"}},
    {70, {"#559"}},
    {71, {"#560"}},
    {72, {"#561", "/원츄", "/ㅊ"}},
    {73, {"#562"}},
    {74, {"#563", "/ㅎ"}},
    {75, {"#564", "/o"}},
    {76, {"#565", "/x"}},
    {77, {"#566", "/ㅊㅊ", "/help"}},
    {78, {"#567"}},
    {79, {"#548"}},
    {80, {"#568"}},
    {81, {"#569", "/킥", "/ㅋ", "/케케"}},
    {82, {"#570"}},
    {83, {"#571"}},
    {84, {"#572"}},
    {85, {"/끄덕", "#573"}},
    {86, {"/emotion", "/이모션"}},
    {104, {"/autosavechat"}},
    {105, {"/noshift", "/ns"}},
    {106, {"/aura"}},
    {107, {"/aura2"}},
    {109, {"/noctrl", "/nc"}},
    {110, {"/doridori"}},
    {111, {"/bingbing"}},
    {112, {"/bangbang"}},
    {113, {"/skillfail", "/sf"}},
    {114, {"/notalkmsg", "/nm"}},
    {115, {"/set1"}},
    {118, {"/clipmouse"}},
    {119, {"/lightmap"}},
    {120, {"/quickspell", "/q1"}},
    {121, {"/quickspell2", "/q2"}},
    {122, {"/q3"}},
    {123, {"#772", "/ㅉ", "/e1"}},
    {124, {"#773", "/e2"}},
    {125, {"#774", "/e3"}},
    {126, {"#775", "/e4"}},
    {127, {"#776", "/부", "/e5"}},
    {128, {"#777", "/e6"}},
    {129, {"#778", "/엠", "/e7"}},
    {130, {"#779", "/e8"}},
    {131, {"#780", "/e9"}},
    {132, {"#781", "/ㅈ", "/e10"}},
    {133, {"#782", "/ㅊㅋ", "/e11"}},
    {134, {"#783", "/피", "/e12"}},
    {135, {"/battlemode", "/bm"}},
    {136, {"/notrade", "/nt"}},
    {138, {"/set2"}},
    {141, {"/window", "/wi"}},
    {145, {"/loading"}},
    {146, {"/blacksmith"}},
    {147, {"/alchemist"}},
    {148, {"/notalkmsg2", "/nm2"}},
    {149, {"/lv"}},
    {150, {"/sp"}},
    {152, {"/taekwon"}},
    {153, {"/자동응답", "/automsg", "/am"}},
    {154, {"#945", "/e13"}},
    {155, {"#946", "/e14"}},
    {156, {"#947", "/한숨", "/e15"}},
    {157, {"#948", "/e16"}},
    {158, {"#949", "/시끌시끌", "/e17"}},
    {159, {"#950", "/e18", "/otl"}},
    {160, {"#951", "/dice", "/e19"}},
    {161, {"/pk"}},
    {162, {"/traceai"}},
    {163, {"/hw", "/ㅗㅈ"}},
    {164, {"/호문지능", "/hoai"}},
    {165, {"/loginout", "/li"}},
    {166, {"/set3"}},
    {167, {"/shopping", "/sh"}},
    {171, {"/러브", "/e20"}},
    {173, {"/minigame"}},
    {174, {"/용병지능", "/merai"}},
    {181, {"/cn"}},
    {182, {"/초대수락", "/accept"}},
    {183, {"/초대거부", "/refuse"}},
    {185, {"/장비공개", "/wkdqlrhdro", "/eqopen"}},
    {186, {"/battlechat", "/전장"}},
    {187, {"/e27", "/흠", "/hum"}},
    {188, {"/e28", "/멍", "/abs"}},
    {189, {"/e29", "/웁", "/oops"}},
    {190, {"/e30", "/웩", "/spit"}},
    {191, {"/e31", "/탈력", "/ene"}},
    {192, {"/e32", "/공황", "/panic"}},
    {193, {"/e33", "/위스퍼", "/whisp"}},
    {195, {"/tingonly"}},
    {201, {"/상태정보", "/stateinfo"}},
    {205, {"/show_addressbar"}},
    {207, {"/buildinfo"}},
    {213, {"/monsterhp", "/ㅡㅐㅜㄴㅅㄷ고ㅔ"}},
    {223, {"#2861"}},
    {227, {"/viewpointvalue"}},
    {240, {"/mable"}},
    {241, {"#3513"}},
    {243, {"#3532"}},
};

// Turns a table word into the text that typed input is compared with. Both the start-up table and
// the parse rules go through here, so a "#N" entry works in either.
std::string WordText(const char* word) {
    // "#544" skips the '#' and reads 544 as the message number. A literal command starts with '/',
    // so the two kinds cannot be confused.
    if (word[0] == '#')
        return GetMsgString(std::atoi(word + 1));
    return plat::codepage::K(word);
}

// InitClientCommands leaves out the words for which this answers true when the server type is 3.
// The check is on the raw table word, before WordText, and strcmp is needed because the words are
// plain pointers.
bool IsServerType3Only(const char* word) {
    return std::strcmp(word, "/noshift") == 0 || std::strcmp(word, "/noctrl") == 0 ||
           std::strcmp(word, "/ns") == 0 || std::strcmp(word, "/nc") == 0;
}

// A window's name and its hotkey letter. The name pointers go into m_windowHotKeyTable from static
// tables, so they need no storage of their own.
struct WindowHotKey {
    const char* name;
    char letter;
};

// Service 12 names the windows in its own language; the texts are the code page 1252 bytes.
const WindowHotKey kWindowHotKeys12[17] = {
    {"Sala de Chat", 'C'},  {"Atributos", 'A'}, {"Detalhes", 'D'},    {"Configura\xe7\xe3o", 'O'},
    {"Invent?io", 'E'},     {"Carrinho", 'W'},  {"Habilidades", 'S'}, {"Equipamentos", 'Q'},
    {"Inf. B?icas", 'V'},   {"Cl?", 'G'},       {"Conf. Grupo", 'P'}, {"Conf. Contatos", 'I'},
    {"Grupo", 'Z'},         {"Contatos", 'H'},  {"Atalhos", 'M'},     {"Lista Emoticons", 'L'},
    {"Bicho de Est.", 'J'},
};
// Must keep 17 rows in the same window order as the service 12 table, because InitClientCommands
// picks one of the two and walks it by index together with kWindowHotKeyLetters.
const WindowHotKey kWindowHotKeys[17] = {
    {"Chat", 'L'},      {"Status", 'A'},      {"DetailLevel", 'D'},  {"Option", 'O'},
    {"Items", 'E'},     {"Merchant", 'W'},    {"Skill", 'S'},        {"Equipment", 'Q'},
    {"BasicInfo", 'V'}, {"Guild", 'G'},       {"PartySetting", 'P'}, {"FriendOption", 'I'},
    {"Messenger", 'Z'}, {"WhisperList", 'H'}, {"Emotion", 'M'},      {"EmotionList", 'L'},
    {"PetInfo", 'J'},
};
// One letter per table row, in row order, used for the shown "Alt + " texts whichever of the two
// tables is chosen. A row added to the tables needs a letter here at the same place.
constexpr char kWindowHotKeyLetters[] = "CADOEWSQVGPIZHMLJ";

// Copied into m_commandListTable in just this order, unsorted, unlike the parse table. The codes
// repeat those of kCommandWords and Rules, so a code changed there must be changed here too: "/hi"
// is 151 in its rule and in this list.
const std::pair<const char*, int> kCommandList[19] = {
    {"/taekwon", 152},  {"/hi", 151},   {"/blacksmith", 146}, {"/alchemist", 147}, {"/help", 14},
    {"/sit", 22},       {"/stand", 21}, {"/q", 24},           {"/leave", 27},      {"/where", 9},
    {"/memo", 43},      {"/chat", 23},  {"/savechat", 51},    {"/doridori", 110},  {"/bangbang", 112},
    {"/bingbing", 111}, {"/ex", 15},    {"/inall", 17},       {"/exall", 16},
};

// ---------------------------------------------------------------- the parse rules

enum class Form {
    Skip,      // the free text starts after the word and its blanks
    Volume,    // texts[0] = word 2, or the current volume
    LineFrom,  // texts[0] = the line after the word and one blank (2 or more words)
    Red,       // texts[0] = each further word and a blank
    Word2,     // exactly 2 words: texts[0] = word 2
    Joined,    // 2 or more words: texts[0] = words 2 to the last with single blanks
    MapMove,   // 2 or more words: map name, and x and y with exactly 4
    Plain,     // the code alone
    Three,     // exactly 4 words: texts[0..2] = words 2 to 4
    Shift,     // one text per further word, at most three
    Stat,      // 2 or more words: raises a status point at once
    Hi,        // the greeting
    Invite,    // the name after the first blank
    Web,       // 2 or more words: texts[0] = word 2; answers 0
    Navi,      // 3 or more words: texts[0..1]
    Navi2,     // 4 or more words: texts[0..2]
    Preview,   // texts[0] = word 2 when there is one
    SetCamera, // 3 or more words: texts[0..1], and texts[2] with exactly 4
    ShowName,  // the code; answers 0
};

// A special parse for some words. The position inside words can carry meaning: the Stat form uses
// it as an index into kStatIds. param matters only to the Volume and Invite forms.
struct Rule {
    Form form;
    int code;
    std::vector<const char*> words;
    int param = 0; // the volume kind, the invitation's message
};

// The first rule whose word and word count fit decides; the order matters where words repeat.
const std::vector<Rule>& Rules() {
    // Built once, on the first call. A word may stand both here and in kCommandWords, and the word
    // count then decides: "/ex bob" fits LineFrom and gives 18, while "/ex" alone is passed over
    // here and gets 15 from the sorted table. Rows may also share a code, as the two rows for 90
    // do.
    static const std::vector<Rule> rules = {
        {Form::Skip, 1, {"/ㅠ", "/b"}},
        {Form::Skip, 87, {"/lb", "/ㅣㅠ"}},
        {Form::Skip, 90, {"/nb"}},
        {Form::Skip, 102, {"/파란말"}},
        {Form::Skip, 90, {"/ㅜㅠ"}},
        {Form::Skip, 91, {"/nlb", "/ㅟㅠ"}},
        {Form::Skip, 102, {"/bb"}},
        {Form::Skip, 103, {"/지역파란말", "/mb"}},
        {Form::Skip, 4, {"/kill"}},
        {Form::Volume, 12, {"/v", "/ㅍ"}, 0},
        {Form::Volume, 13, {"/bv", "/ㅠㅍ"}, 1},
        {Form::LineFrom, 57, {"/gc", "/guildchat"}},
        {Form::LineFrom, 18, {"/ex", "/차단"}},
        {Form::LineFrom, 19, {"/in", "/해제"}},
        {Form::Red, 20, {"/red"}},
        {Form::Word2, 25, {"/거래", "/rjfo", "/교환", "/ryghks", "/deal", "/ㅇㄷ미"}},
        {Form::Word2, 55, {"/길드", "/rlfem", "/guild"}},
        {Form::Word2, 56, {"/해체", "/gocp", "/breakguild"}},
        {Form::Word2, 26, {"/결성", "/ruftjd", "/organize"}},
        {Form::Joined, 48, {"/몬스터", "/아이템", "/item", "/monster"}},
        {Form::MapMove, 49, {"/맵이동", "/mapmove", "/mm"}},
        {Form::Word2, 28, {"/제명", "/wpaud", "/expel"}},
        {Form::Word2, 58, {"/sm"}},
        {Form::Plain, 61, {"/resetstate"}},
        {Form::Plain, 62, {"/resetskill"}},
        {Form::Three, 63, {"/changemaptype", "/cmt"}},
        {Form::Plain, 64, {"/emblem", "/엠블렘", "/앰블렘", "/dpaqmffpa", "/doaqmffpa"}},
        {Form::Plain, 88, {"/hide"}},
        {Form::Plain, 92, {"/폰트", "/font"}},
        {Form::Plain, 229, {"/mineffect", "#698"}},
        {Form::Word2, 95, {"/remove"}},
        {Form::Word2, 98, {"/summon"}},
        {Form::Shift, 96, {"/shift"}},
        {Form::Word2, 97, {"/recall"}},
        {Form::Word2, 143, {"/check"}},
        {Form::Word2, 144, {"/rc"}},
        {Form::Plain, 101, {"/요금"}},
        {Form::ShowName, 108, {"/이름표시", "/showname"}},
        {Form::Stat, 137, {"/str+", "/agi+", "/luk+", "/int+", "/vit+", "/dex+"}},
        {Form::Hi, 151, {"/hi"}},
        {Form::Invite, 184, {"/초대", "/cheo", "/invite"}, 2532},
        {Form::Invite, 211, {"/길드초대", "/rlfemcheo", "/guildinvite"}, 2533},
        {Form::Web, 208, {"/web"}},
        {Form::Navi, 209, {"/navi", "/navigation"}},
        {Form::Navi2, 210, {"/navi2", "/navigation2"}},
        {Form::Plain, 217, {"/naviopen"}},
        {Form::LineFrom, 214, {"/cl", "/clanchat"}},
        {Form::Plain, 216, {"#2527"}},
        {Form::Plain, 218, {"/cashshop"}},
        {Form::Plain, 219, {"/goldpc"}},
        {Form::Plain, 220, {"/roulette"}},
        {Form::Plain, 221, {"/quake"}},
        {Form::Plain, 222, {"/트윗", "/트위터", "/twitter"}},
        {Form::Plain, 224, {"/매크로등록", "/macro_register", "/mr"}},
        {Form::Preview, 225, {"/매크로확인", "/macro_preview", "/mp"}},
        {Form::Plain, 226, {"/매크로신고", "/macro_detector", "/md"}},
        {Form::SetCamera, 228, {"/setcamera"}},
        {Form::Plain, 230, {"/resetcooltime", "/rct"}},
        {Form::Plain, 231, {"/call", "/호출"}},
        {Form::Plain, 239, {"/환복", "/changedress", "/nocosplay"}},
    };
    return rules;
}

// The status ids the six raise commands stand for, in the order of their words.
constexpr int kStatIds[] = {13, 14, 18, 16, 15, 17};

// Cuts a line into words at ASCII white space. Runs of blanks, and blanks at either end, give no
// empty words, so the word counts in the parse rules count real words only.
std::vector<std::string> SplitWords(const char* line) {
    std::vector<std::string> words;
    std::string word;
    for (const char* p = line; *p; ++p) {
        // A double slash ends the parsed part, so "/sit //now" yields just "/sit". At the very
        // start of the line it is kept as part of the first word. Reading p[1] is within bounds,
        // since p[0] is not the terminator.
        if (p[0] == '/' && p[1] == '/' && p != line)
            break;
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f') {
            if (!word.empty())
                words.push_back(std::move(word));
            // A moved-from string has an unspecified value, so it is cleared before the next word
            // is collected.
            word.clear();
        } else {
            word.push_back(*p);
        }
    }
    // The last word has no blank after it, so the loop leaves it in hand, also when a double slash
    // stopped the loop.
    if (!word.empty())
        words.push_back(std::move(word));
    return words;
}

// Rebuilds text from the split words, so the typed spacing is lost. For the words "/red", "a", "b"
// from 1 the result is "a b " with trailing blanks and "a b" without. A start at or past the end
// gives an empty text.
std::string JoinFrom(const std::vector<std::string>& words, size_t from, bool trailingBlanks) {
    std::string out;
    for (size_t i = from; i < words.size(); ++i) {
        if (!trailingBlanks && i > from)
            out += ' ';
        out += words[i];
        if (trailingBlanks)
            out += ' ';
    }
    return out;
}

} // namespace

// Fills the command table, the command list and the hotkey tables. Each is emptied or replaced
// first, so a repeated call does not double the entries. Message words are stored with the text
// they have at this moment, while the parse rules look theirs up at each parse; a later change of
// message table therefore needs a new call here.
void CGameStateChat::InitClientCommands() {
    m_chatCommandTable.clear();
    for (const CommandWords& c : kCommandWords)
        for (const char* w : c.words) {
            if (!w)
                break;
            // The skipped words never enter the table, so a lookup of them ends in code 3 like an
            // unknown word.
            if (g_serverType == 3 && IsServerType3Only(w))
                continue;
            m_chatCommandTable.emplace_back(WordText(w), c.code);
        }
    // GetChatCommandCode searches by halving and needs this order. The sort must be stable because
    // some words stand under two codes: "/help" is listed for 14 and 77, and keeping the listed
    // order lets 14 win.
    std::stable_sort(m_chatCommandTable.begin(), m_chatCommandTable.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    m_commandListTable.assign(std::begin(kCommandList), std::end(kCommandList));
    Self().m_windowHotKeyTable.clear();
    Self().m_windowHotKeyTexts.clear();
    const WindowHotKey* keys = g_serviceType == 12 ? kWindowHotKeys12 : kWindowHotKeys;
    // The count is fixed at 17 for both tables and the letters. Row 4 of the default table,
    // "Items", gets the text "Alt + E".
    for (int i = 0; i < 17; ++i) {
        Self().m_windowHotKeyTable.emplace_back(keys[i].name, keys[i].letter);
        Self().m_windowHotKeyTexts.push_back(std::string("Alt + ") + kWindowHotKeyLetters[i]);
    }
}

// Finds the first entry not less than the word and accepts it only on an exact match. The
// comparison is by bytes, so the caller must pass the word in lower case, as ParseChatCommand
// does.
int CGameStateChat::GetChatCommandCode(const std::string& word) const {
    auto it = std::lower_bound(m_chatCommandTable.begin(), m_chatCommandTable.end(), word,
                               [](const auto& e, const std::string& w) { return e.first < w; });
    // An unknown word would otherwise take the code of its neighbour in the order, so equality is
    // checked; 3 is the code for no match.
    return it != m_chatCommandTable.end() && it->first == word ? it->second : 3;
}

// Sets the code and fills texts as far as the matched form does; other texts keep what the caller
// had in them. The return value is the offset of the free text for the Skip form, 0 for an
// ordinary chat line and for the Stat, Web and ShowName forms, and -1 otherwise. Null or blank
// input gives -1 with code 3. The Stat, Hi and Invite forms also act at once, so parsing a line is
// not free of side effects.
int CGameStateChat::ParseChatCommand(const char* line, int* code, std::array<std::string, 3>& texts) {
    *code = 3;
    if (!line)
        return -1;
    std::vector<std::string> words = SplitWords(line);
    if (words.empty())
        return -1;
    // Only the command word is lowered; names and other arguments keep the case they were typed
    // in.
    ToLowerString(words[0]);
    // The raw line is tested, not the first word, so a blank in front of the slash makes it
    // ordinary chat: " /sit" gives code 0. Past this point the command word is known to start at
    // offset 0, which the offsets below rely on.
    if (line[0] != '/') {
        *code = 0;
        return 0;
    }
    const std::string& first = words[0];
    const size_t n = words.size();
    // Inside the switch, a continue goes on to the next rule rather than leaving the switch. That
    // is how a form turns down a line with the wrong number of words and lets a later rule or the
    // sorted table have it.
    for (const Rule& rule : Rules()) {
        size_t which = 0;
        bool match = false;
        // The index outlives the loop because the Stat form needs to know which spelling matched.
        for (; which < rule.words.size(); ++which)
            if (WordText(rule.words[which]) == first) {
                match = true;
                break;
            }
        if (!match)
            continue;
        int result = -1;
        switch (rule.form) {
        // The text itself is not copied; the caller gets its position in the line. "/b  hi" gives
        // 4: two for the word and two for the blanks. The loop stops at the terminator, so a
        // command without text returns the line's length.
        case Form::Skip: {
            size_t pos = first.size();
            while (line[pos] == ' ')
                ++pos;
            result = static_cast<int>(pos);
            break;
        }
        // Without an argument the present volume is reported as text, wave volume for param 0 and
        // stream volume for any other, or "0" when there is no sound manager.
        case Form::Volume:
            if (n >= 2)
                texts[0] = words[1];
            else if (CSoundMgr* s = CSoundMgr::GetInstance())
                texts[0] = std::to_string(rule.param == 0 ? s->GetWaveVolume() : s->GetStreamVolume());
            else
                texts[0] = "0";
            break;
        // Taken from the raw line to keep the typed spacing: "/gc a  b" gives "a  b". Just one
        // character after the word is dropped, so a second blank there stays in the text. The
        // minimum keeps substr from starting past the end.
        case Form::LineFrom:
            if (n < 2)
                continue;
            texts[0] = std::string(line).substr(std::min(std::strlen(line), first.size() + 1));
            break;
        // Appends to texts[0] where the other forms assign, so text the caller left there stays in
        // front. "/red a b" adds "a b ", and the bare command adds nothing.
        case Form::Red:
            if (n >= 2)
                texts[0] += JoinFrom(words, 1, true);
            break;
        // The count must be exact: "/deal Bob Smith" has three words, fits no rule and no table
        // entry, and ends with code 3.
        case Form::Word2:
            if (n != 2)
                continue;
            texts[0] = words[1];
            break;
        // Allows names with blanks, with runs of blanks reduced to one: "/item Red  Potion" gives
        // "Red Potion".
        case Form::Joined:
            if (n < 2)
                continue;
            texts[0] = JoinFrom(words, 1, false);
            break;
        // Coordinates count only as a pair. "/mm name 150" has three words, so both become "0";
        // "/mm name 150 90" passes them on as text without checking that they are numbers.
        case Form::MapMove:
            if (n < 2)
                continue;
            texts[0] = words[1];
            texts[1] = n == 4 ? words[2] : "0";
            texts[2] = n == 4 ? words[3] : "0";
            break;
        // Further words are neither refused nor stored, so a Plain command matches with any word
        // count.
        case Form::Plain:
            break;
        case Form::Three:
            if (n != 4)
                continue;
            for (size_t i = 0; i < 3; ++i)
                texts[i] = words[i + 1];
            break;
        case Form::Shift:
            // The caller has three texts; further words have no place and are ignored.
            for (size_t i = 1; i < n && i <= 3; ++i)
                texts[i - 1] = words[i];
            break;
        // The matched spelling selects the status: "/luk+" is the third word, index 2, and so id
        // 18. The order of the rule's words and of kStatIds must stay in step, and a second
        // spelling in between would shift the ids after it. An amount that is not a number becomes
        // 0 through atoi.
        case Form::Stat:
            if (n < 2)
                continue;
            // Typed raises leave one point a frame, so that each typed line counts; the status
            // window's buttons ask at once instead.
            if (CGameMode* mode = CurrentGameMode())
                mode->QueueStatRaise(kStatIds[which], std::atoi(words[1].c_str()));
            // Set even when there is no game mode to queue the raise; the line still counts as
            // this command.
            result = 0;
            break;
        // The first argument goes to texts[0], while the whole rest of the line becomes the last
        // chat input, each word followed by a blank. Without arguments neither is touched.
        case Form::Hi:
            if (n >= 2) {
                texts[0] = words[1];
                g_windowMgr.SetLastChatInput(JoinFrom(words, 1, true));
            }
            break;
        // Everything after the first blank is the name, blanks included, so "/invite Red Fox"
        // gives "Red Fox". Without a blank, texts[0] is left alone and the rule's message is put
        // into the last chat input instead.
        case Form::Invite:
            if (const char* blank = std::strchr(line, ' '))
                texts[0] = blank + 1;
            else
                g_windowMgr.SetLastChatInput(GetMsgString(rule.param));
            break;
        case Form::Web:
            if (n < 2)
                continue;
            texts[0] = words[1];
            result = 0;
            break;
        // Extra words are ignored here, as in Navi2; only too few make the rule give way.
        case Form::Navi:
            if (n < 3)
                continue;
            texts[0] = words[1];
            texts[1] = words[2];
            break;
        case Form::Navi2:
            if (n < 4)
                continue;
            for (size_t i = 0; i < 3; ++i)
                texts[i] = words[i + 1];
            break;
        case Form::Preview:
            if (n >= 2)
                texts[0] = words[1];
            break;
        // The third text is set with exactly four words. With three or with five it keeps the
        // caller's value, which must therefore be set before the call.
        case Form::SetCamera:
            if (n < 3)
                continue;
            texts[0] = words[1];
            texts[1] = words[2];
            if (n == 4)
                texts[2] = words[3];
            break;
        case Form::ShowName:
            result = 0;
            break;
        }
        *code = rule.code;
        return result;
    }
    *code = GetChatCommandCode(first);
    // Reached when no rule fitted, either by word or by word count. The command word alone decides
    // here, and texts are left as they came.
    return -1;
}

// Asks the scripts whether the first word names an emotion. The answer starts at -1, so it takes
// an existing function, a successful call and an id of 0 or more to say yes; a missing script
// function means no.
bool CGameStateChat::IsEmotionCommand(const char* line) const {
    if (!line)
        return false;
    // The same words the command parser sees, so a line is an emotion or a command alike.
    std::vector<std::string> words = SplitWords(line);
    if (words.empty())
        return false;
    ToLowerString(words[0]);
    CLuaScript* lua = Self().m_luaScript.get();
    int emotion = -1;
    return gametables::HasFunction(lua, "ReqEmotionByMsgStr") &&
           LuaCallFunction(lua, "ReqEmotionByMsgStr", "s>d", words[0], &emotion) && emotion >= 0;
}

// Whispers one greeting to each entry of the friend list, with a default text when null is given.
// An empty text is not null and sends just the "(Hi) " prefix.
void CGameStateChat::GreetFriends(const char* text) {
    const std::string greeting = std::string("(Hi) ") + (text ? text : "*^_^*");
    for (const CPartyMemberInfo& f : Self().m_friendList) {
        // Set anew before each send, since the message passes only the friend's name and not the
        // text.
        g_windowMgr.SetLastChatInput(greeting);
        if (CMode* mode = g_modeMgr.m_mode)
            mode->SendMsg(modemsg::kWhisper, reinterpret_cast<intptr_t>(f.m_strName.c_str()), 0, 0);
        // The count of open whispers stops at 40: a greeting to 45 friends that starts from 0
        // leaves 40, not 45.
        m_whispersAwaitingResult = std::min(m_whispersAwaitingResult + 1, 40);
    }
}

// Finds control characters, tab and line breaks among them. The bytes are read as unsigned because
// a signed char from 0x80 up would be negative and count as below 0x20, which would refuse Korean
// text. An empty text has none.
bool CGameStateChat::HasForbiddenChar(std::string_view text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F)
            return true;
    return false;
}

// True when no byte has its high bit set. Null and empty texts count as ASCII, so a caller that
// needs some text must test for that itself.
bool CGameStateChat::IsAsciiText(const char* text) {
    for (const char* p = text; p && *p; ++p)
        if (static_cast<unsigned char>(*p) & 0x80)
            return false;
    return true;
}

// An empty text counts as having an edge blank, and testing for it first also keeps front and back
// from being called on an empty view. Only the space is looked for, not tabs.
bool CGameStateChat::HasEdgeBlank(std::string_view text) {
    return text.empty() || text.front() == ' ' || text.back() == ' ';
}
