// The skill use table and its interpreter. Each row names the skill ids it covers, the actors it
// needs and its steps in the notation ParseSteps reads; "as n" makes an id an alias of n's row.
#include "mode/game/packets/SkillUseDispatch.h"

#include "3dlib/Geometry.h"
#include "actor/GameActor.h"
#include "actor/Player.h"
#include "actor/Skill.h"
#include "app/ClientInfo.h"
#include "app/SoundMgr.h"
#include "effect/EffectMgr.h"
#include "mode/game/GameMode.h"
#include "mode/game/packets/PacketChat.h"
#include "platform/text/Codepage.h"
#include "platform/time/Random.h"
#include "res/Attr.h"
#include "state/GameStateJobs.h"
#include "state/GameStateSkills.h"
#include "world/World.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <unordered_map>

namespace skilluse {
namespace {

// clang-format off
const RowText kRows[] = {
    {"6", 'T', "T 67"},
    {"7", 'S', "S 17"},
    {"8", 'S', "S 11"},
    {"12, 15, 18, 24, 264, 319, 601, 2222-2224, 2229, 2304", '-', ""},
    {"16", 'T', "T 23; wav _stonecurse.wav @T"},
    {"29, 690, 8240", 'T', "T 37"},
    {"30", 'T', "T 38"},
    {"31", 'S', "S 39"},
    {"32", 'S', "S 40"},
    {"33", 'S', "S 41"},
    {"34, 689, 8239", 'T', "T 42"},
    {"35", 'T', "T 66"},
    {"45", 'S', "S 153"},
    {"50", 'T', "T 18"},
    {"53", 'T', "T 21"},
    {"60, 495", 'S', "S 130!"},
    {"66", 'T', "T 84"},
    {"67", 'T', "T 88"},
    {"68", 'T', "T 86"},
    {"72", 'T', "T 78"},
    {"73, 8238", 'S', "S 112"},
    {"74, 8222", 'S', "S 76"},
    {"75", 'S', "S 75"},
    {"76", 'T', "T 87"},
    {"78, 727", 'T', "T 85"},
    {"81", 'S', "S 62"},
    {"88", 'T', "T 28"},
    {"108", 'T', "T 101"},
    {"111, 459", 'S', "S 98"},
    {"112", 'T', "T 103"},
    {"113, 486", 'S', "S 128!"},
    {"114", 'S', "S 104"},
    {"138, 141", 'T', "T 125"},
    {"139", 'T', "T 126"},
    {"142, 2016", 'S', "S 309"},
    {"155", 'S', "S 311"},
    {"157", 'S', "S 169"},
    {"162", 'S', "S 174"},
    {"163", 'S', "S 177"},
    {"164", 'S', "S 173"},
    {"165", 'S', "S 175"},
    {"166", 'S', "S 179"},
    {"167", 'S', "S 178"},
    {"168", 'S', "S 172"},
    {"169", 'S', "S 176"},
    {"173, 724, 2267, 8016", 'S', "S 183"},
    {"196", 'S', "S 215"},
    {"201", 'S', "S 214"},
    {"205", 'S', "S 213"},
    {"214", 'S', "S 276"},
    {"215, 343", 'T', "T 269"},
    {"216", 'T', "T 270"},
    {"217", 'T', "T 271"},
    {"218", 'T', "T 272"},
    {"234-237", 'T', "T 300"},
    {"249, 356, 8204, 8220", 'S', "msgS 126 0"},
    {"252", 'S', "S 252"},
    {"255", 'S', "S 251"},
    {"256", 'T', "T 248"},
    {"257, 8219", 'S', "S 222"},
    {"258", 'S', "S 250!"},
    {"262", 'S', "S 253"},
    {"269", 'S', "motion 96 3 3 96 3 1 3000 0"},
    {"270", 'S', "quake; wav effect\\mon_폭기.wav; S 203!; S 261; step 30; motion 96 1 2 96 2 1 1000 0"},
    {"276", 'S', "S 244"},
    {"277", 'T', "T 234"},
    {"280, 1018", 'T', "T 255"},
    {"281, 1008", 'T', "T 256"},
    {"282, 1019", 'T', "T 257"},
    {"283, 1017", 'T', "T 258"},
    {"289, 746", 'T', "T 235"},
    {"306", '-', "wav effect\\자장가.wav"},
    {"307", '-', "wav effect\\김서방돈.wav"},
    {"308", '-', "wav effect\\영원의 혼돈.wav"},
    {"309", '-', "wav effect\\전장의.wav"},
    {"310", '-', "wav effect\\니벨룽겐의 반지.wav"},
    {"311", '-', "wav effect\\로키.wav"},
    {"312", '-', "wav effect\\심연속으로.wav"},
    {"313", '-', "wav effect\\불사신.wav"},
    {"320", '-', "wav effect\\석양의 어쌔신.wav"},
    {"321", '-', "wav effect\\브라기의 시.wav"},
    {"322", '-', "wav effect\\이둔의 사과.wav"},
    {"327", '-', "wav effect\\흥얼거림.wav"},
    {"328", '-', "wav effect\\나를잊지말아요.wav"},
    {"329", '-', "wav effect\\행운의.wav"},
    {"330", '-', "wav effect\\당신을 위한 서비스.wav"},
    {"335", 'T', "T 253; num 0xFF0000FF"},
    {"342", 'T', "T 453"},
    {"349", 'S', "wav effect\\mon_폭기.wav; S 455"},
    {"350, 506", 'S', "S 456"},
    {"355", 'S', "S 367!; S 474!; motion 32 0 5 32 5 1 1000 0; wav effect\\오라 블레이드.wav"},
    {"357", 'S', "S 369!"},
    {"359, 360, 8206", 'S', "S 368!; quake; wav effect\\버서크.wav"},
    {"361, 691", 'T', "T 375; T 440"},
    {"364", 'B', "motion 88 0 3 88 3 1 1000 0; S 378 >pos T; T 379"},
    {"366", 'T', "T 382!; wav effect\\마법력 증폭.wav"},
    {"373", 'S', "S 383"},
    {"374", 'B', "S 384 >id T; S 385; T 385; S 407; T 407"},
    {"375", 'T', "T 406; T 380"},
    {"378", 'S', "S 493"},
    {"380", 'S', "S 386"},
    {"383", 'S', "S 389"},
    {"384", 'S', "S 390"},
    {"387", 'S', "wav effect\\EF_IncAgility.wav; S 391"},
    {"389", 'S', "msgS 63 0"},
    {"390", 'S', "S 392"},
    {"396", 'B', "S 395 >id T; S 396; T 396"},
    {"402", 'T', "T 403"},
    {"403", 'S', "S 505"},
    {"406", 'S', "S 409"},
    {"408", 'T', "T 408"},
    {"413", 'S', "S 435"},
    {"420", '-', "wav effect\\T_낙법.wav ^-150"},
    {"426", 'S', "S 446; end S 445"},
    {"428-430", 'B', "S 418!; msgS 109 544; S 544; S 572"},
    {"431-433", 'S', "msgS 109 488; S 488; S 543"},
    {"434", 'T', "wav effect\\T_등록.wav; T 543!"},
    {"444", 'S', "wav effect\\T_변신.wav; quake"},
    {"445, 447-458, 460, 461, 494, 572-575", 'T', "T 503 >id T; T 424!"},
    {"462", 'T', "wav effect\\priest_resurrection.wav; T 543; T 590"},
    {"463", 'T', "wav effect\\T_보조마법.wav; T 543"},
    {"464", 'T', "wav effect\\T_치잉.wav; T 542"},
    {"465", 'T', "wav effect\\T_마법반사.wav; T 419!; T 542"},
    {"470", 'T', "wav effect\\T_슈웃.wav ^-50; T 420!; T 589"},
    {"471", 'T', "wav effect\\T_공격력.wav; T 427!"},
    {"475", 'S', "S 496"},
    {"476", 'T', "T 495 >pos T"},
    {"479", 'T', "T 300; T 500"},
    {"482", 'T', "T 521; wav effect\\마법력 증폭.wav"},
    {"488", '-', "wav effect\\헤르모드의 지팡이.wav"},
    {"489", 'T', "wav effect\\priest_slowpoison.wav; T 500"},
    {"493", '-', "wav effect\\T_피링.wav ^-100"},
    {"500", '-', "wav effect\\플립.wav"},
    {"504", 'S', "S 625"},
    {"505, 517", 'S', "S 626"},
    {"508", '-', "wav effect\\크래커.wav"},
    {"513", 'T', "T 627 >pos T"},
    {"516", 'S', "S 637"},
    {"527", '-', "wav effect\\다다미뒤집기.wav"},
    {"536", 'T', "T 635"},
    {"539", 'S', "S 636"},
    {"541", 'S', "S 622"},
    {"578", 'S', "S 220"},
    {"692", 'S', "wav effect\\2008cat.wav"},
    {"693", 'T', "T 699"},
    {"694", 'T', "T 91"},
    {"695", 'S', "wav dream_device_edq.wav"},
    {"698", 'S', "wav effect\\wewish.wav; S 717"},
    {"707, 2011", 'S', "S 441; S 749; wav effect\\ef_soulstrike.wav"},
    {"716, 717", 'S', "S 1032"},
    {"718", 'S', "S 1033"},
    {"719", 'S', "S 25"},
    {"721", 'S', "S 1053"},
    {"722", 'B', "T 1052 >pos S"},
    {"730", 'S', "S 886; wav effect\\SR_CURSEDCIRCLE.wav"},
    {"735, 2492", 'S', "S 886; quake; wav effect\\G하울링오브만드라고라.wav"},
    {"738, 2021", 'T', "T 768; wav effect\\수둔.wav"},
    {"740, 2006", 'S', "wav effect\\wl_jackfrost.wav; S 722"},
    {"741, 2020", 'B', "S 538; S 441; T 538; T 441"},
    {"743, 2035", 'S', "wav effect\\HALLUCINATIONWALK.wav"},
    {"1002", 'S', "S 599"},
    {"1005", 'T', "T 602"},
    {"1010", 'B', "motion 96 4 5 96 4 1 1800 1; wav amon_ra_die01.wav; S 606 >pos T"},
    {"1011", 'B', "msgS 21 30; wav effect\\vallentine.wav; S 607 >pos T"},
    {"1013", 'S', "wav effect\\ef_entry.wav"},
    {"2001, 2014", 'S', "S 756; wav effect\\닌자_던지기.wav"},
    {"2003", 'S', "S 441"},
    {"2009", 'S', "quake; S 731; wav dragon_h.wav"},
    {"2013", 'S', "S 538; wav _heal_effect.wav"},
    {"2015, 2018", 'S', "S 756; S 441"},
    {"2019", 'S', "S 538; wav effect\\흡기.wav"},
    {"2026", 'T', "T 21; T 768"},
    {"2027", 'S', "S 771"},
    {"2028", 'S', "S 768; wav effect\\t_낙법.wav"},
    {"2029", 'S', "quake; wav effect\\mon_맹룡과강.wav; S 263; S 330"},
    {"2039", 'T', "wav effect\\AB_ancilla.wav; T 441"},
    {"2041", 'T', "T 42"},
    {"2042", 'T', "T 37"},
    {"2045", 'T', "T 112"},
    {"2046", 'S', "S 725"},
    {"2047, 2048", 'T', "T 66; wav lauagnus.wav"},
    {"2050", 'T', "wav effect\\AB_renovatio.wav; T 719"},
    {"2052", 'T', "T 753"},
    {"2053", 'S', "wav effect\\바실리카.wav"},
    {"2057", 'T', "T 87"},
    {"2205", 'T', "T 729; T 466"},
    {"2206", 'S', "wav effect\\wl_recognizedspell.wav"},
    {"2207", 'T', "T 797"},
    {"2209", 'S', "S 799"},
    {"2217", 'B', "S 804 >pos T"},
    {"2230", 'B', "S 751 >pos T"},
    {"2240", '-', "wav wolf_attack.wav"},
    {"2241", '-', "wav wolf_stand.wav"},
    {"2262", 'S', "S 777"},
    {"2263", 'S', "wav effect\\HOVERING.wav; S 543; S 778"},
    {"2264", 'S', "wav effect\\F_SIDESLIDE.wav; S 778"},
    {"2265", 'S', "wav effect\\B_SIDESLIDE.wav; S 778"},
    {"2268", 'S', "S 779"},
    {"2269", 'S', "wav effect\\ef_decagility.wav; S 543"},
    {"2273", 'S', "wav effect\\mon_금강불괴.wav; S 782"},
    {"2274", 'S', "wav effect\\t_등록.wav; S 500"},
    {"2275", 'T', "T 785"},
    {"2285", '-', "wav effect\\reproduce.wav"},
    {"2286", '-', "wav effect\\autoshadow.wav"},
    {"2289", 'S', "wav effect\\bodypaint.wav; S 811"},
    {"2290", '-', "wav effect\\invisibility.wav"},
    {"2291", 'S', "wav effect\\deadlyinfect.wav; S 812"},
    {"2292", 'T', "wav effect\\enervation.wav; T 813"},
    {"2293", 'T', "wav effect\\groomy.wav; T 814"},
    {"2294", 'T', "wav effect\\ignorance.wav; T 815"},
    {"2295", 'T', "wav effect\\laziness.wav; T 816"},
    {"2296", 'T', "wav effect\\unlucky.wav; T 817"},
    {"2297", 'T', "wav effect\\weakness.wav; T 818"},
    {"2298", 'T', "T 820 >pos T"},
    {"2311, 2313", 'S', "S 886; wav effect\\LG_REFLECTDAMAGE.wav"},
    {"2315", 'S', "S 886; wav effect\\LG_SHIELDSPELL.wav"},
    {"2318", 'S', "S 908; wav effect\\LG_PRESTIGE.wav"},
    {"2325", 'S', "S 910"},
    {"2333", 'S', "S 886; wav effect\\SR_CRESCENTELBOW.wav"},
    {"2334", 'S', "S 886; motion 96 3 3 96 3 1 3000 0; wav effect\\SR_CURSEDCIRCLE.wav"},
    {"2335", 'S', "S 886; wav effect\\SR_LIGHTNINGWALK.wav"},
    {"2337", 'S', "S 435; S 886; wav effect\\SR_WINDMILL.wav"},
    {"2338", 'S', "S 886; wav effect\\SR_RAISINGDRAGON.wav"},
    {"2341", 'B', "S 886; T 886; wav effect\\SR_POWERVELOCITY.wav"},
    {"2345", 'B', "S 886; T 886; wav _heal_effect.wav"},
    {"2346", 'B', "S 886; T 886; wav effect\\세크리파이스.wav"},
    {"2347", 'S', "S 886; wav effect\\샤프슈팅.wav"},
    {"2348", 'S', "S 886; wav effect\\mon_탄지신통.wav"},
    {"2350", 'T', "T 847; wav effect\\스윙댄스.wav"},
    {"2351", 'T', "T 847; wav effect\\연인들을위한심포니.wav"},
    {"2352", 'T', "T 847; wav effect\\AB_judex.wav"},
    {"2381", 'T', "T 848; wav effect\\풍차를향해돌격.wav"},
    {"2382", 'T', "T 848; wav effect\\메아리의노래.wav"},
    {"2383", 'B', "T 849 >id T; S 849 >id S; wav effect\\하모나이즈.wav"},
    {"2420", 'T', "wav effect\\세이렌의목소리.wav"},
    {"2421", 'T', "T 861; T 853; wav effect\\사망의골짜기에서.wav"},
    {"2422", 'T', "T 969; wav effect\\안식의자장가.wav"},
    {"2423", 'T', "T 861; wav effect\\순환하는자연의소리.wav"},
    {"2424", 'T', "T 862; wav effect\\AB_ancilla.wav"},
    {"2425", 'T', "T 864; wav effect\\AB_renovatio.wav"},
    {"2427", 'T', "T 868; wav effect\\마나의노래.wav"},
    {"2428", 'T', "T 866; wav effect\\워그와함께춤을.wav"},
    {"2430", 'T', "T 870; wav effect\\새터데이나이트피버.wav"},
    {"2431", 'T', "T 872; wav effect\\SR_LIGHTNINGWALK.wav"},
    {"2432", 'T', "T 874; wav effect\\멜로디오브싱크.wav"},
    {"2433", 'T', "T 876; wav effect\\비욘드오브워크라이.wav"},
    {"2434", 'T', "T 878; wav effect\\언리미티드허밍보이스.wav"},
    {"2451", 'S', "wav effect\\S스트라이킹.wav; S 886; S 441"},
    {"2461", 'S', "S 934"},
    {"2476", 'S', "S 435; S 886"},
    {"2477", 'B', "S 886; S 913 >pos T; wav effect\\G카트캐논.wav; S 439 >pos T"},
    {"2478", 'S', "wav effect\\G카트부스트.wav; S 391"},
    {"2480", 'B', "wav effect\\S바큠익스트림.wav; T 216 >pos S"},
    {"2482", '-', "wav effect\\G가시나무덫.wav"},
    {"2494-2497", 'S', "S 911"},
    {"2515", 'T', "T 859; T 88"},
    {"2517", 'S', "S 886; S 894; wav effect\\SR_HOWLINGOFLION.wav"},
    {"2553", 'T', "NT 1063 owner0"},
    {"2559", 'T', "NT 1076 owner0"},
    {"2563", 'S', "NS 1077 owner0"},
    {"2564", 'S', "S 446; end S 1072"},
    {"2565", 'S', "S 637; NS 435 owner0"},
    {"2581", 'S', "S 446; NS 1203 zero; end S 445"},
    {"2593", 'T', "NT 1239 zero"},
    {"2601", 'T', "NT 1238 zero"},
    {"5002", 'S', "wav effect\\ra_unlimit.wav @S"},
    {"5005", 'S', "S 1044"},
    {"5008", 'S', "S 1046"},
    {"5009", 'T', "T 1043"},
    {"5011", 'S', "S 1047"},
    {"5014, 5071", 'S', "S 1042"},
    {"5019", 'T', "NT 1105"},
    {"5021", 'T', "NT 1103"},
    {"5023", 'S', "S 446; end S 445; S 411"},
    {"5032", 'T', "NT 1107"},
    {"5033", 'T', "NT 1109"},
    {"5035", 'T', "NT 1108"},
    {"5036", 'T', "NT 1099 owner0 amount"},
    {"5038", 'T', "NT 1102"},
    {"5040", 'S', "NS 1116"},
    {"5041", 'T', "NT 1098"},
    {"5043", 'T', "NT 1111 owner0 amount"},
    {"5045", 'T', "NT 1127"},
    {"5047", 'T', "NT 1126"},
    {"5049, 5050", 'T', "NT 1123"},
    {"5055", 'T', "NT 1124"},
    {"5072", 'T', "T 85"},
    {"8001", '-', "as 28"},
    {"8004", 'S', "S 505"},
    {"8008", 'S', "S 571"},
    {"8010, 8011", 'S', "S 564"},
    {"8016", '-', "as 173"},
    {"8026", 'S', "S 961"},
    {"8039", 'S', "S 962"},
    {"8204, 8220", '-', "as 249"},
    {"8206", '-', "as 359"},
    {"8219", '-', "as 257"},
    {"8222", '-', "as 74"},
    {"8238", '-', "as 73"},
    {"8239", '-', "as 34"},
    {"8240", '-', "as 29"},

    // Rows whose steps each need their own actor, or that compute: the named steps.
    {"9", 'T', "do count-number"},
    {"28, 334, 729, 2043, 2051, 8001", 'T', "do heal"},
    {"54", 'T', "T 77; do pc-140"},
    {"61", 'S', "do 61"},
    {"71", 'T', "do 71"},
    {"124", '-', "do object-100"},
    {"131", 'S', "do object-111"},
    {"175", 'S', "do player-185"},
    {"211", 'T', "do 211; T 274 >pos T; T 268"},
    {"231", 'B', "fx 299 count"},
    {"268", 'S', "wav effect\\mon_맹룡과강.wav; quake; msgS 109 254; msgS 109 1132; S 254; S 1132; S 261; motion 96 0 0 96 0 1 20 0"},
    {"318", 'S', "motion 96 4 5 96 4 1 1800 1; ?P S 295"},
    {"326", 'S', "motion 96 0 0 96 0 1 1200 0; ?P S 296"},
    {"395", '-', "S 394 once; wav effect\\달빛.wav"},
    {"411", 'S', "do 411"},
    {"425", 'S', "do 425"},
    {"446", 'B', "fx 541 4; T 220"},
    {"472", 'T', "wav effect\\T_방어형.wav; quake; msgT 109 254; msgT 109 1132; T 254; T 1132; T 261"},
    {"487", '-', "wav effect\\ac_concentration.wav; S 500"},
    {"555", '-', "msgS 63 0; msgT 63 0; T 344"},
    {"720, 2204", 'B', "do 720"},
    {"747, 748", '-', "NT 1113; NS 1113"},
    {"2017", '-', "S 17; ?T quake; ?T wav effect\\mon_맹룡과강.wav; T 263; T 330"},
    {"2036", 'S', "do 2036"},
    {"2054", 'T', "wav effect\\AB_duplelight.wav; T 833 once >at 2 0 0"},
    {"2218, 2219, 2220, 2221", 'T', "do 2218"},
    {"2287", 'S', "wav effect\\shadowform.wav; S 826; do 2287"},
    {"2342", 'B', "S 886; do 2342"},
    {"2445", 'S', "S 886; S 441; wav effect\\S스펠피스트.wav; wav effect\\S파이어워크.wav; wav effect\\S일렉트릭워크.wav"},
    {"2455", 'T', "T 886; T 441; wav effect\\S포이즌버스터.wav; do 2455"},
    {"2481", '-', "fx 914 4"},
    {"2493", 'B', "S 886; do 2493"},
    {"2573", '-', "do object-1074"},
    {"2596-2599", 'T', "T 503 >id T; msgT 109 424; T 424; do 2596"},
    {"2605", 'T', "?S T 1210 >id S; T 407"},
    {"2612", '-', "S 1208; ?T wav effect\\흡기.wav @T; T 1207"},
    {"5007", 'S', "do 5007"},
    {"5010", 'S', "do 5010"},
    {"5012", 'S', "do 5012"},
    {"5064", '-', "NT 1141; NS 1141"},
    {"5065", '-', "T 408; NS 1142"},
    {"8002", '-', "S 456; T 456"},
    {"8005", '-', "wav effect\\h_castling.wav; S 570; T 570"},
    {"8006", '-', "wav effect\\h_defence.wav; S 569; T 569"},
};
// clang-format on

const RowTable& GetTable() {
    // The table is built on the first lookup and kept until the program ends, so the notation is
    // parsed once and a Row pointer from Find stays valid between uses.
    static const RowTable table(kRows);
    return table;
}

// Returns None for anything but a bare S or T. The parser relies on that to reject a step whose
// actor letter is missing or mistyped.
Who WhoOf(const std::string& s) {
    if (s == "S")
        return Who::Source;
    if (s == "T")
        return Who::Target;
    return Who::None;
}

// Reads one step: an optional guard, then a verb, then whatever that verb takes. It returns false
// on an unknown verb or option. The fields it fills depend on the verb, and values[] in particular
// means something different for each kind, so a change here has to be matched in PlayStep.
bool ParseStep(const std::string& text, Step& step) {
    std::istringstream in(text);
    std::string word;
    in >> word;
    // A step takes one prefix at most, because these tests form a single if/else chain. After a
    // prefix the next word is read as the verb, so "?P S 295" becomes a Launch on the source with
    // a Player guard.
    if (word == "?S" || word == "?T" || word == "?P") {
        step.guard = word == "?S" ? Who::Source : word == "?T" ? Who::Target : Who::Player;
        in >> word;
    } else if (word == "?L") {
        // ?L ties the step to the result of the row's latest launch instead of to an actor.
        // PlayStep keeps that result in the pointer it calls last.
        step.ifLaunched = true;
        in >> word;
    }
    // Takes the remainder of the line with its inner spaces, since wave names may contain them.
    // Reading with >> would stop at the first space.
    const auto rest = [&] {
        std::string r;
        std::getline(in, r);
        const size_t start = r.find_first_not_of(' ');
        return start == std::string::npos ? std::string() : r.substr(start);
    };
    // A launch is "S id" or "T id", with an optional ! on the id, followed by options in any
    // order. Since each aim option overwrites step.aim, the last one given wins.
    if (word == "S" || word == "T") {
        step.kind = Step::Kind::Launch;
        step.who = WhoOf(word);
        std::string id;
        in >> id;
        // atoi reports no error, so the characters are checked first. An id of "!" alone gets past
        // this test but converts to 0 and is refused by the id > 0 check at the end of the branch.
        if (id.empty() || id.find_first_not_of("0123456789!") != std::string::npos)
            return false;
        step.restart = id.back() == '!';
        // atoi stops at the !, so "130!" gives id 130 with restart set.
        step.id = std::atoi(id.c_str());
        std::string more;
        while (in >> more) {
            if (more == "once") {
                step.once = true;
            } else if (more == ">pos" || more == ">id") {
                std::string w;
                in >> w;
                // Both >pos and >id must be followed by S or T, and that letter names whom the
                // effect is aimed at, not whom it is launched on. "S 378 >pos T" launches on the
                // source and aims at the target's position.
                const Who aimAt = WhoOf(w);
                if (aimAt == Who::None)
                    return false;
                const bool src = aimAt == Who::Source;
                step.aim = more == ">pos" ? (src ? Step::Aim::PosSource : Step::Aim::PosTarget)
                                          : (src ? Step::Aim::IdSource : Step::Aim::IdTarget);
            } else if (more == ">cell") {
                step.aim = Step::Aim::Cell;
            } else if (more == ">at") {
                // Three integers must follow and are handed to the effect as x, y and z. ">at 2 0
                // 0" therefore sends the vector (2, 0, 0).
                step.aim = Step::Aim::Values;
                if (!(in >> step.values[0] >> step.values[1] >> step.values[2]))
                    return false;
            } else {
                return false;
            }
        }
        return step.id > 0;
    }
    if (word == "end") {
        std::string w;
        in >> w >> step.id;
        step.kind = Step::Kind::EndEvery;
        step.who = WhoOf(w);
        // A missing or unreadable id leaves no positive number in step.id, so the step is rejected
        // here and does not end up sweeping effect 0.
        return step.who != Who::None && step.id > 0;
    }
    if (word == "wav") {
        step.kind = Step::Kind::Wave;
        std::string name = rest();
        // The suffix is looked for from the right and needs its leading space, so an @ or ^ inside
        // the file name itself does no harm as long as no space precedes it.
        const size_t at = name.rfind(" @");
        const size_t up = name.rfind(" ^");
        // The two suffixes exclude each other. " @T" sets place to T and plays at that actor; "
        // ^-150" sets place to h and keeps -150 as the vertical offset. Either way the name is cut
        // back to the part before the suffix.
        if (at != std::string::npos) {
            step.place = name[at + 2];
            name.resize(at);
        } else if (up != std::string::npos) {
            step.place = 'h';
            step.values[0] = std::atoi(name.c_str() + up + 2);
            name.resize(up);
        }
        // The name is converted after the suffix has been cut off, so the suffix search runs on
        // the text as the table spells it and the stored name is ready for the sound manager.
        step.text = plat::codepage::K(name);
        return !name.empty();
    }
    if (word == "num") {
        step.kind = Step::Kind::Number;
        std::string colour;
        in >> colour;
        // Parsed as unsigned because a colour such as 0xFF0000FF exceeds the largest int. The bits
        // are kept in an int slot, and PlayStep turns them back into unsigned before widening.
        step.values[0] = static_cast<int>(std::strtoul(colour.c_str(), nullptr, 16));
        return !colour.empty();
    }
    if (word == "quake") {
        step.kind = Step::Kind::Quake;
        return true;
    }
    if (word == "motion") {
        step.kind = Step::Kind::Motion;
        step.who = Who::Source;
        // A motion needs all of its numbers; one missing value rejects the step, so
        // StartTimedMotion is not called with leftovers.
        for (int& v : step.values)
            if (!(in >> v))
                return false;
        return true;
    }
    if (word == "step") {
        step.kind = Step::Kind::MotionStep;
        step.who = Who::Source;
        return static_cast<bool>(in >> step.values[0]);
    }
    if (word == "msgS" || word == "msgT") {
        step.kind = Step::Kind::ActorMsg;
        // The actor is part of the verb here, so "msgS 109 544" sends message 109 with first
        // argument 544 to the source.
        step.who = word == "msgS" ? Who::Source : Who::Target;
        return static_cast<bool>(in >> step.id >> step.values[0]);
    }
    if (word == "NS" || word == "NT") {
        // Unlike S and T, these go through the effect manager and the effect is not launched on
        // the actor. The actor still supplies the owner id and the position, unless owner0 or zero
        // replaces them.
        step.kind = Step::Kind::NewEffect;
        step.who = word == "NS" ? Who::Source : Who::Target;
        if (!(in >> step.id))
            return false;
        std::string more;
        while (in >> more) {
            if (more == "owner0")
                step.ownerZero = true;
            else if (more == "zero")
                step.positionZero = true;
            else if (more == "amount")
                step.amountParam = true;
            else
                return false;
        }
        return true;
    }
    if (word == "fx") {
        step.kind = Step::Kind::SkillFx;
        std::string value;
        in >> step.id >> value;
        // The value is either a number or the word count. With count, atoi yields 0 and PlayStep
        // takes the use's own count instead, so "fx 541 4" passes 4 while "fx 299 count" passes
        // u.count.
        step.useCount = value == "count";
        step.values[0] = std::atoi(value.c_str());
        return step.id > 0 && !value.empty();
    }
    if (word == "launcher") {
        step.kind = Step::Kind::Launcher;
        return static_cast<bool>(in >> step.id >> step.values[0]) && step.id > 0;
    }
    if (word == "stateS" || word == "stateT") {
        step.kind = Step::Kind::State;
        step.who = word == "stateS" ? Who::Source : Who::Target;
        return static_cast<bool>(in >> step.values[0]);
    }
    if (word == "do") {
        step.kind = Step::Kind::Named;
        // Only an empty name is refused. A name that Named does not know still parses and then
        // does nothing when played, so a misspelt one will not show up among the unread rows.
        step.text = rest();
        return !step.text.empty();
    }
    return false;
}

// Turns a step's actor into a pointer, which may be null for any of them. Callers test the result
// before using it.
CGameActor* ActorOf(const Use& u, Who who) {
    switch (who) {
    case Who::Source:
        return u.source;
    case Who::Target:
        return u.target;
    case Who::Player:
        // The player is reached through the mode and its world, and either may be absent. A
        // non-null result therefore also proves that u.mode and its world exist, which the chat
        // message for "211" depends on.
        return u.mode && u.mode->m_world ? u.mode->m_world->m_player : nullptr;
    case Who::None:
        break;
    }
    return nullptr;
}

CGameActor* LocalPlayer(const Use& u) { return ActorOf(u, Who::Player); }

// Sends the effect a pointer to the vector. Many callers pass a temporary that dies when their
// statement ends, so the address is good only while SendMsg runs. A null effect is accepted, which
// lets callers pass a launch result straight in.
void Aim(CVelEffect* e, const vector3d& v) {
    if (e)
        e->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(&v), 0, 0, 0);
}

void EndEvery(CGameActor* a, int effectId) {
    // Each message ends one; the bound keeps an effect that will not end from holding the pump.
    for (int n = 0; n < 1000 && a->HasEffect(effectId); ++n)
        a->SendMsg(nullptr, EOM_REMOVE_ONE, effectId, 0, 0, 0);
}

// With restart, one running copy of the effect is told to end before the new one starts. Only a
// single removal is sent; use EndEvery where several copies may be running.
CVelEffect* Launch(CGameActor* a, int effectId, bool restart) {
    if (restart)
        a->SendMsg(nullptr, EOM_REMOVE_ONE, effectId, 0, 0, 0);
    return a->LaunchEffect(effectId, 0, 0, 0, 0);
}

void PlayWave(const std::string& name, float dx, float dy, float dz) {
    if (g_soundMgr)
        g_soundMgr->PlayWave(name.c_str(), dx, dy, dz, 250, 40, 1.0f);
}

/// The sound at an actor: offsets from the player, where the listener stands.
void PlayWaveAt(const Use& u, const std::string& name, const CGameActor* at) {
    const CGameActor* player = LocalPlayer(u);
    // Without an actor or a local player there is no distance to work out, so the sound plays at
    // zero offset, right at the listener.
    if (!at || !player)
        return PlayWave(name, 0, 0, 0);
    // Height is left at 0, so only the distance on the ground counts. An actor at x 130 with the
    // player at x 100 is heard 30 to the right on that axis.
    PlayWave(name, at->m_pos.x - player->m_pos.x, 0, at->m_pos.z - player->m_pos.z);
}

// Launches through the manager at a fixed point. The owner is a plain id, with 0 for none, and
// param is -1 unless the step passes the amount.
void NewEffect(int owner, int effectId, const vector3d& at, int param) {
    if (g_effectMgr)
        g_effectMgr->LaunchEffect(owner, effectId, at.x, at.y, at.z, 0, param, false);
}

/// A product that leaves `int` plays nothing.
bool Fits(int64_t v) { return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max(); }

// Runs the steps the notation cannot express. Most branches use s or t without a null test, so the
// row's needs letter has to guarantee them: a name that touches t belongs in a T or B row, one
// that touches s in an S or B row. Branches found in '-' rows test for themselves.
void Named(const Use& u, const std::string& name) {
    CGameActor* s = u.source;
    CGameActor* t = u.target;
    CWorld* world = u.mode ? u.mode->m_world : nullptr;
    if (name == "heal") {
        // The effect grows with the amount, and each limit belongs to the higher tier: 199 gives
        // 7, 200 gives 312, 2000 gives 313 and 4000 gives 325.
        const int e = u.amount < 200 ? 7 : u.amount < 2000 ? 312 : u.amount < 4000 ? 313 : 325;
        t->LaunchEffect(e, 0, 0, 0, 0);
        // The colour literal is unsigned so that widening it to a 64-bit intptr_t adds zeros and
        // not sign bits.
        t->SendMsg(nullptr, 88, u.amount, static_cast<intptr_t>(0xFF00FF00u), 114, 0);
    } else if (name == "count-number") {
        // This skill alone keeps an amount above 10.
        t->SendMsg(nullptr, 88, u.amount < 1 ? 1 : u.amount, static_cast<intptr_t>(0xFF0000FFu), 114, 0);
    } else if (name == "pc-140") {
        if (CGameStateJobs::IsPcJob(t->GetDisplayJob()))
            t->LaunchEffect(140, 0, 0, 0, 0);
    } else if (name == "61") {
        // Multiplied in 64 bits and then checked. An amount of 10 gives 4000, while 5368710 would
        // give 2147484000, just past an int, and the whole step is dropped before any message or
        // state change.
        const int64_t v = static_cast<int64_t>(u.amount) * 400;
        if (!Fits(v))
            return;
        s->SendMsg(nullptr, 82, static_cast<intptr_t>(v), 0, 0, 0);
        s->SetState(ACTOR_TIMED_POSE, 1);
        // The local player is left out of this message; other actors receive it after their pose
        // state is set.
        if (s != LocalPlayer(u))
            s->SendMsg(nullptr, 83, 0, 0, 0, 0);
    } else if (name == "71") {
        // The configuration keeps the language as its service type.
        if (g_serviceType == 0)
            t->LaunchEffect(136, 0, 0, 0, 0);
    } else if (name.rfind("object-", 0) == 0) {
        // For these steps the target id names a skill object in the world, not an actor. That is
        // why their rows do not ask for a target, and why a missing object quietly ends the step.
        CSkill* obj = world ? world->FindSkill(u.targetId) : nullptr;
        if (!obj)
            return;
        // Skips the 7 characters of "object-", so the effect id is read from the name itself:
        // "object-100" launches effect 100.
        const int e = std::atoi(name.c_str() + 7);
        // This one is placed at the object's position with no owner, and is not launched on the
        // object as the others are.
        if (e == 1074)
            return NewEffect(0, 1074, obj->m_pos, -1);
        obj->LaunchEffect(e, 0, 0, 0, 0);
        // For 111 the source's first attached entry is also sent the object's position. The list
        // may be empty or its front null, and the source itself may be absent, so all three are
        // tested first.
        if (e == 111 && s && !s->m_attached.empty() && s->m_attached.front())
            s->m_attached.front()->SendMsg(nullptr, 29, reinterpret_cast<intptr_t>(&obj->m_pos), 0, 0, 0);
    } else if (name == "player-185") {
        // The effect runs on the local player and is aimed at the source, whoever used the skill.
        if (CGameActor* p = LocalPlayer(u))
            Aim(p->LaunchEffect(185, 0, 0, 0, 0), s->m_pos);
    } else if (name == "211") {
        // The message is shown only to the user of the skill. Equality with a non-null local
        // player also ensures that u.mode can be dereferenced in the call.
        if (s && s == LocalPlayer(u))
            ShowPacketChatMsg(1617, {u.mode->GetActorName(static_cast<int>(u.targetId)), u.amount}, 0xC8C8FF,
                              15);
    } else if (name == "411") {
        // Three cases: with 443 running, 444 starts; with neither running, 442 starts; with only
        // 442 running, nothing is launched.
        if (s->HasEffect(443))
            s->LaunchEffect(444, 0, 0, 0, 0);
        else if (!s->HasEffect(442))
            s->LaunchEffect(442, 0, 0, 0, 0);
    } else if (name == "425") {
        PlayWave(plat::codepage::K("effect\\T_바람방출.wav"), 0, 0, 0);
        // Running copies are ended before each launch so that repeated uses do not pile up. The
        // second effect depends on the count: a count of 3 ends and restarts 469.
        EndEvery(s, 461);
        s->LaunchEffect(461, 0, 0, 0, 0);
        EndEvery(s, 466 + u.count);
        s->LaunchEffect(466 + u.count, 0, 0, 0, 0);
    } else if (name == "720") {
        for (int i = 0; i < 10; ++i) {
            // Splits the circle into ten sectors of 36 degrees and picks a random angle within
            // each, so the effects look scattered but still go all the way round. For i = 3 the
            // angle lies between 108 and 143.
            const int k = 36 * i + plat::Random() % 36;
            const vector3d at{s->m_pos.x + 80 * GetCos(k), s->m_pos.y, s->m_pos.z + 80 * GetSin(k)};
            Aim(s->LaunchEffect(801, 0, 0, 0, 0), at);
        }
        PlayWave("jack_frost.wav", 0, 0, 0);
    } else if (name == "2036") {
        // If the effect could not be launched, the counter below must not move, or it would count
        // a use that has no effect.
        if (!s->LaunchEffect(837, 0, 0, 0, 0))
            return;
        // Value 1 counts the uses and value 0 holds the facing in thousandths. The facing is
        // stored only while the count is below 1, so later uses raise the count but keep the first
        // direction: a rotation of 45.5 is kept as 45500.
        if (s->GetEffectValue(1) < 1) {
            s->SetEffectValue(1, 0);
            s->SetEffectValue(0, static_cast<int64_t>(s->m_rotation * 1000));
        }
        s->SetEffectValue(1, s->GetEffectValue(1) + 1);
    } else if (name == "2218") {
        // The effect id follows the skill id, so 2218 gives 970 and 2220 gives 972. The same
        // number is passed to RemoveSpheres, which ties the spheres taken from the source to the
        // effect shown on the target.
        const int e = 970 + (u.skillId - 2218);
        Aim(t->LaunchEffect(e, 0, 0, 0, 0), t->m_pos);
        // The row asks only for a target, so the source has to be tested here.
        if (s)
            s->RemoveSpheres(e);
    } else if (name == "2287") {
        if (u.sourceId && u.targetId) {
            // The link needs both ends, hence the test for two non-zero ids. They travel to the
            // effect as floats in x and y, and the target's exact id is stored in m_linkId
            // besides.
            CVelEffect* link = s->LaunchEffect(819, 0, 0, 0, 0);
            Aim(link, vector3d{static_cast<float>(u.sourceId), static_cast<float>(u.targetId), 0});
            if (link)
                link->m_linkId = u.targetId;
        }
    } else if (name == "2342" || name == "2493") {
        // Two skills share this branch and differ only in effect and sound: 892 for "2342" and 439
        // for "2493". The sound is played only if the effect was created.
        const bool elbow = name == "2342";
        CVelEffect* e = s->LaunchEffect(elbow ? 892 : 439, 0, 0, 0, 0);
        Aim(e, t->m_pos);
        if (e)
            PlayWave(elbow ? std::string("effect\\SR_CRESCENTELBOW.wav")
                           : plat::codepage::K("effect\\G스포어익스플로젼.wav"),
                     0, 0, 0);
    } else if (name == "2455") {
        // Here the target's id, not a position, is passed in y, the same slot the >id option uses.
        Aim(t->LaunchEffect(931, 0, 0, 0, 0), vector3d{0, static_cast<float>(u.targetId), 0});
    } else if (name == "2596") {
        // Indexed by skill id minus 2596, so 2598 picks 1237. The table has entries for 2596 to
        // 2599 only; a row that gives this step to another id would read outside it.
        static const int kEffects[] = {1228, 1235, 1237, 1236};
        NewEffect(t->m_gid, kEffects[u.skillId - 2596], vector3d{0, 0, 0}, -1);
    } else if (name == "5007") {
        // Asks the manager for the effect class first, so that none of the grid below is attempted
        // when the class is not there.
        if (!g_effectMgr || !g_effectMgr->HasEffectClass(1059))
            return;
        // The cell size comes from the map's attributes, with 5 as the fallback when no map is
        // loaded.
        const int64_t cell = world && world->m_attr ? world->m_attr->m_zoom : 5;
        // Spacing of the grid: with a cell size of 5 and an amount of 1 it is 5 × 3 = 15. Widening
        // the amount before adding 2 keeps a very large value from overflowing ahead of the range
        // check.
        const int64_t d = cell * (static_cast<int64_t>(u.amount) + 2);
        if (!Fits(d))
            return;
        // Lays out a three by three grid centred on the source. With a spacing of 15 the offsets
        // on each axis are -15, 0 and 15.
        for (int r = 1; r >= -1; --r)
            for (int c = -1; c <= 1; ++c)
                NewEffect(0, 1059,
                          vector3d{s->m_pos.x + static_cast<float>(c * d), s->m_pos.y,
                                   s->m_pos.z + static_cast<float>(r * d)},
                          -1);
    } else if (name == "5010") {
        // Only one copy may run, so a repeated use leaves the current effect as it is and sends it
        // no new message.
        if (s->HasEffect(1081))
            return;
        if (CVelEffect* e = s->LaunchEffect(1081, 0, 0, 0, 0))
            e->SendMsg(nullptr, 44, 0xFFFF, 1058, reinterpret_cast<intptr_t>(&s->m_pos), 0);
    } else if (name == "arrows") {
        if (!u.mode)
            return;
        // The source's own position first, then the eight cells around the target cell.
        static constexpr int kAround[8][2] = {{1, 0},  {1, 1},   {1, -1}, {-1, 0},
                                              {-1, 1}, {-1, -1}, {0, 1},  {0, -1}};
        // This arrow starts and ends at the same point. The ones after it also start at the
        // source, and each lands on a neighbour of the target cell, at the ground height CellPoint
        // finds.
        u.mode->SpawnArrow(s->m_pos, s->m_pos, 18.0f);
        for (const auto& o : kAround)
            u.mode->SpawnArrow(s->m_pos, CellPoint(*u.mode, u.cellX + o[0], u.cellY + o[1]), 18.0f);
    } else if (name == "662") {
        // Nothing is shown when the skill is used on oneself.
        if (s != t)
            t->LaunchEffect(372, 0, 0, 0, 0);
    } else if (name == "749") {
        for (CGameActor* a : {s, t})
            if (a && a == LocalPlayer(u))
                a->LaunchEffect(1121, 0, 0, 0, 0);
    } else if (name == "141") {
        if (u.level == -1)
            t->LaunchEffect(129, 0, 0, 0, 0);
    } else if (name == "2203") {
        // The effect and the state are set together, so an actor already showing the effect gets
        // neither again.
        if (!s->HasEffect(726)) {
            s->LaunchEffect(726, 0, 0, 0, 0);
            s->SetState(7, 1);
        }
    } else if (name == "5012") {
        if (const CGameActor* p = LocalPlayer(u))
            PlayWave("effect\\Wl_Telekinesis_Intense.wav", p->m_pos.x - s->m_pos.x, 0,
                     p->m_pos.z - s->m_pos.z);
    }
}

bool GuardHolds(const Use& u, Who guard) {
    // ?P asks more than that a player exists: the source must be the local player. The ?S and ?T
    // guards only ask whether that actor is present.
    if (guard == Who::Player)
        return u.source && u.source == LocalPlayer(u);
    return guard == Who::None || ActorOf(u, guard);
}

// Carries out one parsed step. Steps whose actor is missing are skipped one by one, so a '-' row
// can hold steps for both sides and play those it can: "S 456; T 456" still shows the source's
// half when there is no target.
void PlayStep(const Use& u, const Step& st, CVelEffect*& last) {
    if (!GuardHolds(u, st.guard) || (st.ifLaunched && !last))
        return;
    CGameActor* a = ActorOf(u, st.who);
    switch (st.kind) {
    case Step::Kind::Launch: {
        // A once launch that finds its effect already running returns before last is changed, so a
        // following ?L step still judges the launch before it.
        if (!a || (st.once && a->HasEffect(st.id)))
            return;
        CVelEffect* e = Launch(a, st.id, st.restart);
        // Stored even when null, so a failed launch also cancels the ?L steps after it. Effects
        // started by named, fx, NS or NT steps are not recorded here.
        last = e;
        // Aims that do not involve the source fall through to the target. The null test on at
        // applies only to the position and id aims, since cell and fixed-value aims need no actor.
        const bool atSource = st.aim == Step::Aim::PosSource || st.aim == Step::Aim::IdSource;
        const CGameActor* at = atSource ? u.source : u.target;
        if ((st.aim == Step::Aim::PosSource || st.aim == Step::Aim::PosTarget) && at) {
            Aim(e, at->m_pos);
        } else if ((st.aim == Step::Aim::IdSource || st.aim == Step::Aim::IdTarget) && at) {
            Aim(e, vector3d{0, static_cast<float>(at->m_gid), 0});
            // The float above keeps ids beyond 2^24 only roughly; links look their object up by this.
            if (e)
                e->m_linkId = static_cast<uint32_t>(at->m_gid);
        } else if (st.aim == Step::Aim::Cell) {
            Aim(e, u.cell);
        } else if (st.aim == Step::Aim::Values) {
            Aim(e, vector3d{static_cast<float>(st.values[0]), static_cast<float>(st.values[1]),
                            static_cast<float>(st.values[2])});
        }
        return;
    }
    case Step::Kind::EndEvery:
        if (a)
            EndEvery(a, st.id);
        return;
    case Step::Kind::Wave:
        // Only S and T place the sound at an actor. Otherwise it plays at the listener, raised or
        // lowered by the ^ value if one was given.
        if (st.place == 'S' || st.place == 'T')
            PlayWaveAt(u, st.text, st.place == 'S' ? u.source : u.target);
        else
            PlayWave(st.text, 0, st.place == 'h' ? static_cast<float>(st.values[0]) : 0, 0);
        return;
    case Step::Kind::Number:
        // The amount is shown in the row's colour. Going through uint32_t first undoes the signed
        // storage, so 0xFF0000FF does not arrive with its upper half filled with ones.
        if (u.target)
            u.target->SendMsg(nullptr, 88, u.amount,
                              static_cast<intptr_t>(static_cast<uint32_t>(st.values[0])), 114, 0);
        return;
    case Step::Kind::Quake:
        if (u.mode)
            u.mode->SendMsg(122, 0, 0, 0);
        return;
    case Step::Kind::Motion:
        if (a)
            a->StartTimedMotion(static_cast<uint8_t>(st.values[0]), static_cast<uint8_t>(st.values[1]),
                                static_cast<uint8_t>(st.values[2]), static_cast<uint8_t>(st.values[3]),
                                static_cast<uint8_t>(st.values[4]), st.values[5], st.values[6], st.values[7]);
        return;
    case Step::Kind::MotionStep:
        // Clamped before the narrowing, because a cast alone would turn 256 into 0. "step 30"
        // passes 30 unchanged.
        if (a)
            a->SetMotionStepTicks(static_cast<uint8_t>(std::clamp(st.values[0], 1, 255)));
        return;
    case Step::Kind::ActorMsg:
        if (a)
            a->SendMsg(nullptr, st.id, st.values[0], 0, 0, 0);
        return;
    case Step::Kind::NewEffect:
        // owner0 drops the link to the actor and zero drops the position, independently of each
        // other, but the actor must exist in either case. This is why "NS 1203 zero" still plays
        // nothing without a source.
        if (a)
            NewEffect(st.ownerZero ? 0 : a->m_gid, st.id, st.positionZero ? vector3d{0, 0, 0} : a->m_pos,
                      st.amountParam ? u.amount : -1);
        return;
    case Step::Kind::SkillFx:
        // Source and target are passed on as they are and may be null, as in a '-' row.
        if (u.mode)
            u.mode->LaunchSkillEffect(st.id, u.source, u.target, st.useCount ? u.count : st.values[0]);
        return;
    case Step::Kind::Launcher:
        if (u.mode)
            u.mode->SpawnEffectLauncher(u.cell, st.id, st.values[0], 0);
        return;
    case Step::Kind::State:
        if (a)
            a->SetState(st.values[0], 1);
        return;
    case Step::Kind::Named:
        Named(u, st.text);
        return;
    }
}

} // namespace

