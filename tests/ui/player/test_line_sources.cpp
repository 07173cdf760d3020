// SPDX-License-Identifier: GPL-3.0-or-later
// Where the player's two lines come from, on a player whose reports the test makes: the file's
// tracks, silent tracks giving way, online subtitle files from a fake add-on, the subtitle maker
// on a fake server, the track sheet's choices and their memory. Timers run a thousand times
// faster.

#include "services/store.h"
#include "services/word_lists.h"
#include "support/fake_player.h"
#include "support/fake_sessions.h"
#include "support/fake_server.h"
#include "support/set_profile.h"
#include "support/state_seam.h"
#include "support/test_home.h"
#include "support/wait.h"
#include "ui/player/line_sources.h"
#include "ui/player/player_session.h"
#include "ui/player/player_titles.h"

#include <QtTest>

using namespace player_titles;
using Json = nlohmann::ordered_json;

namespace {

const QStringList words = filler(3000);
const QByteArray listFile = listText(words).toUtf8();

MediaTrack track(const QString& id, const QString& title, const QString& lang)
{
    return MediaTrack{id, title, lang};
}

// An SRT file of `n` lines, one every 3 s from `firstMs`, each 2 s long, reading "<word> <i>".
QByteArray srt(const QString& word, int n, qint64 firstMs = 0)
{
    auto t = [](qint64 ms) {
        return QStringLiteral("00:%1:%2,%3")
            .arg(ms / 60000, 2, 10, QLatin1Char('0'))
            .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
            .arg(ms % 1000, 3, 10, QLatin1Char('0'));
    };
    QString out;
    for (int i = 0; i < n; ++i) {
        const qint64 s = firstMs + i * 3000;
        out += QStringLiteral("%1\n%2 --> %3\n%4 %1\n\n").arg(i + 1).arg(t(s), t(s + 2000), word);
    }
    return out.toUtf8();
}

// A line of three listed words, different for each i.
QString line(int i)
{
    return words[i] + QLatin1Char(' ') + words[i + 500] + QLatin1Char(' ') + words[i + 1000];
}

} // namespace

class TestLineSources : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHome> home;
    std::unique_ptr<FakeServer> server;
    std::unique_ptr<PlayerSession> session;
    FakePlayer* player = nullptr;

    PlayerSession& start(PlayerArgs args)
    {
        session = std::make_unique<PlayerSession>();
        session->open(std::move(args));
        return *session;
    }
    LineSources& sources() { return *session->sources(); }
    // The add-on's subtitle files for a video: (lang, file path on the server).
    void offer(const QString& videoId, const QList<std::pair<QString, QString>>& files,
               int delayMs = 0)
    {
        Json list = Json::array();
        for (const auto& [lang, path] : files)
            list.push_back({{"id", path.toStdString()},
                            {"url", server->url(path).toStdString()},
                            {"lang", lang.toStdString()}});
        FakeServer::Response r = FakeServer::json({{"subtitles", list}});
        r.delayMs = delayMs;
        server->route("/os/subtitles/movie/" + videoId + ".json", r);
        server->route("/os/subtitles/series/" + videoId + ".json", r);
    }
    void file(const QString& path, const QByteArray& body, int delayMs = 0)
    {
        FakeServer::Response r = FakeServer::text(body);
        r.delayMs = delayMs;
        server->route(path, r);
    }
    QString text(const QVariant& v) const { return v.toString(); }

