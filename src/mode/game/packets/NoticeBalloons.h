#pragma once
/// The two centred announcement balloons of the game mode: the notice balloon and the second
/// notice balloon. Each use refreshes its time stamp (the frame update removes a balloon 20 s
/// after it); both share one place, the notice balloon going below the second when both show.
#include <cstdint>
#include <string>

class CGameMode;
class UITransBalloonText;

/// The notice balloon (`m_noticeBalloon`), made and pushed on top when missing, stamped now.
UITransBalloonText* TakeNoticeBalloon(CGameMode& mode);
/// The second notice balloon (`m_noticeBalloon2`), the same way.
UITransBalloonText* TakeNoticeBalloon2(CGameMode& mode);
/// Puts each existing balloon at the centre of the screen's top (y 51), the notice balloon 17
/// pixels below the second when both exist.
void PlaceNoticeBalloons(CGameMode& mode);
/// A text for a balloon: the tags expanded as the chat window shows them, then the first
/// navigation link made readable.
std::string BalloonText(const std::string& text);
