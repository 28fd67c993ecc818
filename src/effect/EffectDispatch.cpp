/*
 * Turns an effect id into the work done for it on one tick. Build merges the constant tables, many
 * of them short texts of ids and calls, into one vector of rows indexed by id; Rows does this once
 * on first use and hands the result out as const. Handler names are matched to functions only
 * after the rows have their calls, so a new table has to be merged before that step. RunEffectRow
 * then plays a row on an effect and returns false when the effect should end. Faults in the texts
 * are collected in a list, not thrown.
 */
#include "effect/EffectDispatch.h"

#include "actor/AbleToMakeEffect.h"
#include "effect/Effect.h"
#include "effect/OwnerEffects.h"
#include "effect/skill/SkillFx.h"
#include "effect/VelEffect.h"
#include "platform/text/Codepage.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace {

using namespace std::string_view_literals;

/// Ids that the first design processed on every drawn frame; one clock makes them act once per
/// logic tick like the rest, and frames without a tick only keep their STR anchor on the owner.
constexpr std::string_view kAlwaysRun =
    "25, 37, 49, 51, 52, 53, 147, 152, 200, 201, 202, 203, 228, 254, 312, 313, 320, 325, 328, 362, 397, 398, "
    "418, 436, 437, 438, 441, 454, 467-473, 488, 489, 490, 503, 504, 506, 523-536, 590, 603, 629, 678, 679, "
    "680, "
    "755, 757, 788, 789, 790, 826, 833, 837, 850, 861, 865, 867, 871, 873, 875, 877, 881, 911, 920, 932, "
    "940, "
    "1122";

/// A handler family whose handlers share the id in their name ("ProcessEffect%d").
struct IdFamily {
    // Single ids and inclusive ranges separated by commas, as effect_ids::ForEach walks them:
    // "33-36" stands for four ids.
    std::string_view ids;
    const char* family;
};

// Only the id is stored, because Build makes the handler name from it: id 8 becomes
// "ProcessEffect8". An id belongs here only if a handler is registered under exactly that name;
// otherwise its call is marked pending.
constexpr IdFamily kIdFamilies[] = {
    {"8, 15, 18, 22, 23, 33-36, 40, 44, 46-48, 53, 61, 62, 72, 80-82, 89, 93, 94, 100, 116, 117, 121, 122, "
     "128, "
     "140, 145, 159, 160, 162, 164, 171, 195, 215",
     "older per-effect method"},
    {"163, 224, 228, 232, 265, 267, 297, 302, 309, 316, 317, 328-330, 333-335, 344, 358, 363, 412, 428, 453, "
     "456",
     "newer per-effect method"},
};

/// Handlers with names of their own, one id or a list of ids each.
struct NamedRow {
    std::string_view ids;
    // Must equal a registered handler's name character for character, since the match in Build is
    // a plain text comparison.
    const char* name;
    const char* family;
};

// Ids on one row share a handler and pass it no arguments, so 180 and 184 run the same call. A
// handler that needs a different number for each id belongs in kCallRows.
constexpr NamedRow kNamed[] = {
    {"12", "ProcessBeginSpellYellow3", "cast circles"},
    {"54", "ProcessBeginSpellBlue", "cast circles"},
    {"55", "ProcessBeginSpellYellow", "cast circles"},
    {"56", "ProcessBeginSpellGreen", "cast circles"},
    {"57", "ProcessBeginSpellYellow2", "cast circles"},
    {"58", "ProcessBeginSpellWhite", "cast circles"},
    {"59", "ProcessBeginSpellViolet", "cast circles"},
    {"172", "ProcessRingBlack", "ground rings"},
    {"173", "ProcessRingRed", "ground rings"},
    {"174", "ProcessRingBlue", "ground rings"},
    {"175", "ProcessRingYellow", "ground rings"},
    {"176", "ProcessRingJadu", "ground rings"},
    {"177", "ProcessRingBrown", "ground rings"},
    {"178", "ProcessRingWhite", "ground rings"},
    {"179", "ProcessRingPurple", "ground rings"},
    {"16", "ProcessBash", "strikes and bursts"},
    {"51", "ProcessColdBolt", "strikes and bursts"},
    {"63", "ProcessBigExplosion", "strikes and bursts"},
    {"115", "ProcessBlitzBeat", "strikes and bursts"},
    {"170", "ProcessCartRevolution", "strikes and bursts"},
    {"10", "ProcessCoins", "sprites and particles"},
    {"39", "ProcessAquaBenedicta", "sprites and particles"},
    {"42", "ProcessBlessing", "sprites and particles"},
    {"71", "ProcessParticleFountain", "sprites and particles"},
    {"86", "ProcessAspersio", "sprites and particles"},
    {"165", "ProcessChristmas", "sprites and particles"},
    {"73", "ProcessRingPair", "magic circles"},
    {"114", "ProcessVioletCircle", "magic circles"},
    {"137", "ProcessGreenCircle", "magic circles"},
    {"21", "ProcessDetoxication", "rising sprays"},
    {"212", "ProcessDarkBreath", "rising sprays"},
    {"373", "ProcessChimneySmoke", "rising sprays"},
    {"196", "ProcessCurse", "status images"},
    {"38", "ProcessDecAgility", "status images"},
    {"11", "ProcessEndure", "status images"},
    {"9", "ProcessGoldenPillar", "rings, pillar and triple shot"},
    {"6", "ProcessBlueRings", "rings, pillar and triple shot"},
    {"217", "ProcessTripleShot", "rings, pillar and triple shot"},
    {"0", "ProcessHit1", "hit sparks"},
    {"1", "ProcessHit2", "hit sparks"},
    {"2", "ProcessHit3", "hit sparks"},
    {"3", "ProcessHit4", "hit sparks"},
    {"4", "ProcessHit5", "hit sparks"},
    {"5", "ProcessHit6", "hit sparks"},
    {"180, 184", "ProcessHitDark", "hit sparks"},
    {"32", "ProcessNapalmBeat", "hit sparks"},
    {"31", "ProcessFireArrow", "bolts and fire balls"},
    {"26", "ProcessIceArrow", "bolts and fire balls"},
    {"24", "ProcessFireBall", "bolts and fire balls"},
    {"28", "ProcessFrostDiverHit", "ice and stone debris"},
    {"74", "ProcessIceWall", "ice and stone debris"},
    {"123", "ProcessStoneLine", "ice and stone debris"},
    {"132", "ProcessStoneTrio", "ice and stone debris"},
    {"142", "ProcessEarthSpike", "ice and stone debris"},
    {"13", "ProcessGlassWall", "ground rings and walls"},
    {"17", "ProcessMagnumBreak", "ground rings and walls"},
    {"50", "ProcessFireRing", "ground rings and walls"},
    {"60", "ProcessLockOn", "ground rings and walls"},
    {"99", "ProcessFlasher", "ground rings and walls"},
    {"118", "ProcessFireIvy", "ground rings and walls"},
    {"138", "ProcessStackedRings", "ground rings and walls"},
    {"7", "ProcessHealLight", "auras"},
    {"14", "ProcessHeal", "auras"},
    {"37", "ProcessIncAgility", "auras"},
    {"43", "ProcessIncAgiDex", "auras"},
    {"45", "ProcessParticleDrift", "auras"},
    {"98", "ProcessAdrenalineRush", "auras"},
    {"166", "ProcessBlurTrail", "after-images"},
    {"1051", "ProcessKingsGrace", "ground rings and walls"},
    {"202", "ProcessSwirlMotes", "ground circles and motes"},
    {"296", "RequestChatLine", "launchers"},
    {"367", "ProcessCircleWhiteYellow", "cast circles"},
    {"441", "ProcessCircleBlue", "cast circles"},
    {"454", "ProcessCircleBlack", "cast circles"},
};

