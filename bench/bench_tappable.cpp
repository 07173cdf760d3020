// SPDX-License-Identifier: GPL-3.0-or-later
// Tappable lines as the reader uses them: laying out and first drawing a paragraph of 5,000
// words, and frame times while a list of 1,000 paragraphs scrolls at about 2,400 px/s in a
// 1280×800 window. It draws as x_display.h says (Mesa's software OpenGL under xvfb-run when
// there is no display). `--frames=N` scrolls for N frames (600 unless told).
#include "platform/block_on.h"
#include "services/store.h"
#include "ui/shell/engine.h"
#include "ui/shell/fonts.h"
#include "ui/study/tappable_line.h"
#include "ui/study/word_list.h"
#include "x_display.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQuickView>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QtQml/QQmlExtensionPlugin>

#include <algorithm>

// Measures, in a real window, what a long tappable paragraph costs and how steadily a list of them
// scrolls. Seeded made-up words supply both the text shown and the list its marks are checked
// against, so each run handles the same input. One QML root holds a single line and a list, and
// its count decides which of them shows. Every timing changes a property and then waits for the
// window to swap a frame. The sorted times become medians and maxima, and the exit status tells
// whether the scroll ran to its end.
Q_IMPORT_QML_PLUGIN(MirsaPlugin)

namespace {

// Words of 1 to 12 letters, some with a comma or a full stop, some numbers and dashes: n of
// them, the same every run.
QString paragraph(int n, quint32 seed)
{
    QRandomGenerator random(seed);
    static const QString letters = QStringLiteral("abcdeéfghijklmnopqrstuvwxyzàè");
    QStringList words;
    for (int i = 0; i < n; ++i) {
        // Draws 0 to 39: 0 gives a dash, 1 a number from 1800 to 1999, 2 to 5 a word with a comma,
        // 6 to 8 one with a full stop, and the rest plain words.
        const int kind = random.bounded(40);
        if (kind == 0) {
            words << QStringLiteral("—");
            continue;
        }
        if (kind == 1) {
            words << QString::number(1800 + random.bounded(200));
            continue;
        }
        QString w;
        const int len = 1 + random.bounded(12);
        for (int k = 0; k < len; ++k)
            w += letters[random.bounded(int(letters.size()))];
        if (kind < 6)
            w += u',';
        else if (kind < 9)
            w += u'.';
        words << w;
    }
    return words.join(u' ');
}

// The list the marks are checked against: the first 3,000 words the generator makes.
std::shared_ptr<FreqList> wordList(const Lang& lang)
{
    QString text;
    for (const QString& w : paragraph(3000, 7).split(u' '))
        text += w + QStringLiteral(" 1\n");
    return std::make_shared<FreqList>(FreqList::parse(text, lang));
}

struct Stats {
    double median = 0, p95 = 0, max = 0;
    int over16 = 0;
};

// Takes its own copy, so sorting leaves the caller's order alone. An empty list gives all zeros,
// as when the first scrolled frame fails. The indexes round down: 600 times give entry 300 as the
// median and 570 as p95, while 7 give entry 3 and, for p95, the last.
Stats statsOf(QList<double> ms)
{
    std::sort(ms.begin(), ms.end());
    Stats s;
    if (ms.isEmpty()) return s;
    s.median = ms[ms.size() / 2];
    s.p95 = ms[std::min(ms.size() - 1, qsizetype(ms.size() * 0.95))];
    s.max = ms.last();
    s.over16 = int(std::count_if(ms.begin(), ms.end(), [](double v) { return v > 16; }));
    return s;
}

QString ms(double v)
{
    return QString::number(v, 'f', 2) + QStringLiteral(" ms");
}

} // namespace

