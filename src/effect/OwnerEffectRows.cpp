// The rows of the effects written into the dispatchers themselves: sounds before the STR
// animation, render modifiers and tints of the owner, spins, messages, calls with fixed arguments
// and bursts of calls. Each row is data; only what no row can say is a handler (OwnerHandlers.cpp).
#include "actor/AbleToMakeEffect.h"
#include "effect/EffectDuration.h"
#include "effect/OwnerEffects.h"
#include "platform/text/Codepage.h"

#include <string>

namespace {

// These labels are handed to ClaimEffectRow with each id and name the group a row belongs to. They
// do not steer anything in this code; the id, the calls and the fields set on the row do that.
constexpr const char* kDispatcher = "coded in the dispatcher";
constexpr const char* kFixed = "fixed arguments";
constexpr const char* kBlinks = "owner blinks and tints";
constexpr const char* kModifiers = "owner render modifiers";
constexpr const char* kSounds = "timed sounds of the newer ids";
constexpr const char* kRepeats = "repeats, shakes and owner messages";
constexpr const char* kStrSounds = "STR with sounds";
constexpr const char* kAfterImages = "after-images";

// Serves two purposes: as the end of a window it means the window never closes, and as the default
// cap in Lin it means the value is not limited.
constexpr int32_t kAll = INT32_MAX;
// One-letter places keep the wave tables narrow. F is the default of W, so a wave written without
// a place belongs to the owner; E and L have to be asked for.
constexpr WavePlace F = WavePlace::Owner;
constexpr WavePlace E = WavePlace::Effect;
constexpr WavePlace L = WavePlace::Listener;

// Sets only the base colour. The second triple and the TintKind keep their defaults, so a row that
// needs either one writes out OwnerColour in full, as 379 and 380 do.
OwnerColour Rgb(int r, int g, int b) { return OwnerColour{{r, g, b}}; }
// Besides being a tint of its own for 1065 and 1131, this is the colour a blink shows on its odd
// frames unless the row passes another one.
const OwnerColour kWhite = Rgb(255, 255, 255);

FrameWindow Frames(int from, int to = kAll) { return FrameWindow{from, to}; }
// The trailing 2 and 1 make the window pick one frame out of two. The same two fields give other
// rhythms where a row writes FrameWindow out, such as 10 and 5 in row 387.
FrameWindow Even(int from, int to) { return FrameWindow{from, to, 2, 1}; }
/// f × mul + add on every frame, at most `max`.
FrameValue Lin(int mul, int add, int max = kAll) { return FrameValue{0, kAll, mul, 1, add, max}; }
// The frame is multiplied by 0, so only the added v is left, on every frame of the effect.
FrameValue Const(int v) { return Lin(0, v); }

// Wave names are written as literals here and go through the code page helper, since many hold
// Korean characters. The tables that may have no wave use nullptr and test it before calling this,
// so W itself is written for a real name only.
EffectWave W(int frame, const char* wave, WavePlace place = F, float height = 0) {
    return EffectWave{frame, plat::codepage::K(wave), height, place};
}

// Claims rows in the caller's vector and hands out references to them. Finish with one row before
// claiming the next: if a claim makes the vector grow, its elements move and an older reference
// dangles. The functions below keep to this by filling each row straight after its claim. The
// builder holds the vector by reference, so the vector must outlive it.
class RowBuilder {
  public:
    explicit RowBuilder(std::vector<EffectRow>& rows) : m_rows(rows) {}

    /// The id's row, named after the id as its entry in the dispatcher is.
    EffectRow& Row(int id, const char* family, const std::string& calls = "") {
        // The name follows the id, for example ProcessEffect343 for 343. A row that has to be
        // known by another name overwrites it afterwards, as 750 does.
        EffectRow& row = ClaimEffectRow(m_rows, id, family, "ProcessEffect" + std::to_string(id));
        // The call text is parsed once here into the row's call list. Code that sets row.calls
        // later replaces this result, while row 343 claims without text and appends its own calls.
        row.calls = EffectTableCalls(id, calls);
        return row;
    }
    /// One row per id of the list with the same calls.
    void Rows(std::string_view ids, const char* family, const std::string& calls) {
        // The list is text such as "200, 397" or "204-207, 210", where a dash stands for a run of
        // ids. The call text is parsed again for each id, since the id is an argument of the
        // parse.
        effect_ids::ForEach(ids, [&](int id) { Row(id, family, calls); });
    }
    // For effects built around an STR animation. The default, Result, ends the effect with the
    // animation; Ignored lets it live on to its own duration whatever the animation does.
    EffectRow& StrRow(int id, const char* family, std::vector<EffectWave> waves,
                      StrStep str = StrStep::Result) {
        EffectRow& row = Row(id, family);
        row.waves = std::move(waves);
        row.str = str;
        return row;
    }

  private:
    std::vector<EffectRow>& m_rows;
};

// Builds call text for a run of numbers, with the last value included. Range("ProcessEffect409(",
// 0, 315, 45, ")") gives eight calls, for 0, 45 and so on up to 315. Each call ends in "; ", so
// more text can follow directly. The step must be above 0, or the loop would not come to its end.
std::string Range(const std::string& before, int from, int to, int step, const std::string& after) {
    std::string out;
    for (int v = from; v <= to; v += step)
        out += before + std::to_string(v) + after + "; ";
    return out;
}
// Repeats a whole group, where a count in the text such as 20*ProcessEffect264 repeats one call.
// The order differs: Times(4, "A; B") gives A, B, A, B and so on, so paired calls stay side by
// side. A count of 0 or less gives an empty string.
std::string Times(int n, const std::string& group) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += group + "; ";
    return out;
}

