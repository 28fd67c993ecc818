// The newer families' handlers by the names the rows call. Ids that differ only in their values
// share one handler under the first id's name.
#include "effect/skill/NewerFx.h"
#include "effect/skill/SkillFx.h"

// Joins the names used by the effect rows to the functions that do the work, so a row reaches a
// handler by text and not by a direct call. The pairs sit in one constant table, and the call
// copies them to the end of the caller's list, leaving the entries already there untouched.
// Nothing checks for duplicates: a name that is already present is added again, and a second call
// appends the whole table a second time. The handlers take the effect and the row's call, so rows
// with different arguments can share one function.
void AddNewerFxHandlers(std::vector<EffectHandlerEntry>& handlers) {
    using namespace newer_fx;
    // The using directive above lets the entries go unqualified. ProcessSlashFan here is the one
    // directly in newer_fx, since the function of that name in the nested thrown namespace is not
    // visible without its qualifier. ProcessSwirlMotes belongs to skill_fx and has to be
    // qualified.
    static const EffectHandlerEntry kNewer[] = {
        {"ProcessEffect467", ProcessGlyph},
        {"ProcessEffect503", ProcessSoulLetters},
        {"ProcessEffect328", ProcessAsuraSigils},
        {"ProcessEffect416", ProcessEmpShock},
        {"ProcessEffect757", ProcessEmpPulse},
        {"ProcessEffect303", ProcessSlashFan},
        {"ProcessEffect439", ProcessStreaks},
        {"ProcessEffect300", ProcessShockwave},
        {"ProcessEffect340", ProcessLateFlash},
        {"ProcessEffect365b", ProcessBlastPicture},
        {"ProcessEffect496", ProcessSwordGlow},
        {"ProcessEffect513", ProcessTargetMark},
        {"ProcessEffect334", ProcessLevelCircle},
        {"ProcessEffect366", ProcessLightSpokes},
        {"ProcessEffect374", ProcessColumnRings},
        {"ProcessEffect226", ProcessCrossWalls},
        {"ProcessEffect226b", ProcessTwinColumns},
        {"ProcessEffect437", ProcessTiltedRings},
        {"ProcessEffect326", ProcessFootprint},
        {"ProcessEffect313", ProcessHeal},
        {"ProcessEffect312", ProcessHealLite},
        {"ProcessEffect310", ProcessThunderSparks},
        {"ProcessEffect556", ProcessTargetSparkles},
        {"ProcessEffect543", ProcessRisingSparkles},
        {"ProcessEffect297", ProcessPlayerMotes},
        {"ProcessEffect224", ProcessHealGlow},
        {"ProcessEffect331", ProcessHealSparkles},
        {"ProcessEffect726Burst", ProcessSnowSparkles},
        {"ProcessEffect884", ProcessLightPillars},
        {"ProcessEffect428", ProcessLightArcs},
        {"ProcessEffect429", ProcessLateLightArcs},
        {"ProcessEffect430", ProcessAimedLightArcs},
        {"ProcessEffect330", ProcessLoopingLightArcs},
        {"ProcessEffect227", ProcessLightFlecks},
        {"ProcessEffect436", ProcessBackLight},
        {"ProcessEffect200", ProcessOpenRings},
        {"ProcessEffect650Ring", ProcessWideOpenRings},
        {"ProcessEffect231", ProcessRisingWalls},
        {"ProcessEffect248", ProcessRaisedWalls},
        {"ProcessEffect343", ProcessSpellColumn},
        {"ProcessEffect317", ProcessPowerCircle},
        {"ProcessEffect561", ProcessTallPowerCircle},
        {"ProcessEffect316", ProcessPortalRipples},
        {"ProcessEffect754Setup", ProcessRepeatingRipples},
        {"ProcessEffect389", ProcessCloudWreath},
        {"ProcessEffect163", ProcessFallingPetals},
        {"ProcessEffect333", ProcessFallingLeaves},
        {"ProcessEffect618", ProcessPetalBurst},
        {"ProcessEffect453", ProcessSeal},
        {"ProcessEffect338", ProcessAngel},
        // The swirl motes of the markers and lights pass variants of their own.
        {"ProcessEffect202", skill_fx::ProcessSwirlMotes},
    };
    // Inserting at the end keeps the order of the earlier entries and of the table itself.
    handlers.insert(handlers.end(), std::begin(kNewer), std::end(kNewer));
}