/// The STR effects with waves on given frames (and the view shakes of two of them): the row is
/// the data, the STR step's end ends the effect.
struct WaveRow {
    std::string_view ids;
    const char* name;
    std::vector<EffectWave> waves;
    // Frames on which the camera shakes. The default lets a row leave the list out.
    std::vector<int32_t> shakes = {};
};

const std::vector<WaveRow>& WaveRows() {
    // The rows hold vectors, so they are built at run time on the first call instead of being
    // constexpr like the other tables. A row with an empty wave list still matters: it gives its
    // ids the STR step that ends them.
    static const std::vector<WaveRow> rows = {
        {"41", "ProcessAngelus", {{0, "effect\\EF_Angelus.wav"}}},
        {"66", "ProcessCure", {{0, "effect\\Acolyte_cure.wav"}}},
        {"91", "ProcessBenedictio", {{0, "effect\\priest_benedictio.wav"}}},
        {"102, 795", "ProcessCrashEarth", {{30, "effect\\wizard_fire_pillar_b.wav"}}, {35}},
        {"106", "ProcessBlastMine", {{20, "effect\\hunter_blastmine.wav"}}},
        {"107", "ProcessClaymore", {{0, "effect\\hunter_claymoretrap.wav"}}},
        {"131", "ProcessAutoCounter", {{0, "effect\\knight_autocounter.wav"}}},
        {"153", "ProcessConcentration", {{0, "effect\\ac_concentration.wav"}}},
        {"1042", "ProcessFullThrottle", {{0, "effect\\all_full_throttle.wav"}}},
        {"1047", "ProcessOffertorium", {{0, "effect\\ab_offertorium.wav"}}},
        {"25", "ProcessFireWall", {}},
        {"29", "ProcessLightning", {}},
        {"65", "ProcessInvenom", {{0, "effect\\thief_invenom.wav"}}},
        {"68", "ProcessMvp", {{0, "effect\\st_mvp.wav"}}},
        {"75", "ProcessGloria", {{0, "effect\\priest_gloria.wav", 1.0f}}},
        {"76", "ProcessMagnificat", {{0, "effect\\priest_magnificat.wav"}}},
        {"84", "ProcessImpositio", {{60, "effect\\priest_impositio.wav"}}},
        {"85", "ProcessLexAeterna", {{15, "effect\\priest_lexaeterna.wav"}}},
        {"87",
         "ProcessLexDivina",
         {{0, "effect\\priest_lexdivina.wav"},
          {20, "effect\\priest_lexdivina.wav"},
          {35, "effect\\priest_lexdivina.wav"},
          {60, "effect\\priest_lexdivina.wav"},
          {70, "effect\\priest_lexdivina.wav"}}},
        {"90",
         "ProcessLord",
         {{0, "effect\\wizard_meteo.wav"},
          {0, "effect\\hunter_blastmine.wav"},
          {10, "effect\\hunter_blastmine.wav"},
          {20, "effect\\wizard_meteo.wav"},
          {50, "effect\\wizard_meteo.wav"},
          {80, "effect\\wizard_meteo.wav"},
          {100, "effect\\wizard_meteo.wav"},
          {130, "effect\\wizard_meteo.wav"},
          {140, "effect\\wizard_meteo.wav"},
          {180, "effect\\wizard_meteo.wav"},
          {200, "effect\\wizard_meteo.wav"}},
         {50, 100, 150, 200, 250}},
        {"92", "ProcessMeteor", {{0, "effect\\wizard_meteor.wav"}}, {40}},
        {"96", "ProcessFirePillar", {{75, "effect\\wizard_fire_pillar_a.wav"}}},
        {"97", "ProcessFirePillarBomb", {{0, "effect\\wizard_fire_pillar_b.wav"}}},
        {"104",
         "ProcessMaximizePower",
         {{0, "effect\\black_maximize_power_circle.wav"},
          {40, "effect\\black_maximize_power_sword.wav"},
          {47, "effect\\black_maximize_power_sword.wav"},
          {65, "effect\\black_maximize_power_sword_bic.wav"}}},
        {"108", "ProcessFreezingTrap", {{0, "effect\\hunter_freezingtrap.wav"}}},
        {"112",
         "ProcessKyrie",
         {{0, "effect\\priest_kyrie_eleison_b.wav"}, {15, "effect\\priest_kyrie_eleison_a.wav"}}},
        {"113", "ProcessMagnus", {{0, "effect\\priest_magnus.wav", 1.0f}}},
        {"133", "ProcessFreeze", {}},
        {"134", "ProcessFreezed", {}},
        {"1049", "ProcessIllusionDoping", {{0, "effect\\gn_illusiondoping.wav"}}},
    };
    return rows;
}

// The newer ids' single operations, with their arguments as the table gives them:
// "ID (arguments); ID (arguments)".
struct CallRow {
    const char* name;
    // One entry for each id: the id, then an optional list in parentheses. "504 (1)" gives effect
    // 504 a call with args[0] = 1, and "513" gives a call without arguments.
    std::string_view entries;
};

