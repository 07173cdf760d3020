// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Base addresses of every outside service. Each has a public default and can be moved by the
// environment (MIRSA_<NAME>_BASE) or by "endpoints.json" in the support directory
// ({"<NAME>": "<base>"}); the environment wins. Bases carry no trailing "/".
namespace endpoints {

enum class Endpoint {
    Account,         // the application's own server (its API is <base>/api)
    Cinemeta,        // public catalogue add-on
    OpenSubtitles,   // public subtitles add-on
    Tmdb,            // TMDB API (paths start with /3)
    TmdbImage,       // TMDB images (ends in /t/p)
    Itunes,          // podcast directory
    Gutenberg,       // book search and texts
    GutenbergCovers, // book covers
    Althub,          // indexer presets
    Nzbgeek,
    NinjaCentral,
    TorBox,
    Wiktionary,
    Translate, // machine translation, free endpoint
    MyMemory,  // machine translation, fallback
    Freq,      // 2018 word-frequency lists
    Freq2016,  // 2016 lists, for languages that have no 2018 list
};

QString base(Endpoint e);
// NAME of an endpoint as used in MIRSA_<NAME>_BASE and endpoints.json.
QString name(Endpoint e);
QStringList allNames();

// The word-frequency list of a list code: <base>/<code>/<code>_50k.txt under the 2018 lists, or
// the 2016 ones for a code published only there; none for a code with no list in either.
std::optional<QString> freqListUrl(const QString& code);

} // namespace endpoints
