#pragma once
/// The interface layer: one screen-sized texture composed from the bitmaps of the windows that show
/// nothing but their bitmap, composed again only where one of them changed (drawn, moved, resized,
/// shown, hidden, raised). The frame draws the part of it that holds windows, in place of one quad
/// per window tile.
#include "platform/gfx/Gfx.h"

#include <cstdint>
#include <vector>

class CTexture;
class UIWindow;

class UIInterfaceLayer {
  public:
    /// Whether w can join the layer this frame: a bitmap window at full opacity whose picture lies in
    /// its own bitmap's tiles (drawn and uploaded), of the layer's pixel format.
    bool CanCompose(UIWindow* w, uint32_t fade);
    /// Brings the layer up to date with these windows (bottom first) on a screen of this size and
    /// queues the quads that show it.
    void Draw(const std::vector<UIWindow*>& members, int screenW, int screenH);
    /// Lets the texture go (device change, all windows removed); the next frame composes afresh.
    void Reset();

    /// Off: every window draws its own quads, as without the layer.
    bool m_enabled = true;
    /// Pixels composed by the last Draw (0 on a frame where nothing changed).
    int64_t m_composedPixels = 0;
    /// Pixels the last Draw put on the screen.
    int64_t m_shownPixels = 0;

  private:
    struct Entry {
        const UIWindow* window;
        int serial;
        plat::gfx::Rect rect;
        uint64_t tiles; ///< sum of the tile surfaces' versions and addresses: any change moves it
    };
    static uint64_t TileStamp(const UIWindow* w);
    void Compose(const plat::gfx::Rect& area, const std::vector<UIWindow*>& members);

    CTexture* m_texture = nullptr; ///< owned; not freed by a static destructor (the device may be gone)
    std::vector<Entry> m_entries;
    std::vector<plat::gfx::Rect> m_dirty;
};

extern UIInterfaceLayer g_interfaceLayer;
