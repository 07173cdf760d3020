// SPDX-License-Identifier: GPL-3.0-or-later
// The transcript beside the picture on the player page, offscreen with a player the test
// drives and a fake dictionary and translation server: where the panel shows and how wide,
// following playback and the learner's own scrolling, heard lines, English paired by time,
// tapping rows and words, the word's origin, the header's count and the line translations.

#include "services/store.h"
#include "support/fake_dictionary.h"
#include "support/fake_player.h"
#include "support/fake_sessions.h"
#include "support/shot.h"
#include "support/state_seam.h"
#include "support/test_home.h"
#include "support/view.h"
#include "support/wait.h"
#include "ui/player/line_translations.h"
#include "ui/player/player_screen_controller.h"
#include "ui/player/player_titles.h"
#include "ui/player/transcript_model.h"
#include "ui/shell/messages.h"
#include "ui/shell/theme.h"
#include "ui/study/word_sheet_controller.h"

#include <QSignalSpy>
#include <QtTest>

using namespace player_titles;

namespace {

// The page in a box of its own width drawn `scale` times larger, as a big screen draws it.
QByteArray stackIn(double width, double scale)
{
    return QStringLiteral(R"(
        Item {
            Item {
                width: %1
                height: 800
                scale: %2
                transformOrigin: Item.TopLeft
                PageStack {
                    objectName: "stack"
                    anchors.fill: parent
                    initialItem: Item {}
                    Component.onCompleted: Nav.stack = this
                    function openPlayer(args) { Nav.openPlayer(args, false); }
                }
            }
        })")
        .arg(width)
        .arg(scale)
        .toUtf8();
}

// Everyday German words, most frequent first; any other word is rare.
const QStringList common = QStringLiteral(
    "ich du er sie es wir ihr und ist nicht das die der was ja nein hier da jetzt noch "
    "schon mal auch aber so wie wo wer ein eine mit zu in auf an für von mein dein kommen "
    "gehen sehen machen haben sein wissen sagen gut danke bitte heute morgen Abend Haus Zeit "
    "weiß kann muss will soll bin bist sind hat habe").split(u' ');

// A scene of a series, in German with English beside it.
const QList<std::pair<QString, QString>> scene{
    {"Wo warst du gestern Abend?", "Where were you last night?"},
    {"Ich war zu Hause, wie immer.", "I was at home, as always."},
    {"Das glaube ich dir nicht.", "I don't believe you."},
    {"Du musst mir vertrauen.", "You have to trust me."},
    {"Die Höhle im Wald ist gefährlich.", "The cave in the forest is dangerous."},
    {"Niemand geht da allein hinein.", "Nobody goes in there alone."},
    {"Hast du die Taschenlampe?", "Have you got the torch?"},
    {"Ja, hier. Sie ist fast leer.", "Yes, here. It's almost empty."},
    {"Hörst du das auch?", "Do you hear that too?"},
    {"Das ist nur der Wind.", "It's only the wind."},
    {"Nein, da ist jemand.", "No, someone is there."},
    {"Wir sollten umkehren, sofort.", "We should turn back, now."},
    {"Warte! Siehst du das Licht?", "Wait! Do you see the light?"},
    {"Es kommt aus dem Bunker.", "It comes from the bunker."},
    {"Seit dreiunddreißig Jahren war niemand dort.", "Nobody has been there for thirty-three years."},
    {"Dann wird es Zeit.", "Then it's time."},
    {"Bist du verrückt geworden?", "Have you gone mad?"},
    {"Komm mit, oder bleib hier.", "Come along, or stay here."},
};

} // namespace

class TestTranscript : public QObject {
    Q_OBJECT
    std::unique_ptr<FakeDictionary> dictionary;
    std::unique_ptr<TestHome> home;
    std::unique_ptr<View> view;
    FakePlayer* player = nullptr;
    QQuickItem* page = nullptr;
    QStringList messages;

