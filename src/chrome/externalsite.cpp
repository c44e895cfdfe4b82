#include "platform/imagecontrol.h"
#include "platform/shell.h"
#include "window/form1.h"

void Form1::Command4_Click()
{
    m_services.shell->Explorer(addresses().externalWebSite(), 2);
}

void Form1::Image4_MouseDown(int, int, double, double)
{
    look(Image4, opens);
}

// The window's outer width is the only record of narrow or wide.
void Form1::Image4_MouseUp(int, int, double, double)
{
    constexpr double wideWidth = 14175;
    constexpr double narrowWidth = 4410;
    if (outerWidth() == wideWidth)
        setOuterWidth(narrowWidth);
    else
        setOuterWidth(wideWidth);
    look(Image4, open1);
}