// Expands a list such as "12, 15, 2222-2224" into 12, 15, 2222, 2223, 2224. Ids read before a bad
// part stay in out when it returns false, so the caller must discard the list on failure.
bool ReadIds(const std::string& text, std::vector<int>& out) {
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        char* end = nullptr;
        const long first = std::strtol(part.c_str(), &end, 10);
        // strtol leaves end at the start when it finds no digits, which tells an unreadable part
        // from a real 0. It also skips leading blanks, so a space after the comma is fine.
        if (end == part.c_str())
            return false;
        long last = first;
        if (*end == '-')
            last = std::strtol(end + 1, &end, 10);
        // Rejects negative ids, reversed ranges and spans over 100. The limit turns a mistyped
        // range into an unread row instead of a flood of entries: 100-200 is accepted, 100-201 is
        // not.
        if (first < 0 || last < first || last - first > 100)
            return false;
        for (long id = first; id <= last; ++id)
            out.push_back(static_cast<int>(id));
    }
    return !out.empty();
}

// Compiles the text rows into lookup maps. A row that cannot be read is noted in m_unread and
// passed over, so one mistake costs only its own ids. If an id stands in two step rows, the later
// one replaces the earlier.
RowTable::RowTable(const RowText* rows, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const RowText& r = rows[i];
        std::vector<int> ids;
        Row row;
        row.needs = r.needs;
        std::string bad;
        const std::string steps = r.steps;
        if (!ReadIds(r.ids, ids)) {
            m_unread.push_back(r.ids);
            continue;
        }
        // An alias row stores only the number after "as ", the row's needs letter playing no part.
        // The check has to come before ParseSteps, which would reject "as" as an unknown verb.
        if (steps.rfind("as ", 0) == 0) {
            for (int id : ids)
                m_aliases[id] = std::atoi(steps.c_str() + 3);
            m_ids.insert(m_ids.end(), ids.begin(), ids.end());
            continue;
        }
        // On failure the half-filled row is dropped as a whole, so a skill does not play just the
        // steps before the bad one.
        if (!ParseSteps(steps, row.steps, &bad)) {
            m_unread.push_back(std::string(r.ids) + ": " + bad);
            continue;
        }
        // Each id gets its own copy of the row, so a lookup is direct and does not depend on the
        // other ids it was written with.
        for (int id : ids)
            m_rows[id] = row;
        m_ids.insert(m_ids.end(), ids.begin(), ids.end());
    }
    // An id may stand in a row and as an alias (the larger ids stand in both blocks).
    std::sort(m_ids.begin(), m_ids.end());
    // unique only removes neighbouring duplicates, so the sort before it is required.
    m_ids.erase(std::unique(m_ids.begin(), m_ids.end()), m_ids.end());
}

