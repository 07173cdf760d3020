// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/player/player_args.h"

// Builds the heading, without a separator when no label follows.
QString PlayerArgs::heading() const
{
    if (label.isEmpty() || label == title) return title;
    return title + QStringLiteral(" · ") + label;
}
