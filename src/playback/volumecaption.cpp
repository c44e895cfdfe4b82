#include "platform/hscrollbar.h"
#include "platform/mediaplayer.h"
#include "window/form1.h"

#include <cstdint>

void Form1::HScroll1_Change()
{
    const std::int16_t value = static_cast<std::int16_t>(HScroll1->Value());
    WindowsMediaPlayer1->setVolume(static_cast<std::int32_t>(value));
}

// The caption refresher reads the player afresh, so it gives the same caption whether the
// notification comes inside the call that changed the state or after it.
void Form1::WindowsMediaPlayer1_PlayStateChange(int)
{
    const std::int32_t state = WindowsMediaPlayer1->playState();
    if (state == MediaPlayer::Playing)
        setCaption(basecaption + QStringLiteral("  [音樂播放中...]"));
    else
        setCaption(basecaption + QStringLiteral("  [") + WindowsMediaPlayer1->status() + QStringLiteral("]"));
}
