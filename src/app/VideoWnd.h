#pragma once
/// The video window (window id 304): plays a video file inside the client, one frame per window
/// frame into a texture, letter-boxed over black, with the music muted meanwhile; it closes on
/// Esc (after a question), on its "SKIP>" button or at the video's end.
#include "ui/manager/UIWindowMgr.h"
#include "platform/gfx/Gfx.h"

#include <memory>
#include <string>

class CTexture;
namespace plat::video {
struct Video;
}

/// The video window's player.
class CBinkPlayer {
  public:
    ~CBinkPlayer() { Close(); }
    bool Open(const char* file);
    /// True when a new frame was copied into the texture.
    bool DecodeFrame(CTexture* texture);
    void Close();

    plat::video::Video* m_bink = nullptr;
    int m_state = 0; // 0 idle, 1 playing, 2 finished
    int m_savedMusicVolume = 0;
};

/// The window's skip button (control id 498).
class UISkipButton {
  public:
    void OnDraw(plat::gfx::Surface& canvas, bool pointerOver);
    int m_id = 498;
    int m_x = 0, m_y = 0, m_w = 127, m_h = 43;
    uint32_t m_textColor = 0xFFFFFF;
};

class UIVideoWnd : public UIWindow {
  public:
    enum { WND_ID = 304, MSG_OPEN = 150, MSG_PAUSE = 151, CTRL_SKIP = 498 };
    UIVideoWnd();
    ~UIVideoWnd() override;

    bool IsRaisedOnClick() override { return true; }
    void OnCreate(int cx, int cy) override;
    void OnProcess() override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// Where the video is drawn in the window (empty while nothing plays).
    plat::gfx::Rect VideoRect() const;
    plat::gfx::Surface* GetCanvas() const { return m_canvas.get(); }
    CTexture* GetTexture() const { return m_texture.get(); }
    CBinkPlayer& GetPlayer() { return m_player; }
    const UISkipButton& GetSkipButton() const { return m_skip; }
    /// Set by OnProcess when a new frame arrived; the window manager redraws and clears it.
    bool m_invalidated = false;

  private:
    CBinkPlayer m_player;
    std::unique_ptr<CTexture> m_texture;
    std::unique_ptr<plat::gfx::Surface> m_canvas;
    UISkipButton m_skip;
};