// The raw strings keep each backslash of a path as written, so it must not be doubled here, unlike
// in the wave tables above. Adjacent literals are joined by the compiler before parsing, so each
// piece but the last needs its closing "; " to separate the entries.
constexpr CallRow kCallRows[] = {
    {"ProcessEffect249", R"(494 ("effect\토마.bmp"); 774 ("유저인터페이스\item\배틀액스.bmp"))"},
    {"ProcessEffect228", "504 (1); 629 (3); 735 (10); 736 (11); 737 (12); 738 (13); 1135 (4)"},
    {"ProcessEffect506",
     R"(506 ("effect\whitelight.tga", 0); 850 ("effect\whitelight.tga", 2); 932 ("effect\whitelight.tga", 3))"},
    {"ProcessEffect363", "509 (2); 519 (3); 545 (4)"},
    {"ProcessEffect328", "510 (1)"},
    {"ProcessEffect513", "513"},
    {"ProcessEffect514", R"(514 ("effect\ring_blue.tga"))"},
    {"ProcessEffect517", R"(517 ("effect\white02.bmp"))"},
    {"ProcessEffect520", R"(520 ("effect\shield_boomerang.bmp"))"},
    {"ProcessEffect522", "522"},
    {"ProcessEffect348",
     R"(523 ("effect\Tarot01.tga", 1); 524 ("effect\Tarot02.tga", 1); 525 ("effect\Tarot03.tga", 1); )"
     R"(526 ("effect\Tarot04.tga", 1); 527 ("effect\Tarot05.tga", 1); 528 ("effect\Tarot06.tga", 1); )"
     R"(529 ("effect\Tarot07.tga", 1); 530 ("effect\Tarot08.tga", 1); 531 ("effect\Tarot09.tga", 1); )"
     R"(532 ("effect\Tarot10.tga", 1); 533 ("effect\Tarot11.tga", 1); 534 ("effect\Tarot12.tga", 1); )"
     R"(535 ("effect\Tarot13.tga", 1); 536 ("effect\Tarot14.tga", 1); 554 ("effect\freeze_a.bmp", 2); )"
     R"(693 ("effect\glow01.bmp", 14); 694 ("effect\glow02.bmp", 14); 701 ("effect\glow11.bmp", 15); )"
     R"(702 ("effect\glow12b .bmp", 14); 755 ("effect\마법진1-3.bmp", 19); 788 ("effect\베놈_상태.bmp", 22); )"
     R"(789 ("effect\빙결_상태.bmp", 22); 790 ("effect\발화_상태.bmp", 22); 902 ("pe_fur1_01.bmp", 1); )"
     R"(940 ("effect\얼음결정체1.tga", 22))"},
    {"ProcessEffect298",
     R"(541 ("유저인터페이스\item\버서크포션.bmp", 1); 600 ("유저인터페이스\item\베넘나이프.bmp", 3); )"
     R"(613 ("유저인터페이스\item\수리검.bmp", 3); 614 ("유저인터페이스\item\쿠나이_독.bmp", 3); )"
     R"(615 ("유저인터페이스\item\풍마_열화.bmp", 3); 616 ("effect\coin_a.bmp", 3); )"
     R"(914 ("유저인터페이스\item\폭탄버섯포자.bmp", 1))"},
    {"ProcessEffect543", R"(546 ("effect\white02.bmp", 2))"},
    {"ProcessEffect551", "551 (0); 1204 (99)"},
    {"ProcessEffect552", R"(552 ("effect\ring_blue.tga"))"},
    {"ProcessEffect556", R"(556 ("effect\thunder_ball_0001.bmp", 1))"},
    {"ProcessEffect557", "557 (0, 0, 0); 558 (1, 0, 0); 559 (0, 1, 0); 560 (1, 1, 0)"},
    {"ProcessEffect561", "561 (0); 562 (1)"},
    {"ProcessCircleTextured", R"(564 ("effect\ring_red.tga"))"},
    {"ProcessEffect570",
     "570 (0); 571 (1); 576 (2); 577 (3); 578 (4); 579 (5); 580 (6); 583 (7); 585 (9); 586 (10); 587 (11); "
     "588 (12); 589 (13); 631 (16); 634 (19); 638 (21); 639 (22); 640 (23); 641 (24); 642 (25); 645 (28); "
     "647 (29); 682 (32); 683 (33); 684 (34); 685 (35); 686 (36); 707 (37); 729 (38); 730 (39); 739 (53); "
     "740 (52); 741 (51); 742 (54); 743 (50); 912 (61); 919 (63); 947 (70); 948 (71); 949 (72); 950 (73); "
     "951 (74); 952 (75); 953 (76); 954 (77); 955 (78); 956 (79); 957 (80); 958 (81); 961 (82); 962 (83); "
     "1026 (84); 1028 (85); 1041 (86); 1053 (87); 1054 (88); 1120 (90)"},
    {"ProcessEffect307", R"(581 ("effect\cloud11.tga", 11); 719 ("effect\cloud11.tga", 12))"},
    {"ProcessEffect601", "601"},
    {"ProcessEffect453", "604 (2)"},
    {"ProcessEffect267", "606 (2); 607 (1)"},
    {"ProcessRedAfterImages", "617"},
    {"ProcessSpikeBurst", "79 (0); 619 (2)"},
    {"ProcessEffect239", R"(620 ("effect\ring_blue.tga", 14, 0, 0))"},
    {"ProcessEffect622", "622"},
    {"ProcessEffect665", "665"},
    {"ProcessEffect242", R"(671 ("effect\hanmoon1.tga", 3); 672 ("effect\hanmoon2.tga", 3))"},
    {"ProcessEffect335", "673 (2)"},
    {"ProcessEffect278", R"(674 ("effect\curse.bmp", 6))"},
    {"ProcessEffect336",
     R"(675 ("effect\guardK.tga", 2); 1032 ("effect\guardK.tga", 3); 1149 ("effect\guardK.tga", 4))"},
    {"ProcessSwirlMotes", "678 (2); 692 (3)"},
    {"ProcessEffect200", R"(679 ("effect\ring_white.tga", 1))"},
    {"ProcessSpinRings", R"(680 ("effect\pikapika2.bmp", 1))"},
    {"ProcessEffect689", "689 (0); 690 (1); 691 (2); 696 (3)"},
    {"ProcessEffect713", "713 (0); 714 (1); 946 (2)"},
    {"ProcessDetecting", "119 (0); 725 (2); 778 (3); 780 (4)"},
    {"ProcessStoneWall", "732"},
    {"ProcessFireBallVolley", "751"},
    {"ProcessPaleAfterImages", "752"},
    {"ProcessEffect757", R"(757 ("effect\emp shock.tga", 0))"},
    {"ProcessEffect758",
     R"(758 ("effect\회전카운터1.tga", 0, 0); 759 ("effect\회전카운터2.tga", 0, 0); 760 ("effect\회전카운터3.tga", 0, 0); )"
     R"(761 ("effect\회전카운터4.tga", 0, 0); 762 ("effect\회전카운터5.tga", 0, 0); 763 ("effect\회전카운터6.tga", 0, 0); )"
     R"(764 ("effect\회전카운터7.tga", 0, 0); 765 ("effect\회전카운터8.tga", 0, 0); 766 ("effect\회전카운터9.tga", 0, 0); )"
     R"(767 ("effect\회전카운터10.tga", 0, 0); 859 ("effect\priest_spell.bmp", 1, 0); )"
     R"(862 ("effect\priest_spell.bmp", 2, 0); 879 ("effect\kiss2.bmp", 2, 0))"},
    {"ProcessPoisonParticles", "20 (0); 125 (0); 772 (1); 924 (1)"},
    {"ProcessEffect223", R"(773 ("effect\ring_purple.tga", 1))"},
    {"ProcessEffect280", R"(783 ("effect\slash01.tga", 8); 784 ("effect\썬더스톰파티클.tga", 8))"},
    {"ProcessEffect331", R"(785 ("유저인터페이스\item\스패너.bmp", 2); 793 ("effect\white02.bmp", 3))"},
    {"ProcessEffect787", "787 (0)"},
    {"ProcessHalluCopyNpc", "792"},
    {"ProcessFrostDiver", "27 (0); 801 (3)"},
    {"ProcessEffect806", "806"},
    {"RunShadowCloak", "809"},
    {"ProcessEffect811", R"(811 ("effect\freezing_stick.bmp", 0))"},
    {"ProcessEffect232", "819 (2); 1210 (0)"},
    {"ProcessEffect821", "821 (0)"},
    {"ProcessHalluCopy", "824"},
    {"ProcessCircleBlack", "826 (2)"},
    {"ProcessEffect833", "833 (3)"},
    {"ProcessEffect827", R"(838 ("", 2, 0))"},
    {"ProcessEffect839", R"(839 ("effect\W_Comp_00.tga", "effect\W_Comp_24.tga", 0))"},
    {"ProcessEffect831",
     R"(840 (45, "", 3); 841 (45, "", 4); 842 (45, "", 5); 843 (45, "", 6); 844 (45, "", 7); 845 (45, "", 8); )"
     R"(903 (45, "", 10))"},
    {"ProcessEffect849", R"(849 ("effect\whitelight.tga", 0))"},
    {"ProcessEffect851", "851 (0); 852 (2)"},
    {"ProcessEffect853",
     "853 (0); 866 (2); 868 (3); 870 (4); 872 (5); 874 (6); 876 (7); 878 (8); 915 (9); 916 (10); 917 (11); "
     "918 (12); 922 (13); 927 (14); 929 (15)"},
    {"ProcessEffect856", R"(856 ("effect\melody_a.bmp", 0); 860 ("effect\melody_a.bmp", 1))"},
    {"ProcessEffect857", R"(857 ("effect\번개1.bmp", 0))"},
    {"ProcessEffect861",
     R"(861 ("effect\freeze_a.bmp", 2); 865 ("effect\freeze_a.bmp", 3); 867 ("effect\freeze_a.bmp", 4); )"
     R"(871 ("effect\freeze_a.bmp", 5); 873 ("effect\freeze_a.bmp", 6); 875 ("effect\freeze_a.bmp", 7); )"
     R"(877 ("effect\freeze_a.bmp", 8))"},
    {"ProcessEffect854", R"(863 (2, "effect\line3.tga"))"},
    {"ProcessEffect884", R"(884 ("effect\white02.bmp"))"},
    {"ProcessEffect330", "887 (8)"},
    {"ProcessEffect891", "891"},
    {"ProcessEffect892", "892"},
    {"ProcessEffect895", R"(895 ("effect\alpha_center.tga", 0, 0))"},
    {"ProcessEffect896", R"(896 ("effect\shockwave_c.bmp", 0, 0))"},
    {"ProcessEffect897", R"(897 ("effect\shockwave_c.bmp", 0, 0))"},
    {"ProcessEffect898", R"(898 ("effect\shockwave_c.bmp", 0, 0))"},
    {"ProcessEffect900", R"(900 ("effect\shockwave_c.bmp", 0, 0))"},
    {"ProcessEffect901", "901 (9); 923 (10); 941 (20)"},
    {"ProcessCircleWhite", "911"},
    {"ProcessEffect913", "913"},
    {"ProcessHalluCopy2", "925"},
    {"ProcessEffect933", "933 (0)"},
    {"ProcessEffect935", "935"},
    {"ProcessEffect939", R"(939 ("effect\ring_blue.tga", 0, 0, 0))"},
    {"ProcessEffect942", "942"},
    {"ProcessEffect1030", "1030"},
    {"ProcessParticleArc", "216 (3); 1052 (1)"},
    {"ProcessHalluDash", "1081"},
    {"ProcessEffect318", R"(1088 ("effect\ring_yellow.tga", 4))"},
    {"ProcessEffect321", R"(1185 ("effect\ring_red.tga", 1))"},
    {"ProcessEffect1205", "1205"},
    {"ProcessCloaking", "120; 744"},
};

