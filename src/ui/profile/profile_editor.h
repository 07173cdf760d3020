// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The profile edit sheet while it is open: the typed name and link, the chosen picture and
// colour, and the check of the link before anything is saved. An empty profileId edits a
// new profile.

#include <QCoroTask>
#include <QDir>
#include <QObject>
#include <QQmlEngine>
#include <QUrl>

#include <optional>

// The name a picked picture is copied under: the time, then the file name's own extension
// when it is one of the picture formats, else "jpg".
QString avatarFileName(const QString& picked, qint64 msSinceEpoch);
// Copies a picked picture into the "avatars" folder of the support directory; none when the
// copy fails.
std::optional<QString> copyAvatar(const QString& picked, const QDir& supportDir);

class ProfileEditor : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString profileId READ profileId WRITE setProfileId NOTIFY changed)
    Q_PROPERTY(bool isNew READ isNew NOTIFY changed)
    Q_PROPERTY(QString heading READ heading NOTIFY changed)
    Q_PROPERTY(QString name MEMBER _name NOTIFY changed)
    Q_PROPERTY(QString link MEMBER _link NOTIFY changed)
    Q_PROPERTY(QString picture MEMBER _picture NOTIFY changed)
    Q_PROPERTY(int colorNumber MEMBER _color NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(bool statusGood READ statusGood NOTIFY changed)
    Q_PROPERTY(bool checking READ checking NOTIFY changed)
    Q_PROPERTY(bool canDelete READ canDelete NOTIFY changed)
    // What is asked before the profile goes.
    Q_PROPERTY(QString deleteQuestion READ deleteQuestion NOTIFY changed)
    Q_PROPERTY(QString photoButton READ photoButton NOTIFY changed)
    Q_PROPERTY(QString saveButton READ saveButton NOTIFY changed)
    Q_PROPERTY(QStringList imageFilters READ imageFilters CONSTANT)

public:
    explicit ProfileEditor(QObject* parent = nullptr);

    QString profileId() const { return _id; }
    // Starts editing that profile; an id that is not a profile's keeps a new profile.
    void setProfileId(const QString& id);
    bool isNew() const { return _id.isEmpty(); }
    QString heading() const;
    QString status() const { return _status; }
    bool statusGood() const { return _status.startsWith(QStringLiteral("✓")); }
    bool checking() const { return _checking; }
    bool canDelete() const;
    QString deleteQuestion() const;
    QString photoButton() const;
    QString saveButton() const;
    static QStringList imageFilters();

    // Checks the link when there is one, then stores the profile and asks to be closed.
    Q_INVOKABLE void save();
    Q_INVOKABLE void deleteProfile();
    // Makes a copy of the picked file the chosen picture; a file that is no readable picture
    // is refused with a message.
    Q_INVOKABLE void pickPhoto(const QUrl& file);

Q_SIGNALS:
    void changed();
    // The sheet is done and closes.
    void finished();

private:
    QCoro::Task<void> saveChecked();
    void store(const QString& name, const QString& link);

    QString _id;
    QString _storedName;
    QString _name;
    QString _link;
    QString _picture;
    int _color = 0;
    QString _status;
    bool _checking = false;
};
