/*
 * Holds the form's layout in three constant tables and hands them out as spans. Form1 looks up
 * each name among its direct children, so a name here must equal the object name set when the
 * control is made. The tables place controls but create none.
 */
#include "window/controltable.h"

namespace {

// At 15 twips to the pixel, Image1 lands at (48, 456) and is 42 pixels square.
constexpr ControlPlace visible[] = {
    {"Command4", 11040, 240, 1215, 495},
    {"HScroll1", 12360, 480, 1575, 255},
    {"WebBrowser1", 4320, 840, 9615, 6375},
    {"Option3", 555, 6060, 1350, 470},
    {"Option2", 555, 5620, 1350, 470},
    {"Option1", 555, 5200, 1350, 470},
    {"List1", 450, 840, 3375, 3990},
    {"musicbutton3", 3240, 240, 855, 255},
    {"musicbutton2", 1800, 240, 1095, 255},
    {"musicbutton1", 600, 240, 735, 255},
    {"Image4", 3930, 7170, 375, 375},
    {"musicselect3", 2880, 240, 285, 285},
    {"musicselect2", 1440, 240, 285, 285},
    {"musicselect1", 230, 240, 285, 285},
    {"nogo", 2400, 6045, 285, 285},
    {"go", 2400, 5760, 285, 285},
    {"command3", 8640, 240, 1950, 540},
    {"command2", 6480, 240, 1950, 540},
    {"command1", 4320, 240, 1950, 540},
    {"Image3", 2640, 6840, 630, 630},
    {"Image2", 1680, 6840, 630, 630},
    {"Image1", 720, 6840, 630, 630},
};

// Form1 hides the widgets it finds under these names; a name with no child widget is skipped.
constexpr ControlPlace hidden[] = {
    {"List2", 13560, 8640, 495, 420},
    {"List0", 13080, 8640, 495, 420},
    {"WindowsMediaPlayer1", 13320, 7200, 255, 300},
};

// The smallest left here, 14640, is past the client width of 14085. Each name also picks a skin
// file: lastbutton1 needs lastbutton1.jpg.
constexpr ControlPlace holders[] = {
    {"opens", 16560, 4920, 285, 285},
    {"open1", 16560, 4200, 285, 285},
    {"lastbutton9s", 15360, 1800, 1950, 540},
    {"lastbutton9", 15360, 1200, 1950, 540},
    {"lastbutton10s", 15360, 3000, 1950, 540},
    {"lastbutton10", 15360, 2400, 1950, 540},
    {"lastbutton8s", 15360, 600, 1950, 540},
    {"lastbutton8", 15360, 0, 1950, 540},
    {"lastbutton7s", 15120, 6720, 285, 285},
    {"lastbutton7", 14760, 6720, 285, 285},
    {"lastbutton6s", 14640, 6120, 1350, 420},
    {"lastbutton6", 14640, 5640, 1350, 420},
    {"lastbutton5s", 14640, 5160, 1350, 420},
    {"lastbutton5", 14640, 4680, 1350, 420},
    {"lastbutton4s", 14640, 4200, 1350, 420},
    {"lastbutton4", 14640, 3720, 1350, 420},
    {"lastbutton3s", 14640, 3000, 630, 630},
    {"lastbutton3", 14640, 2400, 630, 630},
    {"lastbutton2s", 14640, 1800, 630, 630},
    {"lastbutton2", 14640, 1200, 630, 630},
    {"lastbutton1s", 14640, 600, 630, 630},
    {"lastbutton1", 14640, 0, 630, 630},
};

} // namespace

// The arrays are static, so the spans stay valid for the whole run.
std::span<const ControlPlace> visibleControls() { return visible; }
std::span<const ControlPlace> hiddenControls() { return hidden; }
std::span<const ControlPlace> pictureHolders() { return holders; }
