#pragma once
// The pictures, sprites and sounds of the newer skill effects that show one sprite animation, a
// floating marker, sky sheets, band walls, status symbols, arcs and spheres, directed sprites and
// clouds, that the other effect files of the demo do not write already.
#include "SkillFxIData.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace mkclient {

namespace layered_fx_detail {

using namespace skill_fx_detail;

/// A sprite of `actions` actions, each a turn of the same few pictures, so that the effects that
/// choose an action by direction or at random find every one.
inline SpritePair Turning(const std::string& base, int actions, int motions, uint32_t rgb, int side = 24) {
    SpritePair p = Animated(base, motions, rgb, side);
    const auto first = p.act.actions.at(0);
    for (int a = 1; a < actions; ++a)
        p.act.actions.push_back(first);
    return p;
}

/// A soft sheet of fog or cloud: brighter in the middle, frayed at the edge.
inline Painter Sheet(uint32_t rgb) {
    return [rgb](float x, float y) {
        const float d = std::hypot(x, y * 1.4f);
        if (d >= 1.0f)
            return 0u;
        const float f = (1.0f - d) * (0.75f + 0.25f * std::sin(x * 7 + y * 5));
        return (static_cast<uint32_t>(f * 255) << 24) | rgb;
    };
}

/// A playing card with a coloured border.
inline Painter Card(uint32_t rgb) {
    return [rgb](float x, float y) {
        if (std::fabs(x) > 0.6f || std::fabs(y) > 0.95f)
            return 0u;
        const bool border = std::fabs(x) > 0.5f || std::fabs(y) > 0.85f;
        return border ? 0xFF000000u | rgb : 0xFFF0F0E0u;
    };
}

} // namespace layered_fx_detail

