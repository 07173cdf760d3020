// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/profile/profile_controller.h"

#include "services/store.h"

#include <QUrl>

namespace {

struct KeyRowText {
    const char* title;
    const char* subtitle;
    const char* hint;
    // The profile member behind the row. refresh() reads through it and saveKey() writes through
    // it, so a new service needs only its line in the table.
    QString Profile::*field;
};

// The service rows before the indexers, in the order they are shown.
const KeyRowText serviceRows[] = {
    {"TMDB", "Fills Watch with every show and film made in your language",
     "API key or read access token from https://www.themoviedb.org/settings/api", &Profile::tmdb},
    {"Subtitle maker", "Your VPS turns audio into subtitles when none exist",
     "https://subs.example.com/your-token", &Profile::subServer},
    {"Groq", "Faster, more accurate subtitles from audio (free key)",
     "API key from https://console.groq.com/keys", &Profile::groq},
    {"TorBox", "Downloads books and audiobooks found on usenet",
     "API key from https://torbox.app/settings", &Profile::torbox},
};
// Where the indexers begin in the key list: services take rows 0 to 3, and indexer n is row 4 + n.
constexpr int serviceCount = int(std::size(serviceRows));

struct SwitchText {
    const char* title;
    // Null marks a subtitle that depends on the profile; refresh() then asks
    // episodeInfoSubtitle().
    const char* subtitle;
    bool Profile::*field;
};

// A row's place here is the number setPlaying() receives, so the order on screen and the field
// written move together.
const SwitchText playingRows[] = {
    {"Choose the source myself",
     "Off: tapping an episode plays the best source, with your language’s audio first. On: "
     "tapping lists every source. Long-press or right-click always lists them.",
     &Profile::pickSource},
    {"Play the next episode automatically",
     "Starts 10 seconds after an episode ends. You can cancel it.", &Profile::autoplayNext},
    {"Episode descriptions in the language I’m learning", nullptr, &Profile::episodeInfoInTarget},
};

ServiceKey keyRow(const QString& title, const QString& subtitle, const QString& hint,
                  const QString& value)
{
    // An empty value is the only sign of a missing key; the subtitle's suffix and the button's
    // words both follow from it.
    const bool saved = !value.isEmpty();
    return {title,
            saved ? subtitle + QStringLiteral(" · key saved") : subtitle,
            hint,
            value,
            maskSecret(value),
            saved,
            saved ? QStringLiteral("Change") : QStringLiteral("Add key")};
}

QString episodeInfoSubtitle(const Profile& p)
{
    // Episode descriptions depend on the TMDB key, so without one the row says what is needed
    // instead of what it does.
    return p.tmdb.isEmpty() ? QStringLiteral("Needs your TMDB key (above). Off: English.")
                            : QStringLiteral("In the player’s episode list. Off: English. Falls "
                                             "back to English where there’s no translation.");
}

} // namespace

QString maskSecret(const QString& secret)
{
    if (secret.isEmpty()) return {};
    static const QString dots = QStringLiteral("••••••");
    // The last four characters show only from a length of 8, so at least half of the secret stays
    // hidden: "abcd1234" gives "••••••1234", while "abc1234" gives dots alone. The number of dots
    // is fixed and does not tell the length.
    return secret.size() >= 8 ? dots + secret.right(4) : dots;
}

QString addonLine(const QString& link)
{
    if (link.isEmpty()) return QStringLiteral("Not set");
    QString readable = link;
    if (readable.startsWith(QLatin1String("stremio://")))
        readable.replace(0, 10, QStringLiteral("https://"));
    // Only the host is shown, not the path, which may hold the user's own settings. A link without
    // a readable host still counts as set.
    const QString host = QUrl(readable).host();
    return host.isEmpty() ? QStringLiteral("Set") : host;
}

ProfileController::ProfileController(QObject* parent)
    : QObject(parent)
    , _profiles(this)
    , _keys(this)
    , _playing(this)
    , _langs(this)
{
    // Each of these signals rebuilds all four lists, so no list has to know which part of the
    // store it depends on. The call at the end fills them before the first signal comes.
    connect(&app(), &AppState::profilesChanged, this, &ProfileController::refresh);
    connect(&app(), &AppState::activeChanged, this, &ProfileController::refresh);
    connect(&app(), &AppState::progressChanged, this, &ProfileController::refresh);
    connect(&app(), &AppState::secretsPendingChanged, this, &ProfileController::refresh);
    refresh();
}

