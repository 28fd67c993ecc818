#pragma once
// The pictures and sounds of the skill effects that act on their owner: the sprays' particle
// sprites, the status images, the stone of the spikes, the footprints, moons and marks the
// dispatcher rows hand their calls, the item icons their thrown items show, and a short tone under
// every wave those effects play. Names other files of the demo already write are left to them.
#include "EffectClassIIData.h"
#include "FeatureData.h"
#include "RocketFistData.h"
#include "SpriteImageFxData.h"
#include "RingWaterFxData.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace mkclient {

namespace owner_fx_detail {

using namespace effect_class_ii_detail;

/// An 8-bit mono 11025 Hz tone gliding from `from` to `to` Hz over `ms`, rising in 10 ms and
/// dying away, so that the effects' sounds are told apart by ear. Eight bits at the lower rate keep
/// the demo's 138 tones to a quarter of what CD-like samples would take.
inline std::string ToneWave(float from, float to, int ms) {
    constexpr uint32_t rate = 11025;
    const uint32_t samples = static_cast<uint32_t>(rate * static_cast<uint32_t>(ms) / 1000u);
    std::string w;
    PutMonoWaveHeader(w, rate, 8, samples);
    double phase = 0;
    for (uint32_t i = 0; i < samples; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(samples);
        phase += 6.283185 * (from + (to - from) * t) / static_cast<double>(rate);
        const float rise = std::fmin(1.0f, static_cast<float>(i) / 110.0f);
        const float level = rise * (1.0f - t) * (1.0f - t) * 35.0f;
        // 8-bit samples are unsigned around 128.
        w.push_back(static_cast<char>(static_cast<uint8_t>(128 + static_cast<int>(level * std::sin(phase)))));
    }
    return w;
}

/// The tone of a wave: pitch, glide and length drawn from its name, each name its own.
inline std::string NamedTone(const std::string& name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name)
        h = (h ^ c) * 16777619u;
    const float from = 220.0f + static_cast<float>(h % 660u);
    const float to = from * (0.5f + static_cast<float>((h >> 10) % 100u) / 66.0f);
    return ToneWave(from, to, 150 + static_cast<int>((h >> 20) % 250u));
}

