// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// StateFile: the support directory and the preferences store that the state's rooms load from
// and save to. A value that cannot be read is kept aside as a copy and told once; a save that
// fails is told once until one works again.

#include "platform/prefs.h"
#include "services/failure.h"
#include "services/json_read.h"

#include <QDir>
#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>
#include <type_traits>

class StateFile : public QObject {
    Q_OBJECT

public:
    // Opens the support directory and the preferences; `readOnly` never writes the preferences.
    void open(bool readOnly);
    bool readOnly() const { return _readOnly; }
    QDir dir() const { return _dir; }
    // One line per stored value that could not be read at start-up, to tell the learner once.
    QStringList startupNotes() const { return _startupNotes; }
    // "mirsa can't save your changes: <reason>" while the preferences cannot be saved, else empty.
    QString saveProblem() const { return _saveProblem; }

    bool contains(const QString& key) const { return _prefs && _prefs->contains(key); }
    QString value(const QString& key, const QString& fallback = {}) const;
    // Stores one value and saves the preferences; nothing while read-only.
    void write(const QString& key, const QString& value);
    // Writes a map as one JSON object, each value through `toJson`, in the order of its keys so
    // that the file does not churn between saves.
    template <typename Map, typename ToJson>
    void writeObject(const QString& key, const Map& map, ToJson&& toJson);
    // Appends one line to player.log; never fails, never waits.
    void logLine(const QString& message) const;

    // Reads the JSON list (or object) under `key` through `readAll(value, each)`, where each
    // record is read inside `each(readOne)`: a record that fails is left out and counted, and
    // the stored text is kept aside when anything was left out.
    template <typename ReadAll> void loadKey(const char* key, bool wantList, ReadAll&& readAll);

Q_SIGNALS:
    // Saving the preferences started or stopped failing.
    void saveProblemChanged();

private:
    // Keeps stored bytes that cannot be read as recovered/<name>-<time>.<suffix>; gives the
    // copy's path, or empty text when none could be kept.
    QString keepCopy(const QString& name, const QString& suffix, const QByteArray& bytes);
    void recover(const QString& key, const QString& raw, const QString& what);
    void setSaveProblem(const std::optional<QString>& failure);

    std::unique_ptr<prefs::Store> _prefs;
    QDir _dir;
    bool _hasDir = false;
    bool _readOnly = false;
    QString _saveProblem;
    QStringList _startupNotes;
};

template <typename Map, typename ToJson>
void StateFile::writeObject(const QString& key, const Map& map, ToJson&& toJson)
{
    QStringList keys = map.keys();
    keys.sort();
    Json all = Json::object();
    for (const QString& k : keys)
        all[jsonr::sstr(k)] = toJson(map[k]);
    write(key, QString::fromStdString(all.dump()));
}

template <typename ReadAll>
void StateFile::loadKey(const char* key, bool wantList, ReadAll&& readAll)
{
    if (!contains(QLatin1String(key))) return;
    const QString raw = _prefs->value(QLatin1String(key));
    const Json value = jsonr::parse(raw.toUtf8());
    if (value.is_discarded() || (wantList ? !value.is_array() : !value.is_object())) {
        recover(QLatin1String(key), raw, QStringLiteral("the value is not readable"));
        return;
    }
    int dropped = 0;
    const auto each = [&](auto&& readOne) {
        try {
            // A record may drop bad entries of its own, and count them.
            if constexpr (std::is_invocable_v<decltype(readOne), int&>)
                readOne(dropped);
            else
                readOne();
        } catch (const Failure&) {
            ++dropped;
        } catch (const nlohmann::json::exception&) {
            ++dropped;
        }
    };
    readAll(value, each);
    if (dropped > 0)
        recover(QLatin1String(key), raw, QStringLiteral("%1 record(s) were left out").arg(dropped));
}