void ProfileController::refresh()
{
    const Profile& active = app().profile();
    QList<ProfileChoice> people;
    // Exactly the profile whose id matches the active one is marked; selectProfile() later finds
    // the id again by row.
    for (const Profile& p : app().profiles())
        people << ProfileChoice{p.id, p.name, p.color, p.avatar, p.id == active.id};
    _profiles.setRows(people);

    QList<ServiceKey> keys;
    for (const KeyRowText& k : serviceRows)
        keys << keyRow(k.title, k.subtitle, k.hint, active.*k.field);
    // Indexers must follow the services, in the profile's own order: saveKey() works out the
    // indexer from the row number alone.
    for (const Indexer& i : active.indexers)
        keys << keyRow(i.name, QStringLiteral("Usenet indexer · searched for books"),
                       QStringLiteral("API key"), i.key);
    _keys.setRows(keys);

    QList<PlayingSwitch> switches;
    for (const SwitchText& s : playingRows)
        switches << PlayingSwitch{
            s.title, s.subtitle ? QString::fromUtf8(s.subtitle) : episodeInfoSubtitle(active),
            active.*s.field};
    _playing.setRows(switches);

    QList<LanguageSwitch> langs;
    for (const Lang& l : allLangs()) {
        const bool on = active.langs.contains(l.id);
        // A language that is off shows its native name; one being learned shows the level instead,
        // followed by the note if it has one.
        QString subtitle = l.native;
        if (on) {
            subtitle = QStringLiteral("Level ") + app().progressSummary(l.id).level;
            if (!l.note.isEmpty()) subtitle += QStringLiteral(" · ") + l.note;
        }
        langs << LanguageSwitch{l.id, l.abbr, l.name, subtitle, on};
    }
    _langs.setRows(langs);
    // Comes after all the lists are set. It also covers the properties that read the store
    // directly, such as the addon's text and the caption.
    Q_EMIT changed();
}

bool ProfileController::addonSet() const
{
    return !app().profile().manifest.isEmpty();
}

QString ProfileController::addonText() const
{
    return addonLine(app().profile().manifest);
}

QString ProfileController::addonButton() const
{
    return addonSet() ? QStringLiteral("Change") : QStringLiteral("Add link");
}

QString ProfileController::secretsNotice() const
{
    // The notice appears only while the store reports that secrets will not outlast the session;
    // otherwise the text is empty.
    if (!app().secretsVolatile()) return {};
    return QStringLiteral(
        "Keys and links can’t be saved on this system: they last until you close mirsa.");
}

QString ProfileController::learningCaption() const
{
    return app().profile().name + QStringLiteral(" is learning");
}

QString ProfileController::about()
{
    return QStringLiteral(
        "Subtitles come from OpenSubtitles or from inside the file. Word levels use the "
        "OpenSubtitles frequency lists (FrequencyWords, CC BY-SA). Meanings come from English "
        "Wiktionary, with MyMemory as a fallback. Podcasts come from Apple Podcasts listings and "
        "books from Project Gutenberg.");
}

void ProfileController::selectProfile(int row)
{
    // The row number comes from QML, so it is checked before it is used to look up the id.
    if (row < 0 || row >= _profiles.count()) return;
    app().selectProfile(_profiles.row(row).profileId);
}

void ProfileController::saveKey(int row, const QString& text)
{
    // A copy is edited and handed to updateProfile(), as in setPlaying(), so the store learns of
    // the change and can announce it.
    Profile p = app().profile();
    // Pasted keys often bring spaces or a line end. Text that is empty after trimming removes the
    // key, and the row offers "Add key" again.
    const QString value = text.trimmed();
    // With two indexers, row 5 is 5 − 4 = 1, the second of them; row 6 is past the end and returns
    // without saving.
    if (row >= 0 && row < serviceCount)
        p.*serviceRows[row].field = value;
    else if (row >= serviceCount && row - serviceCount < p.indexers.size())
        p.indexers[row - serviceCount].key = value;
    else
        return;
    app().updateProfile(p);
}

void ProfileController::setPlaying(int row, bool on)
{
    // The limit is taken from the table itself, so a switch added there is accepted without a
    // change here.
    if (row < 0 || row >= int(std::size(playingRows))) return;
    Profile p = app().profile();
    p.*playingRows[row].field = on;
    app().updateProfile(p);
}

void ProfileController::toggleLang(int row)
{
    if (row < 0 || row >= _langs.count()) return;
    // The store is given the language's code, not the row, and decides from its own state whether
    // that turns it on or off.
    app().toggleLang(_langs.row(row).code);
}