/// The files of these effects in the demo client, as (UTF-8 path, bytes).
inline std::vector<UiFile> MakeLayeredFxFiles() {
    using namespace layered_fx_detail;
    const std::string tex = "data/texture/";
    std::vector<UiFile> files;
    auto add = [&](const std::string& name, const Painter& f, int side = 32) {
        files.push_back({tex + name, File(name, side, f)});
    };
    auto series = [&](const std::string& stem, int from, int to, const std::string& ext, uint32_t rgb) {
        for (int i = from; i <= to; ++i) {
            char n[8];
            std::snprintf(n, sizeof n, "%02d", i);
            add(stem + n + ext, Star(rgb + 0x040404u * static_cast<uint32_t>(i), 4 + i % 5));
        }
    };

    // Floating markers.
    for (int i = 1; i <= 14; ++i)
        add("effect/Tarot" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".tga",
            Card(0x4040C0u + 0x0C0800u * static_cast<uint32_t>(i)), 32);
    add("pe_fur1_01.bmp", Glow(0xC0A080));
    for (int i : {2, 3, 4, 5, 12, 14})
        add("effect/구체" + std::to_string(i) + ".bmp",
            Glow(0x60A0FFu + 0x101000u * static_cast<uint32_t>(i)));
    add("effect/glow01.bmp", Glow(0xFFE0A0));
    add("effect/glow02.bmp", Glow(0xA0E0FF));
    add("effect/glow03.bmp", Glow(0xFFA0E0));
    add("effect/glow11.bmp", Glow(0xA0FFA0));
    add("effect/glow12b .bmp", Glow(0xE0C0FF));
    add("effect/b.bmp", Ring(0xFFFFFF));
    add("effect/베놈_상태.bmp", Star(0x80FF40, 3));
    add("effect/빙결_상태.bmp", Star(0xA0E0FF, 6));
    add("effect/발화_상태.bmp", Star(0xFF8040, 5));
    add("effect/얼음결정체1.tga", Star(0xC0F0FF, 6));
    series("effect/dust", 1, 9, ".bmp", 0xA09070);
    series("effect/torch_red", 1, 13, ".bmp", 0xFF6020);
    series("effect/torch_green", 1, 13, ".bmp", 0x40FF60);
    // The eighth violet flame is the demo's already.
    series("effect/torch_violet", 1, 7, ".bmp", 0xB060FF);
    series("effect/torch_violet", 9, 13, ".bmp", 0xB060FF);
    // Sky sheets, snow and sparks.
    for (int i = 1; i <= 3; ++i)
        add("effect/fog" + std::to_string(i) + ".tga", Sheet(0xD0D8E0), 64);
    for (int i : {1, 2, 4})
        add("effect/cloud" + std::to_string(i) + ".tga", Sheet(0xF0F0FF), 64);
    add("effect/E9_snow.tga", Star(0xFFFFFF, 6));
    for (int i = 1; i <= 3; ++i)
        add("effect/E9_snow0" + std::to_string(i) + ".tga", Star(0xF0F8FF, 6));
    for (int i = 1; i <= 5; ++i)
        add("effect/super" + std::to_string(i) + ".bmp",
            Star(0xFFF0A0u - 0x002010u * static_cast<uint32_t>(i), 4));
    // Band walls and marks.
    add("effect/slash01.tga", Streak(0xE0E0FF));
    add("effect/썬더스톰파티클.tga", Star(0xC0E0FF, 4));
    add("effect/hanmoon1.tga", Ring(0xFFE080), 64);
    add("effect/hanmoon2.tga", Ring(0xFFC060), 64);
    for (const auto& [gem, rgb] : {std::pair{"레드", 0xFF4040u}, {"블루", 0x4060FFu}, {"옐로우", 0xFFE040u}})
        add(std::string("effect/") + gem + "젬스톤.bmp", Star(rgb, 6));
    series("effect/spell_", 1, 8, ".bmp", 0xC0A0FF);
    // Spheres and their elements.
    add("effect/RL_richs_coin_B/rcoin1.bmp", Glow(0xFFD040));
    add("effect/fire-1.bmp", Glow(0xFF6020));
    add("effect/lightning-1.bmp", Glow(0xE0E0FF));
    add("effect/water-1.bmp", Glow(0x4080FF));
    add("effect/stone-1.bmp", Glow(0xA08060));
    // Clouds, water and light.
    for (int i = 11; i <= 13; ++i)
        add("effect/waterfall" + std::to_string(i) + ".tga", Streak(0x80B0FF), 64);
    add("effect/alpha_upper.tga", Fade(0xFFFFE0), 64);

    // A few looks shared by many sprites (identical files are kept once in the folder), six frames
    // long so that a sprite played once at two ticks a frame is seen for a moment.
    struct Look {
        uint32_t rgb;
        int side;
    };
    constexpr Look kWarm{0xFFA050, 24}, kCold{0x80C0FF, 24}, kTrap{0x60E0C0, 16}, kFirework{0xFF80C0, 32},
        kMonster{0x90D090, 24}, kBubble{0xF0F0F0, 16}, kSpirit{0xD0C0FF, 24};
    const auto Plain = [](const std::string& base, const Look& l) {
        return Animated(base, 6, l.rgb, l.side);
    };
    const auto Turning = [](const std::string& base, int actions, const Look& l) {
        return layered_fx_detail::Turning(base, actions, 6, l.rgb, l.side);
    };
    const std::vector<SpritePair> sprites = {
        Plain("이팩트/캐슬링", kWarm),
        Plain("이팩트/블러드러스트", kWarm),
        Plain("이팩트/item_thunder", kBubble),
        Plain("이팩트/item_cloud", kBubble),
        Plain("이팩트/item_curse", kBubble),
        Plain("이팩트/item_zzz", kBubble),
        Plain("이팩트/item_rain", kBubble),
        Plain("이팩트/m_ef01", kWarm),
        Turning("이팩트/m_ef02", 4, kWarm),
        Plain("이팩트/m_ef03", kWarm),
        Plain("이팩트/m_ef04", kCold),
        Plain("이팩트/m_ef05", kWarm),
        Plain("이팩트/m_ef06", kCold),
        Plain("이팩트/m_ef07", kWarm),
        Plain("이팩트/합격_", kWarm),
        Turning("이팩트/그림자베기", 5, kCold),
        Plain("이팩트/다다미", kWarm),
        Turning("이팩트/안개베기", 3, kCold),
        Plain("이팩트/일섬", kWarm),
        Plain("이팩트/화염진", kWarm),
        Plain("이팩트/데스페라도", kWarm),
        Plain("이팩트/라이트닝스피어", kTrap),
        Plain("이팩트/블라인드스피어", kTrap),
        Plain("이팩트/포이즌스피어", kTrap),
        Plain("이팩트/프리징스피어", kTrap),
        Plain("이팩트/플레어스피어", kTrap),
        Plain("이팩트/래피드샤워", kWarm),
        Plain("이팩트/매지컬불릿", kWarm),
        Turning("이팩트/스프레드", 7, kWarm),
        Plain("이팩트/트래킹", kWarm),
        Plain("이팩트/트리플액션", kWarm),
        Plain("이팩트/어스퀘이크", kWarm),
        Plain("이팩트/폭죽_러브", kFirework),
        Plain("이팩트/폭죽_화이트데이", kFirework),
        Plain("이팩트/폭죽_발렌타인", kFirework),
        Plain("이팩트/폭죽_생일", kFirework),
        Plain("이팩트/폭죽_크리스마스", kFirework),
        Plain("이팩트/mobile_ef04", kWarm),
        Plain("이팩트/mashofa", kWarm),
        Plain("이팩트/soule", kCold),
        Plain("이팩트/기본트랩", kTrap),
        Plain("이팩트/담황색트랩", kTrap),
        Plain("이팩트/암청색트랩", kTrap),
        Plain("이팩트/자홍색트랩", kTrap),
        Plain("이팩트/청록색트랩", kTrap),
        Turning("몬스터/stapo", 8, kMonster),
        Turning("몬스터/Ancient_tree", 8, kMonster),
        Turning("몬스터/mavka_bullet", 8, kMonster),
        Turning("몬스터/breeze", 5, kMonster),
        Plain("이팩트/거스트", kCold),
        Plain("이팩트/블래스트", kWarm),
        Plain("이팩트/아쿠아플레이", kCold),
        Plain("이팩트/업히벌", kWarm),
        Plain("이팩트/와일드스톰", kWarm),
        Plain("이팩트/칠리에어", kCold),
        Plain("이팩트/커즈드소일", kWarm),
        Plain("이팩트/쿨러", kCold),
        Plain("이팩트/트로픽", kWarm),
        Plain("이팩트/파이로테크닉", kWarm),
        Plain("이팩트/페트롤로지", kWarm),
        Plain("이팩트/히터", kWarm),
        Plain("이팩트/silent_brz", kCold),
        Plain("이팩트/magma_flow", kWarm),
        Plain("이팩트/icemine", kCold),
        Plain("이팩트/icemine_", kCold),
        Plain("이팩트/RK_DRAGONBREATH_WATER", kCold),
        Plain("이팩트/wideweb", kWarm),
        Plain("이팩트/burnt", kWarm),
        Plain("이팩트/그라운드드리프트", kWarm),
        Turning("이팩트/침투경_", 4, kWarm),
        Turning("이팩트/wink", 4, kSpirit),
        Turning("이팩트/fvoice", 4, kSpirit),
        Turning("이팩트/헌드레드스피어", 4, kWarm),
        Plain("이팩트/데몬스트레이션", kSpirit),
        Plain("이팩트/유령", kSpirit),
        Plain("이팩트/박쥐", kSpirit),
    };
    for (const SpritePair& p : sprites) {
        files.push_back({p.base + ".spr", effect_detail::Bytes(p.spr.Bytes())});
        files.push_back({p.base + ".act", effect_detail::Bytes(p.act.Bytes())});
    }

    const std::vector<std::string> waves = {
        "effect/h_blood_lust.wav", "effect/ef_firehit.wav", "effect/itempokjuk.wav",
        "effect/EF_FireWall.wav",  "effect/EF_Portal.wav",
    };
    for (const std::string& wave : waves)
        files.push_back({"data/wav/" + wave, NamedTone(wave)});
    return files;
}

/// The same files, made once a process: test fixtures ask for them in every case.
inline std::vector<UiFile> LayeredFxFiles() {
    static const std::vector<UiFile> kept = MakeLayeredFxFiles();
    return kept;
}

} // namespace mkclient