/// The waves the owner effects play, under data/wav ('/' separated, UTF-8).
inline const std::vector<std::string>& WaveNames() {
    static const std::vector<std::string> names = {
        "_enemy_hit_wind1.wav",
        "_heal_effect.wav",
        "aimed.wav",
        "apocalips_attack.wav",
        "arrowstorm.wav",
        "caramel_die.wav",
        "chainlight.wav",
        "crimson_r.wav",
        "hell_in.wav",
        "hundred.wav",
        "ice_titan_attack.wav",
        "lauagnus.wav",
        "levelup.wav",
        // The named sounds of the effects folder.
        "effect/ANALYZE.wav",
        "effect/EF_Bash.wav",
        "effect/EF_BeginSpell.wav",
        "effect/EF_Blessing.wav",
        "effect/EF_DecAgility.wav",
        "effect/EF_Detoxication.wav",
        "effect/EF_Endure.wav",
        "effect/EF_hit2.wav",
        "effect/EF_hit4.wav",
        "effect/ef_hit6.wav",
        "effect/EF_IceArrow1.wav",
        "effect/EF_IceArrow2.wav",
        "effect/EF_IceArrow3.wav",
        "effect/EF_NapalmBeat.wav",
        "effect/EF_PoisonAttack.wav",
        "effect/INFRAREDSCAN.wav",
        "effect/LG_BANDING.wav",
        "effect/LG_EXEEDBREAK.wav",
        "effect/LG_INSPIRATION.wav",
        "effect/LG_PINPOINTATTACK.wav",
        "effect/LG_SHIELDPRESS.wav",
        "effect/MAGNETICFIELD.wav",
        "effect/REVERBERATION.wav",
        "effect/ac_concentration.wav",
        "effect/assasin_enchantpoison.wav",
        "effect/assasin_poisonreact.wav",
        "effect/assasin_venomsplasher.wav",
        "effect/black_overthrust.wav",
        "effect/black_weapon_perfection.wav",
        "effect/black_weapon_repair_a.wav",
        "effect/bs_refinefailed.wav",
        "effect/bs_refinesuccess.wav",
        "effect/cru_grand cross.wav",
        "effect/cru_holy cross.wav",
        "effect/dimension.wav",
        "effect/dragonfear.wav",
        "effect/earth_quake.wav",
        "effect/h_moonlight_1.wav",
        "effect/h_moonlight_2.wav",
        "effect/h_moonlight_3.wav",
        "effect/hunter_detecting.wav",
        "effect/hunter_skidtrap.wav",
        "effect/hunter_springtrap.wav",
        "effect/knight_twohandquicken.wav",
        "effect/kyrie_guard.wav",
        "effect/magician_thunderstorm.wav",
        "effect/p_failed.wav",
        "effect/p_success.wav",
        "effect/priest_benedictio.wav",
        "effect/priest_recovery.wav",
        "effect/priest_resurrection.wav",
        "effect/priest_sanctuary.wav",
        "effect/priest_suffragium.wav",
        "effect/rk_luxanima.wav",
        "effect/rog_back stap.wav",
        "effect/rog_intimidate.wav",
        "effect/rog_steal coin.wav",
        "effect/sage_magic rod.wav",
        "effect/sage_spell breake.wav",
        "effect/so_elemental_shield.wav",
        "effect/sr_flashcombo.wav",
        "effect/swordman_provoke.wav",
        "effect/triangle.wav",
        "effect/wedding.wav",
        "effect/wideb.wav",
        "effect/wizard_earthspike.wav",
        "effect/wizard_fire_pillar_b.wav",
        "effect/wizard_icewall.wav",
        "effect/wizard_quagmire.wav",
        "effect/wizard_stormgust.wav",
        "effect/wl_siennaexecrate.wav",
        "effect/wl_stasis.wav",
        "effect/wl_whiteimprison.wav",
        // The pulse rings' first sound.
        "permeter_attack.wav",
        // The tetra vortex's sounds.
        "effect/wizard_meteo.wav",
        "effect/hunter_blastmine.wav",
        "effect/wl_tetravortex.wav",
        // Those the effect rows name in Korean.
        "effect/mon_금강불괴.wav",
        "effect/mon_맹룡과강.wav",
        "effect/mon_연환.wav",
        "effect/mon_침투경.wav",
        "effect/S바레티르스피어.wav",
        "effect/T_날라차기.wav",
        "effect/T_내려찍기.wav",
        "effect/T_돌려차기.wav",
        "effect/T_따듯한마법.wav",
        "effect/T_마법반사.wav",
        "effect/T_바람마법.wav",
        "effect/T_안락한마법.wav",
        "effect/T_에너지방출.wav",
        "effect/T_영혼.wav",
        "effect/T_전기.wav",
        "effect/T_캐스팅.wav",
        "effect/T_회오리차기.wav",
        "effect/T_회피.wav",
        "effect/T_회피2.wav",
        "effect/T_효과음1.wav",
        "effect/t_바람방출.wav",
        "effect/t_에너지방출.wav",
        "effect/고성방가.wav",
        "effect/그림자베기.wav",
        "effect/기공포.wav",
        "effect/더스트샷.wav",
        "effect/데스페라도.wav",
        "effect/디스암.wav",
        "effect/래피드샤워.wav",
        "effect/매지컬블릿.wav",
        "effect/매직 크래쉬.wav",
        "effect/메테오 어썰트.wav",
        "effect/복호격.wav",
        "effect/비트 조인트.wav",
        "effect/빙정락.wav",
        "effect/샤프슈팅.wav",
        "effect/세크리파이스.wav",
        "effect/소울 체인지.wav",
        "effect/아숨프티오.wav",
        "effect/안개베기.wav",
        "effect/애로우 발칸.wav",
        "effect/연주붕격.wav",
        "effect/윈드워크.wav",
        "effect/일섬.wav",
        "effect/트리플액션.wav",
        "effect/폭염룡.wav",
        "effect/폭죽.wav",
        "effect/풀버스터.wav",
        "effect/풍인.wav",
        "effect/프레셔.wav",
        "effect/피어싱샷.wav",
        "effect/헤드 크러쉬.wav",
        "effect/흡기.wav",
        // The launch sounds of the thrown shield and the loud ivy shot.
        "effect/cru_shield boomerang.wav",
        "effect/mon_탄지신통.wav",
        // The valentine marks' sound.
        "effect/vallentine.wav",
    };
    return names;
}

