// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The rank of a word that the frequency list does not hold; larger than any listed rank.
inline constexpr int notFoundRank = 60000;
