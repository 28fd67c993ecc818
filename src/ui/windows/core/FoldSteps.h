#pragma once
/// The steps the character windows share when they fold, unfold or switch layout, and their
/// layout saver: one place for what the status, equipment and basic-information windows repeat.
#include <cstddef>

class UIWindow;
struct UIRectInfo;

/// The title strip a folded window keeps.
inline constexpr int kFoldedHeight = 17;

/// After a window's height changed: the snap manager takes its new rectangle, the window comes to
/// the front and, when the height differs from `heightBefore`, the windows snapped below it move
/// by the difference.
void FinishHeightChange(UIWindow& w, int heightBefore);

/// Folds a window to its title strip, or unfolds it to `fullHeight`, then `FinishHeightChange`.
void ToggleFold(UIWindow& w, int fullHeight);

/// Writes a window's place, its width, `height` and one extra value into its layout record (no
/// record: nothing).
void StoreLayout(UIRectInfo* record, const UIWindow& w, int height, size_t extraIndex, int extraValue);