/// A footprint: a sole and a heel, and five toes ahead of them; the left one leans left.
inline Painter Foot(bool left, uint32_t rgb) {
    const float lean = left ? -0.12f : 0.12f;
    return [=](float x, float y) {
        const float u = x - lean * y;
        float d =
            std::fmin(std::hypot(u / 0.32f, (y - 0.05f) / 0.45f), std::hypot(u / 0.26f, (y - 0.6f) / 0.25f));
        for (int t = 0; t < 5; ++t) {
            const float tx = (left ? 1 : -1) * (-0.28f + 0.14f * t),
                        ty = -0.62f + 0.03f * std::fabs(t - 1.0f);
            d = std::fmin(d, std::hypot(u - tx, y - ty) / 0.08f);
        }
        return Shade(rgb, (1.0f - d) * 4.0f);
    };
}

/// A moon that waxes with its phase (1 a thin sickle, 7 nearly full).
inline Painter Crescent(int phase) {
    const float cut = 0.15f + 0.12f * static_cast<float>(phase);
    return [cut](float x, float y) {
        const float r = std::hypot(x, y), inner = std::hypot(x + cut, y);
        return Shade(0xFFF0C0, std::fmin((0.85f - r) * 8.0f, (inner - 0.8f) * 8.0f + (cut > 0.9f ? 1 : 0)));
    };
}

/// Rough grey stone: blotches of lighter and darker grey.
inline uint32_t Rock(float x, float y) {
    const float n = std::sin(x * 13.0f + std::sin(y * 7.0f) * 2.0f) * std::cos(y * 11.0f - x * 3.0f);
    const auto g = static_cast<uint32_t>(120 + 50 * n);
    return 0xFF000000u | g << 16 | g << 8 | (g + 10);
}

/// Three chevrons pointing back: slowed down.
inline Painter SlowMark(uint32_t rgb) {
    return [rgb](float x, float y) {
        const float u = std::fmod(x + 3.0f, 0.66f) - 0.33f;
        return Shade(rgb, (1.0f - std::fabs(u - std::fabs(y) * 0.3f) * 10.0f) * (std::fabs(y) < 0.8f));
    };
}

/// An eye in a ring: the mark of a curse.
inline Painter CurseMark() {
    return [](float x, float y) {
        const float r = std::hypot(x, y);
        const float ring = 1.0f - std::fabs(r - 0.8f) * 10.0f;
        const float eye = std::hypot(x * 0.5f, y * 1.4f) < 0.45f ? (r < 0.18f ? 1.0f : 0.6f) : 0.0f;
        return Shade(r < 0.18f ? 0xFF2020 : 0xB040FF, std::fmax(ring, eye));
    };
}

/// A web of eight threads and three rings.
inline Painter Web() {
    return [](float x, float y) {
        const float r = std::hypot(x, y), a = std::atan2(y, x);
        const float thread = 1.0f - std::fabs(std::sin(a * 4.0f)) * r * 12.0f;
        const float ring = 1.0f - std::fabs(std::fmod(r, 0.3f) - 0.15f) * 20.0f;
        return Shade(0xE0E0E0, std::fmax(thread, ring) * (r < 0.95f));
    };
}