// An alias takes precedence over a row listed under the same id: 8016 stands in the row of 173 and
// also as its alias, and is found through 173. Only one step is followed, so an alias must name an
// id that has a row, not another alias.
const Row* RowTable::Find(int id) const {
    const auto alias = m_aliases.find(id);
    const auto it = m_rows.find(alias == m_aliases.end() ? id : alias->second);
    return it == m_rows.end() ? nullptr : &it->second;
}

// Splits on semicolons and appends to out without clearing it. Text with no steps succeeds and
// adds nothing, which is how a row can list ids that are known but play nothing. On failure out
// keeps the steps already read and bad receives the offending part.
bool ParseSteps(const std::string& notation, std::vector<Step>& out, std::string* bad) {
    std::stringstream in(notation);
    std::string part;
    while (std::getline(in, part, ';')) {
        // Blank parts are skipped, so a trailing semicolon is not an error.
        if (part.find_first_not_of(' ') == std::string::npos)
            continue;
        Step step;
        if (!ParseStep(part, step)) {
            if (bad)
                *bad = part;
            return false;
        }
        out.push_back(std::move(step));
    }
    return true;
}

const Row* FindRow(int skillId) { return GetTable().Find(skillId); }

std::vector<int> ListedIds() { return GetTable().Ids(); }