/// Thirty light motes, then sixteen bolt calls: four pictures for each quarter of the circle.
std::string MotesAndBolts(int variant) {
    // The variant is the last argument of each of the 46 calls made here. Row 411 passes 0 and row
    // 1150 passes 1; nothing else differs between their call lists.
    const std::string v = std::to_string(variant);
    std::string calls = Times(30, R"(ProcessEffect411("effect\whitelight.tga", )" + v + ")");
    // k turns into the angles 0, 90, 180 and 270. Each angle gets the four pictures in the order
    // 1, 2, 3, 2, so the third picture is the peak and the second is used on both sides of it.
    for (int k = 0; k < 4; ++k)
        for (const char* p : {"peong1", "peong2", "peong3", "peong2"})
            calls += std::string(R"(ProcessEffect411b("effect\)") + p + R"(.tga", )" +
                     std::to_string(90 * k) + ", " + v + "); ";
    return calls;
}

// ---------------------------------------------------------------- the older dispatchers

void AddStrSoundRows(RowBuilder& b) {
    // STR animations with a sound, ending with the animation.
    const struct {
        std::string_view ids;
        int frame;
        const char* wave;
        float height;
        WavePlace place;
    } rows[] = {
        {"204-207, 210", 0, "_heal_effect.wav", -80, F},   {"208, 209, 211", 0, "effect\\흡기.wav", -80, F},
        {"234", 0, "effect\\sage_spell breake.wav", 0, F}, {"245", 0, "effect\\cru_holy cross.wav", 0, L},
        {"255-258", 10, "_enemy_hit_wind1.wav", -150, F},  {"269-272", 6, "effect\\복호격.wav", 0, F},
        {"273", 0, "effect\\mon_연환.wav", 0, F},          {"305", 0, "effect\\p_success.wav", 0, F},
        {"306", 0, "effect\\p_failed.wav", 0, F},          {"311", 0, "effect\\고성방가.wav", 0, F},
    };
    // Each table line may stand for several ids, and every id gets a row with a wave of its own.
    // The lambda passes height and place in the order W wants them, which is the reverse of the
    // order in the table.
    for (const auto& r : rows)
        effect_ids::ForEach(
            r.ids, [&](int id) { b.StrRow(id, kDispatcher, {W(r.frame, r.wave, r.place, r.height)}); });
    // Animations that live on to the effect's duration.
    for (int id : {136, 391, 406, 407})
        b.StrRow(id, kDispatcher, {}, StrStep::Ignored);
    // Same as the four rows of the loop above but with a wave at frame 0, which is why 390 and 440
    // are not in that list.
    b.StrRow(390, kDispatcher, {W(0, "effect\\black_overthrust.wav")}, StrStep::Ignored);
    b.StrRow(440, kDispatcher, {W(0, "effect\\아숨프티오.wav")}, StrStep::Ignored);
    b.StrRow(251, kDispatcher, {}).strDy = -20;
    // The animation is started by a call in the list here, so row.str keeps its default.
    // ProcessMagicRodSound then plays its wave on frame 0, after moving the effect to the owner's
    // position.
    b.Row(244, kDispatcher, "ProcessStrEffect; ProcessEffect244; ProcessMagicRodSound");
    // Has both a call and an animation: the ring is drawn by the call, and the effect still ends
    // with the STR.
    b.Row(248, kDispatcher, R"(ProcessEffect248("effect\ring_yellow.tga", 0))").str = StrStep::Result;
}

// Each row asks for render modifiers of the owner by bit, in a window of frames and often with a
// value that changes with the frame. Most values are shifted so that they begin at or near 0 when
// the window opens, so the window and the number added in Lin have to be changed together.
void AddModifierRows(RowBuilder& b) {
    // Fills the parts these rows share and returns the row, so that a line can still set one more
    // field, as 421 does with restartAt.
    const auto requests = [&](int id, std::vector<OwnerRequest> r, std::vector<EffectWave> waves = {},
                              const std::string& calls = "") -> EffectRow& {
        EffectRow& row = b.Row(id, kDispatcher, calls);
        row.requests = std::move(r);
        row.waves = std::move(waves);
        return row;
    };
    // The first four rows switch a bit on for the whole effect and give no value.
    requests(474, {{0x2, Frames(0)}});
    requests(382, {{0x4, Frames(0)}});
    requests(375, {{0x8, Frames(0)}});
    requests(419, {{0x200, Frames(0)}});
    // This row and the next belong together by their numbers: 420 counts up from 0 and reaches 45
    // on frame 45, and 421 holds 45 from its first frame. 422 and 423 repeat the pair for another
    // bit.
    requests(420, {{0x10, Frames(0), {FrameValue{0, 45, 1}}}});
    // The restart frame is worked out from the duration table, one frame short of the end, so a
    // changed duration carries over to this row without an edit.
    requests(421, {{0x10, Frames(0), {Const(45)}}}).restartAt = GetEffectDurationOf(421) - 1;
    requests(422, {{0x400, Frames(0), {FrameValue{0, 45, 1}}}});
    requests(423, {{0x400, Frames(0), {Const(45)}}});
    // Follows the frame number up to the cap: 120 on frame 120, then 200 from frame 200 on.
    requests(424, {{0x800, Frames(0), {Lin(1, 0, 200)}}});
    // The one outline row whose value is not the outline's alpha.
    requests(427, {{0x800, Frames(0), {FrameValue{0, 149, 1, 1, 50}}, false, true}});
    // The value is the frame less 17, so it runs from 0 on frame 17 to 33 on frame 50. The wave at
    // frame 5 comes before the window opens.
    requests(413, {{0x20, Frames(17, 50), {Lin(1, -17)}}}, {W(5, "effect\\T_내려찍기.wav")});
    // Rises by 2 a frame, from 0 to 34 on frame 17. Row 466 uses the same bit but takes one step a
    // frame, from 0 on frame 14 to 35 on frame 49.
    requests(414, {{0x40, Frames(0, 17), {Lin(2, 0)}}});
    requests(466, {{0x40, Frames(14, 49), {Lin(1, -14)}}}, {W(5, "effect\\T_돌려차기.wav")});
    // Both hits sound before the modifier starts: the waves are on frames 17 and 25, the window
    // opens on 30 with the value 0.
    requests(415, {{0x80, Frames(30), {Lin(1, -30)}}},
             {W(17, "effect\\EF_hit2.wav"), W(25, "effect\\EF_hit4.wav")});
    requests(417, {{0x100, Frames(0), {FrameValue{0, 14, 1}}}});
    requests(425, {{0x1000, Frames(30), {Lin(1, -30)}, true}});
    for (int id : {426, 458})
        requests(id, {{0x2000, Frames(0), {Lin(1, 0)}}});
    requests(442, {{0x8000, Frames(0), {Lin(1, 0)}}});
    // Adding -35 to a window that opens on 36 makes the first value 1, not 0 as in the rows above.
    // Row 1072 does the same for this bit with 11 and -10.
    requests(445, {{0x10000, Frames(36), {Lin(1, -35)}}}, {W(30, "effect\\T_회피2.wav")});
    // Two modifiers run side by side. The first follows the frame with no end; the second starts
    // at 11 and stops at 35 on frame 24.
    requests(446, {{0x20000, Frames(0), {Lin(1, 0)}}, {0x40, Frames(0, 24), {Lin(1, 11)}}});
    requests(449, {{0x4000, Frames(0), {FrameValue{0, 50, 1}}}});
    // Up and down again: the first span gives the frame itself, up to 199. The second gives 400
    // less the frame, so 200 on frame 200 and 1 on frame 399. The two spans meet without a jump or
    // a gap.
    requests(
        488, {{0x800, Frames(0), {FrameValue{0, 199, 1}, FrameValue{200, 399, -1, 1, 400}}}},
        {W(5, "effect\\T_안락한마법.wav")},
        R"(ProcessEffect488("effect\ring_blue.tga", 4, 0); ProcessEffect488("effect\ring_blue.tga", 4, 1))");
}

void AddTintRows(RowBuilder& b) {
    // One window drives both the modifier bits and the colour, so the two start and stop together.
    // With bits of 0 no request is made and the row only tints.
    const auto tint = [&](int id, FrameWindow when, uint32_t bits, OwnerColour colour,
                          std::vector<EffectWave> waves = {}, const std::string& calls = "") -> EffectRow& {
        EffectRow& row = b.Row(id, kDispatcher, calls);
        if (bits)
            row.requests = {{bits, when}};
        row.tints = {{when, colour}};
        row.waves = std::move(waves);
        return row;
    };
    const std::string alphaCentre = R"(ProcessEffect366("effect\alpha_center.tga", )";
    // The shake is put on the frame of the wave, 44. Move both if one of them moves; row 512
    // repeats the same pairing.
    EffectRow& r303 = tint(303, Frames(20, 120), 0x8, Rgb(255, 255, 150), {W(44, "effect\\연주붕격.wav")},
                           "ProcessEffect303(0); ProcessEffect303(1)");
    r303.shakes = {44};
    tint(361, Frames(0, 10), 0x1, Rgb(255, 0, 255), {W(20, "effect\\기공포.wav")}, "ProcessEffect361(0)");
    // The Range text fills in the number between the picture name and the last argument, giving
    // five calls, 0 to 4, that differ in that number only.
    tint(366, Frames(20, 40), 0x8, Rgb(255, 200, 200), {W(22, "effect\\세크리파이스.wav")},
         Range(alphaCentre, 0, 4, 1, ", 0)"));
    tint(368, Frames(0), 0x1, Rgb(255, 100, 100));
    // No modifier bits, only a tint for the whole effect. The animation's end is ignored, so the
    // tint stays for as long as the effect does.
    EffectRow& r369 =
        tint(369, Frames(0), 0, Rgb(255, 255, 160), {W(0, "effect\\knight_twohandquicken.wav", E)});
    r369.str = StrStep::Ignored;
    tint(376, Frames(10, 20), 0x8, Rgb(255, 120, 50), {}, "ProcessEffect330(2)");
    tint(377, Frames(5, 35), 0x1, OwnerColour{}, {W(5, "effect\\mon_맹룡과강.wav")},
         Range(alphaCentre, 0, 7, 1, ", 2)"));
    tint(378, Frames(55, 65), 0x1, Rgb(100, 100, 255), {}, "ProcessEffect378");
    tint(379, Frames(0, 200), 0, OwnerColour{{205, 205, 255}, {-1, -1, 0}});
    // Takes a random colour in place of a fixed one. The shake falls on frame 30, where the window
    // opens, five frames after the wave.
    EffectRow& r380 = tint(380, Frames(30, 60), 0x1, OwnerColour{{}, {}, TintKind::Random},
                           {W(25, "effect\\매직 크래쉬.wav")});
    r380.shakes = {30};
    tint(383, Frames(50, 80), 0x8, OwnerColour{{250, 250, 250}, {-2, -2, 0}}, {}, "ProcessEffect383(0)");
    tint(385, Frames(40, 70), 0x1, Rgb(200, 150, 50));
    // The window is broken by a period of 10 and a count of 5, and the same window serves both the
    // bit and the tint. The shake and the spin both begin with it on frame 30, but the spin runs
    // on to frame 54, past the window's end at 50.
    EffectRow& r387 = tint(387, FrameWindow{30, 50, 10, 5}, 0x1, OwnerColour{});
    r387.shakes = {30};
    r387.spins = {{Frames(30, 54), {Const(30)}}};
    tint(389, Frames(5, 25), 0x1, Rgb(220, 250, 220), {W(0, "effect\\윈드워크.wav")}, "ProcessEffect389(0)");
    EffectRow& r392 = tint(392, Frames(0, 29), 0x8, Rgb(100, 100, 100), {W(0, "effect\\kyrie_guard.wav")});
    // Replaces the steady tint that the lambda has just stored with one that switches between two
    // greys. The request for 0x8 made by the lambda is kept and stays unbroken over frames 0 to
    // 29.
    r392.tints = {{FrameWindow{0, 29, 6, 3}, Rgb(100, 100, 100), true, Rgb(250, 250, 250)}};
    r392.str = StrStep::Ignored;
    // Two bits in one request share its window. Use two requests if they are to differ in time or
    // value.
    tint(396, Frames(0), 0x1 | 0x8, Rgb(255, 89, 182));
    tint(399, Frames(20, 50), 0x8, Rgb(255, 255, 200), {W(0, "effect\\헤드 크러쉬.wav")},
         Range(alphaCentre, 0, 5, 1, ", 4)"));
    tint(400, Frames(20, 50), 0x8, Rgb(255, 255, 255), {W(22, "effect\\비트 조인트.wav")},
         Range(alphaCentre, 0, 5, 1, ", 5)"));
    tint(402, Frames(5, 65), 0x1, Rgb(250, 250, 200), {}, "ProcessEffect389(1)");
    tint(403, Frames(0, 60), 0, OwnerColour{{}, {}, TintKind::Random},
         {W(25, "effect\\swordman_provoke.wav")});
    // Eight calls, one for every 45 from 0 to 315, so they are evenly spread round a circle if the
    // argument is read as degrees.
    tint(409, Frames(0, 10), 0x1, Rgb(255, 0, 255), {W(0, "effect\\메테오 어썰트.wav")},
         Range("ProcessEffect409(", 0, 315, 45, ")"));
}

void AddMotionRows(RowBuilder& b) {
    b.Row(457, kDispatcher, "ProcessKickMotion(5, 27, 5, 35)").waves = {W(5, "effect\\T_날라차기.wav")};
    // The kick motion is followed by thirty light motes. Row 462 has the same motes and the same
    // wave on frame 15, but no motion.
    EffectRow& r463 = b.Row(463, kDispatcher,
                            "ProcessKickMotion(15, 37, 2, -1); " +
                                Times(30, R"(ProcessEffect411("effect\whitelight.tga", 1))"));
    r463.waves = {W(15, "effect\\T_회피.wav")};
    // One line for each variant of the storm. A spinFrames of 0 means that the owner does not
    // turn, and a null wave means silence, in which case the -1 beside it is never read.
    const struct {
        int id, variant, spinFrames, step;
        int waveFrame;
        const char* wave;
    } storms[] = {{435, 0, 48, 30, 5, "effect\\T_회오리차기.wav"}, {459, 1, 51, 14, -1, nullptr},
                  {460, 6, 0, 0, 5, "ice_titan_attack.wav"},       {461, 3, 0, 0, -1, nullptr},
                  {464, 11, 0, 0, 0, "effect\\REVERBERATION.wav"}, {465, 2, 0, 0, -1, nullptr}};
    for (const auto& s : storms) {
        // All six rows make the same three calls, and only the number after the storm picture
        // changes.
        EffectRow& row = b.Row(s.id, kDispatcher,
                               R"(ProcessEffect435("effect\storm2.tga", )" + std::to_string(s.variant) +
                                   "); ProcessEffect389(2); ProcessEffect389(3)");
        if (s.wave)
            row.waves = {W(s.waveFrame, s.wave)};
        // The number of frames is turned into a last frame by taking 1 off: 48 frames are 0 to 47.
        // At 30 a frame that is 1440, exactly four turns. Row 459 turns 51 times by 14, which is
        // 714, six short of two turns.
        if (s.spinFrames > 0) {
            // A whirl that lands on a full turn faces 0 again, never 360.
            row.spins = {{Frames(0, s.spinFrames - 1), {Const(s.step)}, SpinGate::Always, true}};
            // Covers all three calls in the list, so on a row with a spin none of them is left for
            // after it. A call added to the text above needs this count looked at again.
            row.callsFirst = 3;
        }
    }
}

void AddCallRows(RowBuilder& b) {
    // Left open after the comma on purpose: the user adds the last argument and the closing
    // bracket, as row 462 does with "1)".
    const std::string whitelight = R"(ProcessEffect411("effect\whitelight.tga", )";
    b.Row(221, kDispatcher, "ProcessEffect221(1, 50)");
    b.Row(226, kDispatcher, "ProcessEffect226(0, 0); ProcessEffect226b(0)");
    b.Row(450, kDispatcher, "ProcessEffect226(0, 1); ProcessEffect226b(1)");
    // The two waves have different places: the first on the owner, the later one on the effect.
    // Row 807 has the same pair with another variant of the call.
    b.Row(227, kDispatcher, "20*ProcessEffect227(0)").waves = {W(0, "effect\\EF_Bash.wav"),
                                                               W(35, "effect\\rog_intimidate.wav", E)};
    // This row and the next two share one handler. They differ in how many calls are made, 40, 60
    // and 40, and in the variant passed, 0 to 2.
    b.Row(229, kDispatcher, "40*ProcessEffect229(0)");
    b.Row(230, kDispatcher, "60*ProcessEffect229(1)");
    b.Row(233, kDispatcher, "40*ProcessEffect229(2)");
    b.Row(239, kDispatcher, R"(ProcessEffect239("effect\ring_red.tga", 0, 0, 0))");
    b.Row(240, kDispatcher, R"(ProcessEffect239("effect\ring_blue.tga", 0, 0, 0))");
    b.Row(241, kDispatcher, R"(ProcessEffect239("effect\magic_green.tga", 0, 0, 0))");
    b.Row(253, kDispatcher, R"(ProcessEffect313("effect\ring_blue.tga", 2))").waves = {
        W(0, "effect\\흡기.wav", F, -80)};
    b.Row(262, kDispatcher, R"(20*ProcessEffect262("effect\alpha_center.tga", 0))");
    b.Row(266, kDispatcher, R"(24*ProcessEffect262("effect\lens1.tga", 1))");
    b.Row(264, kDispatcher, "5*ProcessEffect264");
    b.Row(274, kDispatcher, R"(30*ProcessEffect274("effect\coin_a.bmp"))").waves = {
        W(0, "effect\\rog_steal coin.wav")};
    b.Row(275, kDispatcher, "20*ProcessEffect264").waves = {W(20, "effect\\rog_back stap.wav")};
    b.Row(276, kDispatcher, R"(20*ProcessEffect276("effect\lens2.tga", 2))");
    b.Row(300, kDispatcher, "ProcessEffect300(30); ProcessEffect300(60)").waves = {
        W(0, "apocalips_attack.wav")};
    b.Row(310, kDispatcher, "20*ProcessEffect310");
    b.Row(337, kDispatcher, "ProcessEffect337(0); ProcessEffect337(45)");
    b.Row(338, kDispatcher, Range("ProcessEffect338(", 0, 3, 1, ", 0)"));
    {
        // Twenty red rings around the owner, launched once.
        static constexpr float kPoints[20][2] = {
            {0, 9.99f},       {-3.51f, 11.88f},  {-7.83f, 12.96f}, {-12.42f, 11.34f}, {-15.12f, 7.02f},
            {-15.39f, 1.62f}, {-13.77f, -3.24f}, {-10.8f, -7.02f}, {-6.75f, -10.26f}, {-2.7f, -12.69f},
            {0, -16.2f},      {2.97f, -12.69f},  {7.02f, -10.26f}, {11.07f, -7.02f},  {14.04f, -3.24f},
            {15.66f, 1.62f},  {15.39f, 7.02f},   {12.69f, 11.34f}, {8.1f, 12.96f},    {3.7744f, 11.88f}};
        // Claimed without call text because the twenty calls are added one at a time below, each
        // with its own point.
        EffectRow& row = b.Row(343, kDispatcher);
        for (const auto& p : kPoints) {
            // The text is parsed anew for every point, and the loop takes each call by value, so
            // it can be changed and then moved into the row. The 0@ in front makes each ring start
            // on frame 0 only.
            for (EffectCall call : EffectTableCalls(343, R"(0@ProcessEffect343("effect\ring_red.tga"))")) {
                // The point goes straight into the call's number slots, not through the text. The
                // handler has to read x from slot 0 and the other coordinate from slot 1, in the
                // order of kPoints.
                call.reals[0] = p[0];
                call.reals[1] = p[1];
                row.calls.push_back(std::move(call));
            }
        }
        row.waves = {W(0, "effect\\EF_BeginSpell.wav")};
    }
    // Gives five calls, for 0, 9, 18, 27 and 36. Rows 394 and 408 use the same five numbers, with
    // another picture or another handler.
    b.Row(346, kDispatcher, Range(R"(ProcessEffect346("effect\blue_ivy.bmp", )", 0, 36, 9, ", 0)"));
    b.Row(394, kDispatcher, Range(R"(ProcessEffect346("effect\fire_ivy.bmp", )", 0, 36, 9, ", 1)"));
    // Fifty calls make the fifty sparkles; the wave is the row's, so one use plays it once and
    // leaves the other voices to the sounds of the moment.
    b.Row(347, kDispatcher, R"(50*ProcessEffect347("effect\white02.bmp"))").waves = {
        W(0, "effect\\wedding.wav")};
    // Two ids with the same look. Each gets its own row, so a change meant for only one of them
    // has to leave this loop.
    for (int id : {348, 381})
        b.Row(
            id, kDispatcher,
            R"(ProcessEffect348("effect\thunder_center.bmp", 0); 80*ProcessEffect348b("effect\white02.bmp"))");
    // Eight variants made from three switches. The first two go to both handlers, the third only
    // to ProcessEffect349. The count n follows the second switch: 40 when it is 0 and 20 when it
    // is 1.
    const struct {
        int id, a, b, c, n;
    } thunder[] = {{349, 0, 0, 0, 40}, {350, 1, 0, 0, 40}, {351, 0, 1, 0, 20}, {352, 1, 1, 0, 20},
                   {353, 0, 0, 1, 40}, {354, 1, 0, 1, 40}, {355, 0, 1, 1, 20}, {356, 1, 1, 1, 20}};
    for (const auto& t : thunder) {
        // The first two switches are joined once and pasted into both calls. For 351 the text
        // becomes ProcessEffect349("", 0, 1, 0); 20*ProcessEffect349b(0, 1). Here t.b is a number
        // from the table, while b alone is the row builder.
        const std::string ab = std::to_string(t.a) + ", " + std::to_string(t.b);
        b.Row(t.id, kDispatcher,
              R"(ProcessEffect349("", )" + ab + ", " + std::to_string(t.c) + "); " + std::to_string(t.n) +
                  "*ProcessEffect349b(" + ab + ")");
    }
    b.Row(
         365, kDispatcher,
         R"(ProcessEffect365("effect\cross_old.bmp", 0); ProcessEffect365b("effect\explosive_1_128.bmp", -28, 0))")
        .waves = {W(3, "effect\\프레셔.wav")};
    b.Row(374, kDispatcher,
          R"(ProcessEffect374("effect\alpha_down.tga", 0); ProcessEffect374("effect\alpha_down.tga", 1))");
    b.Row(384, kDispatcher, "ProcessEffect384").waves = {W(0, "effect\\소울 체인지.wav")};
    b.Row(395, kDispatcher, "ProcessEffect395").waves = {W(0, "effect\\소울 체인지.wav")};
    // Twelve calls, 0 to 11, of the handler that rows 366, 377, 399 and 400 also use. The last
    // argument, 3 here, is what tells the rows apart.
    b.Row(386, kDispatcher, Range(R"(ProcessEffect366("effect\alpha_center.tga", )", 0, 11, 1, ", 3)"))
        .waves = {W(0, "effect\\hunter_detecting.wav")};
    b.Row(388, kDispatcher, "ProcessEffect388").waves = {W(30, "effect\\샤프슈팅.wav")};
    b.Row(393, kDispatcher, "ProcessEffect393").waves = {W(30, "effect\\애로우 발칸.wav")};
    {
        // The number in front of the @ is the frame of the call, so the Range text puts one hit on
        // each of the frames 20, 30, 40, 50 and 60.
        EffectRow& row = b.Row(401, kDispatcher, Range("", 20, 60, 10, "@ProcessHit2(0)"));
        // Walks the same frames as the calls above, to give each hit its sound. The two sets of
        // bounds are separate, so change them together.
        for (int f = 20; f <= 60; f += 10)
            row.waves.push_back(W(f, "effect\\EF_NapalmBeat.wav"));
    }
    b.Row(408, kDispatcher, Range(R"(ProcessEffect408("effect\fire_ivy.bmp", )", 0, 36, 9, ", 0)")).waves = {
        W(0, "effect\\EF_Blessing.wav")};
    b.Row(411, kDispatcher, MotesAndBolts(0));
    b.Row(432, kDispatcher, "ProcessEffect432(0, 0); ProcessEffect432(0, 180)").waves = {
        W(25, "effect\\T_전기.wav")};
    b.Row(433, kDispatcher, "2*ProcessEffect433(0, 0)");
    b.Row(437, kDispatcher,
          R"(ProcessEffect436("effect\white02.bmp"); ProcessEffect437("effect\ring_blue.tga"))");
    b.Row(438, kDispatcher, R"(ProcessEffect438("effect\cloud11.tga"))").waves = {
        W(0, "effect\\T_마법반사.wav")};
    // Eight calls in turn, 0, 1, 0, 1 and so on. Rows 439, 512, 623 and 835 share this pattern and
    // differ in the pair of numbers they pass.
    b.Row(439, kDispatcher, Times(4, "ProcessEffect439(0); ProcessEffect439(1)"));
    b.Row(444, kDispatcher, "ProcessEffect444(0); ProcessEffect444(45)").waves = {
        W(0, "effect\\T_효과음1.wav")};
    b.Row(462, kDispatcher, Times(30, whitelight + "1)")).waves = {W(15, "effect\\T_회피.wav")};
    // These ids get a row with no calls, waves, requests or tints of their own, so the table still
    // has an entry for each of them.
    for (int id : {105, 161, 198, 357, 443, 489, 490})
        b.Row(id, kDispatcher);
}

/// Handlers the dispatcher calls with fixed arguments.
void AddFixedArgumentRows(RowBuilder& b) {
    // Here a row is nothing but its ids and its calls. An effect that needs a wave, a tint or any
    // other field belongs in one of the other functions, since this table has no column for it.
    const struct {
        std::string_view ids;
        const char* calls;
    } rows[] = {
        {"451", "ProcessEffect15(1)"},
        {"452", "ProcessEffect94(1)"},
        {"200, 397", R"(ProcessEffect200("effect\ring_blue.tga", 0))"},
        {"201, 398", R"(ProcessSpinRings("effect\pikapika2.bmp", 0))"},
        {"362", "ProcessSwirlMotes(1)"},
        {"203", "ProcessEffect203(1, 0)"},
        {"254", "ProcessEffect203(4, 0)"},
        {"455", "ProcessEffect203(2, 1)"},
        {"222", R"(ProcessEffect222("effect\ring_black.tga"))"},
        {"252", R"(ProcessEffect222("effect\ring_yellow.tga"))"},
        {"223", R"(ProcessEffect223("effect\ring_white.tga", 2))"},
        {"225", R"(ProcessEffect223("effect\ring_red.tga", 0))"},
        {"236", R"(ProcessEffect223("effect\ring_blue.tga", 0))"},
        {"237", R"(ProcessEffect223("effect\magic_green.tga", 0))"},
        {"238", R"(ProcessEffect223("effect\ring_white.tga", 0))"},
        {"263", R"(ProcessEffect223("effect\ring_yellow.tga", 1))"},
        {"231", R"(ProcessEffect231("effect\ring_blue.tga", 0))"},
        {"247", R"(ProcessEffect231("effect\ring_blue.tga", 1))"},
        {"259", R"(ProcessEffect231("effect\magic_green.tga", 2))"},
        {"260", R"(ProcessEffect231("effect\ring_red.tga", 3))"},
        {"242", R"(ProcessEffect242("effect\aaa copy.bmp", 1))"},
        {"404", R"(ProcessEffect242("effect\spiderweb.tga", 2))"},
        {"249", R"(ProcessEffect249("effect\shield_boomerang.bmp"))"},
        {"261", R"(ProcessEffect261("effect\ring_yellow.tga", 0))"},
        {"277", R"(ProcessEffect277("effect\ring_blue.tga", 0))"},
        {"287", R"(ProcessEffect277("effect\ring_red.tga", 1))"},
        {"290", R"(ProcessEffect277("effect\ring_red.tga", 0))"},
        {"292", R"(ProcessEffect277("effect\magic_green.tga", 2))"},
        {"294", R"(ProcessEffect277("effect\safeline.bmp", 4))"},
        {"278", R"(ProcessEffect278("effect\zz.bmp", 1))"},
        {"279", R"(ProcessEffect278("effect\pocket.bmp", 3))"},
        {"281", R"(ProcessEffect278("", 2))"},
        {"282", R"(ProcessEffect278("effect\twirl.bmp", 7))"},
        {"284", R"(ProcessEffect278("", 5))"},
        {"286", R"(ProcessEffect278("effect\melody_b.bmp", 0))"},
        {"288", R"(ProcessEffect278("", 8))"},
        {"289", R"(ProcessEffect278("effect\idun_apple.bmp", 6))"},
        {"291", R"(ProcessEffect278("effect\melody_a.bmp", 0))"},
        {"293", R"(ProcessEffect278("effect\kiss.bmp", 4))"},
        {"370", R"(ProcessEffect278("effect\cross_old.bmp", 9))"},
        {"280", R"(ProcessEffect280("effect\twirl.bmp", 8))"},
        {"285", R"(ProcessEffect280("effect\twirl.bmp", 4))"},
        {"283", R"(ProcessEffect283("effect\safeline.bmp", 0))"},
        {"295", "RequestChatLine(1)"},
        {"298", R"(ProcessEffect298("유저인터페이스\item\빈병.bmp", 0))"},
        {"299", R"(ProcessEffect298("유저인터페이스\item\빈포션병.bmp", 1))"},
        {"308", R"(ProcessEffect298("유저인터페이스\item\돌.bmp", 2))"},
        {"304", R"(ProcessEffect304("effect\Magic_Violet.tga", 0))"},
        {"307", R"(ProcessEffect307("effect\cloud11.tga", 0))"},
        {"322", R"(ProcessEffect307("effect\cloud11.tga", 1))"},
        {"323", R"(ProcessEffect307("effect\cloud11.tga", 2))"},
        {"324", R"(ProcessEffect307("effect\cloud11.tga", 10))"},
        {"312", R"(ProcessEffect312("effect\alpha_down.tga", 0))"},
        {"320", R"(ProcessEffect312("effect\alpha_down.tga", 1))"},
        {"313", R"(ProcessEffect313("effect\ring_white.tga", 0))"},
        {"325", R"(ProcessEffect313("effect\ring_white.tga", 1))"},
        {"314", R"(ProcessEffect314("effect\ring_purple.tga"))"},
        {"315", R"(ProcessEffect315("effect\alpha_down.tga"))"},
        {"341", "ProcessEffect317(3)"},
        {"318", R"(ProcessEffect318("effect\ring_red.tga", 0))"},
        {"319", R"(ProcessEffect318("effect\alpha_down.tga", 1))"},
        {"405", R"(ProcessEffect318("effect\ring_white.tga", 2))"},
        {"321", R"(ProcessEffect321("effect\ring_blue.tga", 0))"},
        {"326", R"(ProcessEffect326("effect\foot_l_b.tga", 0))"},
        {"327", R"(ProcessEffect326("effect\foot_r_b.tga", 0))"},
        {"447", R"(ProcessEffect326("effect\foot_l2.tga", 1))"},
        {"448", R"(ProcessEffect326("effect\foot_r2.tga", 1))"},
        {"331", R"(ProcessEffect331("effect\white02.bmp", 0))"},
        {"332", R"(ProcessEffect331("effect\white02.bmp", 1))"},
        {"336", R"(ProcessEffect336("effect\guardK.tga", 0))"},
        {"339", R"(ProcessEffect339("effect\ring_yellow.tga"))"},
        {"340", R"(ProcessEffect340("effect\white02.bmp"))"},
        {"342", R"(ProcessCircleTextured("effect\ring_red.tga"))"},
        {"345", R"(ProcessEffect345("effect\wing003.bmp"))"},
        {"359", "ProcessEffect358(1)"},
        {"360", "ProcessEffect358(2)"},
        {"364", "ProcessEffect363(1)"},
        {"410", R"(ProcessEffect410("effect\alpha_center.tga", 0))"},
        {"416", R"(ProcessEffect416("effect\emp shock.tga"))"},
        {"418", "ProcessEffect418(2, 2)"},
        {"485", "ProcessEffect418(2, 1)"},
        {"486", "ProcessEffect418(2, 0)"},
        {"431", "ProcessEffect428(3)"},
        {"434", "ProcessEffect428(1)"},
        {"429", "ProcessEffect429(3)"},
        {"430", "ProcessEffect430(3)"},
        {"436", R"(ProcessEffect436("effect\white02.bmp"))"},
        {"467", R"(ProcessEffect467("effect\hanmoon1.tga", 0, 0))"},
        {"468", R"(ProcessEffect467("effect\hanmoon2.tga", 0, 0))"},
        {"469", R"(ProcessEffect467("effect\hanmoon3.tga", 0, 0))"},
        {"470", R"(ProcessEffect467("effect\hanmoon4.tga", 0, 0))"},
        {"471", R"(ProcessEffect467("effect\hanmoon7.tga", 0, 0))"},
        {"472", R"(ProcessEffect467("effect\hanmoon5.tga", 0, 0))"},
        {"473", R"(ProcessEffect467("effect\hanmoon6.tga", 0, 0))"},
        {"487", R"(ProcessEffect487("effect\ring_black.tga"))"},
    };
    for (const auto& r : rows)
        b.Rows(r.ids, kFixed, r.calls);
    // Ten rows with a running argument: 475 passes 1 and 484 passes 10.
    for (int id = 475; id <= 484; ++id)
        b.Row(id, kFixed, "ProcessEffect334(" + std::to_string(id - 474) + ")");
}

/// The older STR effects with a sound on given frames, and the few that add something.
void AddOlderStrRows(RowBuilder& b) {
    // A wave may sound on several frames, so the frames are a list. For 67 the list {5, 30}
    // becomes two waves with the same name.
    const struct {
        int id;
        std::vector<int> frames;
        const char* wave;
    } rows[] = {
        {30, {0}, "effect\\magician_thunderstorm.wav"},
        {67, {5, 30}, "effect\\swordman_provoke.wav"},
        {69, {0}, "effect\\hunter_skidtrap.wav"},
        {77, {0}, "effect\\priest_resurrection.wav"},
        {78, {0}, "effect\\priest_recovery.wav"},
        {83, {0}, "effect\\priest_sanctuary.wav"},
        {88, {0}, "effect\\priest_suffragium.wav"},
        {101, {20, 55}, "effect\\black_weapon_repair_a.wav"},
        {103, {0}, "effect\\black_weapon_perfection.wav"},
        {111, {0}, "effect\\hunter_springtrap.wav"},
        {124, {0}, "effect\\assasin_poisonreact.wav"},
        {127, {0}, "effect\\assasin_poisonreact.wav"},
        {129, {10}, "effect\\assasin_venomsplasher.wav"},
        {154, {15}, "effect\\bs_refinesuccess.wav"},
        {155, {5}, "effect\\bs_refinefailed.wav"},
        {1043, {0}, "effect\\sr_flashcombo.wav"},
        {1044, {0}, "effect\\rk_luxanima.wav"},
        {1046, {0}, "effect\\so_elemental_shield.wav"},
    };
    for (const auto& r : rows) {
        std::vector<EffectWave> waves;
        for (int f : r.frames)
            waves.push_back(W(f, r.wave, E));
        // Ids below 491 belong to the older group and the rest to the newer, so 1043, 1044 and
        // 1046 get the other label although they are built the same way. The waves are all placed
        // on the effect, not on the owner.
        b.StrRow(r.id, r.id < 491 ? kStrSounds : kSounds, std::move(waves));
    }
    b.Row(95, kStrSounds, "ProcessQuagmire").str = StrStep::Result;
    // Both ids do what 369 does with its wave and its ignored animation, but leave the look of the
    // owner to a handler.
    for (int id : {130, 250}) {
        EffectRow& row = b.Row(id, kStrSounds, "ProcessTwoHand");
        row.waves = {W(0, "effect\\knight_twohandquicken.wav", E)};
        row.str = StrStep::Ignored;
    }
    // The hit is made once, on frame 0, and three shakes follow. This row also sets shakeValue,
    // which the other rows with shakes leave at its default.
    EffectRow& r183 = b.Row(183, kStrSounds, "0@ProcessHit2(1)");
    r183.shakes = {3, 7, 9};
    r183.shakeValue = 1;
    r183.str = StrStep::Result;
    for (int id : {185, 218, 219, 220}) {
        EffectRow& row = b.Row(id, kStrSounds, "ProcessEffect" + std::to_string(id));
        // The handler decides when the effect is over, through the value it returns. The row has
        // no animation step of its own that could end it.
        row.callEnds = true;
    }
}

// ---------------------------------------------------------------- the newer dispatcher

void AddBlinkRows(RowBuilder& b) {
    /// A blink: on the window, `every` bits each frame, `even` bits on even frames, the colour on
    /// even frames and `other` on odd ones; a steady tint (`steady`) gives the colour every frame.
    const auto blink = [&](int id, FrameWindow w, uint32_t every, uint32_t even, OwnerColour colour,
                           const std::string& first = "", const std::string& last = "",
                           OwnerColour other = kWhite) -> EffectRow& {
        // The two texts are simply joined, so a first part must bring its own "; " at the end if
        // anything is to follow. Times and Range add it by themselves; the literals passed as
        // first are written with it.
        EffectRow& row = b.Row(id, kBlinks, first + last);
        // Parses the first part alone to learn how many calls it holds. Counts and groups are thus
        // measured by the same parser that builds the row, not by hand.
        row.callsFirst = static_cast<int32_t>(EffectTableCalls(id, first).size());
        if (every)
            row.requests.push_back({every, w});
        // The second set of bits is on for every other frame only, in step with the colour below.
        // Passing 0 for either set leaves that request out.
        if (even)
            row.requests.push_back({even, FrameWindow{w.from, w.to, 2, 1}});
        // Inside the window the owner switches between the two colours from frame to frame, so it
        // is tinted on all of its frames and not just on half of them.
        row.tints = {{FrameWindow{w.from, w.to, 2, 1}, colour, true, other}};
        return row;
    };
    const auto steady = [&](int id, FrameWindow w, uint32_t bits, OwnerColour colour,
                            const std::string& first = "", const std::string& last = "") -> EffectRow& {
        // Works like blink but with one set of bits and one colour, both held over the whole
        // window.
        EffectRow& row = b.Row(id, kBlinks, first + last);
        row.callsFirst = static_cast<int32_t>(EffectTableCalls(id, first).size());
        if (bits)
            row.requests.push_back({bits, w});
        row.tints = {{w, colour}};
        return row;
    };
    // Eight calls that rows 512 and 835 pass as their first part. It ends in "; " because Times
    // adds that after every group.
    const std::string cells = Times(4, "ProcessEffect439(10); ProcessEffect439(11)");
    blink(493, Frames(0, 80), 0, 0x1, Rgb(255, 0, 255), "ProcessEnchantPoison; ");
    blink(496, Frames(10, 30), 0, 0x1, Rgb(250, 250, 250), R"(ProcessEffect496("effect\a01.bmp"); )");
    blink(500, Frames(0, 30), 0x8, 0x1, Rgb(0, 0, 255));
    blink(502, Frames(0, 140), 0x8, 0x1, Rgb(250, 250, 100)).waves = {W(0, "effect\\EF_BeginSpell.wav")};
    blink(505, Frames(10, 35), 0, 0x1, Rgb(250, 250, 100)).waves = {W(0, "effect\\priest_suffragium.wav", E)};
    EffectRow& r512 = steady(512, Frames(20, 100), 0x8, Rgb(255, 255, 150), cells);
    r512.shakes = {44};
    r512.waves = {W(44, "effect\\연주붕격.wav")};
    blink(521, Frames(10, 50), 0x8, 0x1, Rgb(255, 0, 0));
    blink(538, Frames(0, 30), 0x8, 0x1, Rgb(0, 255, 0));
    blink(599, Frames(5, 25), 0, 0x1, Rgb(250, 250, 100)).waves = {W(5, "effect\\EF_BeginSpell.wav", E)};
    // Both sets of bits are 0, so the lambda makes the colours only and the request is set by hand
    // two lines on.
    EffectRow& r602 = blink(602, Frames(21, 59), 0, 0, Rgb(250, 50, 50));
    r602.waves = {W(20, "effect\\ef_hit6.wav")};
    // Opens with the blink on frame 21 but has no end, so the modifier goes on after the colours
    // stop at frame 59.
    r602.requests = {{0x2000, Frames(21), {Lin(1, 0)}, true}};
    // Rows 720, 733 and 1082 are one effect in three colours. The tint is over on frame 10, and
    // the wave follows on frame 20.
    steady(720, Frames(0, 10), 0x1, Rgb(205, 205, 0), "", "ProcessEffect361(1)").waves = {
        W(20, "effect\\기공포.wav")};
    steady(733, Frames(0, 10), 0x1, Rgb(155, 155, 255), "", "ProcessEffect361(1)").waves = {
        W(20, "effect\\기공포.wav")};
    {
        // The concentration's own STR and wave end the effect with the animation.
        EffectRow& row = steady(750, Frames(10, 40), 0, Rgb(155, 155, 255));
        row.name = "ProcessConcentration";
        // The bit comes and goes every other frame while the colour stays steady. No bits are
        // passed to the lambda for this reason: it would hold them over the whole window.
        row.requests = {{0x1, Even(10, 40)}};
        row.waves = {W(0, "effect\\ac_concentration.wav", E)};
        row.str = StrStep::Result;
    }
    blink(768, Frames(0, 30), 0x8, 0x1, Rgb(255, 0, 255));
    blink(777, Frames(0, 60), 0x8, 0x1, Rgb(155, 155, 255), "", "ProcessEffect456(2)");
    blink(779, Frames(0, 60), 0x8, 0x1, Rgb(155, 155, 255), "", "ProcessEffect456(3)");
    blink(782, Frames(10, 30), 0, 0x1, Rgb(250, 250, 0), R"(ProcessEffect496("effect\성체강복.tga"); )");
    blink(786, Frames(10, 90), 0, 0x1, Rgb(250, 250, 250), "",
          R"(ProcessDetecting(5); ProcessEffect348("effect\target3.bmp", 21))");
    blink(791, Frames(6, 40), 0x8, 0x1, Rgb(0, 0, 255), "", "3*ProcessEffect791(0)").waves = {
        W(0, "ice_titan_attack.wav", L)};
    {
        // Six thunder balls, each 4 higher than the one before.
        std::string balls;
        // The number i is both the end of the picture's name and the height: the first ball gets
        // -10, the second -14 and the sixth -30.
        for (int i = 1; i <= 6; ++i)
            balls += R"(ProcessEffect365b("effect\thunder_ball_000)" + std::to_string(i) + R"(.bmp", )" +
                     std::to_string(-6 - 4 * i) + ", 3); ";
        blink(799, Frames(6, 40), 0, 0x1, Rgb(0, 0, 255), "", balls).waves = {
            W(6, "effect\\wl_stasis.wav", L)};
    }
    {
        EffectRow& row = b.Row(805, kBlinks,
                               R"(ProcessEffect805(25, "effect\ring_white.tga", 0); )"
                               R"(ProcessEffect805(45, "effect\ring_white.tga", 0))");
        // The request is broken by a period of 5 and a count of 2 and never closes, while the tint
        // below covers every frame.
        row.requests = {{0x1, FrameWindow{0, kAll, 5, 2}}};
        row.tints = {{Frames(0), OwnerColour{{}, {}, TintKind::RandomBack}}};
        row.waves = {W(0, "effect\\EF_BeginSpell.wav", L)};
    }
    // No bits at all, only black and white in turn on the owner.
    blink(812, Frames(6, 60), 0, 0, Rgb(0, 0, 0), "", "ProcessEffect812; ProcessDetecting(6)");
    // Both bits are in the second set, so they flicker together with the colour. Row 943 is built
    // the same way, with another colour and variant.
    blink(832, Frames(4, 52), 0, 0x8 | 0x1, Rgb(5, 5, 255), "",
          R"(ProcessEffect832("effect\ring_white.tga", 0))");
    steady(835, Frames(20, 100), 0x8, Rgb(255, 255, 150), cells);
    blink(847, Frames(4, 90), 0, 0x1, Rgb(255, 89, 182), "", "ProcessEffect847(1)");
    blink(848, Frames(4, 90), 0, 0x1, Rgb(182, 89, 255), "", "ProcessEffect847(2)");
    blink(864, Frames(4, 90), 0, 0x1, Rgb(182, 89, 255), "", "ProcessEffect847(2); ProcessEffect813(6)");
    const struct {
        int id;
        OwnerColour colour;
        const char* ring;
    } glows[] = {{886, Rgb(0, 0, 255), R"(ProcessEffect223("effect\ring_blue.tga", 3))"},
                 {936, Rgb(255, 0, 0), R"(ProcessEffect223("effect\ring_red.tga", 4))"},
                 {937, Rgb(255, 255, 0), R"(ProcessEffect223("effect\ring_yellow.tga", 4))"},
                 {938, Rgb(80, 40, 0), R"(ProcessEffect223("effect\ring_brown.tga", 4))"}};
    for (const auto& g : glows) {
        // The ring is passed as the first part, so the separator has to be added here; the table
        // holds the bare call.
        EffectRow& row = steady(g.id, Frames(0, 30), 0x1 | 0x8, g.colour, std::string(g.ring) + "; ");
        // Put in front of the request that the lambda made, so it is the first of the two. It also
        // outlasts it: the other one closes on frame 30, this one stays open.
        row.requests.insert(row.requests.begin(), {0x1000, Frames(0), {Lin(1, 0)}, true});
    }
    // The same window, bits, colour and calls as 791, without its wave.
    blink(928, Frames(6, 40), 0x8, 0x1, Rgb(0, 0, 255), "", "3*ProcessEffect791(0)");
    {
        EffectRow& row = b.Row(934, kBlinks, R"(ProcessEffect223("effect\ring_white.tga", 4))");
        // Set by hand because the row is built without the lambdas. The list has one call, so 1
        // covers all of it.
        row.callsFirst = 1;
        row.requests = {{0x1 | 0x8, FrameWindow{10, 34, 4, 2}}};
    }
    blink(943, Frames(4, 52), 0, 0x8 | 0x1, Rgb(55, 255, 55), "",
          R"(ProcessEffect832("effect\ring_white.tga", 1))");
    steady(963, Frames(0), 0, Rgb(105, 105, 105));
    steady(1037, Frames(0), 0, Rgb(251, 200, 4));
    steady(1065, Frames(0), 0x1, kWhite);
    steady(1082, Frames(0, 10), 0x1, Rgb(0, 255, 0), "", "ProcessEffect361(2)").waves = {
        W(20, "effect\\기공포.wav")};
    // Looks like 1065, with the restart added one frame before the end of the duration, as in row
    // 421.
    steady(1131, Frames(0), 0x1, kWhite).restartAt = GetEffectDurationOf(1131) - 1;
    steady(1148, Frames(0), 0, Rgb(220, 150, 0));
    // This row and the next repeat the tint and window of 383 with other variants. Unlike there,
    // the call is passed as the first part and so counted in callsFirst.
    steady(1207, Frames(50, 80), 0x8, OwnerColour{{250, 250, 250}, {-2, -2, 0}}, "ProcessEffect383(1); ");
    steady(1208, Frames(50, 80), 0x8, OwnerColour{{250, 250, 250}, {-2, -2, 0}}, "ProcessEffect383(2); ");
    // The one blink that replaces the white of the odd frames, here with a dark grey.
    blink(1209, Frames(0, 60), 0x8, 0x1, Rgb(155, 155, 255), "", "", Rgb(50, 50, 50));
}

void AddNewModifierRows(RowBuilder& b) {
    const auto req = [&](int id, std::vector<OwnerRequest> r) -> EffectRow& {
        EffectRow& row = b.Row(id, kModifiers);
        row.requests = std::move(r);
        return row;
    };
    // Counts down: 45 on frame 0, less 3 a frame, and 0 on frame 15, the last of the window.
    req(540, {{0x10, Frames(0, 15), {Lin(-3, 45)}}});
    req(542, {{0x4000, Frames(0, 150), {FrameValue{0, kAll, 1, 3}}}});
    // Rises to 25 on frame 25, and falls from 24 on frame 151 to 0 on frame 175. Frames 26 to 150
    // lie in neither span, and the window itself stays open until 199.
    req(543, {{0x4000, Frames(0, 199), {FrameValue{0, 25, 1}, FrameValue{151, 175, -1, 1, 175}}}}).calls =
        EffectTableCalls(543, R"(ProcessEffect543("effect\white02.bmp", 1))");
    req(544, {{0x40000, Frames(0), {FrameValue{0, kAll, 1, 8, 0, 25}}}});
    req(548, {{0x40000, Frames(0, 16), {Lin(3, 0)}, true}});
    req(549, {{0x4000, Frames(0, 16), {Lin(3, 0)}, true}});
    req(550, {{0x2000, Frames(31, 50), {Lin(1, 0)}, true}});
    req(625, {{0x4000, FrameWindow{0, kAll, 4, 1}, {Const(20)}}});
    req(626, {{0x40000, FrameWindow{0, kAll, 4, 1}, {Const(20)}}});
    // Counts up to 200 and stays there. The next row uses the same bit the other way round, from
    // 200 down by 5 a frame to 5 on frame 39.
    req(655, {{0x80000, Frames(0), {Lin(1, 0, 200)}}});
    req(656, {{0x80000, Frames(0, 39), {Lin(-5, 200)}}});
    // Eight a frame, so the cap of 200 is reached on frame 25.
    req(667, {{0x2, Frames(0), {Lin(8, 0, 200)}}});
    req(823, {{0x100000, Frames(0)}});
    {
        EffectRow& row = req(907, {{0x2, FrameWindow{0, kAll, 4, 2}}});
        row.waves = {W(26, "effect\\LG_PINPOINTATTACK.wav")};
        // The two string pieces join into one group before Times sees them, so shield and sword
        // come in turn, eight calls in all.
        row.calls = EffectTableCalls(907, Times(4, R"(ProcessEffect495("effect\shield.bmp", 5.0, 7); )"
                                              R"(ProcessEffect495("effect\sword.bmp", 9.0, 7))"));
    }
    req(1003, {{0x4000, Frames(0), {Const(20)}}});
    req(1072, {{0x10000, Frames(11), {Lin(1, -10)}}}).waves = {W(0, "effect\\T_회피2.wav")};
    req(1224, {{0x40, Frames(14), {Lin(1, -14)}}}).waves = {W(5, "effect\\mon_침투경.wav")};

    // Spins: schedule A speeds up to 48 a frame; schedule B rises and falls and stops after 45.
    const std::vector<FrameValue> scheduleA = {
        {0, 15, 0, 1, 12}, {16, 30, 0, 1, 18}, {31, 40, 0, 1, 24}, {41, kAll, 0, 1, 48}};
    // The factor is 0 in every span, so the number at the end is the turn for each frame. The
    // spans must follow on without gaps: 7 is followed by 8, 15 by 16. Both ends of a span count,
    // which makes 46 frames from 0 to 45.
    const std::vector<FrameValue> scheduleB = {{0, 7, 0, 1, 12},   {8, 15, 0, 1, 18},  {16, 20, 0, 1, 24},
                                               {21, 25, 0, 1, 48}, {26, 32, 0, 1, 24}, {33, 37, 0, 1, 18},
                                               {38, 45, 0, 1, 12}};
    const struct {
        int id;
        SpinGate gate;
        bool sound;
    } spinsA[] = {{501, SpinGate::Standing, true},
                  {775, SpinGate::StandingOrMoving, true},
                  {1195, SpinGate::SettledStanding, true}};
    for (const auto& s : spinsA) {
        EffectRow& row = b.Row(s.id, kModifiers);
        // The three rows share the schedule and differ in the gate, the condition on the owner's
        // state under which it turns.
        row.spins = {{Frames(0), scheduleA, s.gate}};
        row.waves = {W(0, "effect\\EF_BeginSpell.wav")};
    }
    // Uses no gate and no wave, just the schedule that comes to rest.
    b.Row(890, kModifiers).spins = {{Frames(0), scheduleB}};
    EffectRow& r837 = b.Row(837, kModifiers, "ProcessCircleBlue; ProcessEffect837");
    r837.callsFirst = 1;
    // Twelve a frame is a full turn in 30 frames. The last flag is the one the storm rows use to
    // bring a full turn back to 0.
    r837.spins = {{Frames(0), {Const(12)}, SpinGate::Always, true}};
}

void AddNewSoundRows(RowBuilder& b) {
    // Unlike StrRow, this helper leaves the animation out by default, so a row with an STR has to
    // say whether its end counts.
    const auto row = [&](int id, std::vector<EffectWave> waves, const std::string& calls = "",
                         StrStep str = StrStep::None) -> EffectRow& {
        EffectRow& r = b.Row(id, kSounds, calls);
        r.waves = std::move(waves);
        r.str = str;
        return r;
    };
    const auto flying = [](int id) {
        // The flying kick's sound on five frames, heard at the listener as it falls.
        std::vector<EffectWave> w;
        // The height follows the frame as 5 less f until frame 50, then is fixed: 0, -15, -30, -45
        // and -50 for the five sounds. Without the fixed value the last one would be -60.
        for (int f : {5, 20, 35, 50, 65})
            w.push_back(W(f, "effect\\T_날라차기.wav", WavePlace::OwnerListener,
                          static_cast<float>(f > 50 ? -50 : 5 - f)));
        (void)id;
        return w;
    };
    {
        // The second wave comes much later than the first and 50 off in height. followOwner is set
        // for this row and for the group from 727 to 749 further down.
        EffectRow& r = row(503, {W(0, "effect\\T_캐스팅.wav", E), W(145, "effect\\T_영혼.wav", E, -50)},
                           R"(ProcessEffect503Glow("effect\whitelight.tga"); ProcessEffect503(0))");
        r.followOwner = true;
    }
    row(518, {W(30, "effect\\wizard_fire_pillar_b.wav")},
        R"(4*ProcessEffect518("effect\whitelight.tga", 0))");
    row(547, {W(10, "effect\\T_바람마법.wav")}, R"(ProcessEffect547("effect\270바람.tga"))");
    row(553, flying(553),
        R"(ProcessEffect553("effect\270바람.tga", 0); ProcessEffect553("effect\270바람.tga", 1))");
    row(555, {W(0, "effect\\T_에너지방출.wav")}, "ProcessEffect551(1)");
    // The three rows differ only in the number of the wave. They have no calls, and the effect
    // ends with the animation.
    row(565, {W(0, "effect\\h_moonlight_1.wav")}, "", StrStep::Result);
    row(566, {W(0, "effect\\h_moonlight_2.wav")}, "", StrStep::Result);
    row(567, {W(0, "effect\\h_moonlight_3.wav")}, "", StrStep::Result);
    row(568, {W(0, "levelup.wav")}, "", StrStep::Result);
    row(572, {W(10, "effect\\T_따듯한마법.wav")}, R"(ProcessEffect543("effect\white02.bmp", 3))");
    row(584, {W(5, "effect\\풀버스터.wav")}, "ProcessEffect570(8)");
    for (int id = 593; id <= 598; ++id)
        row(id, {W(0, "_heal_effect.wav")}, "", StrStep::Result);
    row(608, {W(45, "_heal_effect.wav")}, "", StrStep::Result);
    row(609, {W(50, "caramel_die.wav")}, "", StrStep::Result);
    row(610, {W(0, "_heal_effect.wav")}, R"(ProcessEffect348("effect\success.bmp", 3))");
    row(611, {W(0, "caramel_die.wav")}, R"(ProcessEffect348("effect\failed.bmp", 3))");
    row(612, {}, "ProcessEffect570(14)", StrStep::Ignored);
    row(624, {W(1, "effect\\t_바람방출.wav")}, R"(ProcessEffect624("effect\270바람.tga"))");
    row(630, {W(0, "effect\\그림자베기.wav")}, "ProcessEffect570(15)");
    row(632, {W(0, "effect\\안개베기.wav")}, "ProcessEffect570(17)");
    row(633, {W(0, "effect\\일섬.wav")}, "ProcessEffect570(18)");
    row(635, {W(0, "effect\\폭염룡.wav")}, "", StrStep::Ignored);
    row(636, {W(0, "effect\\빙정락.wav")}, "", StrStep::Ignored);
    row(637, {W(10, "effect\\데스페라도.wav")}, "ProcessEffect570(20)");
    row(643, {W(20, "effect\\래피드샤워.wav")}, "ProcessEffect570(26)");
    row(644, {W(0, "effect\\매지컬블릿.wav")}, "ProcessEffect570(27)");
    row(648, {W(25, "effect\\트리플액션.wav", WavePlace::OwnerListener)}, "ProcessEffect570(30)");
    // Wave and shake are both on frame 1.
    row(668, {W(1, "effect\\dragonfear.wav")}, "", StrStep::Ignored).shakes = {1};
    row(669, {W(1, "effect\\wideb.wav")}, "ProcessEffect335(1)", StrStep::Ignored);
    row(676, {W(10, "effect\\EF_DecAgility.wav")}, R"(ProcessEffect348("effect\blast_mine##clock.bmp", 4))")
        .wavesLast = true;
    row(677, {W(1, "effect\\wideb.wav")}, "", StrStep::Ignored);
    row(708, {W(0, "effect\\wizard_stormgust.wav", E)}, "", StrStep::Ignored);
    row(722, {}, "ProcessDetecting(7)", StrStep::Ignored);
    row(723, {W(-1, "hundred.wav")}, "ProcessEffect267(12)");
    row(724, {W(1, "effect\\wl_siennaexecrate.wav")}, "ProcessDetecting(8)");
    row(726, {W(10, "effect\\t_에너지방출.wav")},
        R"(ProcessEffect726Freeze("effect\freeze_a.bmp"); ProcessEffect726Burst("", 1))");
    // Eight effects that stay with their owner and ignore the end of their animation. Only 749 is
    // silent; its null name is tested before W is called.
    const struct {
        int id;
        const char* wave;
    } followers[] = {{727, "crimson_r.wav"}, {728, "hell_in.wav"},    {734, "chainlight.wav"},
                     {745, "aimed.wav"},     {746, "arrowstorm.wav"}, {747, "lauagnus.wav"},
                     {748, "lauagnus.wav"},  {749, nullptr}};
    for (const auto& f : followers) {
        EffectRow& r = row(f.id, {}, "", StrStep::Ignored);
        if (f.wave)
            r.waves = {W(1, f.wave, E)};
        r.followOwner = true;
    }
    row(753, {W(1, "effect\\샤프슈팅.wav", E)},
        R"(ProcessEffect331("effect\white02.bmp", 1); ProcessEffect435("effect\storm2.tga", 8))");
    // The setup call stands first in the list so that it comes before the drawing call that
    // follows it.
    row(754, {}, R"(ProcessEffect754Setup; ProcessEffect754("effect\alpha_down.tga", 0))").callEnds = true;
    row(756, {}, "ProcessEffect756").callEnds = true;
    // The same five sounds as 553 and 1206, with an item picture and the next pair of variants.
    row(769, flying(769),
        R"(ProcessEffect553("유저인터페이스\item\마사무네.bmp", 2); ProcessEffect553("유저인터페이스\item\마사무네.bmp", 3))");
    row(771, {W(1, "effect\\assasin_enchantpoison.wav", L), W(1, "effect\\EF_PoisonAttack.wav", L)});
    row(776, {W(45, "effect\\데스페라도.wav", L)});
    row(781, {W(5, "effect\\MAGNETICFIELD.wav")}, "ProcessEffect781(0, 0); ProcessEffect781(0, 180)");
    row(794, {W(0, "effect\\INFRAREDSCAN.wav", L)}, "ProcessEffect794(0, 0); ProcessEffect794(0, 1)");
    row(797, {W(0, "effect\\wl_siennaexecrate.wav", L)}, "ProcessEffect570(60)");
    row(802, {W(6, "effect\\wl_whiteimprison.wav", L)},
        R"(ProcessEffect374("effect\alpha_down.tga", 20); ProcessEffect374("effect\alpha_down.tga", 21))");
    row(825, {W(1, "effect\\dimension.wav", L)},
        R"(ProcessEffect307("effect\cloud11.tga", 13); ProcessEffect242("effect\구체15.bmp", 4); ProcessEffect822(0))");
    row(830, {W(1, "effect\\EF_BeginSpell.wav", L)},
        R"(ProcessEffect830(45, "", 1); ProcessEffect830(25, "", 0))");
    row(920, {}, "RunStrOnly").callEnds = true;
    row(926, {}, "ProcessEffect926").callEnds = true;
    row(944, {W(1, "effect\\매직 크래쉬.wav", L)}, R"(ProcessEffect857("effect\stone_part.bmp", 0))");
    row(1015, {W(0, "effect\\p_success.wav")}, "", StrStep::Result);
    for (int id = 1016; id <= 1018; ++id)
        row(id, {W(0, "effect\\p_failed.wav")}, "", StrStep::Result);
    // Shifts the animation by 40; row 1050 shifts it the other way, by -25.
    row(1040, {}, "", StrStep::Result).strDy = 40;
    row(1048, {}, "ProcessEffect1048").callEnds = true;
    row(1050, {}, "", StrStep::Result).strDy = -25;
    row(1057, {}, "ProcessEffect1057").callEnds = true;
    row(1132, {W(0, "effect\\mon_금강불괴.wav")});
    row(1206, flying(1206),
        R"(ProcessEffect553("effect\270바람.tga", 4); ProcessEffect553("effect\270바람.tga", 5))");
}

void AddRepeatRows(RowBuilder& b) {
    // These rows are made of calls and waves, and anything else, such as shakes, messages or a
    // restart, is added on the returned row.
    const auto row = [&](int id, const std::string& calls, std::vector<EffectWave> waves = {}) -> EffectRow& {
        EffectRow& r = b.Row(id, kRepeats, calls);
        r.waves = std::move(waves);
        return r;
    };
    // The throws are heard where the owner stands now.
    const auto tigerFrames = [] {
        std::vector<EffectWave> w;
        // One sound every ten frames. Rows 495, 770, 820 and 869 share this list, so a change here
        // is heard in all four.
        for (int f : {1, 11, 21, 31})
            w.push_back(W(f, "effect\\복호격.wav"));
        return w;
    };
    // Makes one call for each item from its picture name and size. The size is text and pasted as
    // it stands, so it is written with its decimals, as in "5.0". The last argument is the same
    // for the whole list.
    const auto items = [](const std::vector<std::pair<const char*, const char*>>& list, const char* last) {
        std::string out;
        for (const auto& [name, size] : list)
            out += std::string(R"(ProcessEffect495("유저인터페이스\item\)") + name + R"(.bmp", )" + size +
                   ", " + last + "); ";
        return out;
    };
    row(495,
        Times(
            4,
            R"(ProcessEffect495("effect\shield.bmp", 5.0, 0); ProcessEffect495("effect\sword.bmp", 9.0, 0))"),
        tigerFrames());
    row(497,
        R"(ProcessEffect365("유저인터페이스\item\레드슬림포션.bmp", 1); ProcessEffect365b("effect\bbbb.bmp", -16, 1))");
    row(498,
        R"(ProcessEffect365("유저인터페이스\item\옐로우슬림포션.bmp", 2); ProcessEffect365b("effect\bbbb.bmp", -16, 2))");
    row(499,
        R"(ProcessEffect365("유저인터페이스\item\화이트슬림포션.bmp", 3); ProcessEffect365b("effect\bbbb.bmp", -16, 0))");
    row(515, "80*ProcessEffect229(3)");
    row(516, "80*ProcessEffect229(4)");
    row(537, R"(ProcessEffect537("effect\ring_black.tga", 33))").shakes = {5};
    {
        EffectRow& r = row(563, "");
        // Twenty shakes, on frames 0, 5 and so on up to 95.
        for (int f = 0; f < 100; f += 5)
            r.shakes.push_back(f);
    }
    for (int k = 0; k < 3; ++k)
        row(573 + k, "80*ProcessEffect573(" + std::to_string(k) + ")");
    // Both calls are made once, on frame 15, with arguments 45 apart.
    row(590, "15@ProcessEffect590(0); 15@ProcessEffect590(45)");
    row(592, "80*ProcessEffect229(5)");
    // Has no calls: on frame 0 it sends EOM_REMOVE_ONE with 604 as the first value.
    row(605, "").messages = {{0, EOM_REMOVE_ONE, {604, 0, 0, 0}}};
    row(618, R"(ProcessEffect618; ProcessEffect366("effect\alpha_center.tga", 0, 2); )"
             R"(ProcessEffect366("effect\alpha_center.tga", 1, 2))");
    row(621, R"(L*ProcessEffect621("effect\270바람.tga"))", {W(0, "effect\\풍인.wav")});
    row(623, Times(4, "ProcessEffect439(20); ProcessEffect439(21)"), {W(28, "effect\\피어싱샷.wav")});
    row(627, items({{"골드룩스", "5.0"}, {"더개리슨", "5.0"}, {"더블샷건", "5.0"}, {"더스크", "5.0"}}, "0"),
        {W(21, "effect\\디스암.wav")});
    row(628, Range(R"(ProcessEffect366("effect\alpha_center.tga", )", 0, 5, 1, ", 5)"),
        {W(0, "effect\\더스트샷.wav")});
    row(651,
        R"(ProcessMagicDisc("effect\mjin2.tga", 2); ProcessMagicDisc("effect\mjin.tga", 3); )" +
            Range(R"(ProcessMoteColumn("effect\mpa3.tga", )", 2, 20, 2, ", 0)"));
    // This row and the next send the same message with the same values and differ only in the
    // wave. Row 654 changes the second value alone.
    row(652, "", {W(0, "effect\\EF_hit2.wav")}).messages = {{0, 88, {1, 0xFFFF0000u, 114, 0}}};
    row(653, "").messages = {{0, 88, {1, 0xFFFF0000u, 114, 0}}};
    row(654, "").messages = {{0, 88, {1, 0xFFFF00FFu, 114, 0}}};
    row(666, "ProcessEffect570(31)", {W(0, "effect\\earth_quake.wav")}).shakes = {0, 35, 70};
    row(695, R"(ProcessMagicDisc("effect\glow04.bmp", 5); )" +
                 Range(R"(ProcessMoteColumn("effect\mpa3.tga", )", 2, 20, 2, ", 2)"));
    row(697, "80*ProcessEffect229(7)");
    row(698, "80*ProcessEffect229(8)");
    row(711, "ProcessEffect557(0, 10, 10); 2*ProcessEffect202(6)");
    row(718, R"(ProcessStackedRings(1); 3*ProcessEffect718("effect\ring_white.tga", 11))");
    row(770,
        items({{"루드라의활", "5.0"},
               {"아트로스의흉기", "5.0"},
               {"모닝스타", "5.0"},
               {"바스타드소드", "5.0"},
               {"글레이브", "5.0"},
               {"블레이드휩", "5.0"},
               {"드래곤슬레이어", "5.0"},
               {"배틀액스", "5.0"}},
              "0"),
        tigerFrames());
    row(798, "16*ProcessEffect227(2)");
    row(800, R"(3*ProcessEffect718("effect\ring_red.tga", 3))");
    // Ten calls, for 1, 31 and so on up to 271. Row 808 uses the same step but stops at 121, which
    // makes five.
    row(803, Range(R"(ProcessEffect467("", )", 1, 271, 30, ", 0)"));
    for (int id : {804, 970, 971, 972, 973})
        row(id, R"(ProcessEffect804(4); 7*ProcessEffect804Ring("effect\ring_red.tga", 10))").shakes = {0, 40,
                                                                                                       80};
    row(807, "20*ProcessEffect227(3)", {W(0, "effect\\EF_Bash.wav"), W(35, "effect\\rog_intimidate.wav", E)});
    row(808, Range(R"(ProcessEffect467("", )", 1, 121, 30, ", 2)"));
    row(810, "10*ProcessEffect227(4)", {W(25, "effect\\triangle.wav", E)});
    row(820,
        items({{"갈색반지", "5.0"},
               {"금반지", "5.0"},
               {"금방울", "5.0"},
               {"꽃반지", "5.0"},
               {"낡은펜던트", "5.0"},
               {"눈구슬반지", "5.0"},
               {"상자", "4.0"},
               {"수제초콜렛", "5.0"}},
              "1"),
        tigerFrames());
    for (int id : {836, 904})
        row(id,
            Times(4,
                  R"(ProcessEffect836(10, "effect\throw.bmp"); ProcessEffect836(11, "effect\throw.bmp"))"));
    row(846, "40*ProcessEffect846(0, 0)");
    row(869,
        Times(
            2,
            R"(ProcessEffect495("effect\melody_a.bmp", 6.0, 1); ProcessEffect495("effect\melody_b.bmp", 6.0, 1))"),
        tigerFrames());
    row(882, R"(40*ProcessEffect882("effect\alpha_center.tga", 0, 0))", {W(10, "effect\\LG_EXEEDBREAK.wav")});
    row(885, Range(R"(ProcessEffect366("effect\alpha_center.tga", )", 0, 7, 1, ", 6)"),
        {W(5, "effect\\mon_맹룡과강.wav")});
    row(889, R"(20*ProcessEffect262("effect\alpha_center.tga", 2))", {W(5, "effect\\mon_맹룡과강.wav")});
    row(893, Times(4, "ProcessEffect893(0); ProcessEffect893(1)"));
    // The frame set in placeAtFrame is 3 for this row and for 905, but 0 for 908.
    row(894, R"(ProcessEffect365b("effect\explosive_1_128.bmp", 0, 4))").placeAtFrame = 3;
    row(899, R"(6*ProcessEffect718("effect\ring_blue.tga", 12))");
    row(905, R"(ProcessEffect365b("effect\explosive_1_128.bmp", 0, 10))").placeAtFrame = 3;
    row(906,
        R"(ProcessEffect365("effect\shield.bmp", 0); ProcessEffect365b("effect\explosive_1_128.bmp", -28, 0))",
        {W(3, "effect\\프레셔.wav"), W(25, "effect\\LG_SHIELDPRESS.wav")});
    row(908, R"(40*ProcessEffect882("effect\alpha_center.tga", 1, 0))").placeAtFrame = 0;
    row(909, R"(40*ProcessEffect882("effect\alpha_center.tga", 2, 0))", {W(10, "effect\\LG_BANDING.wav")});
    row(910, R"(40*ProcessEffect882("effect\alpha_center.tga", 3, 0))",
        {W(10, "effect\\LG_INSPIRATION.wav")});
    row(930,
        R"(ProcessEffect365("유저인터페이스\item\스피어.bmp", 4); ProcessEffect365("유저인터페이스\item\파이크.bmp", 4); )"
        R"(ProcessEffect365("유저인터페이스\item\궁그닐.bmp", 4); ProcessEffect365b("effect\explosive_1_128.bmp", -28, 0))",
        {W(3, "effect\\프레셔.wav"), W(22, "effect\\S바레티르스피어.wav")});
    row(945, "65*ProcessEffect229(9)");
    row(1004, "ProcessEffect1004");
    row(1038, R"(50*ProcessEffect347("effect\white02.bmp"))");
    row(1045, "30*ProcessEffect229(5)");
    // Makes 160 calls, with the four variants in turn forty times over. Writing 40* before each
    // call would put all calls of one variant together instead.
    row(1115,
        Times(40, "ProcessEffect229(11); ProcessEffect229(12); ProcessEffect229(13); ProcessEffect229(14)"));
    row(1122, R"(ProcessEffect757("effect\emp shock.tga", 0))").restartAt = GetEffectDurationOf(1122) - 1;
    row(1145, "65*ProcessEffect229(15)");
    row(1150, MotesAndBolts(1));
}

void AddAfterImageRows(RowBuilder& b) {
    // The handler keeps its own loop: once the counter has passed 2300 it goes back to 299, so
    // frame 300, where the wave plays, comes round again.
    b.Row(301, kAfterImages, "ProcessFirecrackerSound");
    // ProcessStrOnly returns the result of the animation step, and callEnds lets that result end
    // the effect.
    b.Row(246, kAfterImages, "ProcessStrOnly").callEnds = true;
}

} // namespace

// Adds all groups to the caller's vector through one builder. Within a group the order of the
// lines matters only where a row is changed after its claim.
void AddOwnerEffectRows(std::vector<EffectRow>& rows) {
    RowBuilder b(rows);
    AddStrSoundRows(b);
    AddModifierRows(b);
    AddTintRows(b);
    AddMotionRows(b);
    AddCallRows(b);
    AddFixedArgumentRows(b);
    AddOlderStrRows(b);
    AddBlinkRows(b);
    AddNewModifierRows(b);
    AddNewSoundRows(b);
    AddRepeatRows(b);
    AddAfterImageRows(b);
}
