#pragma once

// A window with fakes for every component, built the way the program builds its own.

#include "support/fakes.h"
#include "window/form1.h"

#include <memory>

struct FormFixture {
    FakeMediaPlayer player;
    FakeInet inet;
    FakeShell shell;
    ScriptedMessageBoxes boxes;
    RecordingErrorReport errors;
    FakeRandomness random;
    FakeWebBrowser *browser = nullptr;
    std::unique_ptr<Form1> form;

    static Addresses testAddresses()
    {
        return {QStringLiteral("http://home.test"), QStringLiteral("http://guestbook.test"),
                QStringLiteral("http://external.test")};
    }

    explicit FormFixture(const QByteArray &catalogue = QByteArray("1.7\r\n"), Addresses addresses = testAddresses())
    {
        inet.body = catalogue;
        Form1Services services;
        services.player = &player;
        services.inet = &inet;
        services.shell = &shell;
        services.boxes = &boxes;
        services.errors = &errors;
        services.random = &random;
        services.makeWebBrowser = [this](QWidget *parent) {
            auto b = std::make_unique<FakeWebBrowser>(parent);
            browser = b.get();
            return b;
        };
        services.addresses = std::move(addresses);
        form = std::make_unique<Form1>(std::move(services));
    }

    // Runs Load and, unless it ended the program, shows the window as the platform does.
    bool load(bool show = true)
    {
        if (!form->Form_Load())
            return false;
        if (show)
            form->showAfterLoad();
        return true;
    }
};