/// Ids whose calls come in a fixed order: "Name(arguments); Name(arguments)".
struct SequenceRow {
    int32_t id;
    // Read by ParseEffectCalls, so the prefixes for repeat, level and frame may be used here too.
    std::string_view calls;
};

// The order within a row is the order in which the calls run on a tick. Arguments are sorted by
// kind, not by place: ("effect\mjin2.tga", 0) fills texts[0] and args[0].
constexpr SequenceRow kSequences[] = {
    {539,
     R"(ProcessEffect298("유저인터페이스\item\화염병.bmp", 10); ProcessEffect298("유저인터페이스\item\염산병.bmp", 11))"},
    {582, "ProcessEffect338(11, 0); ProcessEffect338(10, 0)"},
    {650, R"(ProcessMagicDisc("effect\mjin2.tga", 0); ProcessMagicDisc("effect\mjin.tga", 1); )"
          R"(ProcessWideSpinRings("effect\pikapika2.bmp"); ProcessEffect650Ring("effect\ring_blue.tga"))"},
    {681, R"(ProcessEffect348("effect\구체2.bmp", 12); ProcessEffect348("effect\구체3.bmp", 13); )"
          R"(ProcessEffect348("effect\구체4.bmp", 11); ProcessEffect348("effect\구체5.bmp", 10))"},
    {687,
     R"(ProcessMagicDisc("effect\마법진1-1.bmp", 4); ProcessMagicDisc("effect\마법진1-2.bmp", 14); )"
     R"(ProcessMagicDisc("effect\마법진1-3.bmp", 4))"},
    {688,
     R"(ProcessMagicDisc("effect\마법진2-1.bmp", 4); ProcessMagicDisc("effect\마법진2-2.bmp", 14); )"
     R"(ProcessMagicDisc("effect\마법진2-3.bmp", 4))"},
    {700, R"(ProcessEffect348("effect\구체12.bmp", 12); ProcessEffect348("effect\구체3.bmp", 13); )"
          R"(ProcessEffect348("effect\구체14.bmp", 11); ProcessEffect348("effect\구체15.bmp", 10))"},
    {703, R"(ProcessEffect703("effect\alpha_upper.tga", 0); ProcessEffect202(4))"},
    {710, R"(ProcessEffect348("effect\b.bmp", 18); ProcessEffect348("effect\glow02.bmp", 16); )"
          R"(ProcessEffect348("effect\glow02.bmp", 17); ProcessEffect202(5))"},
    {712, R"(ProcessEffect348("effect\b.bmp", 18); ProcessEffect348("effect\glow03.bmp", 16); )"
          R"(ProcessEffect348("effect\glow03.bmp", 17); ProcessEffect202(7))"},
    {715, R"(ProcessEffect374("effect\ring_blue.tga", 10); ProcessEffect374("effect\ring_blue.tga", 11))"},
    {716, R"(ProcessEffect374("effect\ring_blue.tga", 10); ProcessEffect374("effect\ring_blue.tga", 11))"},
    {796, R"(ProcessEffect435("effect\storm2.tga", 10); ProcessEffect796("effect\white01.bmp", 0))"},
    {822, R"(ProcessEffect242("effect\twirl.bmp", 4); ProcessEffect822(0))"},
    {827, R"(ProcessEffect827("", 0, 0); ProcessEffect822(1))"},
    {828, R"(ProcessEffect242("effect\bbbb.bmp", 4); ProcessEffect822(2))"},
    {829, R"(ProcessEffect827("", 1, 0); ProcessEffect827("", 1, 120); ProcessEffect827("", 1, 240); )"
          R"(ProcessEffect822(2))"},
    {831, R"(ProcessEffect831(45, "", 0); ProcessEffect831Circle("effect\cir0002.bmp", 3))"},
    {834, "ProcessEffect337(0); ProcessEffect337(45)"},
    {854, R"(ProcessEffect854(0, "effect\line3.tga"); ProcessEffect854Notes("effect\melody_a.bmp", 0); )"
          R"(ProcessEffect854Notes("effect\melody_b.bmp", 0))"},
    {858, R"(ProcessEffect854(1, "effect\line3.tga"); ProcessEffect854Notes("effect\melody_a.bmp", 1); )"
          R"(ProcessEffect854Notes("effect\melody_b.bmp", 1))"},
    {880, R"(ProcessEffect880(45, "", 1); ProcessEffect880(25, "", 1))"},
    {881, R"(ProcessSpinRings("effect\emp shock.tga", 2); ProcessSpinRings("effect\cir0002.bmp", 3))"},
    {883, R"(ProcessEffect883("effect\ef_epitree.tga", 30); ProcessEffect754Setup(); )"
          R"(ProcessEffect754("effect\alpha_down.tga", 1))"},
    {888, "ProcessEffect888(0, 0); ProcessEffect888(0, 180)"},
    {921, "ProcessEffect570(64); ProcessEffect570(65)"},
    {931, R"(ProcessEffect849("effect\whitelight.tga", 2); ProcessEffect849("effect\whitelight.tga", 1))"},
    {969, R"(ProcessEffect969("effect\melody_a.bmp", 1); ProcessEffect969("effect\melody_b.bmp", 1); )"
          R"(ProcessEffect969("effect\melody_a.bmp", 1); ProcessEffect969("effect\melody_b.bmp", 1))"},
};

