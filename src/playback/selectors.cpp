/*
 * Handles clicks on the play modes and the repeat pair by swapping pictures and setting
 * repeatflag, without touching the player. Each handler starts Timer1, whose next tick applies the
 * choice.
 */
#include "platform/imagecontrol.h"
#include "platform/pictureoption.h"
#include "platform/timercontrol.h"
#include "window/form1.h"

void Form1::Option1_Click()
{
    look(Option1, lastbutton4s);
    look(Option2, lastbutton5);
    look(Option3, lastbutton6);
    go->setVisible(true);
    nogo->setVisible(true);
    // Needed because Timer1_Timer switches the timer off once single-track mode is set.
    Timer1->setEnabled(true);
}

void Form1::Option2_Click()
{
    look(Option1, lastbutton4);
    look(Option2, lastbutton5s);
    look(Option3, lastbutton6);
    go->setVisible(true);
    nogo->setVisible(true);
    Timer1->setEnabled(true);
}

void Form1::Option3_Click()
{
    look(Option1, lastbutton4);
    look(Option2, lastbutton5);
    look(Option3, lastbutton6s);
    // The random mode ignores repeatflag, so its switches are hidden; the flag keeps its value.
    go->setVisible(false);
    nogo->setVisible(false);
    Timer1->setEnabled(true);
}

void Form1::go_Click()
{
    repeatflag = 1;
    look(go, lastbutton7s);
    look(nogo, lastbutton7);
    Timer1->setEnabled(true);
}

void Form1::nogo_Click()
{
    repeatflag = 0;
    look(go, lastbutton7);
    look(nogo, lastbutton7s);
    Timer1->setEnabled(true);
}