private Q_SLOTS:
    void initTestCase()
    {
        server = std::make_unique<FakeServer>();
        server->route("/freq/*", FakeServer::text(listFile));
        server->route("/os/subtitles/*", FakeServer::json({{"subtitles", Json::array()}}));
        qputenv("MIRSA_FREQ_BASE", server->url("/freq").toUtf8());
        qputenv("MIRSA_OPENSUBTITLES_BASE", server->url("/os").toUtf8());
        home = std::make_unique<TestHome>();
        blockOn(app().init());
        app().setLang("de");
        player_timers::timerScale = 0.001;
        useFakePlayers(player);
    }
    void init()
    {
        StateTestSeam::forgetScores(app());
        for (const QString& f : app().scoreDir().entryList(QDir::Files))
            QVERIFY(app().scoreDir().remove(f));
        setProfile([](Profile& p) { p.subServer.clear(); });
    }
    void cleanup() { session.reset(); }

    void trackIsLang_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("is");
        QTest::newRow("ger, untitled") << "de"
                                       << "ger"
                                       << "" << true;
        QTest::newRow("ger titled English") << "de"
                                            << "ger"
                                            << "English" << false;
        QTest::newRow("de titled German (SDH)") << "de"
                                                << "de"
                                                << "German (SDH)" << true;
        QTest::newRow("deu titled Forced") << "de"
                                           << "deu"
                                           << "Forced" << true;
        QTest::newRow("ger titled French") << "de"
                                           << "GER"
                                           << "French" << false;
        QTest::newRow("eng for German") << "de"
                                        << "eng"
                                        << "" << false;
        QTest::newRow("no tag") << "de"
                                << ""
                                << "" << false;
        QTest::newRow("pob") << "pt"
                             << "pob"
                             << "" << true;
        QTest::newRow("pt") << "pt"
                            << "pt"
                            << "" << true;
        QTest::newRow("por") << "pt"
                             << "por"
                             << "Brazilian" << true;
        QTest::newRow("pt-br") << "pt"
                               << "pt-BR"
                               << "" << true;
        QTest::newRow("ara titled Levantine Arabic") << "ar"
                                                     << "ara"
                                                     << "Levantine Arabic" << true;
    }
    void trackIsLang()
    {
        QFETCH(QString, lang);
        QFETCH(QString, tag);
        QFETCH(QString, title);
        QFETCH(bool, is);
        QCOMPARE(::trackIsLang(track("1", title, tag), langById(lang)), is);
    }

    // German and English tracks: German is the primary subtitle, the unforced one and not the
    // one titled English; English the hidden secondary; the audio in German.
    void tracksChooseBothLines()
    {
        start(video(film("tt20"), "tt20", "Film"));
        player->tracks({}, {}); // only the pseudo tracks: not open yet
        player->tracks({track("1", "", "eng"), track("2", "", "ger")},
                       {track("1", "Forced", "ger"), track("2", "English", "ger"),
                        track("3", "", "ger"), track("4", "", "eng"), track("5", "", "eng")});
        QCOMPARE(player->audioTrack(), "2");
        QCOMPARE(player->subtitleTrack(), "3");
        QCOMPARE(session->source(), "Subtitles in the file");
        QCOMPARE(text(player->properties["secondary-sid"]), "4");
        QCOMPARE(text(player->properties["secondary-sub-visibility"]), "no");
        player->lines("Guten Morgen", "Good morning");
        QCOMPARE(session->currentTarget(), "Guten Morgen");
        QCOMPARE(session->currentEnglish(), "Good morning");
        QVERIFY(session->hasEnglish());
        // A later report is not classified again.
        player->tracks({}, {track("9", "", "ger")});
        QCOMPARE(player->subtitleTrack(), "3");
    }

    // Eight different English lines without a German one: the next untried German track (the
    // forced one, after the unforced); a German line before that stops the counting for good.
    void silentTargetMovesOn()
    {
        start(video(film("tt21"), "tt21", "Film"));
        player->tracks({},
                       {track("1", "Forced", "ger"), track("2", "", "ger"), track("4", "", "eng")});
        QCOMPARE(player->subtitleTrack(), "2");
        for (int i = 0; i < 7; ++i) {
            player->lines("", QStringLiteral("English %1").arg(i));
            player->lines("", QStringLiteral("English %1").arg(i)); // the same line: not counted
        }
        QCOMPARE(player->subtitleTrack(), "2");
        player->lines("", "English 7");
        QCOMPARE(player->subtitleTrack(), "1");
        player->lines("Ja", "Yes");
        for (int i = 0; i < 20; ++i)
            player->lines("", QStringLiteral("More %1").arg(i));
        QCOMPARE(player->subtitleTrack(), "1");
    }

    // No German track left: the online German file, then nothing and the maker.
    void silentTargetGoesOnline()
    {
        offer("tt22", {{"ger", "/files/22de.srt"}});
        file("/files/22de.srt", srt("Zeile", 5));
        start(video(film("tt22"), "tt22", "Film"));
        QTRY_COMPARE(session->source(), "Online German subtitles");
        // The file also lists a German track later: online lines stay, the track is not used.
        player->tracks({}, {track("2", "", "ger"), track("4", "", "eng")});
        QCOMPARE(session->source(), "Online German subtitles");

        offer("tt23", {});
        setProfile([this](Profile& p) { p.subServer = server->url("/none"); });
        start(video(film("tt23"), "tt23", "Film"));
        player->tracks({}, {track("2", "", "ger"), track("4", "", "eng")});
        for (int i = 0; i < 8; ++i)
            player->lines("", QStringLiteral("English %1").arg(i));
        QCOMPARE(player->subtitleTrack(), "no");
        QCOMPARE(session->source(), "");
        QTRY_VERIFY(session->autoNote().startsWith("Subtitle maker unavailable (HTTP 404"));
    }

    // The online German file, arriving after the file's German track was chosen, replaces it.
    void onlineReplacesTheTrack()
    {
        offer("tt39", {{"ger", "/files/39de.srt"}}, 200);
        file("/files/39de.srt", srt("Zeile", 5));
        start(video(film("tt39"), "tt39", "Film"));
        player->tracks({}, {track("2", "", "ger")});
        QCOMPARE(session->source(), "Subtitles in the file");
        QTRY_COMPARE(session->source(), "Online German subtitles");
        QCOMPARE(player->subtitleTrack(), "no");
        QVERIFY(session->cues());
    }

    // Ten German lines without English: the next English track, then the online English file.
    void silentEnglishMovesOn()
    {
        offer("tt24", {{"eng", "/files/24en.srt"}});
        file("/files/24en.srt", srt("Line", 5));
        start(video(film("tt24"), "tt24", "Film"));
        player->tracks({}, {track("2", "", "ger"), track("4", "", "eng"), track("5", "", "en")});
        QTRY_VERIFY(!sources().online().isEmpty());
        QCOMPARE(text(player->properties["secondary-sid"]), "4");
        for (int i = 0; i < 10; ++i)
            player->lines(QStringLiteral("Deutsch %1").arg(i));
        QCOMPARE(text(player->properties["secondary-sid"]), "5");
        for (int i = 0; i < 10; ++i)
            player->lines(QStringLiteral("Weiter %1").arg(i));
        QCOMPARE(text(player->properties["secondary-sid"]), "no");
        QTRY_VERIFY(session->enCues());
        QCOMPARE(session->enCues()->first().text, "Line 1");
    }

    // Online English is moved to start with the online German lines.
    void onlineEnglishAligned()
    {
        offer("tt25", {{"ger", "/files/25de.srt"}, {"eng", "/files/25en.srt"}});
        file("/files/25de.srt", srt("Zeile", 30, 10000));
        file("/files/25en.srt", srt("Line", 30, 12000)); // two seconds late
        start(video(film("tt25"), "tt25", "Film"));
        QTRY_VERIFY(session->enCues());
        QCOMPARE(session->enOffsetMs(), -2000);
        player->at(10500);
        QCOMPARE(session->currentTarget(), "Zeile 1");
        QCOMPARE(session->currentEnglish(), "Line 1");
        QCOMPARE(sources().enOffsetText(), "-2.00 s");
    }

    // The maker after 8 s without lines: its note, its lines (" (VPS)" for a local engine), its
    // English and the stretches it has done.
    void makerMakesLines()
    {
        offer("tt26", {});
        bool made = false;
        server->route("/maker/jobs", FakeServer::json({{"key", "j26"}}));
        server->route("/maker/jobs/j26", [&made](const FakeServer::Request&) {
            if (!made) return FakeServer::json({{"cues", Json::array()}});
            return FakeServer::json({{"cues",
                                      {{{"s", 1}, {"e", 2}, {"t", "Hallo"}, {"en", "Hello"}},
                                       {{"s", 3}, {"e", 4}, {"t", "Tschüss"}}}},
                                     {"engine", "local"},
                                     {"ready", {{0, 120}, {300, 360}}}});
        });
        setProfile([this](Profile& p) { p.subServer = server->url("/maker") + "//"; });
        start(video(film("tt26"), "tt26", "Film"));
        QTRY_COMPARE(session->autoNote(), "Making German subtitles from the audio…");
        QTRY_VERIFY(server->count("/maker/jobs/j26") >= 2);
        made = true;
        QTRY_COMPARE(session->source(), "Made from the audio (VPS)");
        QCOMPARE(session->autoNote(), "");
        QCOMPARE(session->cues()->size(), 2);
        QCOMPARE(session->enCues()->size(), 1);
        const QVariantList ready = session->readyRanges();
        QCOMPARE(ready.size(), 2);
        QCOMPARE(ready[1].toMap()["start"].toLongLong(), 300000);
        QCOMPARE(ready[1].toMap()["end"].toLongLong(), 360000);
        player->at(1500);
        QCOMPARE(session->currentTarget(), "Hallo");
        QCOMPARE(session->currentEnglish(), "Hello");
        // Lines made from the audio are not re-timed.
        QCOMPARE(session->enOffsetMs(), 0);
    }

    void noMakerWithoutServer()
    {
        offer("tt27", {});
        const int before = server->count("/maker/jobs");
        start(video(film("tt27"), "tt27", "Film"));
        QTRY_VERIFY(server->count("/os/subtitles/movie/tt27.json") == 1);
        QTest::qWait(50); // well past the 8 ms before the maker
        QCOMPARE(server->count("/maker/jobs"), before);
        QCOMPARE(session->autoNote(), "");
    }

    // The sheet: 8 online German files at most, 5 English, the other tracks counted apart.
    void sheetSections()
    {
        QList<std::pair<QString, QString>> files;
        for (int i = 0; i < 10; ++i)
            files << std::pair{QStringLiteral("ger"), QStringLiteral("/files/28de%1.srt").arg(i)}
                  << std::pair{QStringLiteral("eng"), QStringLiteral("/files/28en%1.srt").arg(i)};
        offer("tt28", files);
        for (const auto& f : files)
            file(f.second, srt("Zeile", 3));
        start(video(film("tt28"), "tt28", "Film"));
        QTRY_VERIFY(session->enCues());
        player->tracks({track("1", "", "ger"), track("2", "Commentary", "eng")},
                       {track("1", "", "ger"), track("2", "English", "ger"), track("3", "", "fre"),
                        track("4", "", "eng")});
        const QVariantMap s = sources().sheet();
        QCOMPARE(s["heading"].toString(), "German lines");
        QCOMPARE(s["maker"].toBool(), false); // no server
        QCOMPARE(s["online"].toList().size(), 8);
        QCOMPARE(s["online"].toList()[0].toMap()["label"].toString(), "Online subtitles #1");
        QVERIFY(s["online"].toList()[0].toMap()["selected"].toBool());
        QCOMPARE(s["tracks"].toList().size(), 1);
        QCOMPARE(s["tracks"].toList()[0].toMap()["label"].toString(), "In the file: ger");
        QCOMPARE(s["others"].toList().size(), 3);
        QCOMPARE(s["englishOnline"].toList().size(), 5);
        QCOMPARE(s["englishTracks"].toList()[0].toMap()["label"].toString(),
                 "In the file: English");
        QCOMPARE(s["audio"].toList()[1].toMap()["label"].toString(), "Commentary");
        QCOMPARE(s["noSubs"].toBool(), false);

        // Two presses: every German line a second later.
        QCOMPARE(sources().offsetText(), "+0.0 s");
        sources().shiftTarget(1);
        sources().shiftTarget(1);
        QCOMPARE(sources().offsetText(), "+1.0 s");
        player->at(500);
        QCOMPARE(session->currentTarget(), "");
        player->at(1500);
        QCOMPARE(session->currentTarget(), "Zeile 1");
        QVERIFY(!sources().enTiming()); // the embedded English took over
        sources().pickOnlineEnglish(0);
        QTRY_VERIFY(sources().enTiming());
        sources().shiftEnglish(1);
        QCOMPARE(sources().enOffsetText(), "+0.25 s");
    }

    void sheetWithNothing()
    {
        start(video(film("tt29"), "tt29", "Film"));
        QTRY_VERIFY(server->count("/os/subtitles/movie/tt29.json") == 1);
        QVERIFY(sources().sheet()["noSubs"].toBool());
        setProfile([this](Profile& p) { p.subServer = server->url("/maker"); });
        QVERIFY(sources().sheet()["maker"].toBool());
    }

    // ---- Mends ----

    // A track of another language shown from the sheet is not what the title was heard in.
    void onlyTargetTracksAreHeard_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("levelled");
        QTest::newRow("German track") << "ger" << true;
        QTest::newRow("English track, from the other tracks") << "eng" << false;
    }
    void onlyTargetTracksAreHeard()
    {
        QFETCH(QString, tag);
        QFETCH(bool, levelled);
        start(video(film("tt30"), "tt30", "Film"));
        QTRY_VERIFY(session->freqLoaded());
        player->tracks({}, {track("7", "", tag)});
        sources().pickTrack("7");
        QCOMPARE(session->source(), "Subtitles in the file");
        for (int i = 0; i < 45; ++i)
            player->lines(line(i));
        QCOMPARE(session->heardLines().size(), levelled ? 45 : 0);
        session->dispose();
        QCOMPARE(app().scoreOf("tt30", "de").has_value(), levelled);
    }

    // The online list, paced, comes after the learner chose the file's track: the choice stays.
    void lateOnlineListKeepsThePick()
    {
        offer("tt31", {{"ger", "/files/31de.srt"}}, 300);
        file("/files/31de.srt", srt("Zeile", 5));
        start(video(film("tt31"), "tt31", "Film"));
        player->tracks({}, {track("2", "", "ger"), track("3", "SDH", "ger")});
        sources().pickTrack("3");
        QTRY_VERIFY(server->count("/files/31de.srt") == 0 &&
                    server->count("/os/subtitles/movie/tt31.json") == 1);
        QTest::qWait(500); // the list's answer is in
        QCOMPARE(session->source(), "Subtitles in the file");
        QCOMPARE(player->subtitleTrack(), "3");
        QVERIFY(!session->cues());
    }

    // Two files chosen one after the other: the second one's lines, whichever arrives last.
    void newestDownloadWins()
    {
        offer("tt32",
              {{"ger", "/files/32c.srt"}, {"ger", "/files/32a.srt"}, {"ger", "/files/32b.srt"}});
        file("/files/32c.srt", srt("Erste", 5));
        file("/files/32a.srt", srt("Alt", 5), 300);
        file("/files/32b.srt", srt("Zweite", 5));
        start(video(film("tt32"), "tt32", "Film"));
        QTRY_COMPARE(session->source(), "Online German subtitles");
        sources().pickOnline(1);
        QTRY_COMPARE(server->count("/files/32a.srt"), 1);
        sources().pickOnline(2);
        QTRY_COMPARE(session->cues()->first().text, "Zweite 1");
        QTest::qWait(400);
        QCOMPARE(session->cues()->first().text, "Zweite 1");
    }

    // The maker restarted from the sheet: a slow answer of the earlier job does not roll the
    // lines back.
    void olderMakerRunIsDropped()
    {
        offer("tt33", {});
        int jobs = 0;
        server->route("/maker/jobs", [&jobs](const FakeServer::Request&) {
            return FakeServer::json({{"key", QStringLiteral("j33-%1").arg(++jobs).toStdString()}});
        });
        FakeServer::Response slow =
            FakeServer::json({{"cues", {{{"s", 1}, {"e", 2}, {"t", "Alt"}}}}});
        slow.delayMs = 300;
        server->route("/maker/jobs/j33-1", slow);
        server->route("/maker/jobs/j33-2",
                      FakeServer::json({{"cues",
                                         {{{"s", 1}, {"e", 2}, {"t", "Neu"}},
                                          {{"s", 3}, {"e", 4}, {"t", "Mehr"}}}},
                                        {"done", true}}));
        setProfile([this](Profile& p) { p.subServer = server->url("/maker"); });
        start(video(film("tt33"), "tt33", "Film"));
        QTRY_VERIFY(server->count("/maker/jobs/j33-1") >= 1);
        sources().pickMaker();
        QTRY_COMPARE(session->source(), "Made from the audio");
        QCOMPARE(session->cues()->size(), 2);
        QTest::qWait(500);
        QCOMPARE(session->cues()->size(), 2);
        QCOMPARE(session->cues()->first().text, "Neu");
    }

    // One poll on the way at a time, however slow the server: the 2 s ticks skip meanwhile.
    void makerPollsOneAtATime()
    {
        offer("tt34", {});
        server->route("/maker/jobs", FakeServer::json({{"key", "j34"}}));
        FakeServer::Response slow = FakeServer::json({{"cues", Json::array()}});
        slow.delayMs = 100;
        server->route("/maker/jobs/j34", slow);
        setProfile([this](Profile& p) { p.subServer = server->url("/maker"); });
        start(video(film("tt34"), "tt34", "Film"));
        QTRY_VERIFY_WITH_TIMEOUT(server->count("/maker/jobs/j34") >= 4, 10000);
        session.reset();
        QList<qint64> at;
        for (const auto& r : server->requests)
            if (r.path() == "/maker/jobs/j34") at << r.atMs;
        for (int i = 1; i < at.size(); ++i)
            QVERIFY2(at[i] - at[i - 1] >= 90, qPrintable(QString::number(at[i] - at[i - 1])));
    }

    // A lost job is started again once, not once per tick.
    void lostJobRestartedOnceAtATime()
    {
        offer("tt35", {});
        FakeServer::Response slowStart = FakeServer::json({{"key", "j35"}});
        slowStart.delayMs = 100;
        server->route("/maker/jobs", slowStart);
        server->route("/maker/jobs/j35", FakeServer::json({{"error", "gone"}}, 404));
        setProfile([this](Profile& p) { p.subServer = server->url("/maker"); });
        const int before = server->count("/maker/jobs");
        start(video(film("tt35"), "tt35", "Film"));
        QTRY_VERIFY_WITH_TIMEOUT(server->count("/maker/jobs") >= before + 4, 10000);
        session.reset();
        QList<qint64> at;
        for (const auto& r : server->requests)
            if (r.path() == "/maker/jobs") at << r.atMs;
        at = at.mid(before);
        for (int i = 1; i < at.size(); ++i)
            QVERIFY2(at[i] - at[i - 1] >= 90, qPrintable(QString::number(at[i] - at[i - 1])));
        // Each restart follows a poll that found the job gone.
        QVERIFY(server->count("/maker/jobs/j35") >= at.size() - 1);
    }

    // A podcast episode has no video id, but the maker takes its key: the sheet offers it.
    void podcastOffersTheMaker()
    {
        setProfile([this](Profile& p) { p.subServer = server->url("/maker"); });
        PlayerArgs a;
        a.title = "Podcast";
        a.label = "Folge 1";
        a.url = "https://cdn.example/pod.mp3";
        a.lang = langById("de");
        a.audio = true;
        a.scoreKey = "pod_1";
        server->route("/maker/jobs", FakeServer::json({{"key", "jp"}}));
        server->route("/maker/jobs/jp", FakeServer::json({{"cues", Json::array()}}));
        start(a);
        QVERIFY(sources().sheet()["maker"].toBool());
    }

    // Replacing the lines forgets the place in the old list: no pause after a line that was
    // never heard in the new one.
    void newLinesForgetTheOldPlace()
    {
        start(video(film("tt36"), "tt36", "Film"));
        using std::chrono::milliseconds;
        QList<Cue> first, second;
        for (int i = 0; i < 5; ++i) {
            first << Cue{milliseconds(i * 3000), milliseconds(i * 3000 + 2000), "A"};
            second << Cue{milliseconds(i * 3000), milliseconds(i * 3000 + 400), "B"};
        }
        session->useCues(first, "Online German subtitles");
        session->setAutoPause(true);
        player->plays(true);
        player->at(6000); // a jump into line 2: no pause at its end
        for (qint64 t = 6500; t <= 9500; t += 500)
            player->at(t); // on into line 3
        QCOMPARE(player->pauses, 0);
        session->useCues(second, "Online German subtitles");
        player->at(9800); // after line 3 of the new list, which was not heard
        QCOMPARE(player->pauses, 0);
    }

    // ---- Memory ----

    // The choices made in one episode apply to the next: the same track by its title (its id
    // differs), the German timing, the English timing.
    void choicesRememberedPerSeries()
    {
        offer("tt1:1:3", {});
        offer("tt1:1:4", {});
        start(video(series(), "tt1:1:3", "S1 E3"));
        player->tracks(
            {}, {track("2", "", "ger"), track("3", "Deutsch SDH", "ger"), track("4", "", "eng")});
        sources().pickTrack("3");
        sources().shiftTarget(-1);
        session->dispose();

        start(video(series(), "tt1:1:4", "S1 E4"));
        QCOMPARE(session->offsetMs(), -500);
        player->tracks(
            {}, {track("5", "", "ger"), track("6", "", "eng"), track("7", "Deutsch SDH", "ger")});
        QCOMPARE(player->subtitleTrack(), "7");
        QCOMPARE(session->source(), "Subtitles in the file");

        // Another title keeps its own.
        start(video(film("tt37"), "tt37", "Film"));
        QCOMPARE(session->offsetMs(), 0);
    }

    void onlineChoiceRemembered()
    {
        offer("tt38", {{"ger", "/files/38a.srt"},
                       {"ger", "/files/38b.srt"},
                       {"eng", "/files/38e1.srt"},
                       {"eng", "/files/38e2.srt"}});
        file("/files/38a.srt", srt("Erste", 40));
        file("/files/38b.srt", srt("Zweite", 40));
        file("/files/38e1.srt", srt("One", 40));
        file("/files/38e2.srt", srt("Two", 40));
        start(video(film("tt38"), "tt38", "Film"));
        QTRY_VERIFY(session->enCues());
        sources().pickOnline(1);
        sources().pickOnlineEnglish(1);
        QTRY_COMPARE(session->enCues()->first().text, "Two 1");
        sources().shiftEnglish(2);
        session->dispose();

        start(video(film("tt38"), "tt38", "Film"));
        QTRY_VERIFY(session->cues() && session->enCues());
        QCOMPARE(session->cues()->first().text, "Zweite 1");
        QCOMPARE(session->enCues()->first().text, "Two 1");
        QCOMPARE(session->enOffsetMs(), 500);
        // An English track of the file does not take the learner's English away.
        player->tracks({}, {track("4", "", "eng")});
        QCOMPARE(session->enCues()->first().text, "Two 1");
    }
};

QTEST_MAIN(TestLineSources)
#include "test_line_sources.moc"
