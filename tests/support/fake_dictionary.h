// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Wiktionary's definitions and the two translation services on one fake server, which the app
// is pointed at for the whole run: definition pages by word (404 for any other), translations
// by text (the text itself, as for names, unless a test says otherwise).

#include "support/fake_server.h"

#include <QHash>
#include <QUrlQuery>

#include <initializer_list>
#include <utility>

class FakeDictionary {
public:
    using Block = std::pair<const char*, std::initializer_list<const char*>>;

    FakeDictionary()
    {
        for (const char* name :
             {"MIRSA_WIKTIONARY_BASE", "MIRSA_TRANSLATE_BASE", "MIRSA_MYMEMORY_BASE"})
            qputenv(name, server.base().toUtf8());
        server.route(definitionPath + "*", [this](const FakeServer::Request& r) {
            return pages.value(r.path().mid(definitionPath.size()),
                               FakeServer::json({{"title", "Not found."}}, 404));
        });
        server.route("/translate_a/single", [this](const FakeServer::Request& r) {
            const QString q = QUrlQuery(r.url).queryItemValue("q", QUrl::FullyDecoded);
            const QByteArray en = translations.value(q, q).toUtf8();
            return FakeServer::json(
                Json::array({Json::array({Json::array({en.constData(), "x"})})}));
        });
    }

    // The definition page of a word: its part-of-speech blocks in one language.
    static FakeServer::Response page(const char* lang, std::initializer_list<Block> blocks)
    {
        Json list = Json::array();
        for (const auto& [partOfSpeech, definitions] : blocks) {
            Json defs = Json::array();
            for (const char* d : definitions)
                defs.push_back({{"definition", d}});
            list.push_back({{"partOfSpeech", partOfSpeech}, {"definitions", defs}});
        }
        return FakeServer::json(Json{{lang, list}});
    }

    inline static const QString definitionPath = QStringLiteral("/api/rest_v1/page/definition/");
    FakeServer server;
    QHash<QString, FakeServer::Response> pages; // by word
    QHash<QString, QString> translations;       // English by text
};
