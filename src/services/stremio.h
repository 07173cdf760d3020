// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The add-on protocol: the public catalogue (Cinemeta), the learner's stream add-on and the
// public subtitles add-on. Failures of the network, of the status and of the JSON reach the
// caller, except in searchCatalogue and searchAll.

#include "data/languages.h"
#include "services/failure.h"
#include "services/meta.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One playable stream offered by the learner's add-on.
struct StreamItem {
    QString name;           // may hold line breaks
    QString description;    // "description", else "title"
    QString url;            // never empty
    QStringList audioFlags; // country codes after the 🌐 marker
    QStringList subFlags;   // country codes after the 📝 marker
    std::optional<QString> filename;

    bool hasAudio(const Lang& lang) const;
    bool hasSubs(const Lang& lang) const;
};

// One subtitle file; lang is the language code as the add-on gives it ("eng", "pob", "ger", "en").
struct SubFile {
    QString url;
    QString lang;
};

// An add-on that answered, but with nothing this app can play for the request.
class AddonRefusal : public Failure {
public:
    using Failure::Failure;
};

// The add-on base URL behind a manifest link (stremio:// links and redirects included). The
// manifest must offer streams for films or series (AddonRefusal otherwise, FormatError when it
// is not JSON); what it offers is kept for fetchStreams.
QCoro::Task<QString> resolveAddonBase(QString link);
// The address a manifest link is fetched from: stremio:// becomes https://, or http:// for a
// host on this machine (add-ons run locally serve no TLS), and "/manifest.json" is added when
// missing.
QString _manifestUrl(QString link);

// The catalogue entry for a title: the first whose name equals it ignoring case, else the first.
QCoro::Task<std::optional<Meta>> searchTitle(QString title, QString type);
// At most 12 series, then at most 12 films; a failed half gives nothing, and none when both
// failed (each failure is logged).
QCoro::Task<std::optional<QList<Meta>>> searchCatalogue(QString query);
// searchCatalogue that never fails: nothing when both halves failed.
QCoro::Task<QList<Meta>> searchAll(QString query);
// A title with its episodes.
QCoro::Task<Meta> fetchMeta(QString type, QString id);

// The streams of a film or an episode (`id` is `<imdb id>:<season>:<episode>`), in the add-on's
// order. The base carries the learner's credential: failures never show it. AddonRefusal, without
// asking, when the base's manifest excludes the type or the id, and when the add-on gave streams
// but none that can be played here (torrents, web pages).
QCoro::Task<QList<StreamItem>> fetchStreams(QString base, QString type, QString id);
// The first stream with audio in the language, else with its subtitles, else the first.
std::optional<StreamItem> bestStream(const QList<StreamItem>& streams, const Lang& lang);

// Every subtitle file the add-on offers for a film or an episode. Calls leave at least 400 ms
// apart, in the order they were made.
QCoro::Task<QList<SubFile>> fetchSubtitleFiles(QString type, QString id);

// The readers of the add-ons' answers, as the fetches above use them (FormatError for an answer
// not in the protocol's form): a catalogue search, a title, streams, subtitle files.
QList<Meta> _readMetas(const Json& answer, const QString& type);
Meta _readMeta(const Json& answer, const QString& type);
QList<StreamItem> _readStreams(const Json& answer);
// What a manifest says about streams: whether it offers any for films or series, and whether it
// offers them for one type and id; AddonRefusal or FormatError when it offers none.
struct StreamOffer {
    struct Resource {
        QStringList types;
        std::optional<QStringList> idPrefixes; // none: every id
    };
    QList<Resource> resources;
    // Empty when the add-on may be asked; else why not.
    QString refusal(const QString& type, const QString& id) const;
};
StreamOffer _readManifest(const Json& manifest);
QList<SubFile> _readSubtitleFiles(const Json& answer);