// These ids are claimed with no name and no calls, which keeps an id that deliberately does
// nothing apart from one that no table mentions.
constexpr std::string_view kNothing =
    "511, 591, 657-664, 855, 968, 974, 976-986, 989-1002, 1005, 1007-1014, 1022-1025, 1027, 1034-1036, 1039, "
    "1056, 1058-1064, 1066-1071, 1073-1080, 1083-1087, 1089-1114, 1116-1119, 1121, 1123-1130, 1133, 1134, "
    "1136-1144, 1146, 1147, 1151-1184, 1186-1194, 1196-1203, 1211-1223, 1225-1240";
// The STR animation is stepped but its end is not taken as the effect's end, so these effects need
// something else to finish them.
constexpr std::string_view kStrIgnored =
    "491, 492, 507, 508, 646, 649, 670, 699, 704, 705, 706, 709, 721, 731, 987, 988, 1006";
// Here the animation runs through the ProcessStrEffect handler, and that call's result decides
// whether the effect goes on.
constexpr std::string_view kStrResult =
    "52, 64, 70, 109, 110, 126, 135, 139, 141, 143, 144, 146-152, 156-158, "
    "167-169, 181, 182, 186-194, 197, 199, 213, 214, 235, 268, 371, 372, "
    "569, 603, 717, 959, 960, 964, 965, 966, 967, 975, 1019, 1020, 1021, "
    "1029, 1031, 1033, 1055";

/// What the built-in tables' texts got wrong, filled while the rows are built (empty when whole).
std::vector<std::string>& TableFaults() {
    // A static inside the function exists from the first use, so faults can be added while the
    // table is still being built, whatever order the program's globals start in.
    static std::vector<std::string> faults;
    return faults;
}

const std::vector<EffectRow>& Rows();

void SkipBlanks(std::string_view s, size_t& i) {
    // Commas count as blanks, so "1, 2" and "1 2" read alike and a doubled comma adds no argument.
    while (i < s.size() && (s[i] == ' ' || s[i] == ','))
        ++i;
}

