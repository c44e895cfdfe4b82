#pragma once

#include <QString>

// The shell's "Explorer " + address: opens the address in the system web browser and returns at once.
// Raises PlatformError when the browser cannot be started at all. No command string is ever built.
class Shell {
public:
    virtual ~Shell() = default;
    virtual void Explorer(const QString &address, int windowStyle) = 0;
};

class DesktopShell : public Shell {
public:
    void Explorer(const QString &address, int windowStyle) override;
};