const std::vector<std::string>& UnreadRows() { return GetTable().Unread(); }

vector3d CellPoint(const CGameMode& mode, int x, int y) {
    // Zeroed first because CellToWorld is given only x and z. Without a loaded map the height
    // stays 0.
    vector3d p{};
    mode.CellToWorld(x, y, &p.x, &p.z);
    const CWorld* world = mode.m_world;
    if (world && world->m_attr)
        p.y = world->m_attr->GetHeight(p.x, p.z);
    return p;
}

/// The largest action number whose action index (number × 8 − 8) an int holds.
constexpr int kMaxMonsterActionNumber = INT_MAX / 8;

// Returns true only if an action was set. A false result means the actor was left untouched, so
// the caller can do something else instead.
bool PlayMonsterAction(CGameActor* source, int skillId) {
    // Starting from -1 means that a lookup which leaves the number alone is treated as no action.
    int action = -1, loopType = 0;
    // The job name may be null, and the lookup is then made with an empty name.
    const char* name = g_jobState.GetJobName(source->GetDisplayJob());
    g_skillState.GetMonsterSkillInfo(name ? name : "", skillId, &action, &loopType);
    // Action numbers count from 1 (number n is the n-th group of eight directions): 0, a
    // negative number or one too large for an action index is no action, as -1 is.
    if (action < 1 || action > kMaxMonsterActionNumber)
        return false;
    // Turns the number into the first index of its group of eight: 1 gives 0 and 3 gives 16. Loop
    // type 0 becomes a final argument of 1, and other types become 0.
    source->SetAction(action * 8 - 8, 1, loopType == 0 ? 1 : 0);
    return true;
}

// Plays the steps in the order written. The needs letter is checked once for the whole row, and
// named steps count on that check to use their actors without testing. A letter other than S, T or
// B asks for nothing.
void PlayRow(const Use& u, const Row& row) {
    const bool hasS = u.source != nullptr, hasT = u.target != nullptr;
    if ((row.needs == 'S' && !hasS) || (row.needs == 'T' && !hasT) || (row.needs == 'B' && !(hasS && hasT)))
        return;
    // Starts empty for every row, so a ?L step ahead of the row's first launch does not run and no
    // result carries over from an earlier skill.
    CVelEffect* last = nullptr;
    for (const Step& st : row.steps)
        PlayStep(u, st, last);
}

// True means the id is listed, not that anything was shown: an empty row, or one whose actor is
// missing, also returns true.
bool Play(const Use& u) {
    const Row* row = FindRow(u.skillId);
    if (!row)
        return false;
    // The use is passed on unchanged, so under an alias u.skillId is still the alias's own number.
    // Named steps that compute from the skill id must allow for this before their row is given an
    // alias.
    PlayRow(u, *row);
    return true;
}

} // namespace skilluse
