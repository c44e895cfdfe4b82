#pragma once

// The real Qt WebEngine panel for a window under test; `made` is set to the panel the window makes.

#include "platform/webenginebrowser.h"

#include <memory>

inline auto realWebPanel(WebEngineBrowser *&made)
{
    return [&made](QWidget *parent) {
        auto b = std::make_unique<WebEngineBrowser>(parent);
        made = b.get();
        return b;
    };
}
