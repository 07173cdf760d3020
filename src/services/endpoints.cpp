// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/endpoints.h"

#include "platform/prefs.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <nlohmann/json.hpp>

#include <array>

namespace endpoints {
namespace {

// The name serves as the key in endpoints.json and as the middle part of the environment variable,
// so renaming one breaks existing overrides.
struct Row {
    Endpoint e;
    const char* name;
    const char* fallback;
};

// Each Endpoint value needs a row here, since rowOf has no answer for a missing one. The addresses
// must be written without a trailing "/", because base returns them untrimmed.
constexpr std::array rows{
    Row{Endpoint::Account, "ACCOUNT", "https://mirsa.app"},
    Row{Endpoint::Cinemeta, "CINEMETA", "https://v3-cinemeta.strem.io"},
    Row{Endpoint::OpenSubtitles, "OPENSUBTITLES", "https://opensubtitles-v3.strem.io"},
    Row{Endpoint::Tmdb, "TMDB", "https://api.themoviedb.org"},
    Row{Endpoint::TmdbImage, "TMDB_IMAGE", "https://image.tmdb.org/t/p"},
    Row{Endpoint::Itunes, "ITUNES", "https://itunes.apple.com"},
    Row{Endpoint::Gutenberg, "GUTENBERG", "https://www.gutenberg.org"},
    Row{Endpoint::GutenbergCovers, "GUTENBERG_COVERS", "https://www.gutenberg.org"},
    Row{Endpoint::Althub, "ALTHUB", "https://api.althub.co.za"},
    Row{Endpoint::Nzbgeek, "NZBGEEK", "https://api.nzbgeek.info"},
    Row{Endpoint::NinjaCentral, "NINJACENTRAL", "https://ninjacentral.co.za"},
    Row{Endpoint::TorBox, "TORBOX", "https://api.torbox.app"},
    Row{Endpoint::Wiktionary, "WIKTIONARY", "https://en.wiktionary.org"},
    Row{Endpoint::Translate, "TRANSLATE", "https://translate.googleapis.com"},
    Row{Endpoint::MyMemory, "MYMEMORY", "https://api.mymemory.translated.net"},
    Row{Endpoint::Freq, "FREQ",
        "https://raw.githubusercontent.com/hermitdave/FrequencyWords/master/content/2018"},
    Row{Endpoint::Freq2016, "FREQ2016",
        "https://raw.githubusercontent.com/hermitdave/FrequencyWords/master/content/2016"},
};

// Codes of the language table that the 2018 lists lack.
constexpr std::array freqOnly2016{"hi"};
// Codes for which freqListUrl gives none, checked before the choice between the two years.
constexpr std::array freqNone{"ur"};

template <size_t N> bool listed(const std::array<const char*, N>& codes, const QString& code)
{
    for (const char* c : codes)
        if (code == QLatin1String(c)) return true;
    return false;
}

// Reaching the end is undefined behaviour, so an enum value must never be added without its row.
const Row& rowOf(Endpoint e)
{
    for (const Row& r : rows)
        if (r.e == e) return r;
    Q_UNREACHABLE();
}

// The overrides of endpoints.json, read once per support directory.
QHash<QString, QString> fileOverrides()
{
    static QString readFrom;
    static QHash<QString, QString> cached;
    const QString dir = prefs::supportDir();
    if (dir == readFrom) return cached;
    // Set before the file is opened, so a missing or malformed file is also remembered, as having
    // no overrides. Later edits to it go unseen until the directory changes or the program
    // restarts.
    readFrom = dir;
    cached.clear();
    QFile f(QDir(dir).filePath(QStringLiteral("endpoints.json")));
    if (!f.open(QIODevice::ReadOnly)) return cached;
    // The last argument turns exceptions off: malformed text gives a discarded value, which the
    // object check below rejects.
    const auto json = nlohmann::json::parse(f.readAll().toStdString(), nullptr, false);
    if (!json.is_object()) return cached;
    for (const auto& [key, value] : json.items())
        if (value.is_string())
            cached.insert(QString::fromStdString(key),
                          QString::fromStdString(value.get<std::string>()));
    return cached;
}

QString trimmed(QString base)
{
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

} // namespace

QString name(Endpoint e)
{
    return QString::fromLatin1(rowOf(e).name);
}

QStringList allNames()
{
    QStringList names;
    for (const Row& r : rows)
        names << QString::fromLatin1(r.name);
    return names;
}

// For Tmdb the variable is MIRSA_TMDB_BASE, read anew at each call. An override set to an empty
// string counts as unset and falls through to the next source.
QString base(Endpoint e)
{
    const Row& r = rowOf(e);
    const QString env = qEnvironmentVariable(("MIRSA_" + QByteArray(r.name) + "_BASE").constData());
    if (!env.isEmpty()) return trimmed(env);
    const QString file = fileOverrides().value(QString::fromLatin1(r.name));
    if (!file.isEmpty()) return trimmed(file);
    return QString::fromLatin1(r.fallback);
}

// "hi" gives <2016 base>/hi/hi_50k.txt and "ur" gives none. A code in neither table gets a 2018
// address without a check that the list exists.
std::optional<QString> freqListUrl(const QString& code)
{
    if (listed(freqNone, code)) return std::nullopt;
    const Endpoint e = listed(freqOnly2016, code) ? Endpoint::Freq2016 : Endpoint::Freq;
    // Passing both values to one arg call fills the places in a single pass, so a "%2" inside an
    // overridden base would not be replaced.
    return QStringLiteral("%1/%2/%2_50k.txt").arg(base(e), code);
}

} // namespace endpoints
