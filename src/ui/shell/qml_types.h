// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// QML names for the library's types; the library itself stays free of QML.

#include "platform/media_player.h"
#include "platform/mpv_item.h"
#include "services/store.h"

#include <QAbstractItemModel>
#include <QQmlEngine>

struct AppStateForeign {
    Q_GADGET
    QML_FOREIGN(AppState)
    QML_NAMED_ELEMENT(App)
    QML_SINGLETON

public:
    static AppState* create(QQmlEngine*, QJSEngine*)
    {
        QQmlEngine::setObjectOwnership(&app(), QQmlEngine::CppOwnership);
        return &app();
    }
};

// The list models' base, which QML knows only by name otherwise, so tools can check the models.
struct AbstractItemModelForeign {
    Q_GADGET
    QML_FOREIGN(QAbstractItemModel)
    QML_ANONYMOUS
};

struct LangForeign {
    Q_GADGET
    QML_FOREIGN(Lang)
    QML_ANONYMOUS
};

// A catalogue title, as screens hand it to each other: `Nav.openTitle(meta)`.
struct MetaForeign {
    Q_GADGET
    QML_FOREIGN(Meta)
    QML_VALUE_TYPE(meta)
};

struct ProfileForeign {
    Q_GADGET
    QML_FOREIGN(Profile)
    QML_ANONYMOUS
};

// The video view: `MpvItem { player: screen.player }`; players bind as `player.position`.
struct MpvItemForeign {
    Q_GADGET
    QML_FOREIGN(MpvItem)
    QML_NAMED_ELEMENT(MpvItem)
};

struct MediaPlayerForeign {
    Q_GADGET
    QML_FOREIGN(MediaPlayer)
    QML_NAMED_ELEMENT(MediaPlayer)
    QML_UNCREATABLE("players are made by their screens")
};

struct MediaTrackForeign {
    Q_GADGET
    QML_FOREIGN(MediaTrack)
    QML_ANONYMOUS
};
