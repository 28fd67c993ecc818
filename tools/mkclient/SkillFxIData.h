#pragma once
// The pictures, sprites and sounds of the older skill effects that build their pictures from
// primitives (cast circles, ground rings, strikes, walls, auras, bolts, debris and the status icon
// column) that the other effect files of the demo do not write already.
#include "OwnerEffectData.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace mkclient {

namespace skill_fx_detail {

using namespace owner_fx_detail;

/// An upward arrow in a round frame: a status that raises something.
inline Painter RaiseIcon(uint32_t rgb) {
    // The colour is captured by value because the returned painter outlives this call; a reference
    // to the parameter would dangle.
    return [rgb](float x, float y) {
        // Distance from the picture's centre, which is (0, 0) in the painter's coordinates.
        const float r = std::hypot(x, y);
        const bool frame = r > 0.82f && r < 0.95f;
        // The head widens from a point at y = -0.7: its half-width is 0.28 at y = -0.35 and nears
        // 0.56 at y = 0, where the narrower shaft takes over. Both parts stay within radius 0.7,
        // which leaves a dark gap before the frame starts at 0.82.
        const bool head = y < 0 && y > -0.7f && std::fabs(x) < (y + 0.7f) * 0.8f;
        const bool shaft = y >= 0 && y < 0.6f && std::fabs(x) < 0.18f;
        // Outside the frame the pixel is 0, alpha included, while the colours below carry full
        // alpha in the top byte.
        if (r >= 0.95f)
            return 0u;
        return frame || head || shaft ? 0xFF000000u | rgb : 0xFF203040u;
    };
}

} // namespace skill_fx_detail

