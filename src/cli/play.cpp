// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/play.h"

#include "platform/mpv_item.h"
#include "platform/mpv_player.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickWindow>
#include <QTextStream>
#include <QUrl>

namespace cli {
namespace {

// Plays one file or address in a window and prints each new subtitle text with its playback time.
// The setup connects the player's signals to handlers that hold references to local variables,
// opens the target, then runs the event loop until the window closes or an error ends it. Once the
// tracks are known, a second subtitle track is chosen a single time and kept off the picture.
// Times are cut, not rounded, to tenths: 65250 ms prints as 1:05.2.
QString clock(qint64 ms)
{
    return QStringLiteral("%1:%2.%3")
        .arg(ms / 60000)
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / 100 % 10);
}

// Space plays or pauses, the arrows step five seconds, Q and Escape close.
class Keys : public QObject {
public:
    explicit Keys(MediaPlayer* player)
        : _player(player)
    {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Space: _player->playOrPause(); return true;
        case Qt::Key_Left: _player->seek(_player->position() - 5000); return true;
        case Qt::Key_Right: _player->seek(_player->position() + 5000); return true;
        case Qt::Key_Q:
        // The cast holds only while the filter is installed on a window.
        case Qt::Key_Escape: static_cast<QWindow*>(watched)->close(); return true;
        default: return false;
        }
    }

private:
    // Not owned: the player has to outlive the filter.
    MediaPlayer* _player;
};

// With two or more subtitle tracks the second line shows one more: the English one when the
// primary is not English, else the first other track.
QString secondaryFor(const QList<MediaTrack>& tracks, const QString& primary)
{
    QString other;
    const MediaTrack* current = nullptr;
    for (const MediaTrack& t : tracks)
        if (t.id == primary) current = &t;
    // A primary that matches no track counts as not English, so an English track is then
    // preferred.
    const bool primaryEnglish = current && current->language.startsWith(QLatin1String("en"));
    // With German as primary and tracks German, French, English, French is only noted and the loop
    // goes on to return English. With English as primary, the first other track noted is returned
    // at the end.
    for (const MediaTrack& t : tracks) {
        if (t.id == QLatin1String("auto") || t.id == QLatin1String("no") || t.id == primary)
            continue;
        if (!primaryEnglish && t.language.startsWith(QLatin1String("en"))) return t.id;
        if (other.isEmpty()) other = t.id;
    }
    return other;
}

// Gives text such as "1 en, 2 de", with the id alone for a track that has no language.
QString describe(const QList<MediaTrack>& tracks)
{
    QStringList parts;
    for (const MediaTrack& t : tracks) {
        if (t.id == QLatin1String("auto") || t.id == QLatin1String("no")) continue;
        parts << (t.language.isEmpty() ? t.id : t.id + QLatin1Char(' ') + t.language);
    }
    return parts.isEmpty() ? QStringLiteral("none") : parts.join(QStringLiteral(", "));
}

} // namespace

// Returns 2 for bad arguments, before any player or window is made, 1 after a player error, and
// otherwise the event loop's own code.
int play(const QStringList& args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    QString target;
    qint64 startMs = 0;
    for (int i = 0; i < args.size(); ++i) {
        // A --start at the very end has no value, fails this test and ends in the usage error
        // below.
        if (args[i] == QLatin1String("--start") && i + 1 < args.size()) {
            bool ok = false;
            const double s = args[++i].toDouble(&ok);
            if (!ok || s < 0) {
                err << "mirsa play: --start wants seconds, not '" << args[i] << "'\n";
                return 2;
            }
            startMs = qint64(s * 1000);
        } else if (args[i].startsWith(QLatin1String("--")) || !target.isEmpty()) {
            err << "usage: mirsa play FILE-or-URL [--start SECONDS]\n";
            return 2;
        } else {
            target = args[i];
        }
    }
    if (target.isEmpty()) {
        err << "usage: mirsa play FILE-or-URL [--start SECONDS]\n";
        return 2;
    }
    const QFileInfo file(target);

    // Locals are destroyed in reverse order, so the player, declared first, outlasts the window
    // and the key filter that use it.
    MpvPlayer player;
    QQuickWindow window;
    window.setTitle(QStringLiteral("mirsa play: ") + (file.exists() ? file.fileName() : target));
    window.setColor(Qt::black);
    window.resize(960, 540);
    auto* view = new MpvItem(window.contentItem());
    view->setPlayer(&player);
    auto fit = [&] { view->setSize(window.contentItem()->size()); };
    QObject::connect(window.contentItem(), &QQuickItem::widthChanged, view, fit);
    QObject::connect(window.contentItem(), &QQuickItem::heightChanged, view, fit);
    Keys keys(&player);
    window.installEventFilter(&keys);

    // The last text of each line, primary then secondary. The signal brings both, so the
    // comparison keeps an unchanged line from printing again. An emptied line is stored but not
    // printed, which lets the same words print again after a gap.
    QStringList shown{QString(), QString()};
    QObject::connect(&player, &MediaPlayer::subtitleTextsChanged, [&](const QStringList& texts) {
        static const char* labels[] = {"primary  ", "secondary"};
        for (int i = 0; i < 2; ++i) {
            const QString text = texts.value(i);
            if (text == shown[i]) continue;
            shown[i] = text;
            if (text.isEmpty()) continue;
            out << clock(player.position()) << "  " << labels[i] << "  "
                << QString(text).replace(QLatin1Char('\n'), QStringLiteral(" / ")) << Qt::endl;
        }
    });
    bool secondaryChosen = false;
    auto chooseSecondary = [&] {
        const QString primary = player.subtitleTrack();
        if (secondaryChosen || primary == QLatin1String("auto")) return;
        // Two entries can be just "auto" and "no", which are not tracks, so with both lists this
        // short the choice waits for a later signal.
        if (player.subtitleTracks().size() <= 2 && player.audioTracks().size() <= 2) return;
        // Set before the properties are, so that a signal raised by setting them cannot choose
        // again. It also stays set when there is no second track to show.
        secondaryChosen = true;
        out << "audio tracks: " << describe(player.audioTracks())
            << "; subtitle tracks: " << describe(player.subtitleTracks()) << Qt::endl;
        const QString secondary = secondaryFor(player.subtitleTracks(), primary);
        if (secondary.isEmpty()) return;
        player.setPlayerProperty(QStringLiteral("secondary-sid"), secondary);
        player.setPlayerProperty(QStringLiteral("secondary-sub-visibility"), false);
    };
    QObject::connect(&player, &MediaPlayer::tracksChanged, chooseSecondary);
    QObject::connect(&player, &MediaPlayer::subtitleTrackChanged, chooseSecondary);
    // Kept apart from the loop's code: an error reported before exec() starts finds no loop to
    // end, yet the command still returns 1.
    int status = 0;
    QObject::connect(&player, &MediaPlayer::errorOccurred, [&](const QString& message) {
        err << "mirsa play: " << message << Qt::endl;
        status = 1;
        QGuiApplication::exit(1);
    });
    QObject::connect(&player, &MediaPlayer::completedChanged, [&](bool done) {
        if (done) out << clock(player.position()) << "  end" << Qt::endl;
    });

    window.show();
    // What the learner names is a file, unless it is written as an address.
    if (file.exists() || QUrl(target).scheme().isEmpty())
        player.openFile(target, startMs);
    else
        player.open(target, startMs);
    const int code = QGuiApplication::exec();
    return status ? status : code;
}

} // namespace cli
