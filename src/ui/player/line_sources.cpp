// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/player/line_sources.h"

#include "data/languages.h"
#include "services/net.h"
#include "services/store.h"
#include "services/text_decode.h"
#include "ui/player/player_session.h"

#include <QJsonDocument>
#include <QPointer>

#include <algorithm>

using namespace std::chrono_literals;
using std::chrono::milliseconds;

namespace {

// These texts end up in the session's source label, and the label is also read back: a source that
// starts with "Made from" marks lines of the maker. Rewording it in one place only would break
// those tests.
const QString made = QStringLiteral("Made from");
const QString inTheFile = QStringLiteral("Subtitles in the file");

// The player lists "no" and "auto" beside the real tracks. They carry no lines of their own, so
// the loops that look for a track skip them.
bool pseudo(const MediaTrack& t)
{
    return t.id == QLatin1String("no") || t.id == QLatin1String("auto");
}

// The tiles of the sheet name a track by its title, else its tag, else its id.
QString trackLabel(const MediaTrack& t, const QString& none)
{
    if (!t.title.isEmpty()) return t.title;
    if (!none.isEmpty()) return none;
    if (!t.language.isEmpty()) return t.language;
    return QStringLiteral("Track ") + t.id;
}

QVariantMap trackTile(const MediaTrack& t, const QString& label, bool selected)
{
    return {{QStringLiteral("id"), t.id},
            {QStringLiteral("label"), label},
            {QStringLiteral("sub"), t.language},
            {QStringLiteral("selected"), selected}};
}

// A subtitle file's lines; a failed download or an unreadable file gives none.
QCoro::Task<QList<Cue>> fetchLines(QString url)
{
    try {
        auto download = net::getBytes(url, net::cap::subtitles, Headers(), 40s);
        co_return parseSubtitles(decodeText(co_await std::move(download)));
    } catch (const Failure&) {
        co_return {};
    }
}

// A negative number brings its own minus, so only the plus is added: 1500 with one decimal gives
// "+1.5 s", -250 with two gives "-0.25 s", and 0 counts as positive.
QString signedSeconds(int ms, int decimals)
{
    return (ms >= 0 ? QStringLiteral("+") : QString()) +
           QString::number(ms / 1000.0, 'f', decimals) + QStringLiteral(" s");
}

} // namespace

bool isEnglishTag(const QString& tag)
{
    static const QSet<QString> tags{"eng", "en", "en-us", "en-gb"};
    return tags.contains(tag.toLower());
}

// The tag must fit first; the title can then only rule the track out. A title with the wanted
// language's name is accepted before other names are looked for, so one naming two languages still
// passes.
bool trackIsLang(const MediaTrack& track, const Lang& lang)
{
    if (!trackCodes(lang).contains(track.language.toLower())) return false;
    const QString title = track.title.toLower();
    if (title.isEmpty() || title.contains(lang.name.toLower())) return true;
    // A title naming another language says what the track is, whatever its tag.
    if (title.contains(QLatin1String("english"))) return false;
    // Languages that share the osCode are not held against each other, so a title naming one of
    // them does not exclude the track.
    for (const Lang& other : allLangs())
        if (other.id != lang.id && other.osCode != lang.osCode &&
            title.contains(other.name.toLower()))
            return false;
    return true;
}

// The session's signals drive this class: reported tracks choose from the file, a wish for online
// files starts the download of the list, and the due signal may start the maker. The timer then
// asks for the maker's progress.
LineSources::LineSources(PlayerSession& session)
    : _s(session)
{
    connect(&_s, &PlayerSession::tracksReported, this, &LineSources::_onTracks);
    connect(&_s, &PlayerSession::onlineSubsWanted, this, [this] { _loadOnlineSubs(); });
    connect(&_s, &PlayerSession::autoSubsDue, this, [this] { _maybeAutoSubs(); });
    connect(&_autoTimer, &QTimer::timeout, this, [this] {
        if (_gone()) {
            _autoTimer.stop();
            return;
        }
        // Every 2 s until the first lines come, then every 4 s.
        if (!_s._cues || _autoTicks % 2 == 1) _pollAuto();
        // Counted on the ticks that ask nothing too, since the odd and even ticks are what halve
        // the pace once lines exist.
        ++_autoTicks;
    });
}