    // The open word sheet's state, or null.
    WordSheetController* sheet()
    {
        QQuickItem* heading = view->find("wordHeading");
        for (QObject* o = heading; o; o = o->parent())
            if (auto* ctl = o->findChild<WordSheetController*>()) return ctl;
        return nullptr;
    }
    PlayerSession* session() { return controllerOf<PlayerScreenController>(page)->session(); }
    QQuickItem* list() { return view->find("transcriptList"); }
    bool following() { return view->find("transcriptPanel")->property("follow").toBool(); }
    // Where row `i` stands in the list, as a share of the list's height; NaN when not made.
    double placeOf(int i)
    {
        QQuickItem* item = nullptr;
        QMetaObject::invokeMethod(list(), "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item),
                                  Q_ARG(int, i));
        if (!item) return qQNaN();
        return (item->y() - list()->property("contentY").toDouble()) / list()->height();
    }
    void open(PlayerArgs args, double width = 1280, double scale = 1)
    {
        view = std::make_unique<View>(stackIn(width, scale),
                                      QSize(int(width * scale), int(800 * scale)));
        QQuickItem* stack = view->find("stack");
        QVERIFY(QMetaObject::invokeMethod(stack, "openPlayer",
                                          Q_ARG(QVariant, QVariant::fromValue(args))));
        QTRY_COMPARE(stack->property("depth").toInt(), 2);
        QTRY_VERIFY(!stack->property("busy").toBool());
        page = stack->property("currentItem").value<QQuickItem*>();
        QVERIFY(page);
        QVERIFY(player);
        player->lasting(3600000);
    }
    void openEpisode(double width = 1280, double scale = 1)
    {
        open(video(series(), "tt1:1:3", "S1 E2"), width, scale);
    }
    // Plays to `ms`, through every 500 ms on the way, as the player reports.
    void playTo(qint64 ms)
    {
        for (qint64 t = player->position() + 500; t < ms; t += 500)
            player->at(t);
        player->at(ms);
    }

private Q_SLOTS:
    void initTestCase()
    {
        dictionary = std::make_unique<FakeDictionary>();
        // A short German list: the words of the drawn film's lines below rank 400 are known.
        QString list;
        for (int i = 0; i < common.size(); ++i)
            list += common[i] + QStringLiteral(" %1\n").arg(100000 - i);
        dictionary->server.route("/freq/de/de_50k.txt", FakeServer::text(list.toUtf8()));
        qputenv("MIRSA_FREQ_BASE", dictionary->server.url("/freq").toUtf8());
        home = std::make_unique<TestHome>();
        blockOn(app().init());
        app().setLang("de");
        player_timers::timerScale = 0.001;
        useFakePlayers(player);
        connect(&Messages::instance(), &Messages::shown, this,
                [this](const QString& text) { messages << text; });
    }
    void init()
    {
        StateTestSeam::forgetProgress(app());
        messages.clear();
        dictionary->server.requests.clear();
    }
    void cleanup()
    {
        view.reset();
        player = nullptr;
    }

