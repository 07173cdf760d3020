// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/title/stream_picker_model.h"

#include <QPointer>

// Flattens a list of streams into rows for a list view, with heading rows between stream rows, and
// reports the learner's choice. load() awaits the list and ends in setStreams(), which rebuilds
// rows and summary, or in the failed state with a text to show. A row counts as a heading when its
// heading text is not empty; isStream() and, through it, streamAt() and choose() rely on that.
StreamPickerModel::StreamPickerModel(Lang lang, QObject* parent)
    : QAbstractListModel(parent)
    , _lang(std::move(lang))
{}

QCoro::Task<void> StreamPickerModel::load(QCoro::Task<QList<StreamItem>> streams)
{
    const QPointer<StreamPickerModel> alive(this);
    try {
        const QList<StreamItem> list = co_await std::move(streams);
        if (alive) setStreams(list);
    } catch (const AddonRefusal& f) {
        // Caught ahead of the general case: a refusal's own text is shown as it stands, while
        // other errors get a prefix.
        if (!alive) co_return;
        _state = QStringLiteral("failed");
        _error = f.text();
        Q_EMIT changed();
    } catch (const std::exception& f) {
        if (!alive) co_return;
        _state = QStringLiteral("failed");
        _error = QStringLiteral("Couldn\u2019t load streams: ") + QString::fromUtf8(f.what());
        Q_EMIT changed();
    }
}

void StreamPickerModel::setStreams(const QList<StreamItem>& streams)
{
    QList<StreamItem> audio, subs, other;
    // Audio is tested first, so a stream with both audio and subtitles in the language is listed
    // once, under audio.
    for (const StreamItem& s : streams)
        (s.hasAudio(_lang) ? audio : s.hasSubs(_lang) ? subs : other) << s;
    beginResetModel();
    _rows.clear();
    const auto group = [this](const QString& heading, const QList<StreamItem>& items) {
        if (items.isEmpty()) return;
        _rows << Row{heading.toUpper(), {}};
        for (const StreamItem& s : items)
            _rows << Row{{}, s};
    };
    group(_lang.name + QStringLiteral(" audio"), audio);
    group(_lang.name + QStringLiteral(" subtitles inside"), subs);
    // Only the rows are cut. With 45 other streams, 30 are listed, but the summary's total still
    // includes all 45.
    group(QStringLiteral("Other streams"), other.mid(0, otherShown));
    endResetModel();
    // Each arg() replaces the lowest-numbered marker left, in all its places, so one language name
    // fills both uses of %2.
    _summary = QStringLiteral("%1 with %2 audio \u00b7 %3 with %2 subtitles only \u00b7 %4 total")
                   .arg(audio.size())
                   .arg(_lang.name)
                   .arg(subs.size())
                   .arg(streams.size());
    _state = QStringLiteral("ready");
    Q_EMIT changed();
}

std::optional<StreamItem> StreamPickerModel::streamAt(int row) const
{
    if (!isStream(row)) return std::nullopt;
    return _rows[row].stream;
}

bool StreamPickerModel::isStream(int row) const
{
    return row >= 0 && row < _rows.size() && _rows[row].heading.isEmpty();
}

void StreamPickerModel::choose(int row)
{
    // A negative row passes on purpose: streamAt() turns it into no stream, which is the dismissed
    // answer. Headings and rows past the end are ignored.
    if (_closed || (row >= 0 && !isStream(row))) return;
    // Set before the signal, so a sheet that reports its own closing in response does not emit a
    // second answer.
    _closed = true;
    Q_EMIT closed(streamAt(row));
}

int StreamPickerModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant StreamPickerModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _rows.size()) return {};
    const Row& r = _rows[index.row()];
    switch (role) {
    case HeadingRole: return r.heading;
    case NameRole:
        // Works on a copy, and replaces \r\n first so that the pair becomes one space and leaves
        // no stray \r.
        return QString(r.stream.name)
            .replace(QStringLiteral("\r\n"), QStringLiteral(" "))
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
    case DescriptionRole: return r.stream.description;
    }
    return {};
}

QHash<int, QByteArray> StreamPickerModel::roleNames() const
{
    return {{HeadingRole, "heading"}, {NameRole, "name"}, {DescriptionRole, "description"}};
}
