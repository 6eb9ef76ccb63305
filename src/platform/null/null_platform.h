#pragma once

#include "platform.h"

// Does nothing and reports nothing: the window-system services are absent.
class NullPlatform : public Platform
{
public:
    const char *name() const override { return "null"; }
    void setTopmost(QWindow *, bool) override {}
};