/// "(1, "a", -2, 2.5)" at `i` into the call's numbers, decimals and texts, each in their order;
/// no "(" at `i` is a call without arguments. False with the fault named, `i` where it was seen:
/// a text or list that does not end, a character that starts no argument, a number out of range,
/// or more arguments of a kind than the call holds (never dropped: the call would run otherwise).
bool ParseArguments(std::string_view s, size_t& i, EffectCall& call, std::string& fault) {
    if (i >= s.size() || s[i] != '(')
        return true;
    ++i;
    // Each kind has its own counter, so a handler sees the position among arguments of that kind.
    // For ("effect\ring_blue.tga", 14, 0, 0) the path is texts[0] and 14 is args[0], not args[1].
    size_t ints = 0, reals = 0, texts = 0;
    // The lambda reads i by reference at the moment of failure, so the reported position is
    // wherever i stands then.
    const auto fail = [&](std::string what) {
        fault = std::move(what) + " at " + std::to_string(i);
        return false;
    };
    // The blanks are skipped both before the first argument and after each one, also after a
    // continue, so the body always starts on a character that must open an argument.
    for (SkipBlanks(s, i); i < s.size() && s[i] != ')'; SkipBlanks(s, i)) {
        if (s[i] == '"') {
            // There is no escape character: a text runs to the next quote, so it cannot contain
            // one, and its backslashes are kept as they are.
            const size_t end = s.find('"', i + 1);
            if (end == std::string_view::npos)
                return fail("a text without its closing quote");
            if (texts == std::size(call.texts))
                return fail("more than " + std::to_string(std::size(call.texts)) + " texts");
            call.texts[texts++] = plat::codepage::K(s.substr(i + 1, end - i - 1));
            // Resume after the closing quote; staying on it would open a new text there.
            i = end + 1;
            continue;
        }
        const size_t start = i;
        // Parts of the number may already be read when the fault is found, so i goes back to the
        // sign or first digit and the message points at the argument's start.
        const auto failAtStart = [&](std::string what) {
            i = start;
            return fail(std::move(what));
        };
        // A sign on its own passes here and is refused below, because it brings no digits.
        const bool negative = s[i] == '-';
        if (negative)
            ++i;
        // The wider type lets the range check come after the multiplication: n is at most
        // INT32_MAX before each digit, so the next value still fits. The check ignores the sign,
        // so -2147483647 is the lowest number that can be written.
        int64_t n = 0;
        size_t digits = 0;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++digits)
            if ((n = n * 10 + (s[i] - '0')) > INT32_MAX)
                return failAtStart("a number out of range");
        // The dot alone chooses the kind: "2" goes to args, while "2.0" goes to reals. A handler
        // that reads reals therefore needs the dot in the table text.
        const bool decimal = i < s.size() && s[i] == '.';
        // The whole part is carried over and each further digit is added at a tenth of the
        // previous scale: "2.25" gives 2, then 2 + 2 * 0.1, then + 5 * 0.01.
        float v = static_cast<float>(n), scale = 0.1f;
        if (decimal)
            for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++digits, scale *= 0.1f)
                v += static_cast<float>(s[i] - '0') * scale;
        // Digits on either side of the dot count, so ".5" and "5." are accepted, but a lone "-" or
        // "." or a letter is not. This check also ensures that the loop moves forward on each
        // pass.
        if (digits == 0)
            return failAtStart("a character that starts no argument");
        // A reference, so that the increment at the store below advances the counter of the chosen
        // kind.
        size_t& count = decimal ? reals : ints;
        const size_t room = decimal ? std::size(call.reals) : std::size(call.args);
        if (count == room)
            return failAtStart("more than " + std::to_string(room) + (decimal ? " decimals" : " numbers"));
        if (decimal)
            call.reals[count++] = negative ? -v : v;
        else
            call.args[count++] = static_cast<int32_t>(negative ? -n : n);
    }
    // The loop also stops when the text runs out, and only a closing parenthesis makes the list
    // complete.
    if (i >= s.size())
        return fail("an argument list without its closing parenthesis");
    // Leave i just after the parenthesis, where the callers look for the next separator.
    ++i;
    return true;
}

EffectRow& Claim(std::vector<EffectRow>& rows, int id, const char* family, std::string name) {
    return ClaimEffectRow(rows, id, family, std::move(name));
}

// Sets the name only. The handler is filled in at the end of Build, and a caller adds arguments,
// repeat and frame where it needs them.
EffectCall CallOf(std::string name) {
    EffectCall call;
    call.name = std::move(name);
    return call;
}

std::vector<EffectRow> Build() {
    // One row for each possible id, so the id is the index and rows that no table claims still
    // exist.
    std::vector<EffectRow> rows(effect_ids::kCount);
    effect_ids::ForEach("19, 243", [&](int id) { Claim(rows, id, "no handler", "").invalid = true; });
    for (const IdFamily& f : kIdFamilies)
        effect_ids::ForEach(f.ids, [&](int id) {
            EffectRow& row = Claim(rows, id, f.family, "ProcessEffect" + std::to_string(id));
            // Calls are appended, so an id claimed by two tables would run both calls while
            // showing only the last claim's name.
            row.calls.push_back(CallOf(row.name));
        });
    for (const NamedRow& n : kNamed)
        effect_ids::ForEach(
            n.ids, [&](int id) { Claim(rows, id, n.family, n.name).calls.push_back(CallOf(n.name)); });
    for (const WaveRow& w : WaveRows())
        effect_ids::ForEach(w.ids, [&](int id) {
            EffectRow& row = Claim(rows, id, "STR with sounds", w.name);
            // The waves and shakes stay as data in the row; these effects get no call, and
            // RunEffectRow plays them by frame.
            row.waves = w.waves;
            row.shakes = w.shakes;
            row.str = StrStep::Result;
        });
    {
        // The fire hit's wave is drawn at random from the fire element's two: a call, not data.
        EffectRow& row = Claim(rows, 49, "STR with sounds", "ProcessFireHit");
        row.calls.push_back(CallOf("ProcessFireHit"));
        row.str = StrStep::Result;
    }
    for (const CallRow& c : kCallRows) {
        const std::string_view s = c.entries;
        size_t i = 0;
        for (SkipBlanks(s, i); i < s.size();) {
            int id = 0;
            const size_t start = i;
            // Reading stops as soon as the value reaches kCount, so a long run of digits cannot
            // overflow the int; the check below then refuses the entry.
            while (i < s.size() && s[i] >= '0' && s[i] <= '9' && id < effect_ids::kCount)
                id = id * 10 + (s[i++] - '0');
            EffectCall call = CallOf(c.name);
            std::string fault;
            // The break gives up the remaining entries of this row, since the reading position can
            // no longer be relied on. Entries already read keep their calls, and the other rows
            // are still processed.
            if (i == start || id >= effect_ids::kCount) {
                TableFaults().push_back(std::string(c.name) + ": no effect id at " + std::to_string(start));
                break;
            }
            SkipBlanks(s, i);
            // An id without parentheses passes with an empty argument list, which is how "120;
            // 744" is read.
            if (!ParseArguments(s, i, call, fault)) {
                TableFaults().push_back("effect " + std::to_string(id) + ": " + fault);
                break;
            }
            // The row is claimed only once its arguments have parsed, so a faulty entry leaves its
            // id without this claim and is visible in the fault list.
            EffectRow& row = Claim(rows, id, "one operation", c.name);
            row.calls.push_back(std::move(call));
            // Move over the separator to the next id. At the end of the text this reaches s.size()
            // and ends the outer loop.
            while (i < s.size() && (s[i] == ';' || s[i] == ' '))
                ++i;
        }
    }
    // Cloaking plays its wave on frame 0 and keeps the owner translucent.
    for (int id : {120, 744}) {
        // This has to follow the call table, which claims both ids and would otherwise set the
        // family back. Only the label and waves change; the call stays.
        rows[static_cast<size_t>(id)].family = "sound and owner alpha";
        rows[static_cast<size_t>(id)].waves = {{0, "effect\\assasin_cloaking.wav"}};
    }
    for (const SequenceRow& q : kSequences) {
        // The whole call list is assigned, not appended. If the text has a fault the list comes
        // back empty, so the row is claimed but runs none of its calls.
        Claim(rows, q.id, "several operations", "ProcessNewEffect").calls = EffectTableCalls(q.id, q.calls);
    }
    for (int id = 813; id <= 818; ++id) {
        EffectRow& row = Claim(rows, id, "operation and STR", "ProcessEffect813");
        EffectCall call = CallOf("ProcessEffect813");
        // The six ids share one handler and differ in this number, from 0 for 813 to 5 for 818.
        call.args[0] = id - 813;
        row.calls.push_back(std::move(call));
        row.str = StrStep::Ignored;
    }
    effect_ids::ForEach(kNothing, [&](int id) { Claim(rows, id, "nothing", ""); });
    effect_ids::ForEach(
        kStrIgnored, [&](int id) { Claim(rows, id, "STR only", "StepStrAnimation").str = StrStep::Ignored; });
    effect_ids::ForEach(kStrResult, [&](int id) {
        EffectRow& row = Claim(rows, id, "STR only", "ProcessStrEffect");
        row.calls.push_back(CallOf("ProcessStrEffect"));
        // Without this flag the handler's false would be ignored and the effect would outlive its
        // animation.
        row.callEnds = true;
    });
    // Has to come before the flags and the name matching below, so that the rows it adds take part
    // in both.
    AddOwnerEffectRows(rows);
    // Handlers whose false ends their effect at once.
    for (int id : {10, 13, 23, 40, 86, 89, 170, 195, 1051})
        rows[static_cast<size_t>(id)].callEnds = true;
    // Only marks the rows; RunEffectRow does not read the flag, so it is for the code that decides
    // when a row is run.
    effect_ids::ForEach(kAlwaysRun, [&](int id) { rows[static_cast<size_t>(id)].alwaysRun = true; });

    for (EffectRow& row : rows)
        for (EffectCall& call : row.calls) {
            // The lists are searched to the end without stopping, so for a name found in several
            // places the last match wins: a skill handler replaces an owner handler, which
            // replaces a general one.
            for (const auto* list : {&EffectHandlers(), &OwnerEffectHandlers(), &SkillFxHandlers()})
                for (const EffectHandlerEntry& h : *list)
                    if (call.name == h.name)
                        call.handler = h.handler;
            if (!call.handler) {
                call.pending = true;
                row.pending = true;
            }
        }
    return rows;
}