/// The skill effects' files of the demo client, as (UTF-8 path, bytes).
inline std::vector<UiFile> MakeSkillFxIFiles() {
    using namespace skill_fx_detail;
    const std::string tex = "data/texture/";
    std::vector<UiFile> files;
    // The stored path gets the texture folder in front, but File receives the bare name. Calls
    // that leave out the side get 32.
    auto add = [&](const std::string& name, const Painter& f, int side = 32) {
        files.push_back({tex + name, File(name, side, f)});
    };
    // The status icon of the agility raise (statuses 12 and 42).
    add("effect/민첩성증가.tga", RaiseIcon(0x60E0FF), 32);
    // Ground rings and cast circles.
    add("effect/ring_jadu.tga", Ring(0xC0A0FF), 64);
    add("effect/magic_red.tga", Ring(0xFF4040), 64);
    // Walls, markers and flashes.
    add("effect/FireRing.tga", Ring(0xFF8020), 64);
    add("effect/LockOn128.tga", Ring(0xFFFFFF), 64);
    add("effect/lg_kings_grace.tga", Star(0xFFF0A0, 4), 64);
    add("effect/ring_black.tga", Ring(0x404040), 64);
    add("effect/ring_red.tga", Ring(0xFF5050), 64);
    add("effect/ring_brown.tga", Ring(0xA06030), 64);
    add("effect/ring_purple.tga", Ring(0xB050FF), 64);
    add("effect/ring_liner.tga", Ring(0xE0E0FF), 64);
    add("effect/magic_green.tga", Ring(0x50FF70), 64);
    add("effect/thunder_center.bmp", Glow(0xE0F0FF));
    add("effect/sand1.bmp", Glow(0xD0B080));
    add("effect/smoke.tga", Glow(0xB0B0B0));
    add("effect/icearrow.tga", Streak(0xC0E8FF));
    add("effect/agi_up.bmp", Fade(0x80FF80), 64);
    add("effect/dex_agi_up.bmp", Fade(0x80FFFF), 64);
    add("effect/freezing_circle.bmp", Star(0xC0E0FF, 6));
    add("effect/ghost.bmp", Glow(0xE0E0FF));
    add("effect/party.tga", Ring(0x3232FD), 64);
    add("effect/cir0002.bmp", Ring(0xFFFFFF), 64);
    for (int set = 1; set <= 2; ++set)
        for (int part = 1; part <= 3; ++part)
            add("effect/마법진" + std::to_string(set) + "-" + std::to_string(part) + ".bmp",
                Star(set == 1 ? 0x80C0FF : 0xFFA0E0, 4 + 2 * part), 64);
    add("effect/pond_water.bmp", Fade(0x4080C0));
    add("effect/pokjuk_d.bmp", Star(0xFFC060, 8));
    add("effect/thunder_pang.bmp", Star(0xE0F0FF, 8));
    add("effect/twirl_soft.bmp", Glow(0xC0D0FF));
    add("effect/thunder_plazma_blast_a.bmp", Glow(0xA0C0FF));
    add("effect/thunder_plazma_blast_b.bmp", Star(0xA0C0FF, 5));
    // The letter sets the star's second argument: "a" gives 3 and "f" gives 8.
    for (const char* c : {"a", "b", "c", "d", "e", "f"})
        add(std::string("effect/thunder_ball_") + c + ".bmp", Star(0xC0E0FF, 3 + (c[0] - 'a')));
    for (const char* c : {"a", "b", "c"})
        add(std::string("effect/water_out_") + c + ".bmp", Streak(0x60A0FF));
    // Each step raises the green byte, from 0xFF9000 at 1 to 0xFFE000 at 6. An index of 8 would
    // carry into the red byte.
    for (int i = 1; i <= 6; ++i)
        add("effect/불화살" + std::to_string(i) + ".tga",
            Streak(0xFF8000 + 0x1000u * static_cast<uint32_t>(i)));
    // Here green falls instead, from 0xFFA840 at 1 to 0xFF0040 at 8. That uses it up: a ninth step
    // would borrow from red.
    for (int i = 1; i <= 8; ++i)
        add("effect/폭발" + std::to_string(i) + ".tga", Glow(0xFFC040 - 0x1800u * static_cast<uint32_t>(i)),
            64);

    // These Korean names are plain narrow literals, so the paths are UTF-8 only if the compiler's
    // execution character set is.
    const std::vector<SpritePair> sprites = {
        Animated("이팩트/particle4", 4, 0xFFA040, 12),  Animated("이팩트/particle6", 4, 0xFFFFC0, 12),
        Animated("이팩트/fireball", 4, 0xFF6020, 24),   Animated("이팩트/동전", 4, 0xFFD040, 16),
        Animated("이팩트/성수뜨기", 6, 0x80C0FF, 32),   Animated("이팩트/축복", 6, 0xFFF0A0, 32),
        Animated("이팩트/크리스마스", 5, 0x40C040, 24), Animated("이팩트/PoisonHit", 6, 0x80FF40, 24),
        Animated("이팩트/Sight", 4, 0xFFE080, 16),      Animated("이팩트/Waterball", 4, 0x4080FF, 24),
        Animated("이팩트/ef_snow", 2, 0xFFFFFF, 8),     Animated("이팩트/particle5", 4, 0xC080FF, 12),
        Animated("이팩트/torch_01", 6, 0xFF9030, 32),   Animated("이팩트/썬더스톰", 6, 0xC0E0FF, 48),
        Animated("이팩트/창", 1, 0xC0C0C0, 32),
    };
    // Both files of a pair share one base path, used as it stands without the texture folder.
    for (const SpritePair& p : sprites) {
        files.push_back({p.base + ".spr", effect_detail::Bytes(p.spr.Bytes())});
        files.push_back({p.base + ".act", effect_detail::Bytes(p.act.Bytes())});
    }

    const std::vector<std::string> waves = {
        "effect/EF_MagnumBreak.wav",
        "effect/EF_GlassWall.wav",
        "effect/hunter_flasher.wav",
        "effect/wizard_fire_ivy.wav",
        "effect/hunter_blitzbeat_1st.wav",
        "effect/hunter_blitzbeat.wav",
        "effect/assasin_cloaking.wav",
        "effect/EF_Aqua.wav",
        "effect/EF_FireArrow1.wav",
        "effect/EF_FireArrow2.wav",
        "effect/EF_FireArrow3.wav",
        "effect/EF_IceArrow1.wav",
        "effect/EF_IceArrow2.wav",
        "effect/EF_IceArrow3.wav",
        "effect/EF_FireBall.wav",
        "effect/EF_FrostDiver.wav",
        "effect/EF_FrostDiver2.wav",
        "effect/EF_IncAgiDex.wav",
        "effect/EF_IncAgility.wav",
        "effect/EF_Signum.wav",
        "effect/EF_StoneCurse.wav",
        "effect/EF_hit3.wav",
        "effect/EF_hit5.wav",
        "effect/black_adrenalinerush_a.wav",
        "effect/black_adrenalinerush_b.wav",
        "effect/priest_aspersio.wav",
        "effect/EF_ReadyPortal.wav",
        "effect/EF_SoulStrike.wav",
        "effect/EF_Steal.wav",
        "effect/EF_Teleportation.wav",
        "effect/EF_ThunderStorm.wav",
        "effect/assasin_sonicblow.wav",
        "effect/hunter_removetrap.wav",
        "effect/hunter_shockwavetrap.wav",
        "effect/wizard_sightrasher.wav",
        "effect/wizard_waterball_chulung.wav",
    };
    // The tone is made from the name without its "data/wav/" prefix.
    for (const std::string& wave : waves)
        files.push_back({"data/wav/" + wave, NamedTone(wave)});
    return files;
}

/// The same files, made once a process: test fixtures ask for them in every case.
inline std::vector<UiFile> SkillFxIFiles() {
    static const std::vector<UiFile> kept = MakeSkillFxIFiles();
    // Returns a copy, so a caller may change its list without touching the kept one, at the cost
    // of copying every file's bytes.
    return kept;
}

} // namespace mkclient
