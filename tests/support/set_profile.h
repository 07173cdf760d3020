// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Changes the active profile of app() in place, as the Profile tab would.

#include "services/store.h"

#include <functional>

inline void setProfile(const std::function<void(Profile&)>& change)
{
    Profile p = app().profile();
    change(p);
    app().updateProfile(p);
}
