#pragma once
/// The cached look of one character in the windows that show a figure (the login windows, the
/// unified-server choice, the skill tree): where it stands and the act, sprite and palette names
/// of its body, head and three headgear layers, and the one painter that draws them.
#include <cstdint>
#include <string>

class CHARACTER_INFO;
class UIFrameWnd;
class UIWindow;

struct CharLook {
    /// The five layers in their stored order.
    enum Layer { BODY, HEAD, ACCESSORY2, ACCESSORY1, ACCESSORY3, LAYER_COUNT };

    int x = 0, y = 0;
    std::string actName[LAYER_COUNT], sprName[LAYER_COUNT];
    /// The view id each headgear layer was built from (0 for body and head).
    int view[LAYER_COUNT] = {};
    int headPalette = 0, bodyPalette = 0;
    std::string headPaletteName, bodyPaletteName;
    /// The layer file that places body and head per action and motion; empty: none.
    std::string imfName;
    int baseAction = 0, action = 0, motion = 0;
    int baseDirection = 0;
    int job = 0;
    int sex = 0;
    int robe = 0;
};

/// How a look is painted besides its layers.
struct CharLookPaint {
    /// The clip of the head's motion that is drawn (the body draws clip 0, headgears clip 0).
    int headClip = 1;
    /// The head's own motion when its act counts its frames apart from the body's; -1: the look's.
    int headMotion = -1;
    bool withHeadgear = true;
    /// Body and head are moved by the look's layer file.
    bool imfOffsets = false;
    /// Headgears in their stored order rather than by the layer codes' priority.
    bool storedOrder = false;
    /// Doram figures take the item-position script's offset per layer.
    bool doramOffsets = false;
    /// The facing the script is asked about; -1: the look's own (its action and motion against
    /// its base direction).
    int doramDirection = -1;
    /// The sex the script is asked about; -1: the look's own.
    int doramSex = -1;
    /// A headgear whose act has several frames per head frame plays them in step with the head,
    /// counted from `syncStart`.
    bool syncedFrames = false;
    uint32_t syncStart = 0;
    /// A top headgear of the views that sit low is lifted by 7 pixels.
    bool liftLowTopHeadgear = false;
    /// Into the window's own bitmap, cut at its edges, at (x + clip x, y + clip y), instead of the
    /// queued sprite quads.
    bool intoBitmap = false;
};

/// Builds the look of a record standing at (x, y); the head the name builders settle on is
/// written back into the record.
void BuildCharLook(CharLook& look, CHARACTER_INFO& record, int sex, int x, int y);
/// The player's own body and head (no headgear) from the game state, standing at (x, y).
void BuildPlayerLook(CharLook& look, int x, int y);
/// The facing a look shows: its action, a step either way for motions 1 and 2, against its base
/// direction, wrapped to 0..7.
int CharLookDirection(const CharLook& look);
/// Draws the layers of a look (body, head, then the headgears). The head sits on the body's
/// attach point, the headgears on the head's. A layer whose act lacks the motion or whose motion
/// lacks the clip draws nothing.
void DrawCharLook(UIWindow& window, const CharLook& look, const CharLookPaint& paint);
/// How the character-choice windows paint a figure: a Doram figure moved by the item-position
/// script, headgear frames in step with the head counted from `startTime`, the top headgears that
/// sit low lifted.
CharLookPaint CharChoicePaint(uint32_t startTime);
/// A character window's figure: the robe (the garment layer) first, in its own action and motion,
/// then the look's layers.
void DrawCharFigure(UIFrameWnd& window, const CharLook& look, const CharLookPaint& paint, int robeAction,
                    int robeMotion);
/// The login windows' figure: queued, the headgears by priority.
void DrawCharLook(UIWindow& window, const CharLook& look, int headClip, bool withHeadgear);
/// True for the jobs only the other sex has (a record carrying one is broken).
bool IsJobWrongForSex(int job, int sex);