const std::vector<EffectRow>& Rows() {
    // Initialised once, on the first call. Code that runs inside Build must not call Rows or
    // anything that uses it, because that would enter this initialisation again before it has
    // finished.
    static const std::vector<EffectRow> rows = Build();
    return rows;
}

/// Until its builder lands, a handler follows the owner (as most handlers do) and does nothing else.
bool Pending(CVelEffect& effect, const EffectCall& call) {
    // Keeps the effect on its owner so that whatever else the row plays, such as waves, is at the
    // right place.
    if (effect.m_owner)
        effect.m_pos = effect.m_owner->m_pos;
    // An empty std::function tests false, so nothing happens until a hook has been set.
    if (auto& hook = PendingEffectHook())
        hook(effect, call);
    // True keeps the effect alive even in a row where results count.
    return true;
}

} // namespace

std::function<void(CVelEffect&, const EffectCall&)>& PendingEffectHook() {
    // Returned by reference so that a caller can assign the hook; there is one for the whole
    // program, shared by all effects.
    static std::function<void(CVelEffect&, const EffectCall&)> hook;
    return hook;
}

EffectRow& ClaimEffectRow(std::vector<EffectRow>& rows, int id, const char* family, std::string name) {
    // The id is not checked, so callers must pass one from 0 to kCount - 1.
    EffectRow& row = rows[static_cast<size_t>(id)];
    // Counts the claims, so an id taken by two tables can be told from one taken once. Calls,
    // waves and flags from an earlier claim are left in place; only family and name are replaced.
    ++row.assigned;
    row.family = family;
    row.name = std::move(name);
    return row;
}

std::vector<EffectCall> ParseEffectCalls(std::string_view s, std::string* fault) {
    std::vector<EffectCall> calls;
    size_t i = 0;
    // Any fault returns an empty list, never the calls read so far, so a sequence runs whole or
    // not at all. The fault text is written only if the caller passed a place for it.
    const auto fail = [&](const std::string& what) {
        if (fault)
            *fault = what + " at " + std::to_string(i);
        return std::vector<EffectCall>{};
    };
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const auto isNameChar = [&](char c) {
        return c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || isDigit(c);
    };
    for (;;) {
        // Empty entries are skipped too, so a trailing ";" or a doubled one does no harm.
        while (i < s.size() && (s[i] == ' ' || s[i] == ';'))
            ++i;
        if (i >= s.size())
            return calls;
        // Prefixes: "3*" makes the call three times, "L*" once per level, "0@" on frame 0 only.
        int repeat = 1, frame = -1;
        bool byLevel = false;
        // Prefixes may be combined in either order: "0@3*Name" and "3*0@Name" both give three
        // calls on frame 0. If the same one is given twice, the last counts.
        for (;;) {
            if (s.substr(i, 2) == "L*") {
                byLevel = true;
                i += 2;
                continue;
            }
            // Look ahead with j and leave i alone until a "*" or "@" confirms the prefix; digits
            // without one end the loop and are then refused as the start of a name.
            size_t j = i;
            int64_t n = 0;
            // Every digit is read; a count past the integers stays just past them.
            for (; j < s.size() && isDigit(s[j]); ++j)
                n = std::min<int64_t>(n * 10 + (s[j] - '0'), int64_t{INT32_MAX} + 1);
            if (j == i || j >= s.size() || (s[j] != '*' && s[j] != '@'))
                break;
            // i still stands on the number's first digit here, so that is the position reported.
            if (n > INT32_MAX)
                return fail("a count out of range");
            (s[j] == '*' ? repeat : frame) = static_cast<int>(n);
            i = j + 1;
        }
        const size_t nameStart = i;
        while (i < s.size() && isNameChar(s[i]))
            ++i;
        // The first test also guards the second: when no name character was read, nameStart may be
        // at the end of the text and must not be indexed.
        if (i == nameStart || isDigit(s[nameStart]))
            return fail("a call without a name");
        EffectCall call = CallOf(std::string(s.substr(nameStart, i - nameStart)));
        // A call by level takes its count from the effect when it runs, so a number given beside
        // "L*" is dropped.
        call.repeat = byLevel ? 1 : repeat;
        call.frame = frame;
        call.byLevel = byLevel;
        std::string why;
        if (!ParseArguments(s, i, call, why)) {
            // The reason already carries its position, so it is passed on as it is; going through
            // fail would add a second one.
            if (fault)
                *fault = why;
            return {};
        }
        while (i < s.size() && s[i] == ' ')
            ++i;
        // Two calls with only a blank between them are refused, so a forgotten separator is
        // reported instead of being read as two calls.
        if (i < s.size() && s[i] != ';')
            return fail("a call not followed by \";\"");
        calls.push_back(std::move(call));
    }
}