bool LineSources::_gone() const
{
    // Tells that the session has ended although its objects may still exist. Coroutines test it
    // after a wait, together with a QPointer for the case that this object itself was destroyed.
    return _s._disposed;
}

void LineSources::_redraw()
{
    // The lines read anew at the position, for new lists and new offsets.
    _s._onPos(_s._pos);
    Q_EMIT _s.changed();
    Q_EMIT _s.linesChanged();
    Q_EMIT changed();
}

// ---- Remembered choices -------------------------------------------------------------------

QString LineSources::_memoryKey() const
{
    // Profile and language are part of the key, so two learners, or one learner with two
    // languages, keep separate choices for the same title.
    const PlayerArgs& a = _s._args;
    // A series' episodes share one choice.
    const QString title = a.meta ? a.meta->id : a.title;
    return QStringLiteral("lines_%1|%2|%3").arg(app().profileId(), a.lang.id, title);
}

QJsonObject LineSources::_choiceJson(const Choice& c)
{
    // The short keys are the stored format and must match those read in _choiceFrom; changing one
    // side loses the choices already saved.
    return {{"k", c.kind}, {"n", c.index}, {"title", c.title}, {"tag", c.tag}, {"id", c.id}};
}

LineSources::Choice LineSources::_choiceFrom(const QVariant& v)
{
    // A missing or broken entry becomes an empty map and so a choice with an empty kind, which
    // counts as no choice. The index falls back to -1, which the range checks reject.
    const QVariantMap m = v.toMap();
    return Choice::of(
        m.value("k").toString(), m.value("n", -1).toInt(),
        {m.value("id").toString(), m.value("title").toString(), m.value("tag").toString()});
}

