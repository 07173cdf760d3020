// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/player/transcript_model.h"

#include "services/store.h"
#include "ui/common/widgets.h"
#include "ui/study/progress_watch.h"

#include <algorithm>

using std::chrono::duration_cast;
using std::chrono::microseconds;
using std::chrono::milliseconds;

namespace {

// Compares the shared buffer, not the lines, so the cost does not grow with the list. It works
// because the model keeps its own copy: that holds the buffer alive, and a writer elsewhere
// detaches to another one. Equal lines in a separately built list count as a new list.
bool sameList(const QList<Cue>& a, const QList<Cue>& b)
{
    return a.constData() == b.constData() && a.size() == b.size();
}

} // namespace

TranscriptModel::TranscriptModel(QObject* parent)
    : QAbstractListModel(parent)
{
    onProgressChanged(this, [this] { countSaved(); });
}

void TranscriptModel::setSession(PlayerSession* session)
{
    if (session == _session) return;
    // Signals of the former session must no longer reach this model, or its row numbers would be
    // applied to the new session's rows.
    for (const auto& c : std::as_const(_subs))
        disconnect(c);
    _subs.clear();
    _session = session;
    if (_session) {
        _subs << connect(_session, &PlayerSession::linesChanged, this, &TranscriptModel::refresh)
              << connect(_session, &PlayerSession::heardInserted, this,
                         &TranscriptModel::heardInserted)
              << connect(_session, &PlayerSession::heardUpdated, this, [this](int i) {
                     // An update for a row that has not yet been announced with beginInsertRows()
                     // is passed over; the view reads its English when the row arrives.
                     if (_mode == Mode::Heard && i < _heardRows)
                         Q_EMIT dataChanged(index(i), index(i), {EnglishRole});
                 });
    }
    beginResetModel();
    // With the mode back at None, refresh() finds a changed mode as soon as the new session has
    // lines, and so rebuilds the rows.
    _mode = Mode::None;
    endResetModel();
    refresh();
    Q_EMIT sessionChanged();
}

TranscriptModel::Mode TranscriptModel::modeNow() const
{
    if (!_session) return Mode::None;
    if (_session->cues()) return Mode::Cues;
    return _session->fromFile() ? Mode::Heard : Mode::None;
}

const QList<Cue>* TranscriptModel::englishNow() const
{
    // Points into a list held by the session, so _session must be set and the pointer is not kept;
    // refresh() copies the list at once.
    return _session->enCues() ? &*_session->enCues() : &_session->heardEn();
}

// Whatever the session changed: a new list of rows or of English, or only the line playing.
void TranscriptModel::refresh()
{
    if (!_session) return;
    const Mode mode = modeNow();
    const QList<Cue>& english = *englishNow();
    // Heard lines that merely grow in number are not new rows: heardInserted() adds those one at a
    // time, which spares the view a reset.
    const bool newRows =
        mode != _mode || (mode == Mode::Cues && !sameList(_cues, *_session->cues()));
    if (newRows) {
        beginResetModel();
        _mode = mode;
        _cues = mode == Mode::Cues ? *_session->cues() : QList<Cue>();
        _heardRows = mode == Mode::Heard ? int(_session->heard().size()) : 0;
        // Replaced inside the reset, so the view never pairs new rows with the former English.
        _english = english;
        endResetModel();
        Q_EMIT sourceChanged();
    } else if (!sameList(_english, english)) {
        _english = english;
        // New English alone keeps the rows and refreshes one role, so the view need not rebuild.
        // With no rows, index(-1) would be invalid.
        if (rowCount() > 0) Q_EMIT dataChanged(index(0), index(rowCount() - 1), {EnglishRole});
    }
    // Looked up after the rows are in place, since the result is an index into them.
    const int current = findCurrent();
    if (current != _current) {
        _current = current;
        Q_EMIT currentRowChanged();
    }
    // The session may have been given its language only now.
    countSaved();
}

void TranscriptModel::heardInserted(int i)
{
    if (_mode != Mode::Heard) return;
    beginInsertRows({}, i, i);
    // The count the view sees may change only between the begin and end calls. Rows are counted
    // here rather than read from the session, whose list can already be longer.
    ++_heardRows;
    endInsertRows();
    const int current = findCurrent();
    if (current != _current) {
        _current = current;
        Q_EMIT currentRowChanged();
    }
}

int TranscriptModel::findCurrent() const
{
    // The session's index is held to the last row; an empty list gives −1.
    if (_mode == Mode::Cues) return std::min(_session->cueIdx(), int(_cues.size()) - 1);
    if (_mode != Mode::Heard) return -1;
    const QString line = _session->fileLine();
    if (line.isEmpty()) return -1;
    // The heard lines are in order of their starts: only those near the position are compared.
    const QList<Cue>& heard = _session->heard();
    // The search covers starts strictly between position − 10 s and position + 10 s: at 60000 ms,
    // those after 50000 and before 70000. If a line's text repeats in that span, the earliest one
    // wins.
    const microseconds from = milliseconds(_session->position() - heardNearMs);
    auto it = std::lower_bound(heard.cbegin(), heard.cbegin() + _heardRows, from,
                               [](const Cue& c, microseconds t) { return c.start <= t; });
    const microseconds to = milliseconds(_session->position() + heardNearMs);
    for (; it != heard.cbegin() + _heardRows && it->start < to; ++it)
        if (it->text == line) return int(it - heard.cbegin());
    return -1;
}

QString TranscriptModel::pairedEnglish(const QList<Cue>& en, microseconds start)
{
    // For a line starting at 10000 ms the search time is 10300. An English line that ended at 9501
    // is 499 ms before the start and still pairs; one that ended at 9500 does not.
    const qsizetype j = cueIndexBefore(en, start + milliseconds(pairAfterMs));
    if (j < 0 || start - en[j].end > milliseconds(pairGapMs)) return {};
    return cleanCueText(en[j].text);
}

QString TranscriptModel::englishOf(int row) const
{
    if (_mode == Mode::Heard) {
        // English stored for this very row comes first; value() gives an empty string where there
        // is none, and then the times decide.
        const QString heard = _session->heardEnText().value(row);
        if (!heard.isEmpty()) return heard;
        return pairedEnglish(_english, _session->heard()[row].start);
    }
    return pairedEnglish(_english, _cues[row].start);
}

int TranscriptModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    if (parent.isValid()) return 0;
    return _mode == Mode::Heard ? _heardRows : int(_cues.size());
}

QVariant TranscriptModel::data(const QModelIndex& index, int role) const
{
    if (!_session || !index.isValid() || index.row() >= rowCount()) return {};
    const int row = index.row();
    const Cue& cue = _mode == Mode::Heard ? _session->heard()[row] : _cues[row];
    switch (role) {
    case StartRole: return qint64(duration_cast<milliseconds>(cue.start).count());
    case StartTextRole: return fmtDur(duration_cast<milliseconds>(cue.start));
    case LineRole: return _mode == Mode::Heard ? cue.text : cleanCueText(cue.text);
    case EnglishRole: return englishOf(row);
    default: return {};
    }
}

QHash<int, QByteArray> TranscriptModel::roleNames() const
{
    return {{StartRole, "start"},
            {StartTextRole, "startText"},
            {LineRole, "line"},
            {EnglishRole, "english"}};
}

void TranscriptModel::countSaved()
{
    const int saved = _session ? int(app().progressFor(_session->args().lang.id).saved.size()) : 0;
    // refresh() comes here each time the session reports a change of lines, so the signal is kept
    // for a real change of the count.
    if (saved == _saved) return;
    _saved = saved;
    Q_EMIT savedCountChanged();
}