/// A cross of the colour, thick in its middle.
inline Painter Cross(uint32_t rgb) {
    return [rgb](float x, float y) {
        return Shade(rgb, std::fmax(1.0f - std::fabs(x) * 4.0f, 1.0f - std::fabs(y + 0.2f) * 4.0f) *
                              (std::fabs(x) < 0.8f && std::fabs(y) < 0.9f));
    };
}

} // namespace owner_fx_detail

/// The owner effects' files of the demo client, as (UTF-8 path, bytes).
inline std::vector<UiFile> MakeOwnerEffectFiles() {
    using namespace owner_fx_detail;
    const std::string tex = "data/texture/";
    std::vector<UiFile> files;
    auto add = [&](const std::string& name, const Painter& f, int side = 32) {
        files.push_back({tex + name, File(name, side, f)});
    };
    // The status images, the aura's streaks and the spikes' stone, seen over the owner.
    add("effect/curse.bmp", CurseMark());
    add("effect/slow.bmp", SlowMark(0x80B0FF));
    add("effect/ac_center2.tga", Streak(0xFFE0A0));
    add("effect/fashasha.tga", Star(0xFFFFFF, 8), 64);
    add("effect/endure.tga", Ring(0xFF8040), 64);
    add("effect/stone.bmp", Rock);
    add("effect/stone_part.bmp", Rock, 16);
    // What the dispatcher rows hand their calls.
    add("effect/foot_l_b.tga", Foot(true, 0x604020));
    add("effect/foot_r_b.tga", Foot(false, 0x604020));
    add("effect/foot_l2.tga", Foot(true, 0xA0C0FF));
    add("effect/foot_r2.tga", Foot(false, 0xA0C0FF));
    for (int i = 1; i <= 7; ++i)
        add("effect/hanmoon" + std::to_string(i) + ".tga", Crescent(i), 64);
    add("effect/spiderweb.tga", Web(), 64);
    add("effect/cross_old.bmp", Cross(0xFFE0A0));
    add("effect/target3.bmp", Ring(0xFF4040));
    add("effect/270바람.tga", Fade(0xC0FFE0));
    add("effect/Magic_Violet.tga", Fade(0xA060FF));
    add("effect/mpa3.tga", Star(0xA0E0FF, 6), 64);
    add("effect/성체강복.tga", Star(0xFFFFC0, 12), 64);
    add("effect/guardK.tga", Ring(0xC0C0FF), 64);
    add("effect/guardK2.tga", Ring(0xE0E0FF), 64);
    for (int i = 1; i <= 5; ++i)
        add("effect/super" + std::to_string(i) + ".bmp", Star(0xFFE060, 4 + i));
    add("effect/whitelight.tga", Streak(0xFFFFFF));
    add("effect/ef_epitree.tga", Star(0x80FFA0, 5), 64);
    for (int i = 1; i <= 10; ++i)
        add("effect/회전카운터" + std::to_string(i) + ".tga", Ring(0xFFFFFF - 0x101800u * i), 64);
    add("effect/priest_spell.bmp", Star(0xFFFFE0, 8), 64);
    add("effect/kiss2.bmp", Glow(0xFF80C0));
    add("effect/번개1.bmp", Streak(0xE0E0FF));
    for (int i = 1; i <= 3; ++i)
        add("effect/peong" + std::to_string(i) + ".tga", Ring(0xFFFFFF - 0x202000u * i), 64);
    add("effect/lens1.tga", Glow(0xFFFFE0));
    add("effect/lens2.tga", Ring(0xFFE0C0));
    add("effect/glow04.bmp", Glow(0xFFFFFF));
    add("effect/twirl.bmp", Star(0x80C0FF, 3));
    add("effect/explosive_1_128.bmp", Glow(0xFF9040), 64);
    add("effect/freeze_a.bmp", Star(0xC0E0FF, 6));
    add("effect/melody_a.bmp", Glow(0xFFA0E0));
    add("effect/melody_b.bmp", Glow(0xA0E0FF));
    add("effect/shield.bmp", Ring(0xC0D0E0));
    add("effect/shield_boomerang.bmp", Ring(0xA0A0C0));
    add("effect/sword.bmp", Streak(0xE0E0F0));
    add("effect/throw.bmp", Streak(0xFFD080));
    add("effect/wing003.bmp", Fade(0xFFFFFF));
    add("effect/idun_apple.bmp", Item(0xE03030), 24);
    add("effect/success.bmp", Star(0xFFE040, 5));
    add("effect/failed.bmp", Cross(0x808080));
    add("effect/safeline.bmp", Fade(0x60FF60));
    add("effect/a01.bmp", Glow(0xFFC080));
    add("effect/aaa copy.bmp", Glow(0xC0FFC0));
    add("effect/bbbb.bmp", Glow(0xC0C0FF));
    add("effect/zz.bmp", Glow(0x8080FF), 16);
    add("effect/구체15.bmp", Glow(0x60C0FF));
    add("effect/blast_mine##clock.bmp", Ring(0xFFC040));
    for (int i = 1; i <= 6; ++i)
        add("effect/thunder_ball_000" + std::to_string(i) + ".bmp", Star(0xC0E0FF, 3 + i));
    // The circle bursts' blue circle and the poison ground mark.
    add("effect/magic_blue.tga", Ring(0x5090FF), 64);
    add("effect/poison_f.bmp", Fade(0x90E040), 64);
    // The thrown axe, the purple slashes and the sonic waves' four frames.
    add("effect/토마.bmp", Cross(0xC0A080));
    // A slash is a thin arc on a clear ground, brightest in its middle; the sonic wave's frames
    // widen it.
    const auto slash = [](uint32_t rgb, float width) -> Painter {
        return [=](float x, float y) {
            const float off = std::fabs(std::hypot(x, y + 0.9f) - 1.3f);
            return Shade(rgb, (width - off) / width * (1.0f - std::fabs(x)) * 2.0f);
        };
    };
    add("effect/purpleslash.tga", slash(0xD070FF, 0.12f), 64);
    for (int i = 1; i <= 4; ++i)
        add("effect/sonic_wave" + std::to_string(i) + ".tga", slash(0x90D0FF, 0.08f + 0.04f * i), 64);
    // The tetra vortex, the bubble rings' tops and fire, the water sheet, the water columns and
    // the two-image column (the bubbles, dust and red torch series are the demo's already).
    {
        using namespace ring_water_fx_detail;
        auto series = [&](const std::string& stem, int from, int to, const char* ext, uint32_t rgb,
                          bool water) {
            for (int i = from; i <= to; ++i) {
                char n[8];
                std::snprintf(n, sizeof n, "%02d", i);
                const int frames = to - from + 1;
                add(stem + n + ext,
                    water ? WaterFrame(rgb, i - from, frames) : VortexFrame(rgb, i - from, frames));
            }
        };
        for (int i = 1; i <= 8; ++i)
            add("effect/tv-" + std::to_string(i) + ".bmp", VortexFrame(0xE0E8FF, i - 1, 8), 64);
        series("effect/W_A_top", 1, 29, ".tga", 0xC0E8FF, true);
        series("effect/YBfire_", 1, 4, ".bmp", 0xFFC040, false);
        series("effect/W_C_water_", 0, 29, ".tga", 0x80C0FF, true);
        series("effect/W_B_water_", 0, 29, ".tga", 0x60A0F0, true);
        series("effect/W_A_water_", 0, 29, ".tga", 0xA0D8FF, true);
        series("effect/W_c_", 0, 50, ".tga", 0x70B8FF, true);
        add("effect/W_Comp_00.tga", WaterFrame(0x90D0FF, 0, 2), 64);
        add("effect/W_Comp_24.tga", WaterFrame(0x90D0FF, 1, 2), 64);
    }
    // The second waterfall's sheets, the spray's drops and the freezing sticks.
    for (int i = 1; i <= 3; ++i)
        add("effect/waterfall3" + std::to_string(i) + ".tga", Streak(0xA0E0D0 - 0x101000u * i), 64);
    add("effect/waterp1.tga", Glow(0xC0E0FF));
    add("effect/freeze_a_small.bmp", Star(0xE0F0FF, 4), 16);
    add("effect/freezing_stick.bmp", Streak(0xB0E0FF));
    // The icons of the items the rows throw, spin or scatter.
    const struct {
        const char* name;
        uint32_t rgb;
    } items[] = {{"궁그닐", 0xD0D0E0},
                 {"마사무네", 0xC0C0D0},
                 {"스피어", 0xB0B0B0},
                 {"파이크", 0xA0A0B0},
                 {"레드슬림포션", 0xE04040},
                 {"옐로우슬림포션", 0xE0E040},
                 {"화이트슬림포션", 0xF0F0F0},
                 // The weapons the spinning-weapon rows throw about.
                 {"골드룩스", 0xE0C040},
                 {"더개리슨", 0x909090},
                 {"더블샷건", 0x707070},
                 {"더스크", 0x505060},
                 {"루드라의활", 0xA07040},
                 {"아트로스의흉기", 0xC04040},
                 {"모닝스타", 0x9090A0},
                 {"바스타드소드", 0xB0B0C0},
                 {"글레이브", 0xA0A0A0},
                 {"블레이드휩", 0xC0A0A0},
                 {"드래곤슬레이어", 0xD06030},
                 {"배틀액스", 0x8080A0},
                 // The trinkets the gift rows scatter.
                 {"갈색반지", 0xA06030},
                 {"금반지", 0xFFD040},
                 {"금방울", 0xF0C030},
                 {"꽃반지", 0xFF90C0},
                 {"낡은펜던트", 0x908060},
                 {"눈구슬반지", 0xC0E0FF},
                 {"상자", 0xA07040},
                 {"수제초콜렛", 0x704020}};
    for (const auto& item : items)
        add(std::string("유저인터페이스/item/") + item.name + ".bmp", Item(item.rgb), 24);

    // The item rain's herb and third bottle, and the rocket punch's fist (the thrown items, the
    // teleport light, the fire balls and their sounds are written with the effect classes).
    add("유저인터페이스/item/하얀허브.bmp", Item(0xE8F0E0), 24);
    add("유저인터페이스/item/알코올.bmp", Item(0x90C0FF), 24);
    const SpritePair fist = RocketFistSprite();
    files.push_back({fist.base + ".spr", effect_detail::Bytes(fist.spr.Bytes())});
    files.push_back({fist.base + ".act", effect_detail::Bytes(fist.act.Bytes())});

    const std::vector<SpritePair> sprites = {
        Animated("이팩트/particle1", 4, 0xA0C0FF, 12),
        Animated("이팩트/DarkBreath", 8, 0x601010, 48),
    };
    for (const SpritePair& p : sprites) {
        files.push_back({p.base + ".spr", effect_detail::Bytes(p.spr.Bytes())});
        files.push_back({p.base + ".act", effect_detail::Bytes(p.act.Bytes())});
    }
    // The valentine, character, mavka and monster images' sprites.
    for (const SpritePair& p : SpriteImageSprites()) {
        files.push_back({p.base + ".spr", effect_detail::Bytes(p.spr.Bytes())});
        files.push_back({p.base + ".act", effect_detail::Bytes(p.act.Bytes())});
    }
    for (const std::string& wave : WaveNames())
        files.push_back({"data/wav/" + wave, NamedTone(wave)});
    return files;
}

/// The same files, made once a process: test fixtures ask for them in every case.
inline std::vector<UiFile> OwnerEffectFiles() {
    static const std::vector<UiFile> kept = MakeOwnerEffectFiles();
    return kept;
}

} // namespace mkclient
