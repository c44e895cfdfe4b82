/*
 * Gives three image buttons their pressed and released looks and their actions. Mouse down and
 * mouse up only swap the picture, while the click handler does the work. The first two load a page
 * into the window's own WebBrowser1, unlike Command4, which goes through the shell; the third
 * shows a notice.
 */
#include "platform/imagecontrol.h"
#include "platform/messagebox.h"
#include "platform/webbrowser.h"
#include "window/form1.h"

void Form1::command1_MouseDown(int, int, double, double)
{
    look(command1, lastbutton8s);
}

void Form1::command1_MouseUp(int, int, double, double)
{
    look(command1, lastbutton8);
}

void Form1::command1_Click()
{
    WebBrowser1->Navigate(addresses().announcements());
}

void Form1::command2_MouseDown(int, int, double, double)
{
    look(command2, lastbutton9s);
}

void Form1::command2_MouseUp(int, int, double, double)
{
    look(command2, lastbutton9);
}

void Form1::command2_Click()
{
    WebBrowser1->Navigate(addresses().discussionBoard());
}

void Form1::command3_MouseDown(int, int, double, double)
{
    look(command3, lastbutton10s);
}

void Form1::command3_MouseUp(int, int, double, double)
{
    look(command3, lastbutton10);
}

void Form1::command3_Click()
{
    // OK is the only button, so the result is not used.
    m_services.boxes->MsgBox(
        QStringLiteral("本程式提供的音樂，已經過澄岳影藝同意試聽，故請放心使用本程式，但請勿將此程式於商業用途使用"),
        vb::vbOKOnly, QStringLiteral("免責聲明"));
}
