/*
 * Builds the text and script files of a generated client folder in memory, as path and content
 * pairs that StartupFiles returns for its caller to write. MessageTable merges the message lists
 * of the other headers into one id-to-text map, lets the English texts replace what they cover,
 * and prints the result row by row. The emotion scripts lean on that table: they store message
 * ids, and the Lua code turns an id into its word at run time through c_GetMsgString. Most Lua
 * content comes as data plus the functions that read it, so the data has to be loaded before those
 * functions are called. Nothing here keeps state between calls; the result depends on the
 * arguments, the folder's language and the included lists.
 */
#pragma once
// The start-up data of a generated client folder: the message table, the map tables and the map
// property matrix, the talk and monster-skill documents, and the data scripts of options, hot
// keys, emotions, chat windows, layer tables, shadows, blinking items, navigation and the
// service's level settings. Texts are written in the code page (Korean as CP949 bytes), in
// English unless the Korean folder is asked for.
#include "BookingData.h"
#include "CharWindowData.h"
#include "ChatWndData.h"
#include "DialogData.h"
#include "EnglishTexts.h"
#include "EntryQueueTexts.h"
#include "GuildTexts.h"
#include "HotKeyTexts.h"
#include "HudOptionsTexts.h"
#include "ItemListTexts.h"
#include "ItemWinTexts.h"
#include "ItemWorkTexts.h"
#include "LayerScripts.h"
#include "MailTexts.h"
#include "NaviTexts.h"
#include "QuestTexts.h"
#include "ShopData.h"
#include "SkillTreeTexts.h"
#include "SmithTexts.h"
#include "SnsData.h"
#include "SystemWndData.h"
#include "TalkTexts.h"
#include "WorldMapData.h"
#include "platform/text/Codepage.h"

#include <map>
#include <string>
#include <vector>