int main(int argc, char** argv)
{
    const QByteArray platform = bench::useDisplay(argc, argv);
    QTemporaryDir home;
    // Must be set before the app state is initialised below, so that the run works in the
    // temporary folder.
    qputenv("MIRSA_HOME", home.path().toUtf8());
    QGuiApplication gui(argc, argv);
    int frames = 600;
    // At least 10 frames are scrolled; a value that is not a number reads as 0 and so becomes 10
    // too.
    for (const QString& a : gui.arguments())
        if (a.startsWith(QLatin1String("--frames=")))
            frames = std::max(10, a.section(u'=', 1).toInt());
    QTextStream out(stdout);
    blockOn(app().init());
    loadFonts();
    const Lang fr = langById("fr");
    // Declared before the view, so it is destroyed after it: the QML items hold only a plain
    // pointer to this list.
    WordList list(fr, wordList(fr));

    QQuickView view;
    prepareEngine(*view.engine());
    view.setColor(QColor(0xFF0E1116));
    view.resize(1280, 800);
    QQmlComponent component(view.engine());
    // Each delegate cuts its own piece of 300 to 799 characters from the shared text. Row 1 starts
    // at 7919 % 4000 = 3919 and ends at 3919 + 300 + 31 = 4250. No piece reaches past character
    // 4,798, so the shared text must be at least that long.
    component.setData(R"(
import QtQuick
import Mirsa
Item {
    id: root
    property var freq: null
    property int count: 0
    property string text
    property real fontSize: 18
    TappableLine {
        id: single
        objectName: "single"
        visible: root.count === 0
        width: 900
        lang: "fr"
        freq: root.freq
        fontSize: root.fontSize
    }
    ListView {
        objectName: "list"
        anchors.fill: parent
        model: root.count
        cacheBuffer: 400
        delegate: TappableLine {
            required property int index
            x: 40
            width: 900
            lang: "fr"
            freq: root.freq
            fontSize: root.fontSize
            text: root.text.substring((index * 7919) % 4000, (index * 7919) % 4000 + 300 + (index * 31) % 500)
        }
    }
}
)",
                      QUrl(QStringLiteral("qrc:/Mirsa/bench_tappable.qml")));
    auto* root = qobject_cast<QQuickItem*>(component.create());
    if (!root) {
        out << "bench_tappable: " << component.errorString() << "\n";
        return 1;
    }
    root->setParentItem(view.contentItem());
    // The list fills the root, so its viewport comes from this size.
    root->setSize({1280, 800});
    root->setProperty("freq", QVariant::fromValue(&list));
    view.show();
    if (!QTest::qWaitForWindowExposed(&view)) return 1;
    QSignalSpy swapped(&view, &QQuickWindow::frameSwapped);
    // Asks for a frame and waits up to 5 s for its swap; false means none came. The spy is cleared
    // first so that earlier swaps do not count.
    const auto frame = [&] {
        swapped.clear();
        view.update();
        // A frame already on its way when asked for may swap before the wait begins.
        return !swapped.isEmpty() || swapped.wait(5000);
    };
    frame();

    // One paragraph of 5,000 words: laid out (cut, shaped, flowed, marked), then first drawn.
    auto* single = root->findChild<TappableLine*>(QStringLiteral("single"));
    const QString big = paragraph(5000, 11);
    QList<double> layout, firstFrame;
    for (int round = 0; round < 7; ++round) {
        // Clearing the text and drawing that keeps the previous round's paragraph out of both
        // timings.
        single->setText({});
        frame();
        QElapsedTimer clock;
        clock.start();
        // Only work done inside this call counts as layout; whatever is put off until drawing
        // falls into the first-frame time. Odd rounds have one word more.
        single->setText(big + (round % 2 ? QStringLiteral(" x") : QString()));
        layout << double(clock.nsecsElapsed()) / 1e6;
        clock.restart();
        frame();
        firstFrame << double(clock.nsecsElapsed()) / 1e6;
    }
    const Stats lay = statsOf(layout);
    const Stats first = statsOf(firstFrame);

    // 1,000 paragraphs of 50 to 130 words in a list, scrolled 40 px a frame.
    root->setProperty("text", paragraph(1200, 13));
    // Any count but 0 hides the single line and fills the list. The text is set beforehand, so
    // rows have it when they are made.
    root->setProperty("count", 1000);
    frame();
    auto* listView = root->findChild<QQuickItem*>(QStringLiteral("list"));
    QList<double> times;
    QElapsedTimer clock;
    for (int i = 0; i < frames; ++i) {
        // Timed from before the move to the swap, so making new rows counts as well. 600 frames
        // cover 24,000 px.
        clock.start();
        listView->setProperty("contentY", listView->property("contentY").toReal() + 40);
        if (!frame()) {
            out << "bench_tappable: no frame after scrolling to "
                << listView->property("contentY").toInt() << " of "
                << listView->property("contentHeight").toInt() << " px\n";
            break;
        }
        times << double(clock.nsecsElapsed()) / 1e6;
    }
    const Stats scroll = statsOf(times);
    const int reached = listView->property("contentY").toInt();

    out << "on " << platform << " (" << view.rendererInterface()->graphicsApi() << ")\n"
        << QStringLiteral("5,000-word paragraph: layout, median of 7").leftJustified(58)
        << ms(lay.median) << " (max " << ms(lay.max) << ")\n"
        << QStringLiteral("5,000-word paragraph: first frame, median of 7").leftJustified(58)
        << ms(first.median) << " (max " << ms(first.max) << ")\n"
        << QStringLiteral("1,000 paragraphs scrolled: %1 frames to %2 px")
               .arg(times.size())
               .arg(reached)
        << "\n"
        << QStringLiteral("  frame time median / p95 / max").leftJustified(58) << ms(scroll.median)
        << " / " << ms(scroll.p95) << " / " << ms(scroll.max) << "\n"
        << QStringLiteral("  frames over 16 ms").leftJustified(58) << scroll.over16 << " of "
        << times.size() << " (goal 0)\n";
    // A scroll cut short still prints its figures but ends with 1.
    return times.size() == frames ? 0 : 1;
}
