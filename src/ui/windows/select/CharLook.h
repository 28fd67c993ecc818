#pragma once
/// The cached look of one character in the login windows: where it stands and the act, sprite
/// and palette names of its body, head and three headgear layers, drawn as queued sprite quads.
#include <cstdint>
#include <string>

class CHARACTER_INFO;
class UIWindow;

struct CharLook {
    /// The five layers in their stored order.
    enum Layer { BODY, HEAD, ACCESSORY2, ACCESSORY1, ACCESSORY3, LAYER_COUNT };

    int x = 0, y = 0;
    std::string actName[LAYER_COUNT], sprName[LAYER_COUNT];
    int headPalette = 0, bodyPalette = 0;
    std::string headPaletteName, bodyPaletteName;
    int baseAction = 0, action = 0, motion = 0;
    int job = 0;
    int robe = 0;
};

/// Builds the look of a record standing at (x, y); the head the name builders settle on is
/// written back into the record.
void BuildCharLook(CharLook& look, CHARACTER_INFO& record, int sex, int x, int y);
/// Queues the layers of a look into a window's render items (body, head, then the headgears in
/// the scripts' priority order). `headClip` is the clip drawn of the head's motion; the offset of
/// the head comes from the attach points of body and head.
void DrawCharLook(UIWindow& window, const CharLook& look, int headClip, bool withHeadgear);
/// True for the jobs only the other sex has (a record carrying one is broken).
bool IsJobWrongForSex(int job, int sex);