// The whole record is written each time, so a shift of the offset also saves both choices. The
// English offset is written only when one is kept; without it the alignment is calculated again at
// the next opening.
void LineSources::_remember()
{
    QJsonObject o{{"o", _s._offsetMs}};
    if (!_target.kind.isEmpty()) o["t"] = _choiceJson(_target);
    if (!_english.kind.isEmpty()) o["e"] = _choiceJson(_english);
    if (_keptEnOffset) o["eo"] = *_keptEnOffset;
    app().setPref(_memoryKey(), QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
}

// Must run before the tracks are reported and the online list arrives, since both read the choices
// restored here. Text that is not valid JSON gives an empty map, hence no choices and an offset of
// 0.
void LineSources::open()
{
    const QString stored = app().pref(_memoryKey());
    if (stored.isEmpty()) return;
    const QVariantMap m = QJsonDocument::fromJson(stored.toUtf8()).toVariant().toMap();
    _target = _choiceFrom(m.value("t"));
    _english = _choiceFrom(m.value("e"));
    _s._offsetMs = m.value("o").toInt();
    if (m.contains("eo")) _keptEnOffset = m.value("eo").toInt();
}

// A choice with a title is matched by title and tag, and its id is ignored: "Full" tagged "spa"
// kept as track 3 is found again as track 5. A choice without a title needs the same id and tag.
std::optional<MediaTrack> LineSources::_matching(const Choice& c) const
{
    if (c.kind != QLatin1String("file") || !_s.player()) return std::nullopt;
    const QList<MediaTrack> tracks = _s.player()->subtitleTracks();
    // Another episode numbers its tracks its own way: the title and tag tell them apart.
    for (const MediaTrack& t : tracks)
        if (!pseudo(t) && !c.title.isEmpty() && t.title == c.title && t.language == c.tag) return t;
    for (const MediaTrack& t : tracks)
        if (!pseudo(t) && c.title.isEmpty() && t.id == c.id && t.language == c.tag) return t;
    return std::nullopt;
}

// ---- The file's tracks --------------------------------------------------------------------

bool LineSources::_isForced(const MediaTrack& track) const
{
    return track.title.toLower().contains(QLatin1String("forced"));
}

// Moves tracks titled as forced to the end, and the stable sort leaves the rest in the file's
// order: forced 1, then 2 and 3, becomes 2, 3, 1. Callers take the first.
QList<MediaTrack> LineSources::_sorted(QList<MediaTrack> tracks) const
{
    std::stable_sort(
        tracks.begin(), tracks.end(),
        [this](const MediaTrack& a, const MediaTrack& b) { return !_isForced(a) && _isForced(b); });
    return tracks;
}

bool LineSources::primaryIsLang() const
{
    const MediaPlayer* p = _s.player();
    if (!p) return false;
    // The track asked for: the player may report lines of it before it reports the choice.
    for (const MediaTrack& t : p->subtitleTracks())
        if (t.id == _primary) return !pseudo(t) && trackIsLang(t, _s._args.lang);
    return false;
}

// Selections made in this class go through here, so _primary holds the id last asked for, even
// while the player still reports the previous one.
void LineSources::_selectSubtitle(const QString& id)
{
    _primary = id;
    _s.player()->selectSubtitleTrack(id);
}

QString LineSources::_secondarySid() const
{
    const QVariant v = _s.player()->playerProperty(QStringLiteral("secondary-sid"));
    // A number for a track, "no" (or false) for none.
    if (v.typeId() == QMetaType::Bool || !v.isValid()) return QStringLiteral("no");
    return v.toString();
}

// Chooses audio, then target lines, then English. The target must be settled before the English,
// because _useEmbeddedEnglish looks at _fromFile and the current track to decide whether the
// primary subtitle is turned off.
void LineSources::_onTracks()
{
    MediaPlayer* p = _s.player();
    if (_tracksSeen || !p || _gone()) return;
    // Only the two pseudo tracks: the file is not open yet.
    if (p->audioTracks().size() <= 2 && p->subtitleTracks().size() <= 2) return;
    // Set once real tracks are there, so later reports do not undo what was chosen since.
    _tracksSeen = true;
    const Lang& lang = _s._args.lang;
    const QSet<QString> codes = trackCodes(lang);
    for (const MediaTrack& t : p->audioTracks())
        if (!pseudo(t) && codes.contains(t.language.toLower())) {
            p->selectAudioTrack(t.id);
            break;
        }

    if (const std::optional<MediaTrack> kept = _matching(_target)) {
        // A remembered track counts as the learner's own choice, so neither silence nor an online
        // file replaces it.
        _targetPicked = true;
        _useFileTrack(*kept);
    } else if (!_s._cues && _target.kind != QLatin1String("maker")) {
        QList<MediaTrack> mine;
        for (const MediaTrack& t : p->subtitleTracks())
            if (!pseudo(t) && trackIsLang(t, lang)) mine << t;
        mine = _sorted(mine);
        if (!mine.isEmpty()) {
            // Marked as tried so that _nextTarget moves on to another track if this one stays
            // silent. It is not marked as picked, so an online file may still take its place.
            _triedTarget.insert(mine.first().id);
            _selectSubtitle(mine.first().id);
            _s._fromFile = true;
            _s._source = inTheFile;
            _redraw();
        }
    }

    if (const std::optional<MediaTrack> kept = _matching(_english)) {
        _useEmbeddedEnglish(*kept);
        return;
    }
    // The remembered online file is left to _loadOnlineSubs. Taking an English track here would
    // set _enFromFile, and the online English would then be skipped.
    if (_english.kind == QLatin1String("online")) return;
    QList<MediaTrack> english;
    for (const MediaTrack& t : p->subtitleTracks())
        if (!pseudo(t) && isEnglishTag(t.language)) english << t;
    english = _sorted(english);
    if (!english.isEmpty()) _useEmbeddedEnglish(english.first());
}

void LineSources::onTexts(const QString& line, const QString& en)
{
    // With lines from the file, the text the player reports is the target; otherwise it is the
    // line of the cues at the current position.
    _checkEnglishSilent(_s._fromFile ? line : _s.currentTarget(), en);
    _checkTargetSilent(line, en);
}

void LineSources::onCueChanged()
{
    // Lines from cues can change without a new text from the player, so the English track is also
    // tested at each change of cue.
    if (!_s._fromFile) _checkEnglishSilent(_s.currentTarget(), _s._fileEnLine);
}

// Counts the different English lines that pass while the target track shows nothing. English "A",
// "A", "B" over an empty target counts 2, as the repeated report of "A" is ignored. One target
// line sets the counter to -1, which ends the test; reaching the limit moves to the next source.
void LineSources::_checkTargetSilent(const QString& target, const QString& english)
{
    if (!_s._fromFile || _targetSilence < 0) return;
    if (!target.isEmpty()) {
        _targetSilence = -1; // the track works
        return;
    }
    if (english.isEmpty() || english == _targetSilenceLine) return;
    _targetSilenceLine = english;
    if (++_targetSilence >= targetSilenceLimit) _nextTarget();
}

// The same test the other way round: different target lines are counted while the English track is
// empty. The counter starts again from 0 whenever _useEmbeddedEnglish takes a track.
void LineSources::_checkEnglishSilent(const QString& target, const QString& english)
{
    if (!_s._enFromFile || _enSilence < 0) return;
    if (!english.isEmpty()) {
        _enSilence = -1;
        return;
    }
    if (target.isEmpty() || target == _enSilenceLine) return;
    _enSilenceLine = target;
    if (++_enSilence >= englishSilenceLimit) _nextEnglish();
}

// Steps down the sources when the chosen track stays silent: another track of the language not
// tried yet, then the first online file, and last the maker.
void LineSources::_nextTarget()
{
    _targetSilence = 0;
    // A track the learner chose stays, silent or not.
    if (_targetPicked) return;
    MediaPlayer* p = _s.player();
    QList<MediaTrack> left;
    for (const MediaTrack& t : p->subtitleTracks())
        if (!pseudo(t) && trackIsLang(t, _s._args.lang) && !_triedTarget.contains(t.id)) left << t;
    left = _sorted(left);
    // A track already running as the hidden English one is not taken as the target as well.
    if (!left.isEmpty() && left.first().id != _secondarySid()) {
        _triedTarget.insert(left.first().id);
        _selectSubtitle(left.first().id);
        return;
    }
    if (const QList<SubFile> files = _targetFiles(); !files.isEmpty()) {
        _useTarget(files.first());
        return;
    }
    _selectSubtitle(QStringLiteral("no"));
    _s._fromFile = false;
    _s._source.clear();
    // The flags and the source are cleared before the call below, because _maybeAutoSubs refuses
    // to start while _autoStarted or _fromFile is set.
    _autoStarted = false;
    _redraw();
    _maybeAutoSubs();
}

// English steps down in the same way, from untried tracks of the file to the first online file.
// When neither is left, the screen is only redrawn without English.
QCoro::Task<void> LineSources::_nextEnglish()
{
    _enSilence = 0;
    QList<MediaTrack> left;
    for (const MediaTrack& t : _s.player()->subtitleTracks())
        if (!pseudo(t) && isEnglishTag(t.language) && !_triedEn.contains(t.id)) left << t;
    left = _sorted(left);
    if (!left.isEmpty()) {
        _useEmbeddedEnglish(left.first());
        co_return;
    }
    // Must come before the online file is used: with picked false, _useOnlineEnglish gives up as
    // long as _enFromFile is set.
    _dropEmbeddedEnglish();
    const QList<SubFile> files = _englishFiles();
    if (files.isEmpty()) {
        _redraw();
        co_return;
    }
    co_await _useOnlineEnglish(files.first(), false);
}

void LineSources::_useFileTrack(const MediaTrack& track)
{
    _autoTimer.stop();
    ++_targetRequest; // a download on its way no longer counts
    // One track cannot serve as both target and hidden English, so the English role is given up
    // before the track becomes the primary one.
    if (_s._enFromFile && _secondarySid() == track.id) _dropEmbeddedEnglish();
    _triedTarget.insert(track.id);
    _selectSubtitle(track.id);
    // The cues are dropped so that lines of an earlier download or of the maker do not compete
    // with those of the track.
    _s._setCues(std::nullopt);
    _s._fromFile = true;
    _s._source = inTheFile;
    _redraw();
}

// ---- English as the hidden secondary subtitle ---------------------------------------------

void LineSources::_useEmbeddedEnglish(const MediaTrack& track)
{
    // Works only with a player that has named properties, since the second subtitle is set through
    // them; otherwise nothing is changed.
    MediaPlayer* p = _s.player();
    if (!p || !p->hasNamedProperties()) return;
    _triedEn.insert(track.id);
    _enSilence = 0;
    // Makes an English download still on its way out of date, so it cannot replace this track when
    // it arrives.
    ++_enRequest;
    // The primary subtitle is turned off when it is this very track, or when the target lines come
    // from cues and the player need not report any.
    if (p->subtitleTrack() == track.id || !_s._fromFile) _selectSubtitle(QStringLiteral("no"));
    // Decoded and reported, but not drawn: the screen draws its own English line.
    p->setPlayerProperty(QStringLiteral("secondary-sid"), track.id);
    p->setPlayerProperty(QStringLiteral("secondary-sub-visibility"), QStringLiteral("no"));
    _s._enFromFile = true;
    // The downloaded English, its index and its offset belong to the former source; kept, they
    // would describe lines no longer in use.
    _s._enCues.reset();
    _s._englishAt = -1;
    _s._enOffsetMs = 0;
    _enFromMaker = false;
    _redraw();
}

void LineSources::_dropEmbeddedEnglish()
{
    MediaPlayer* p = _s.player();
    // The property is touched only if this class had set a second track. The last English line is
    // cleared in either case, so it does not linger on the screen.
    if (p && p->hasNamedProperties() && _s._enFromFile)
        p->setPlayerProperty(QStringLiteral("secondary-sid"), QStringLiteral("no"));
    _s._enFromFile = false;
    _s._fileEnLine.clear();
}

void LineSources::_alignEnglish()
{
    // Needs both lists of cues and leaves the maker's lines alone. An offset the learner set wins
    // over a calculated one; when no best offset is found, the present one stays.
    if (!_s._cues || !_s._enCues || _s._source.startsWith(made)) return;
    if (_keptEnOffset) {
        _s._enOffsetMs = *_keptEnOffset;
        return;
    }
    const std::optional<int> best = bestOffsetMs(*_s._cues, *_s._enCues);
    if (best) _s._enOffsetMs = *best;
}

// ---- Online subtitle files ----------------------------------------------------------------

QList<SubFile> LineSources::_targetFiles() const
{
    // The index of a remembered or picked online file counts in this filtered list, not in
    // _online, so code that stores or reads such an index must use this same filter.
    QList<SubFile> files;
    for (const SubFile& f : _online)
        if (_s._args.lang.isSubtitleCode(f.lang)) files << f;
    return files;
}

QList<SubFile> LineSources::_englishFiles() const
{
    QList<SubFile> files;
    for (const SubFile& f : _online)
        if (englishLang().isSubtitleCode(f.lang)) files << f;
    return files;
}

QString LineSources::_onlineLabel() const
{
    return QStringLiteral("Online ") + _s._args.lang.name + QStringLiteral(" subtitles");
}

QCoro::Task<void> LineSources::_loadOnlineSubs()
{
    // The object may be destroyed during a wait. The pointer is tested before _gone(), which would
    // otherwise read a member of a dead object.
    const QPointer<LineSources> alive(this);
    const PlayerArgs& a = _s._args;
    if (!a.type || !a.videoId) co_return;
    try {
        auto fetch = fetchSubtitleFiles(*a.type, *a.videoId);
        QList<SubFile> files = co_await std::move(fetch);
        if (!alive || _gone()) co_return;
        _online = std::move(files);
    } catch (const Failure&) {
        co_return;
    }
    const QList<SubFile> targets = _targetFiles();
    if (!targets.isEmpty() && !_targetPicked && _target.kind != QLatin1String("maker")) {
        // The remembered index is used only if the new list reaches that far. With index 4 and
        // three files the first file is taken, and it does not count as picked.
        const bool kept = _target.kind == QLatin1String("online") && _target.index >= 0 &&
                          _target.index < targets.size();
        if (kept) _targetPicked = true;
        co_await _useTarget(targets[kept ? _target.index : 0]);
        if (!alive || _gone()) co_return;
    }
    const QList<SubFile> english = _englishFiles();
    if (!english.isEmpty() && !_s._enFromFile && !_enPicked) {
        const bool kept = _english.kind == QLatin1String("online") && _english.index >= 0 &&
                          _english.index < english.size();
        // Passing `kept` as picked lets a remembered file replace an English track, while a
        // default one gives way to it.
        co_await _useOnlineEnglish(english[kept ? _english.index : 0], kept);
        if (!alive || _gone()) co_return;
    }
    _redraw();
}

QCoro::Task<void> LineSources::_useTarget(SubFile file)
{
    const QPointer<LineSources> alive(this);
    // Each request takes the next number. If a first download holds 5 and a second 6, the first
    // finds 6 on its return and is dropped.
    const int request = ++_targetRequest;
    const QList<Cue> lines = co_await fetchLines(file.url);
    // Only the newest download counts: an older one finishing later is dropped.
    if (!alive || _gone() || request != _targetRequest || lines.isEmpty()) co_return;
    _cuesUrl = file.url;
    // The new cues come first because the alignment compares the English with them. The player's
    // own subtitle is turned off only now, so a failed download leaves the earlier lines on
    // screen.
    _s.useCues(lines, _onlineLabel());
    _alignEnglish();
    _selectSubtitle(QStringLiteral("no"));
    _redraw();
}

QCoro::Task<void> LineSources::_useOnlineEnglish(SubFile file, bool picked)
{
    const QPointer<LineSources> alive(this);
    const int request = ++_enRequest;
    const QList<Cue> lines = co_await fetchLines(file.url);
    if (!alive || _gone() || request != _enRequest || lines.isEmpty()) co_return;
    // A file of the list gives way to an English track of the file, unless the learner chose it.
    if (!picked && (_s._enFromFile || _enPicked)) co_return;
    // The choice takes effect only when lines have arrived, so a failed download keeps the English
    // track that was showing.
    if (picked) {
        _enPicked = true;
        _dropEmbeddedEnglish();
    }
    _enUrl = file.url;
    _enFromMaker = false;
    _s._enCues = lines;
    _s._englishAt = -1;
    // Reset before aligning, so that the former file's offset does not remain when no match is
    // found.
    _s._enOffsetMs = 0;
    _alignEnglish();
    _redraw();
}

// ---- The subtitle maker -------------------------------------------------------------------

QCoro::Task<void> LineSources::_maybeAutoSubs()
{
    const QPointer<LineSources> alive(this);
    const PlayerArgs& a = _s._args;
    const QString video = a.videoId.value_or(a.scoreKey.value_or(QString()));
    const Profile& profile = app().profile();
    // The maker starts only when there are no other lines, something to identify the video by and
    // a server in the profile.
    if (_gone() || _autoStarted || _s._cues || _s._fromFile || video.isEmpty() ||
        profile.subServer.isEmpty())
        co_return;
    // Set before the first wait, so a second signal during the start makes no second job. It stays
    // set after a failure too; pickMaker and _nextTarget clear it for a new try.
    _autoStarted = true;
    const int run = ++_autoRun;
    // A poll of an earlier run returns without clearing this flag, so it is cleared here;
    // otherwise the new run would never ask.
    _polling = false;
    _autoJob.reset();
    _auto.emplace(profile.subServer, profile.groq);
    _s._autoNote =
        QStringLiteral("Making ") + a.lang.name + QStringLiteral(" subtitles from the audio…");
    _redraw();
    try {
        co_await _startAuto();
    } catch (const Failure& f) {
        if (alive && !_gone() && run == _autoRun) {
            _s._autoNote = QStringLiteral("Subtitle maker unavailable (") + f.text() + ')';
            _redraw();
        }
        co_return;
    }
    if (!alive || _gone() || run != _autoRun) co_return;
    _autoTicks = 0;
    _autoTimer.start(player_timers::ms(2));
    // Asks at once instead of waiting for the first tick.
    _pollAuto();
}

QCoro::Task<void> LineSources::_startAuto()
{
    const QPointer<LineSources> alive(this);
    const PlayerArgs& a = _s._args;
    const int run = _autoRun;
    QString release = a.url;
    // The release is the stream's file name, else its name, else the URL; an empty name counts as
    // missing.
    if (a.stream)
        release = a.stream->filename.value_or(a.stream->name.isEmpty() ? a.url : a.stream->name);
    // A copy, because a new run replaces _auto while this coroutine may still be waiting.
    const AutoSubs client = *_auto;
    auto start = client.start(milliseconds(_s._pos), a.lang, release, a.url,
                              a.videoId.value_or(a.scoreKey.value_or(QString())));
    const QString key = co_await std::move(start);
    // The key is kept only if no newer run has begun, so an old job cannot take the place of a new
    // one.
    if (alive && run == _autoRun) _autoJob = key;
}

QCoro::Task<void> LineSources::_pollAuto()
{
    // One poll at a time: an answer can take long, and each lost job would start a new one.
    if (!_autoJob || _gone() || _polling) co_return;
    const QPointer<LineSources> alive(this);
    const int run = _autoRun;
    _polling = true;
    const AutoSubs client = *_auto;
    std::optional<AutoStatus> status;
    bool lost = false;
    try {
        auto ask = client.status(*_autoJob, milliseconds(_s._pos));
        status = co_await std::move(ask);
    } catch (const HttpFail& f) {
        // Only a 404 means the job is gone. Other failures leave the status empty, and the job is
        // kept for the next tick.
        lost = f.status == 404;
    } catch (const Failure&) {
        // The next tick asks again.
    }
    // Leaves _polling as it is when the run has changed, since the flag then belongs to the newer
    // run.
    if (!alive || _gone() || run != _autoRun) co_return;
    // _polling stays true during the restart, so a timer tick meanwhile does not start another
    // job.
    if (lost) {
        // The server forgot the job: a new one from here.
        try {
            co_await _startAuto();
        } catch (const Failure&) {
        }
        if (!alive || _gone()) co_return;
    }
    if (run != _autoRun) co_return;
    _polling = false;
    if (!status) co_return;
    // Stops further questions only; the lines of this last answer are still used below.
    if (status->done) _autoTimer.stop();
    if (_s._fromFile || (!_s._source.isEmpty() && !_s._source.startsWith(made))) {
        _autoTimer.stop(); // the learner chose another source
        co_return;
    }
    _ready = status->ready;
    if (!status->cues.isEmpty()) {
        _s.useCues(
            status->cues,
            made + QStringLiteral(" the audio") +
                (status->engine == QLatin1String("local") ? QStringLiteral(" (VPS)") : QString()));
    }
    _makerEn = status->english;
    // The maker's English fills in only where the file gives none and the learner picked none. Its
    // offset is the learner's own or 0, with no calculated alignment.
    if (!_makerEn.isEmpty() && !_s._enFromFile && !_enPicked) {
        _s._enCues = _makerEn;
        _s._englishAt = -1;
        _s._enOffsetMs = _keptEnOffset.value_or(0);
        _enFromMaker = true;
    }
    // An error is shown even when lines came with it; without an error, lines clear the note, and
    // with neither the work is still going on.
    if (!status->error.isEmpty())
        _s._autoNote = QStringLiteral("Subtitle maker: ") + status->error;
    else if (!status->cues.isEmpty())
        _s._autoNote.clear();
    else
        _s._autoNote = QStringLiteral("Making ") + _s._args.lang.name +
                       QStringLiteral(" subtitles from the audio…");
    _redraw();
}

// ---- The track sheet ----------------------------------------------------------------------

QString LineSources::offsetText() const
{
    return signedSeconds(_s._offsetMs, 1);
}

QString LineSources::enOffsetText() const
{
    return signedSeconds(_s._enOffsetMs, 2);
}

bool LineSources::enTiming() const
{
    return _s._enCues.has_value();
}

// Builds the whole sheet from the present state on each call, so nothing has to be kept in step
// with it. Without a player the track lists are empty, while online files still show.
QVariantMap LineSources::sheet() const
{
    const PlayerArgs& a = _s._args;
    const Lang& lang = a.lang;
    const MediaPlayer* p = _s.player();
    const QList<MediaTrack> subs = p ? p->subtitleTracks() : QList<MediaTrack>();
    const QString secondary = p && _s._enFromFile ? _secondarySid() : QString();

    QVariantList online;
    const QList<SubFile> targets = _targetFiles();
    // Only the first files get a tile, and the tile's index is the position that pickOnline
    // expects.
    for (int i = 0; i < std::min<int>(targets.size(), onlineTargetTiles); ++i)
        online << QVariantMap{{"label", QStringLiteral("Online subtitles #%1").arg(i + 1)},
                              {"index", i},
                              {"selected", _s._cues && _cuesUrl == targets[i].url}};
    QVariantList mine, others, english;
    for (const MediaTrack& t : subs) {
        if (pseudo(t)) continue;
        const bool on = _s._fromFile && p->subtitleTrack() == t.id;
        (trackIsLang(t, lang) ? mine : others)
            << trackTile(t, QStringLiteral("In the file: ") + trackLabel(t, {}), on);
        // An English track is listed here in addition to its place above, since it can serve
        // either as target or as English line.
        if (isEnglishTag(t.language))
            english << trackTile(
                t, QStringLiteral("In the file: ") + trackLabel(t, QStringLiteral("English")),
                _s._enFromFile && secondary == t.id);
    }
    QVariantList englishOnline;
    const QList<SubFile> enFiles = _englishFiles();
    for (int i = 0; i < std::min<int>(enFiles.size(), onlineEnglishTiles); ++i)
        englishOnline << QVariantMap{
            {"label", QStringLiteral("Online English subtitles #%1").arg(i + 1)},
            {"index", i},
            {"selected", _s._enCues && _enUrl == enFiles[i].url}};
    QVariantList audio;
    if (p)
        for (const MediaTrack& t : p->audioTracks())
            if (!pseudo(t)) audio << trackTile(t, trackLabel(t, {}), p->audioTrack() == t.id);

    // Podcasts have no video id but a key to level under; the maker takes either.
    const bool maker = !app().profile().subServer.isEmpty() && (a.videoId || a.scoreKey) && !a.cues;
    // "noSubs" allows for two entries because the pseudo tracks are in the player's list: "no" and
    // "auto" alone, with no online target file, make it true.
    return {{"heading", lang.name + QStringLiteral(" lines")},
            {"maker", maker},
            {"makerSelected", _s._source.startsWith(made)},
            {"online", online},
            {"tracks", mine},
            {"others", others},
            {"noSubs", targets.isEmpty() && subs.size() <= 2},
            {"englishOnline", englishOnline},
            {"englishTracks", english},
            {"audio", audio}};
}

void LineSources::pickMaker()
{
    _selectSubtitle(QStringLiteral("no"));
    // A target download still under way becomes out of date, so it cannot overwrite the maker's
    // lines later.
    ++_targetRequest;
    _targetPicked = true;
    _target = Choice::of(QStringLiteral("maker"));
    _remember();
    // Cues, _fromFile and _autoStarted each keep the maker from starting, so all three are cleared
    // before the call at the end.
    _s._setCues(std::nullopt);
    _s._fromFile = false;
    _s._source.clear();
    _autoTimer.stop();
    _autoStarted = false;
    _redraw();
    _maybeAutoSubs(); // a new job from here
}

// An index outside the list is ignored. The choice is saved before the download, so it holds for
// the next opening even if this download fails; the present lines stay until the new ones arrive.
void LineSources::pickOnline(int index)
{
    const QList<SubFile> files = _targetFiles();
    if (index < 0 || index >= files.size()) return;
    _autoTimer.stop();
    _targetPicked = true;
    _target = Choice::of(QStringLiteral("online"), index);
    _remember();
    _useTarget(files[index]);
}

void LineSources::pickTrack(const QString& id)
{
    for (const MediaTrack& t : _s.player()->subtitleTracks())
        if (t.id == id && !pseudo(t)) {
            _targetPicked = true;
            // Title and tag are stored with the id, because _matching needs them to find the track
            // again in another episode.
            _target = Choice::of(QStringLiteral("file"), -1, t);
            _remember();
            _useFileTrack(t);
            return;
        }
}

void LineSources::pickOnlineEnglish(int index)
{
    const QList<SubFile> files = _englishFiles();
    if (index < 0 || index >= files.size()) return;
    _english = Choice::of(QStringLiteral("online"), index);
    _remember();
    // _enPicked is not set here but in the call, once the lines have come, so a failed download
    // does not block other English sources.
    _useOnlineEnglish(files[index], true);
}

// Takes any real track with this id without checking its tag; an unknown id or a pseudo track
// changes nothing.
void LineSources::pickEnglishTrack(const QString& id)
{
    for (const MediaTrack& t : _s.player()->subtitleTracks())
        if (t.id == id && !pseudo(t)) {
            _english = Choice::of(QStringLiteral("file"), -1, t);
            _remember();
            _useEmbeddedEnglish(t);
            return;
        }
}

void LineSources::pickAudio(const QString& id)
{
    // Audio is not part of the remembered record, and the lines stay the same, so a plain
    // changed() is enough.
    _s.player()->selectAudioTrack(id);
    Q_EMIT changed();
}

// Negative steps lower the offset: -2 takes off twice offsetStepMs. The sum is saved at once and
// restored by open().
void LineSources::shiftTarget(int steps)
{
    _s._offsetMs += steps * offsetStepMs;
    _remember();
    _redraw();
}

void LineSources::shiftEnglish(int steps)
{
    _s._enOffsetMs += steps * enOffsetStepMs;
    // Keeping the sum makes it the learner's own offset, which _alignEnglish and the maker's
    // English then use for later files in place of a calculated one or 0.
    _keptEnOffset = _s._enOffsetMs;
    _remember();
    _redraw();
}
