// SPDX-License-Identifier: GPL-3.0-or-later
// A paragraph of tappable words and the word sheet, drawn for real under Xvfb against fake
// dictionary and translation servers: the marks are checked in the pixels, and the sheet is
// saved as word_sheet.png for a person to look at.

#include "platform/block_on.h"
#include "services/store.h"
#include "support/fake_dictionary.h"
#include "support/test_home.h"
#include "support/view.h"
#include "support/word_lists.h"
#include "ui/shell/fonts.h"
#include "ui/shell/theme.h"
#include "ui/study/tappable_line.h"
#include "ui/study/word_list.h"

#include <QtTest>

namespace {

const QByteArray page = R"(
Rectangle {
    color: Theme.background
    property var freq: null
    Column {
        x: 40; y: 40; width: 700; spacing: 16
        DisplayText { text: "Le Petit Prince"; size: 28 }
        TappableLine {
            id: line
            objectName: "line"
            width: parent.width
            lang: "fr"
            freq: parent.parent.freq
            fontSize: 20
            text: "Le petit prince regarde le chat, et la souris dort — depuis 1943."
            onWordTapped: (word, seen) => {
                highlight = word;
                Study.showWordSheet(line, freq, word, "fr", seen, "Le Petit Prince", text)
                    .then(() => line.highlight = "");
            }
        }
        TappableLine {
            objectName: "hebrew"
            width: parent.width
            lang: "he"
            fontSize: 20
            text: "שלום עולם"
        }
    }
}
)";

// How many pixels of a row of the box are near the colour.
int near(const QImage& shot, QRectF box, int y, QRgb colour)
{
    int n = 0;
    for (int x = int(box.left()); x < int(box.right()); ++x) {
        const QColor c = shot.pixelColor(x, y);
        const QColor want(colour);
        if (qAbs(c.red() - want.red()) < 40 && qAbs(c.green() - want.green()) < 40 &&
            qAbs(c.blue() - want.blue()) < 40)
            ++n;
    }
    return n;
}

} // namespace

class TestWordSheetShot : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHome> home;
    FakeDictionary dictionary;

private Q_SLOTS:
    void initTestCase()
    {
        home = std::make_unique<TestHome>();
        dictionary.pages.insert(
            "souris", FakeDictionary::page("fr", {{"Noun", {"mouse (rodent)", "(computing) mouse"}},
                                                  {"Verb", {"to smile"}}}));
        dictionary.translations.insert(
            "Le petit prince regarde le chat, et la souris dort — depuis 1943.",
            "The little prince looks at the cat, and the mouse sleeps — since 1943.");
        blockOn(app().init());
        loadFonts();
    }

    void marksAndSheet()
    {
        Progress& p = app().progressFor("fr");
        p.base = 5;
        app().saveWord(SavedWord{"chat", "cat", {}, {}, 1}, "fr");
        View view(page, {1280, 800});
        // No window manager under Xvfb gives the window the keyboard unless it asks.
        view.window().requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&view.window()));
        auto* list = wordListOf(
            "fr", {"le", "petit", "prince", "et", "la", "chat", "regarde", "depuis"}, view.root());
        view.root()->setProperty("freq", QVariant::fromValue(list));
        auto* line = qobject_cast<TappableLine*>(view.find("line"));
        QVERIFY(line);
        line->setHighlight("petit");
        QTRY_VERIFY(line->pieces().size() == 13);

        const QImage marks = view.window().grabWindow();
        const auto box = [&](const QString& text) {
            for (const QVariant& v : line->pieces()) {
                const QVariantMap m = v.toMap();
                if (m["text"] == text)
                    return line->mapRectToScene(QRectF(m["x"].toReal(), m["y"].toReal(),
                                                       m["width"].toReal(), m["height"].toReal()));
            }
            return QRectF();
        };
        // Fills: the highlighted word in amber, the saved one in dark amber, a known one none.
        const auto middle = [](QRectF b) { return int(b.top() + 3); };
        QVERIFY(near(marks, box("petit"), middle(box("petit")), palette::accent) > 10);
        QVERIFY(near(marks, box("chat,"), middle(box("chat,")), palette::current) > 10);
        QCOMPARE(near(marks, box("prince"), middle(box("prince")), palette::current), 0);
        // Dotted amber underlines under words not known (also the saved one), under no other.
        const auto underlined = [&](const QString& text) {
            const QRectF b = box(text);
            int best = 0;
            for (int y = int(b.center().y()); y < int(b.bottom()) + 4; ++y)
                best = std::max(best, near(marks, b.adjusted(2, 0, -2, 0), y, palette::accent));
            return best;
        };
        for (const char* word : {"souris", "dort", "chat,"})
            QVERIFY2(underlined(word) > box(word).width() / 4, word);
        for (const char* piece : {"prince", "le", "—", "1943."})
            QVERIFY2(underlined(piece) == 0, piece);

        // Hebrew is drawn inside its boxes, the first word at the right.
        auto* hebrew = qobject_cast<TappableLine*>(view.find("hebrew"));
        for (const QVariant& v : hebrew->pieces()) {
            const QVariantMap m = v.toMap();
            const QRectF b = hebrew->mapRectToScene(QRectF(
                m["x"].toReal(), m["y"].toReal(), m["width"].toReal(), m["height"].toReal()));
            QVERIFY(near(marks, b, int(b.center().y()), palette::text) > 0);
        }
        QVERIFY(hebrew->pieces().first().toMap()["x"].toReal() > 600);

        // A tap on "souris" opens its sheet, with the line translated on request.
        line->setHighlight({});
        QTest::mouseClick(&view.window(), Qt::LeftButton, {}, box("souris").center().toPoint());
        QTRY_VERIFY(view.shows("• mouse (rodent)"));
        QCOMPARE(line->highlight(), "souris");
        QVERIFY(view.shows("Rare word"));
        view.click("Translate this line");
        QTRY_VERIFY(
            view.shows("The little prince looks at the cat, and the mouse sleeps — since 1943."));
        const QString path = QStringLiteral(MIRSA_SHOT_DIR "/word_sheet.png");
        QVERIFY(view.window().grabWindow().save(path));
        qInfo().noquote() << "drawn to" << path;
        QTest::keyClick(&view.window(), Qt::Key_Escape);
        QTRY_COMPARE(line->highlight(), "");
    }
};

QTEST_MAIN(TestWordSheetShot)
#include "test_word_sheet_shot.moc"