    // Wide from 1000 in the page's own units, whatever the scale it is drawn at; the panel is
    // 340 wide there, else 0.42 of the width within 240 to 320, once turned on.
    void layoutRule_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("shownAtFirst");
        QTest::addColumn<double>("panelWidth");
        QTest::newRow("999") << 999.0 << 1.0 << false << 320.0;
        QTest::newRow("1000") << 1000.0 << 1.0 << true << 340.0;
        QTest::newRow("600") << 600.0 << 1.0 << false << 252.0;
        QTest::newRow("500") << 500.0 << 1.0 << false << 240.0;
        QTest::newRow("999 drawn 1.8 times larger") << 999.0 << 1.8 << false << 320.0;
        QTest::newRow("1000 drawn 1.8 times larger") << 1000.0 << 1.8 << true << 340.0;
    }
    void layoutRule()
    {
        QFETCH(double, width);
        QFETCH(double, scale);
        QFETCH(bool, shownAtFirst);
        QFETCH(double, panelWidth);
        openEpisode(width, scale);
        QQuickItem* side = view->find("playerSide");
        // No lines yet: no panel, wide or not.
        QCOMPARE(page->property("transcriptShown").toBool(), false);
        session()->useCues(cuesEvery3s(20), "Online German subtitles");
        QCOMPARE(page->property("transcriptShown").toBool(), shownAtFirst);
        QCOMPARE(side->isVisible(), shownAtFirst);
        if (!shownAtFirst) QVERIFY(QMetaObject::invokeMethod(page, "toggleTranscript"));
        QVERIFY(page->property("transcriptShown").toBool());
        QCOMPARE(side->width(), panelWidth);
        QCOMPARE(view->find("playerStage")->width(), width - panelWidth);
        QVERIFY(QMetaObject::invokeMethod(page, "toggleTranscript"));
        QVERIFY(!page->property("transcriptShown").toBool());
        QCOMPARE(side->width(), 0.0);
    }

    // Without lines the toggle says when the transcript comes and changes nothing.
    void toggleWithoutLines()
    {
        openEpisode();
        QVERIFY(QMetaObject::invokeMethod(page, "toggleTranscript"));
        QCOMPARE(messages, QStringList{"The transcript appears once subtitle lines start coming in."});
        QVERIFY(!page->property("transcriptChosen").toBool());
        session()->useCues(cuesEvery3s(5), "Online German subtitles");
        QVERIFY(page->property("transcriptShown").toBool());
    }

    // The panel starts at the line playing and follows it at 0.3 of its height; its own
    // moves never count as the learner's.
    void followsPlayback()
    {
        openEpisode();
        session()->useCues(cuesEvery3s(300), "Online German subtitles");
        playTo(100 * 3000 + 500); // line 100
        QTRY_VERIFY(qAbs(placeOf(100) - 0.3) < 0.01);
        playTo(101 * 3000 + 500);
        QTRY_VERIFY(qAbs(placeOf(101) - 0.3) < 0.01);
        // Far on: a jump, not a slide past every row in between.
        player->seek(250 * 3000 + 100);
        QTRY_VERIFY(qAbs(placeOf(250) - 0.3) < 0.01);
        QVERIFY(following());
        QVERIFY(!view->find("backToNow")->isVisible());
    }

    // A drag, a flick or the wheel turns following off and shows "Back to now"; the panel
    // then stays put until it is pressed.
    void backToNow_data()
    {
        QTest::addColumn<bool>("wheel");
        QTest::newRow("drag") << false;
        QTest::newRow("wheel") << true;
    }
    void backToNow()
    {
        QFETCH(bool, wheel);
        openEpisode();
        session()->useCues(cuesEvery3s(300), "Online German subtitles");
        playTo(50 * 3000 + 500);
        QTRY_VERIFY(qAbs(placeOf(50) - 0.3) < 0.01);
        const QPoint middle = centreOf(list());
        if (wheel) {
            const QPointF at(middle);
            QWheelEvent turn(at, at, QPoint(), QPoint(0, -360), Qt::NoButton, Qt::NoModifier,
                             Qt::NoScrollPhase, false);
            QGuiApplication::sendEvent(&view->window(), &turn);
        } else {
            QTest::mousePress(&view->window(), Qt::LeftButton, {}, middle);
            for (int dy = 10; dy <= 200; dy += 10)
                QTest::mouseMove(&view->window(), middle - QPoint(0, dy), 10);
            QTest::mouseRelease(&view->window(), Qt::LeftButton, {}, middle - QPoint(0, 200), 10);
        }
        QTRY_VERIFY(!following());
        QVERIFY(view->find("backToNow")->isVisible());
        QTRY_VERIFY(!list()->property("moving").toBool());
        const double y = list()->property("contentY").toDouble();
        playTo(60 * 3000 + 500);
        QTest::qWait(400);
        QCOMPARE(list()->property("contentY").toDouble(), y);
        view->click("Back to now");
        QVERIFY(following());
        QVERIFY(!view->find("backToNow")->isVisible());
        QTRY_VERIFY2(qAbs(placeOf(60) - 0.3) < 0.01, qPrintable(QString::number(placeOf(60))));
    }

    // Tapping a row follows again and plays that line.
    void tappingARow()
    {
        openEpisode();
        session()->useCues(cuesEvery3s(20), "Online German subtitles");
        playTo(2 * 3000 + 500);
        QTRY_VERIFY(!qIsNaN(placeOf(4)));
        QVERIFY(QMetaObject::invokeMethod(view->find("transcriptPanel"), "seekRow", Q_ARG(int, 4)));
        QCOMPARE(player->seeks.last(), 12000);
        // And by a click on the row's start time.
        QQuickItem* start = nullptr;
        for (QQuickItem* item : view->withText("00:15"))
            start = item;
        QVERIFY(start);
        QTest::mouseClick(&view->window(), Qt::LeftButton, {}, centreOf(start));
        QCOMPARE(player->seeks.last(), 15000);
        QVERIFY(player->playing());
    }

    // Heard lines grow a row at a time (no rebuilding), the newest at 0.6 of the height; the
    // one showing is the current row.
    void heardLines()
    {
        openEpisode();
        player->tracks({}, {MediaTrack{"3", "", "ger"}}); // a German track in the file
        auto* rows = page->findChild<TranscriptModel*>();
        QVERIFY(rows);
        QVERIFY(rows->heardMode());
        QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
        for (int i = 0; i < 60; ++i) {
            player->at(i * 3000);
            player->lines(QStringLiteral("Gehörte Zeile %1").arg(i), QStringLiteral("Line %1").arg(i));
        }
        QCOMPARE(resets.size(), 0);
        QCOMPARE(inserted.size(), 60);
        QCOMPARE(rows->rowCount(), 60);
        QCOMPARE(rows->currentRow(), 59);
        QCOMPARE(rows->data(rows->index(59), TranscriptModel::EnglishRole).toString(), "Line 59");
        QTRY_VERIFY(qAbs(placeOf(59) - 0.6) < 0.01);
        QVERIFY(following());
    }

    // English is paired with a line by time, without offsets: an English line that ends 400 ms
    // before the line starts belongs to it, one that ends 600 ms before does not.
    void pairing_data()
    {
        QTest::addColumn<double>("englishEnd");
        QTest::addColumn<QString>("english");
        QTest::newRow("400 ms before") << 9.6 << "Hello";
        QTest::newRow("600 ms before") << 9.4 << "";
        QTest::newRow("overlapping") << 10.5 << "Hello";
        QTest::newRow("starting 300 ms after") << 20.0 << "Hello";
    }
    void pairing()
    {
        QFETCH(double, englishEnd);
        QFETCH(QString, english);
        const double englishStart = englishEnd == 20.0 ? 10.3 : 5.0;
        QCOMPARE(TranscriptModel::pairedEnglish({cue(1, 2, "Before"), cue(englishStart, englishEnd, "Hello")},
                                                std::chrono::seconds(10)),
                 english);
        // In the panel, with English heard from the file's track (shown for 4 s).
        if (englishStart != 5.0) return;
        openEpisode();
        session()->useCues({cue(10, 12, "Hallo")}, "Online German subtitles");
        player->at(qint64((englishEnd - 4) * 1000));
        player->lines("", "Hello");
        auto* rows = page->findChild<TranscriptModel*>();
        QCOMPARE(rows->data(rows->index(0), TranscriptModel::EnglishRole).toString(), english);
    }

    // The word sheet opens with where the word was met; playback waits and goes on only when
    // it was playing.
    void tappingAWord_data()
    {
        QTest::addColumn<bool>("playing");
        QTest::newRow("while playing") << true;
        QTest::newRow("while paused") << false;
    }
    void tappingAWord()
    {
        QFETCH(bool, playing);
        openEpisode();
        session()->useCues({cue(750, 760, "Guten Morgen")}, "Online German subtitles");
        player->at(754000);
        player->plays(playing);
        QString origin;
        QVERIFY(QMetaObject::invokeMethod(page, "origin", Q_RETURN_ARG(QString, origin)));
        QCOMPARE(origin, "Dark · S1 E2 · 12:34");
        QTRY_VERIFY(view->find("transcriptCurrentLine"));
        QVERIFY(QMetaObject::invokeMethod(page, "tapWord", Q_ARG(QString, "morgen"),
                                          Q_ARG(QString, "Morgen")));
        QVERIFY(!player->playing());
        QCOMPARE(page->property("highlight").toString(), "morgen");
        QTRY_VERIFY(sheet());
        QCOMPARE(sheet()->property("origin").toString(), "Dark · S1 E2 · 12:34");
        QCOMPARE(sheet()->property("context2").toString(), "Guten Morgen");
        // The keys are the sheet's while it is open: Escape closes it and not the screen.
        QTest::keyClick(&view->window(), Qt::Key_Escape);
        QTRY_COMPARE(page->property("highlight").toString(), "");
        QCOMPARE(player->playing(), playing);
        QCOMPARE(view->find("stack")->property("depth").toInt(), 2);
    }

    // A tap on a word of the line playing opens its sheet and does not seek to the row.
    void tapInTheCurrentRow()
    {
        openEpisode();
        session()->useCues({cue(1, 20, "Guten Morgen")}, "Online German subtitles");
        player->at(2000);
        player->plays(true);
        QTRY_VERIFY(view->find("transcriptCurrentLine"));
        QQuickItem* line = view->find("transcriptCurrentLine");
        QTRY_VERIFY(line->width() > 0);
        QVariantList pieces;
        QVERIFY(QMetaObject::invokeMethod(line, "pieces", Q_RETURN_ARG(QVariantList, pieces)));
        const QVariantMap piece = pieces.value(1).toMap();
        QCOMPARE(piece.value("word").toString(), "morgen");
        const QRectF box(piece["x"].toDouble(), piece["y"].toDouble(), piece["width"].toDouble(),
                         piece["height"].toDouble());
        QTest::mouseClick(&view->window(), Qt::LeftButton, {},
                          line->mapToScene(box.center()).toPoint());
        QTRY_VERIFY(sheet());
        QCOMPARE(page->property("highlight").toString(), "morgen");
        QCOMPARE(player->seeks.size(), 0);
        QVERIFY(!player->playing());
        QTest::keyClick(&view->window(), Qt::Key_Escape);
        QTRY_VERIFY(player->playing());
    }

    // The header counts the words saved in this language.
    void savedCount()
    {
        openEpisode();
        session()->useCues(cuesEvery3s(5), "Online German subtitles");
        QQuickItem* saved = view->find("transcriptSaved");
        QCOMPARE(saved->property("text").toString(), "0 saved");
        app().saveWord(SavedWord{"morgen", "morning", "Guten Morgen", "Dark", 1}, "de");
        QCOMPARE(saved->property("text").toString(), "1 saved");
    }

    // The wide layout drawn: the panel at the right in its colour and the strip coloured where
    // the lines are; saved as transcript_wide.png to be looked at.
    void wideLayoutDrawn()
    {
        openEpisode();
        QList<Cue> cues;
        for (int i = 0; i < scene.size(); ++i)
            cues << cue(20 + i * 4, 23 + i * 4, scene[i].first);
        session()->useCues(cues, "Online German subtitles");
        for (int i = 0; i < scene.size(); ++i) {
            player->at(qint64(20 + i * 4) * 1000);
            player->lines("", scene[i].second);
        }
        player->lasting(3000000);
        player->at(20000 + 6 * 4000 + 500);
        QTRY_VERIFY(session()->freqLoaded());
        QTRY_VERIFY(view->find("transcriptCurrentLine"));
        QTest::qWait(600);
        const QImage shot = view->window().grabWindow();
        QVERIFY(saveShot(shot, "transcript_wide.png"));
        QQuickItem* side = view->find("playerSide");
        const QPoint inPanel = side->mapToScene({side->width() - 4, side->height() - 4}).toPoint();
        QCOMPARE(shot.pixelColor(inPanel), QColor(Theme::bar()));
        QQuickItem* strip = view->find("difficultyStrip");
        bool coloured = false;
        for (int x = 0; x < int(strip->width()); ++x) {
            const QColor c = shot.pixelColor(strip->mapToScene({qreal(x), 2}).toPoint());
            coloured |= c.saturation() > 100;
        }
        QVERIFY(coloured);
    }

    // "…" while a line is translated, then its English; the next two lines are asked for
    // ahead, so stepping on shows them at once; each line is asked for once.
    void prefetchedTranslations()
    {
        dictionary->translations = {{"Eins", "One"}, {"Zwei", "Two"}, {"Drei", "Three"},
                                    {"Vier", "Four"}, {"Fünf", "Five"}};
        openEpisode();
        session()->useCues({cue(1, 2, "Eins"), cue(3, 4, "Zwei"), cue(5, 6, "<i>Drei</i>"),
                            cue(7, 8, "Vier"), cue(9, 10, "Fünf")},
                           "Online German subtitles");
        auto* translations = page->property("translations").value<LineTranslations*>();
        QVERIFY(translations);
        player->at(1500);
        QCOMPARE(translations->textOf("Eins"), "…");
        QVERIFY(translations->asked("Zwei"));
        QVERIFY(translations->asked("Drei"));
        QVERIFY(!translations->asked("Vier"));
        QTRY_COMPARE(translations->arrived(), 3);
        QCOMPARE(translations->textOf("Eins"), "One");
        player->at(3500);
        QCOMPARE(translations->textOf("Zwei"), "Two");
        QCOMPARE(translations->textOf("Drei"), "Three");
        QVERIFY(translations->asked("Vier"));
        QTRY_COMPARE(translations->arrived(), 4);
        // Between lines nothing more is asked for.
        player->at(6500);
        translations->textOf("Drei");
        QVERIFY(!translations->asked("Fünf"));
        QStringList asked;
        for (const FakeServer::Request& r : std::as_const(dictionary->server.requests))
            if (r.path() == "/translate_a/single") asked << r.param("q");
        asked.sort();
        QCOMPARE(asked, (QStringList{"Drei", "Eins", "Vier", "Zwei"}));
    }

    // Without English lines the stage's English line is the target line's translation; with
    // them it is theirs.
    void stageEnglishFallsBackToTheTranslation()
    {
        dictionary->translations = {{"Eins", "One"}};
        openEpisode();
        session()->useCues({cue(1, 2, "Eins")}, "Online German subtitles");
        session()->setSubMode(PlayerSession::SubMode::English);
        player->at(1500);
        QQuickItem* english = view->find("englishLine");
        QTRY_VERIFY(english->isVisible());
        QTRY_VERIFY(view->shows("One"));
        session()->setSubMode(PlayerSession::SubMode::Off);
        QVERIFY(!english->isVisible());
    }

    // A translation that never comes says so.
    void translationUnavailable()
    {
        dictionary->server.route("/translate_a/single", FakeServer::text("", 500));
        openEpisode();
        auto* translations = page->property("translations").value<LineTranslations*>();
        QCOMPARE(translations->textOf("Kaputt"), "…");
        QTRY_COMPARE(translations->arrived(), 1);
        QCOMPARE(translations->textOf("Kaputt"), "Translation unavailable");
    }
};

QTEST_MAIN(TestTranscript)
#include "test_transcript.moc"
