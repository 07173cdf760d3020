// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/profile/profile_editor.h"

#include "services/store.h"
#include "services/stremio.h"
#include "ui/shell/messages.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>

namespace {

// Holds the state of one profile being edited and writes it back to AppState only on save. Setting
// a profile id loads the stored values into the fields; without one, the fields describe a new
// profile. Saving checks a non-empty link first, in a coroutine that can outlast the editor, then
// adds or updates the profile and signals that the sheet is finished. A picked photo is copied
// into the support directory at once, but the profile names that copy only after a save.
const QStringList& pictureSuffixes()
{
    static const QStringList suffixes{"jpg", "jpeg", "png", "webp", "gif", "bmp"};
    return suffixes;
}

const Profile* findProfile(const QString& id)
{
    // The result points at the list's element, not at a copy, so callers copy what they need
    // before they change the list.
    for (const Profile& p : app().profiles())
        if (p.id == id) return &p;
    return nullptr;
}

} // namespace

QString avatarFileName(const QString& picked, qint64 msSinceEpoch)
{
    // Only the file's own name: a dot in a folder name says nothing about the format.
    const QString suffix = QFileInfo(picked).suffix().toLower();
    // At 1700000000000, "Photo.PNG" becomes "1700000000000.png", while "scan.tiff" becomes
    // "1700000000000.jpg".
    return QString::number(msSinceEpoch) + QLatin1Char('.') +
           (pictureSuffixes().contains(suffix) ? suffix : QStringLiteral("jpg"));
}

std::optional<QString> copyAvatar(const QString& picked, const QDir& supportDir)
{
    QDir dir = supportDir;
    // mkpath() also succeeds when the folder is already there, so this works for the first picture
    // and for later ones.
    if (!dir.mkpath(QStringLiteral("avatars")) || !dir.cd(QStringLiteral("avatars")))
        return std::nullopt;
    const QString copy =
        dir.absoluteFilePath(avatarFileName(picked, QDateTime::currentMSecsSinceEpoch()));
    // QFile::copy() never overwrites: if the target name is taken, the copy fails and the caller
    // gets no path.
    if (!QFile::copy(picked, copy)) return std::nullopt;
    return copy;
}

ProfileEditor::ProfileEditor(QObject* parent)
    : QObject(parent)
    , _color(int(app().profiles().size() % 5))
{
    // Profiles added or removed elsewhere can change canDelete(), so its bindings must be read
    // again.
    connect(&app(), &AppState::profilesChanged, this, &ProfileEditor::changed);
}

void ProfileEditor::setProfileId(const QString& id)
{
    const Profile* p = findProfile(id);
    // Setting the same id again must not reload, or it would overwrite what has been typed.
    if (!p || id == _id) return;
    _id = p->id;
    // _storedName stays as saved while _name follows the typing, so the heading and the delete
    // question keep naming the stored profile.
    _storedName = _name = p->name;
    _link = p->manifest;
    _picture = p->avatar;
    _color = p->color;
    Q_EMIT changed();
}

QString ProfileEditor::heading() const
{
    return isNew() ? QStringLiteral("New profile") : QStringLiteral("Edit ") + _storedName;
}

bool ProfileEditor::canDelete() const
{
    // The last profile can't be deleted.
    return !isNew() && app().profiles().size() > 1;
}

QString ProfileEditor::deleteQuestion() const
{
    return QStringLiteral("Delete %1 and everything they learned? This can't be undone.")
        .arg(_storedName);
}

QString ProfileEditor::photoButton() const
{
    return _picture.isEmpty() ? QStringLiteral("Choose a photo") : QStringLiteral("Change photo");
}

QString ProfileEditor::saveButton() const
{
    return _checking ? QStringLiteral("Checking…") : QStringLiteral("Save");
}

QStringList ProfileEditor::imageFilters()
{
    QStringList patterns;
    // Both cases are listed because a file dialog may match patterns by case.
    for (const QString& s : pictureSuffixes())
        patterns << QStringLiteral("*.") + s << QStringLiteral("*.") + s.toUpper();
    return {QStringLiteral("Pictures (%1)").arg(patterns.join(QLatin1Char(' ')))};
}

void ProfileEditor::save()
{
    // While a link is being checked, another press does nothing, so a profile isn't stored twice.
    if (_checking) return;
    saveChecked();
}

QCoro::Task<void> ProfileEditor::saveChecked()
{
    const QString trimmed = _name.trimmed();
    const QString name = trimmed.isEmpty() ? QStringLiteral("Me") : trimmed;
    const QString link = _link.trimmed();
    if (!link.isEmpty()) {
        _checking = true;
        Q_EMIT changed();
        // The sheet may close during the check. The pointer turns null then, and no member may be
        // touched after the wait until it has been tested.
        QPointer self(this);
        std::optional<QString> failure;
        try {
            // Only success or failure counts here: the resolved address is dropped and the link is
            // stored as typed, trimmed.
            co_await resolveAddonBase(link);
        } catch (const Failure& f) {
            failure = f.text();
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
        if (!self) co_return;
        _checking = false;
        _status = failure ? QStringLiteral("Couldn’t reach that link (") + *failure + ')'
                          : QStringLiteral("✓ Connected");
        Q_EMIT changed();
        // A failed check keeps the sheet open with the reason in the status, and nothing is
        // stored.
        if (failure) co_return;
    }
    store(name, link);
    Q_EMIT finished();
}

void ProfileEditor::store(const QString& name, const QString& link)
{
    if (isNew()) {
        // addProfile() takes no picture or colour, so those follow in an update. The new profile
        // starts with the active profile's languages and then becomes the active one.
        Profile p = app().addProfile(name, link, app().profile().langs);
        p.avatar = _picture;
        p.color = _color;
        app().updateProfile(p);
        app().selectProfile(p.id);
        return;
    }
    const Profile* stored = findProfile(_id);
    if (!stored) return; // removed meanwhile: nothing left to change
    Profile p = *stored;
    const QString oldPicture = p.avatar;
    p.name = name;
    p.manifest = link;
    p.avatar = _picture;
    p.color = _color;
    app().updateProfile(p);
    // The old file goes only after the profile names the new one, and stays when the picture
    // didn't change.
    if (!oldPicture.isEmpty() && oldPicture != _picture) QFile::remove(oldPicture);
}

void ProfileEditor::deleteProfile()
{
    // Checked again here, so the rule holds whatever the button shows.
    if (!canDelete()) return;
    app().removeProfile(_id);
    Q_EMIT finished();
}

void ProfileEditor::pickPhoto(const QUrl& file)
{
    const QString path = file.isLocalFile() ? file.toLocalFile() : file.toString();
    if (path.isEmpty()) return;
    // Tested before copying, so an unreadable file never reaches the avatars folder.
    if (!QImageReader(path).canRead()) {
        Messages::instance().show(QStringLiteral("That file isn’t a picture mirsa can read."));
        return;
    }
    if (const auto copy = copyAvatar(path, app().supportDir())) {
        _picture = *copy;
        Q_EMIT changed();
    }
}