namespace mkclient {

// One file to be made, held whole in memory. The two members are filled in this order by the brace
// lists in StartupFiles, so swapping them would compile and silently exchange path and content.
struct StartupFile {
    // Relative path with forward slashes, starting at "data/" or "System/". Some folder names hold
    // a space ("Lua Files"), so the path must not be split at spaces.
    std::string path;
    // The exact bytes of the file. The tables carry their own "\r\n" and the scripts a plain "\n",
    // so the file has to be written in binary mode; text mode on Windows would turn "\r\n" into
    // "\r\r\n".
    std::string content;
};

/// A message text as the table holds it: a line break inside it written as a backslash and an
/// "n", where the windows break the line (a real one would end the field's line, and the table
/// reader would keep only what follows it).
inline std::string OneLine(const std::string& text) {
    // Starts empty, so an empty text gives an empty result, and its row in the table is then just
    // the closing '#'.
    std::string out;
    // Works byte by byte, which also suits Korean text: the second byte of a CP949 character is
    // never 0x0A, so no character is cut in half. "a", line break, "b" (3 bytes) becomes "a",
    // backslash, "n", "b" (4 bytes). Only the line feed is replaced; a '#' passes through as it
    // is, so message texts must not contain one, since it ends the field.
    for (char c : text)
        out += c == '\n' ? std::string("\\n") : std::string(1, c);
    // A text without line breaks comes back unchanged.
    return out;
}

/// The message table: one '#'-ended field per id, the ids the client asks for by name filled, in
/// the folder's language.
inline std::string MessageTable(Language language = FolderLanguage()) {
    using plat::codepage::K;
    // These texts take precedence over the topic lists merged in below, because they are in the
    // map first. An id belongs here once: a map keeps a single entry per key, and a second one
    // would be dropped without a warning. Texts with %s or %d are format strings, so a reworded
    // text has to keep the same placeholders in the same order; "%%" prints one percent sign.
    const std::map<int, std::string> known = {
        {187, K("알 수 없는곳")},
        // the launcher's page, opened when the client ends to restart through it
        {3445, "https://www.velmeria.example/launcher"},
        // the character selection's and creation's boxes and title
        {823, "This character is blocked until %s."},
        {2368, "Make a Character"},
        {2420, "The character in slot %d cannot be played (error %d)."},
        {544, "/!"},
        {545, "/?"},
        {546, K("/기쁨")},
        {547, K("/하트")},
        {548, K("/왕하트")},
        {549, K("/땀")},
        {550, K("/아하")},
        {551, K("/짜증")},
        {552, K("/화")},
        {553, K("/돈")},
        {554, "/..."},
        {555, K("/감사")},
        {556, K("/꽥")},
        {557, K("/죄송")},
        {558, K("/웃음")},
        {559, K("/뻘뻘")},
        {560, K("/긁적")},
        {561, K("/최고")},
        {562, K("/두리번")},
        {563, K("/헉")},
        {564, K("/오")},
        {565, K("/엑스")},
        {566, K("/헬프")},
        {567, K("/가")},
        {568, K("/엉엉")},
        {569, K("/킥킥")},
        {570, K("/쪽")},
        {571, K("/쪽쪽")},
        {572, K("/흥")},
        {573, K("/응")},
        {698, K("/최소화")},
        {772, K("/찌릿")},
        {773, K("/밥")},
        {774, K("/멋져")},
        {775, K("/메롱")},
        {776, K("/부끄")},
        {777, K("/쓱쓱")},
        {778, K("/엠탐")},
        {779, K("/질질")},
        {780, K("/컴온")},
        {781, K("/하품")},
        {782, K("/축하")},
        {783, K("/피탐")},
        {945, K("/번쩍")},
        {946, K("/빙빙")},
        {947, K("/하아")},
        {948, K("/덤덤")},
        {949, K("/시끌")},
        {950, K("/좌절")},
        {951, K("/주사위")},
        {2527, K("/한정판매")},
        {2861, "/minimap"},
        {3513, "/zoom"},
        {3526, "Emblem Frame"},
        {3532, "/frame"},
        // the box of a lost map connection, and those of the map server's reasons for closing it
        {2, "Disconnected from the server."},
        {3, "The server closed the connection."},
        {4, "The server is shutting down."},
        {5, "Someone has logged in with this account."},
        // the login screens
        {0, K("동의 하십니까?")},
        {121, K("잠시만 기다려 주세요.")},
        {122, K("잠시만 기다려 주세요.")},
        {123, K("잠시만 기다려 주세요.")},
        {124, K("잠시만 기다려 주세요.")},
        {1899, K("보안 패스워드")},
        {2174, K("좌로 회전")},
        {2175, K("우로 회전")},
        {3339, K("삭제예약")},
        {3340, K("예약취소")},
        {3341, K("게임시작")},
        {3342, K("삭제")},
        {3343, "Character List"},
        {3345, K("생성")},
        {3346, "Hair Style"},
        {3347, "Hair Color"},
        {3351, K("뒤로가기")},
        {3355, K("캐릭터 생성")},
        {2797, "Make your first character here."},
        {3016, "Human"},
        {3020, "Steady folk of the Velmor roads."},
        {3104, "Deleted on %d/%d"},
        {3349, "at %02d:%02d:%02d"},
        {482, K("[신서버] ")},
        {2082, K("서비스 선택.")},
        {2083, K("탈출 가능한 지역.")},
        {3258, K(" - 만18세이상")},
        {3259, K(" - 유료서버")},
        {3260, K(" - 무료서버")},
        {3261, K("쾌적")},
        {3262, K("보통")},
        {3263, K("혼잡")},
        {3264, K("포화")},
        // the basic-information window's title and the menu row's mail refusal
        {238, "Basic Info"},
        {2992, K("제련 중에는 메일을 사용할 수 없습니다.")},
        // the replay windows: playback bar, file list, recording panel
        {1955, "Elapsed time: %d:%d:%d / %d:%d:%d"},
        {1956, "Speed : X 1/4 "},
        {1957, "Speed : X 1/2 "},
        {1958, "Speed : X 1   "},
        {1959, "Speed : X 2   "},
        {1960, "Speed : X 4   "},
        {1961, "Speed : X 8   "},
        {1962, "Speed : X 16  "},
        {1963, K("Speed : 알수없음")},
        {1964, "Service Info : %s"},
        {1965, "Character Name : %s"},
        {1966, "Map Name : %s"},
        {1967, "Record Time: %d-%01d-%01d %d: %02d: %02d"},
        {1968, "Play Time: %02d: %02d: %02d"},
        {1969, "No Replay File."},
        {1970, "Server No Matching"},
        {1971, "Replay Option Setting"},
        {1972, K("파일 이름을 입력하세요.")},
        {1973, "Set Replay Save Data"},
        {1974, "Set Rec Option"},
        {1989, K("동일한 파일이 존재 합니다.")},
        {1990, "Record Start"},
        {2084, "Replay File List"},
        {2085, "File info"},
        {2086, "File List"},
        {3150, K("리플레이 파일을 찾지 못하였습니다.")},
        // the destination search's query prefixes: special, level range, its separator, everything
        {2322, "$$"},
        {2323, "$$lv"},
        {2324, "~"},
        {2325, "$$all"},
        // a status starting and ending, a cast's notice (target, skill) and the overheat counter
        {463, "A blessing settles on you."},
        {464, "The blessing fades."},
        {1604, "someone"},
        {1624, "On %s: "},
        {1625, "casting %s."},
        {3026, "Overheat: %d"},
        // the item notices: obtained, dropped, a ground item's label, refining
        {153, "You got %s (%d)."},
        {1609, "You dropped %s (%d)."},
        {183, "%s : %d ea"},
        {498, "The refining succeeded."},
        {499, "The refining failed."},
        // the achievement notice and the rate notice's three titles and its line
        {2681, "Achievement completed: %s"},
        {1933, "Experience : "},
        {1934, "Drop rate : "},
        {1935, "Death penalty : "},
        {3032, "%.0f%% (premium +%.0f%%, server +%.0f%%%s, event +%.0f%%)"},
    };
    // A copy, since known is const and the merge adds to the map.
    std::map<int, std::string> all = known;
    // emplace adds an id only when the map does not hold it yet, so the first source to name an id
    // wins and later ones are ignored silently. The same holds for all the loops that follow,
    // which makes their order a ranking: moving one up can change which text an id shows.
    for (const auto& [id, text] : EntryQueueMessages())
        all.emplace(id, K(text));
    // A text shared between two lists is settled here by position: this list gives way to the
    // entry-queue texts and wins over the ones merged after it.
    for (const auto& [id, text] : NaviMessages())
        all.emplace(id, K(text));
    for (const auto& [id, text] : WorldMapMessages())
        all.emplace(id, K(text));
    for (const auto& [id, text] : QuestMessages())
        all.emplace(id, K(text));
    for (const auto& [id, text] : HudOptionsMessages())
        all.emplace(id, K(text));
    for (const auto& [id, text] : HotKeyMessages())
        all.emplace(id, K(text));
    for (const auto& [id, text] : GuildMessages())
        all.emplace(id, K(text));
    for (const auto& [id, text] : CharWindowMessages())
        all.emplace(id, K(text));
    for (const auto& [id, text] : ChatWndMessages())
        all.emplace(id, K(text));
    for (const auto& [id, text] : TalkMessages())
        all.emplace(id, K(text));
    for (const auto& [id, text] : ItemWinMessages())
        all.emplace(id, K(text));
    for (const auto& [id, text] : ItemListMessages())
        all.emplace(id, K(text));
    for (const auto& [id, text] : SystemWndMessages())
        all.emplace(id, K(text));
    for (const auto& [id, text] : DialogMessages())
        all.emplace(id, K(text));
    for (const auto& [id, text] : BookingMessages())
        all.emplace(id, K(text));
    for (const auto& [id, text] : MailMessages())
        all.emplace(id, K(text));
    // Here the loop reads a map that SnsMessages keeps for the life of the process, so the texts
    // must be copied into the merged map and never changed through the reference. Its English
    // entries, such as 3240, go through K just like its Korean ones.
    for (const auto& [id, text] : SnsMessages())
        all.emplace(id, K(text));
    for (const auto& [id, text] : SkillTreeMessages())
        all.emplace(id, K(text));
    for (const auto& [id, text] : ShopMessages())
        all.emplace(id, K(text));
    for (const auto& [id, text] : ItemWorkMessages())
        all.emplace(id, K(text));
    // SmithMessages comes last of these lists and so has the lowest rank. It also names id 183,
    // but known has already filled it, so "%s : %d ea" stays and the smith's text for 183 is
    // passed over. The map returned by value lives until the loop ends, so the references into it
    // stay valid.
    for (const auto& [id, text] : SmithMessages())
        all.emplace(id, K(text));
    // Unlike the merges above, this assigns, so an English text replaces whatever an earlier
    // source gave for its id, the ones in known included, and adds ids that had none. It has to
    // run after the merges: before them, it could not override known's place in the ranking in the
    // same plain way. An id without an English text keeps the text it has, and for any other
    // language the step is left out. The English texts are stored as they come, without K.
    if (language == Language::English)
        for (const auto& [id, text] : EnglishMessages())
            all[id] = text;
    // The heading line has no '#', so it ends no field and the first '#' in the file closes the
    // text of id 0.
    std::string table = "// message texts by id, one field each\r\n";
    // The id itself is never printed; only a row's position tells it, so the loop has to visit the
    // ids in order and without gaps. The limit is one past the last row, 3533. A text added with
    // an id of 3534 or more would be merged but not printed until this limit is raised; the
    // highest id in known, 3532, still fits.
    for (int id = 0; id < 3534; ++id) {
        // Looked up with find, because all[id] would insert an empty text for a missing id and the
        // filler below would never be used.
        auto it = all.find(id);
        // An id without a text still gets a row, "NO MSG#", or all rows after it would move up and
        // show under the wrong ids. Id 544, for example, prints "/!#". The texts pass through
        // OneLine here, at the last step, so those from all sources are treated alike.
        table += (it == all.end() ? std::string("NO MSG") : OneLine(it->second)) + "#\r\n";
    }
    // The table has the heading and 3534 rows whatever the language, so two languages differ in
    // texts but not in row positions.
    return table;
}

/// The emotions the list window shows, in its order (35: two pages), each with its number.
inline std::string EmotionListScript() {
    // One list feeds both Lua tables, which keeps them in step. An id's place in it also becomes
    // its emotion number, so a new id belongs at the end; put in the middle, it would shift the
    // numbers of all ids behind it.
    std::vector<int> ids;
    // Gives 30 ids, numbered 0 to 29.
    for (int id = 544; id <= 573; ++id)
        ids.push_back(id);
    // The ids jump from 573 to 776's group but the numbers run on: 772 becomes 30 and 776 becomes
    // 34, which makes the 35.
    for (int id = 772; id <= 776; ++id)
        ids.push_back(id);
    // Both tables are built in one pass and joined at the end: numbers maps a message id to its
    // emotion number, order lists the ids by window place.
    std::string numbers = "-- emotion numbers by message id\nEmotionMsgIds = {", order = "EmotionOrder = {";
    // The index is the emotion number and counts from 0, while Lua will count the entries of order
    // from 1.
    for (size_t i = 0; i < ids.size(); ++i) {
        // Writes an explicit key, as the ids are not a run from 1. A new line starts at every
        // eighth entry: i = 8 is id 552 and gives a line break and "[552] = 8,".
        numbers +=
            (i % 8 == 0 ? "\n  " : " ") + ("[" + std::to_string(ids[i]) + "] = " + std::to_string(i) + ",");
        // No key is written here, so Lua numbers the entries itself: 544 lands at EmotionOrder[1]
        // and 772 at EmotionOrder[31]. Lines break after twelve entries.
        order += (i % 12 == 0 ? "\n  " : " ") + std::to_string(ids[i]) + ",";
    }
    // Both tables still end in a comma at this point, which Lua allows before the closing brace.
    return numbers + "\n}\n-- the list window's order\n" + order + "\n}\n";
}

/// A typed word's emotion, and the list window's order, icons, words and plays.
inline std::string EmotionFunctionsScript() {
    // The functions use the globals EmotionMsgIds and EmotionOrder, so the script from
    // EmotionListScript must have run before they are called. The window counts from 0 and Lua
    // from 1, hence i + 1: place 30 reads EmotionOrder[31], id 772, and yields emotion 30. Place
    // 35 is past the end and gives -1, an empty word or no request. ReqEmotionByMsgStr compares
    // whole words exactly and walks the table with pairs, whose order is not fixed, so the words
    // of the listed ids should differ from each other.
    return "function ReqEmotionByMsgStr(word)\n"
           "  for id, emotion in pairs(EmotionMsgIds) do\n"
           "    if c_GetMsgString(id) == word then return emotion end\n"
           "  end\n"
           "  return -1\n"
           "end\n"
           "function GetEmotionOrderListSize() return #EmotionOrder end\n"
           "function GetEmotionActionByWndIdx(i)\n"
           "  local id = EmotionOrder[i + 1]\n"
           "  if id == nil then return -1 end\n"
           "  return EmotionMsgIds[id]\n"
           "end\n"
           "function GetEmotionMsg(i)\n"
           "  local id = EmotionOrder[i + 1]\n"
           "  if id == nil then return '' end\n"
           "  return c_GetMsgString(id)\n"
           "end\n"
           "function ReqEmotionByIndex(i)\n"
           "  local id = EmotionOrder[i + 1]\n"
           "  if id ~= nil then c_ReqEmotion(EmotionMsgIds[id]) end\n"
           "end\n";
}

// Collects the files and writes nothing to disk. Several scripts need others to have run: the
// saved options assign into CmdOnOffList, which CmdInfo.lua creates, and the four big and small
// layer scripts assign into NewLayerDir, which must exist by then or Lua stops with an error. The
// reading functions answer -1, zeros, nil or an empty string for an unknown key instead of raising
// an error, so a missing entry is told by its value.
inline std::vector<StartupFile> StartupFiles() {
    using plat::codepage::K;
    // Shared start of most script paths. It ends in a slash, so names are appended directly;
    // OptionInfo.lua is the exception and lives under "System/".
    const std::string lua = "data/LuaFiles514/Lua Files/";
    // Map names must agree across these tables: velmor_cellar01 is named, marked as indoor, given
    // a view and left without a minimap in four separate files. Rows of the map property table
    // need exactly 27 tab-separated values. Backslashes in the Lua texts are unescaped twice: four
    // in the save function's path become two in the script and one in the file name. That function
    // sorts the switch names, since pairs has no fixed order, opens the file as 'wb' to keep
    // "\r\n" intact, and skips switches whose value is negative.
    std::vector<StartupFile> files = {
        {"data/msgStringTable.txt", MessageTable()},
        {"data/mp3NameTable.txt",
         "// map file, music\r\ndemo.rsw#bgm\\01.mp3#\r\nvelmor.rsw#bgm\\01.mp3#\r\n"},
        {"data/mapNameTable.txt",
         "// map file, name shown\r\ndemo.rsw#Velmor Meadows#\r\nvelmor.rsw#Velmor#\r\n"
         "velmor_cellar01.rsw#Velmor Cellar#\r\neastreach_fields.rsw#Eastreach Fields#\r\n"
         "ashgrove.rsw#Ashgrove#\r\n"},
        {"data/indoorRswTable.txt", "// indoor maps\r\nvelmor_cellar01.rsw#\r\n"},
        {"data/ViewPointTable.txt", "velmor_cellar01.rsw#-45#300#0#-45#300#0#45#60#0#\r\n"},
        {"data/fogParameterTable.txt", "demo.rsw#0.1#0.9#0xff9090a0#0.3#\r\n"},
        {"data/mapPosTable.txt", "1@\r\n0#demo#300#300#360#350#\r\n0#velmor#320#360#330#370#\r\n"},
        {"data/ExceptionMinimapNameTable.txt", "// maps without a minimap\r\nvelmor_cellar01#\r\n"},
        {"data/BuyingStoreItemList.txt", "// items a buying store may ask for\r\n501#1201#4001#\r\n"},
        {"data/MapInfoTable.scp",
         "// map type properties: one row of 27 values per map type\r\n"
         "/* 0: a plain field */\r\n"
         "0\t0\t0\t0\t0\t0\t0\t1\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\r\n"
         "/* 1: a town */\r\n"
         "0\t0\t0\t0\t0\t0\t0\t1\t1\t0\t0\t0\t0\t0\t0\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\r\n"},
        {"data/PetTalkTable.xml", "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\r\n<pet_talk_table>\r\n"
                                  "</pet_talk_table>\r\n"},
        {"data/MonsterTalkTable.xml",
         "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\r\n<enemy_monster_talk_table>\r\n"
         "</enemy_monster_talk_table>\r\n"},
        {"data/MonsterSkillInfo.xml", "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\r\n<skill_table>\r\n"
                                      "</skill_table>\r\n"},
        // Options: the factory values, the chat-command switches, and the functions the client
        // calls; the saved file adds to both tables.
        {"System/LuaFiles514/OptionInfo.lua",
         "-- factory values of the options\n"
         "OptionInfoList = {}\n"
         "DefaultOptionInfoList = {\n"
         "  Trilinear = 0, Effect_Volume = 100, Bgm_Volume = 100, AutoOpen1to1Window = 1,\n"
         "  AutoOpen1to1Window_Friend = 1, PlaySound_Open1to1Window = 1, Simplicity_SkillList = 0,\n"
         "  Show_SkillDescript = 0, ChangeChatMode = 1, LockMouse = 0, ChannelCopID = 0,\n"
         "  Outdoor_ViewLatitude = -45.0, Outdoor_ViewDistance = 300.0, Indoor_ViewLatitude = -45.0,\n"
         "  Indoor_ViewDistance = 300.0, SkinName = '<Basic Skin>', ShowBattleFieldIcon = 1, MouseExclusive "
         "= 1,\n"
         "  ISFULLSCREENMODE = 0, WIDTH = 1024, HEIGHT = 768, BITPERPIXEL = 16, SPRITEMODE = 2, TEXTUREMODE "
         "= 2,\n"
         "}\n"},
        {lua + "OptionInfo/CmdInfo.lua",
         "-- the chat-command switches and their factory values\n"
         "DefaultCmdOnOffList = {\n"
         "  ['/snap'] = 0, ['/skillsnap'] = 1, ['/itemsnap'] = 0, ['/noctrl'] = 0, ['/noshift'] = 0,\n"
         "  ['/effect'] = 1, ['/fog'] = 1, ['/aura'] = 0, ['/aura2'] = 0, ['/lightmap'] = 0, ['/miss'] = 1,\n"
         "  ['/bgm'] = 1, ['/sound'] = 1, ['/cashshop'] = 1, ['/goldpc'] = 1, ['/roulette'] = 1,\n"
         "}\n"
         "CmdOnOffList = {}\n"
         "for k, v in pairs(DefaultCmdOnOffList) do CmdOnOffList[k] = v end\n"},
        {lua + "OptionInfo/OptionInfo_F.lua",
         "function l_GetOptionValue(key)\n"
         "  local v = OptionInfoList[key]\n"
         "  if v == nil then return -1 end\n"
         "  return v\n"
         "end\n"
         "function l_GetDefaultOptionValue(key)\n"
         "  local v = DefaultOptionInfoList[key]\n"
         "  if v == nil then v = DefaultCmdOnOffList[key] end\n"
         "  if v == nil then return -1 end\n"
         "  return v\n"
         "end\n"
         "function SetCmdOnOffList()\n"
         "  for cmd, v in pairs(CmdOnOffList) do c_SetCmdOnOffList(cmd, v) end\n"
         "end\n"
         "-- Starts the option file with the switches; the client appends its option lines.\n"
         "function SaveToFileCmdOnOffValueEx(flag)\n"
         "  local f = io.open('SaveData\\\\OptionInfo.lua', 'wb')\n"
         "  if f == nil then return end\n"
         "  f:write('-- saved options\\r\\n')\n"
         "  local names = {}\n"
         "  for cmd in pairs(CmdOnOffList) do names[#names + 1] = cmd end\n"
         "  table.sort(names)\n"
         "  for _, cmd in ipairs(names) do\n"
         "    local v = c_GetCmdOnOffValue(cmd)\n"
         "    if v >= 0 then f:write(string.format('CmdOnOffList[%q] = %d\\r\\n', cmd, v)) end\n"
         "  end\n"
         "  f:close()\n"
         "end\n"},
        // Emotions: the words come from the message table, so they follow the service.
        {lua + "Emotion/EmotionList.lua", EmotionListScript()},
        {lua + "Emotion/EmotionList_F.lua", EmotionFunctionsScript()},
        {lua + "ChatWndInfo/ChatWndInfo.lua", DefaultChatLayoutScript()},
        {lua + "ChatWndInfo/ChatWndInfo_F.lua", ChatLayoutFunctionsScript()},
        {lua + "SprEditInfo/_New_2DLayerDir_F.lua", LayerScript()},
        // The dress room's choices: the demo's hair of head 2 and 4, its one hair palette.
        {lua + "DressRoom/Dress_f.lua",
         "local hairColours = { {'Natural', 0}, {'Chestnut', 2} }\n"
         "local hairStyles = { {'Crop', 2}, {'Sweep', 4} }\n"
         "local bodyColours = { {'Plain', 0} }\n"
         "local function pick(list, i) local e = list[i] if e then return e[1], e[2] end end\n"
         "function _get_DressHeadPaletteList(sex, i) return pick(hairColours, i) end\n"
         "function _get_Headstylelist(sex, i) return pick(hairStyles, i) end\n"
         "function _get_DressBodyPaletteList(sex, i) return pick(bodyColours, i) end\n"
         "function _get_dresslist(sex, job, i) if i == 1 then return 'Everyday', 0 end end\n"},
        {lua + "SkillInfoz/SkillDescript.lua", SkillDescriptScript()},
        {lua + "SprEditInfo/_New_BigLayerDir_male.lua", "NewLayerDir.big_male = {}\n"},
        {lua + "SprEditInfo/_New_BigLayerDir_female.lua", "NewLayerDir.big_female = {}\n"},
        {lua + "SprEditInfo/_New_SmallLayerDir_male.lua", "NewLayerDir.small_male = {}\n"},
        {lua + "SprEditInfo/_New_SmallLayerDir_female.lua", "NewLayerDir.small_female = {}\n"},
        {lua + "DataInfo/ShadowTable.lua",
         "-- shadow sizes of the jobs that differ from 1\nShadowFactors = { [1002] = 0.6, [1031] = 0.8 }\n"},
        {lua + "DataInfo/ShadowTable_F.lua", "function ReqshadowFactor(job) local f = ShadowFactors[job] if "
                                             "f == nil then return -1 end return f end\n"},
        {lua + "transparentItem/transparentItem.lua",
         "-- blinking items: item id, first and second alpha, period in ms\n"
         "TransparentItems = { { 2301, 80, 255, 1200 } }\n"},
        {lua + "transparentItem/transparentItem_f.lua", "function querytransparentiteminfo(row)\n"
                                                        "  local r = TransparentItems[row]\n"
                                                        "  if r == nil then return 0, 0, 0, 0 end\n"
                                                        "  return r[1], r[2], r[3], r[4]\n"
                                                        "end\n"},
    };
    // The level limits and auras: the same values for every server type of the home service.
    const std::string settings =
        "-- level limits and auras of this service\n"
        "MaxLevelTable = { BaseLevel = 99, BaseLevel3rd = 175, BaseLevelExtend2 = 160, BaseLevelUpperJob = "
        "99,\n"
        "  BaseLevelHomun = 150, JobLevelNovice = 10, JobLevelSuperNovice = 99, JobLevelBase = 50,\n"
        "  JobLevel2nd = 50, JobLevel3rd = 60, JobLevelExtend2 = 60, JobLevelUpperJob = 70,\n"
        "  BaseLevelDoram = 175, JobLevelDoram = 60 }\n"
        "Level99AuraTable = { Default99LvAura = 0, Default99LvAura_sub = 0, Baby99LvAura = 0,\n"
        "  Baby99LvAura_sub = 0, SecondHigh99LvAura = 0, SecondHigh99LvAura_sub = 0, Homun99LvAura = 0,\n"
        "  Homun99LvAura_sub = 0, Boss99LvAura_sub = 0 }\n"
        "MaxLevelAuraTable = { Default150LvAura = 0, Default150LvAura_sub = 0, Default160LvAura = 0,\n"
        "  Default160LvAura_sub = 0, HomunMaxLvAura = 0, HomunMaxLvAura_sub = 0 }\n"
        "MakeableRace = { Doram = true }\n"
        "function GetTableIntValueForC(name, key)\n"
        "  local t = _G[name]\n"
        "  if type(t) ~= 'table' or t[key] == nil then return -1 end\n"
        "  return t[key]\n"
        "end\n"
        "function GetTableBoolValueForC(name, key)\n"
        "  local t = _G[name]\n"
        "  return type(t) == 'table' and t[key] == true\n"
        "end\n";
    // Writes the same settings under five names, from ExternalSettings_kr.lua for the empty suffix
    // to ExternalSettings_kr_indoor.lua, so a changed limit reaches all of them at once. In the
    // script, a missing table or key reads as -1, which keeps it apart from the auras' real value
    // 0.
    for (const char* suffix : {"", "_qm", "_tol", "_tol_qm", "_indoor"})
        files.push_back({lua + "service_korea/ExternalSettings_kr" + suffix + ".lua", settings});
    // The paths are all different; an entry added with a path already in the list would not be
    // merged with the first one.
    return files;
}

/// The hot-key lists (counted from 1 as the scripts count them) and the functions the client reads
/// them with: list 1 the behaviours, list 2 the interface (ids 100 on), list 3 the emotions.
inline std::string HotKeyListScript() {
    // An entry holds key code, modifier (18 Alt, 17 Ctrl, 0 none), label and description. Lists
    // count from 1 but their entries from 0, so the size is counted with pairs; Lua's # would miss
    // entry 0. The keys of list 3 wrap: i = 0 gives 49, the key 1, and i = 9 gives 48, the key 0.
    // ResetTheHotKey takes a list number from 0 and an id from 100: list 1 with id 108 is
    // HotKeyList[2][8], the world map. List 2 ends at entry 45, and SnsScriptFor continues from
    // 46.
    return "HotKeyList = { [1] = {}, [2] = {}, [3] = {} }\n"
           "for i = 0, 9 do HotKeyList[1][i] = { 112 + i, 0, 'F' .. (i + 1), 'Skill bar ' .. (i + 1) } end\n"
           "for i = 0, 45 do HotKeyList[2][i] = { 0, 0, '', 'Interface ' .. (100 + i) } end\n"
           "HotKeyList[2][0] = { 86, 18, 'Alt + V', 'Basic information' }\n"
           "HotKeyList[2][8] = { 87, 18, 'Alt + W', 'World map' }\n"
           "HotKeyList[2][39] = { 80, 17, 'Ctrl + P', 'Replay play' }\n"
           "HotKeyList[2][40] = { 83, 17, 'Ctrl + S', 'Replay stop' }\n"
           "HotKeyList[2][41] = { 70, 17, 'Ctrl + F', 'Replay faster' }\n"
           "for i = 0, 9 do HotKeyList[3][i] = { 48 + (i + 1) % 10, 18, 'Alt + ' .. (i + 1) % 10, '' } end\n"
           "function GetOriginalHotKeyListSize(list)\n"
           "  local l = HotKeyList[list]\n"
           "  if l == nil then return 0 end\n"
           "  local n = 0\n"
           "  for _ in pairs(l) do n = n + 1 end\n"
           "  return n\n"
           "end\n"
           "function GetHotKey(list, i)\n"
           "  local e = HotKeyList[list] and HotKeyList[list][i]\n"
           "  if e == nil then return 0, 0, '', '' end\n"
           "  return e[1], e[2], e[3], e[4]\n"
           "end\n"
           "-- Puts a binding of the interface list back to its factory key.\n"
           "function ResetTheHotKey(list, id, key, modifier)\n"
           "  local e = HotKeyList[list + 1] and HotKeyList[list + 1][id - 100]\n"
           "  if e ~= nil then e[1] = key e[2] = modifier end\n"
           "end\n";
}

} // namespace mkclient