std::vector<EffectCall> EffectTableCalls(int effectId, std::string_view calls) {
    std::string fault;
    std::vector<EffectCall> out = ParseEffectCalls(calls, &fault);
    // The effect id is put in front, because the parser knows only the position within its own
    // text. A faulty text still returns normally, with an empty list.
    if (!fault.empty())
        TableFaults().push_back("effect " + std::to_string(effectId) + ": " + fault);
    return out;
}

const std::vector<std::string>& EffectTableFaults() {
    // Building the table is what fills the list, so it must happen first; without this an early
    // caller would see no faults. Not to be called while the table is being built.
    Rows();
    return TableFaults();
}

const EffectRow& EffectRowOf(int effectId) {
    // Shared by all ids outside the table, negative ones included, so the caller gets a valid
    // reference and needs no null check.
    static const EffectRow none;
    if (effectId < 0 || effectId >= effect_ids::kCount)
        return none;
    return Rows()[static_cast<size_t>(effectId)];
}

namespace {

void PlayRowWave(CVelEffect& effect, const EffectWave& w) {
    // Both owner places move the effect itself, not just the sound, so the new position stays for
    // the rest of the tick. Without an owner the wave plays from where the effect is.
    if (w.place == WavePlace::Owner || w.place == WavePlace::OwnerListener)
        if (effect.m_owner)
            effect.m_pos = effect.m_owner->m_pos;
    if (w.place == WavePlace::Listener || w.place == WavePlace::OwnerListener)
        PlayListenerWave(effect, w.wave.c_str(), w.height);
    else
        effect.PlayEffectWave(w.wave.c_str(), w.height);
}

void PlayRowWaves(CVelEffect& effect, const EffectRow& row) {
    // Frame -1 plays the wave on each tick; any other value plays it when the effect's frame is
    // equal to it.
    for (const EffectWave& w : row.waves)
        if (w.frame == effect.m_frame || w.frame == -1)
            PlayRowWave(effect, w);
}

/// Runs calls [from, to) of the row; false when a counted result said to end.
bool RunCalls(CVelEffect& effect, const EffectRow& row, size_t from, size_t to, bool& keep) {
    // The second bound is needed because the caller's split point comes from the row and may be
    // larger than the number of calls.
    for (size_t c = from; c < to && c < row.calls.size(); ++c) {
        const EffectCall& call = row.calls[c];
        // Frame -1 means any tick. A prefix such as "0@" ends up here, so that call is passed over
        // on all other frames.
        if (call.frame != -1 && call.frame != effect.m_frame)
            continue;
        if (call.byLevel) {
            // The row is shared by all effects with this id and is const, so the changing argument
            // goes into a copy.
            EffectCall turn = call;
            for (int32_t n = 0; n < effect.m_level; ++n) {
                // args[0] alternates and replaces whatever the table gave: level 3 makes three
                // calls with 0, 1, 0. At level 0 or the default -1 the loop makes none.
                turn.args[0] = n % 2;
                const bool r = turn.handler ? turn.handler(effect, turn) : Pending(effect, turn);
                if (row.callEnds)
                    keep = r;
            }
            continue;
        }
        for (int32_t n = 0; n < call.repeat; ++n) {
            const bool r = call.handler ? call.handler(effect, call) : Pending(effect, call);
            // The result is overwritten, not combined, so the last counted call decides: a true
            // after a false keeps the effect going. A false does not stop the remaining calls
            // either.
            if (row.callEnds)
                keep = r;
        }
    }
    return keep;
}

} // namespace

bool RunEffectRow(CVelEffect& effect, const EffectRow& row) {
    // The wrap comes before all frame tests, so the events of frame 0 play again on the same tick.
    // With restartAt 40 the frames run from 0 to 39; 0 turns the restart off.
    if (row.restartAt > 0 && effect.m_frame >= row.restartAt)
        effect.m_frame = 0;
    // Either follow the owner on each tick or be placed on it on one frame only. This precedes the
    // waves and calls so that they start from the new position.
    if ((row.followOwner || row.placeAtFrame == effect.m_frame) && effect.m_owner)
        effect.m_pos = effect.m_owner->m_pos;
    // Early by default; a row with wavesLast plays them after its calls instead, at whatever
    // position those calls have left.
    if (!row.wavesLast)
        PlayRowWaves(effect, row);
    for (int32_t frame : row.shakes)
        if (frame == effect.m_frame)
            EffectCameraShake(row.shakeValue);
    bool keep = true;
    // Splits the calls into those before and those after the owner steps. Without the clamp a
    // negative value would turn into a huge size_t and put every call into the first group.
    const auto first = static_cast<size_t>(std::max(row.callsFirst, 0));
    // The return value can be ignored because keep is passed by reference and carries on into the
    // second group, where a later counted call may change it.
    RunCalls(effect, row, 0, first, keep);
    // The owner steps always run in this fixed order, between the two groups, and none of them has
    // a say in whether the effect ends.
    RunOwnerRequests(effect, row.requests);
    RunOwnerTints(effect, row.tints);
    RunOwnerSpins(effect, row.spins);
    RunOwnerMessages(effect, row.messages);
    RunCalls(effect, row, first, row.calls.size(), keep);
    if (row.wavesLast)
        PlayRowWaves(effect, row);
    // Tested only after the owner steps and late waves, so these still happen on the last tick;
    // the STR animation is not stepped any more.
    if (!keep)
        return false;
    switch (row.str) {
    case StrStep::None:
        break;
    case StrStep::Ignored:
        effect.StepStrAnimation(0, row.strDy, 0);
        break;
    case StrStep::Result:
        // Here the animation decides: the effect ends when the step returns false. In the other
        // two cases the row goes on until a counted call or something outside ends it.
        return effect.StepStrAnimation(0, row.strDy, 0);
    }
    return true;
}
