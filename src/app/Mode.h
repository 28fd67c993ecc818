#pragma once
/// Base of the client's two modes (login and game): the eight operations through which the mode
/// manager, the windows and the packet handlers drive a mode, and the services every mode's frame
/// uses: the animated cursor, the help balloon, the fades and the screenshot.
#include "ui/controls/UIBalloonText.h"

#include "mode/game/ModeMessages.h"
#include "platform/gfx/Gfx.h"

#include <cstdint>
#include <string>

class CActRes;
class CSprRes;
class CTexture;

class CMode {
  public:
    CMode();
    virtual ~CMode();
    virtual int Run();
    virtual void OnInit(const char* worldName);
    virtual void OnExit();
    virtual void OnUpdate();
    virtual void OnUpdateWait(int flag);
    virtual intptr_t SendMsg(int message, intptr_t a, intptr_t b, intptr_t c, intptr_t d = 0);
    virtual void OnChangeState(int state);

    void DrawMouseCursor();
    /// The cursor of the given action and sprite resources (DrawMouseCursor takes "cursors.act"
    /// and "cursors.spr" from the resource manager).
    void DrawMouseCursor(CActRes* act, CSprRes* spr);
    void SetCursorAction(int action);
    /// 0 when nothing was shown.
    int ShowHelpBalloon(const char* text, int x, int y, uint32_t colour, int userValue);
    void UpdateHelpBalloon();
    void HideHelpBalloon();
    void ProcessFadeIn();
    void FadeOut(bool withLogo);
    void ProcessScreenShot();

    /// The two messages the base handler acts on.
    enum { MSG_QUIT = modemsg::kQuit, MSG_SCREENSHOT = modemsg::kScreenshot };

    int m_subState = 0;
    int m_subStateFrames = 0;
    int m_nextSubState = -1;
    int m_fadeInPending = 0;
    int m_isLooping = 1;
    UITransBalloonText* m_helpBalloon = nullptr;
    uint32_t m_helpBalloonTime;
    uint32_t m_cursorClock;
    int m_screenshotPending = 0;
    float m_cursorOffsetX = 0, m_cursorOffsetY = 0;
    std::string m_screenshotPrefix;
    int m_cursorAction = 0;
    int m_cursorFrame = 0;

  protected:
    /// The loop both modes keep: pending sub-state, OnUpdate, 1 ms pause, until the mode ends or
    /// the program quits; then the fade to black. `countFrames` counts m_subStateFrames.
    int RunLoop(bool countFrames);
    /// The sub-state asked for takes effect (between frames, never while a modal box holds the
    /// loop): its frames count from 0 and OnChangeState runs.
    void TakeNextSubState();
};

/// Start of the current fade (fade-in and fade-out share it).
extern uint32_t g_fadeStartTime;
/// Number of the next screenshot; never reset.
extern int g_screenshotCounter;

/// A modal box titled "Error" over the main window; the box's result.
int ErrorMsg(const char* text, unsigned style = 0);
/// An error raised from inside the frame loop: the box shows once per text and run, repeats only
/// go to the log (a modal box every frame would stall the game). True when the box was shown.
bool ErrorMsgOnce(const char* text);
/// Shows a number followed by a line break in an "Error" box.
void ErrorNumberMsg(int number);

/// One textured quad over the rectangle (screen pixels), turned by whole degrees about its centre,
/// at the depth of `rhw`; `texRect` (left, top, right, bottom, 0 to 1) is scaled to the used part
/// of the texture. Drawn over everything with alpha.
void DrawRotatedTexture(const plat::gfx::Rect& rect, float angle, float rhw, uint32_t colour,
                        CTexture* texture, const float texRect[4]);

/// Every clip of one motion of an action as screen quads at (x, y), scaled by zoom and turned by
/// whole degrees, all in one colour, over everything.
void DrawActMotion(int x, int y, CActRes* act, CSprRes* spr, int action, int motion, float zoom, int angle,
                   uint32_t colour);

/// The screenshot stamp: date, time and, for the home service, the character id as letters.
/// Empty when no stamp is drawn.
std::string ScreenshotStamp(int serviceType, unsigned charId, int year, int month, int day, int weekday,
                            int hour, int minute, int second);
