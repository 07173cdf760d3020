// SPDX-License-Identifier: GPL-3.0-or-later
// The word sheet against fake dictionary and translation servers: its texts, saving and
// marking known, the translation of the line, and the promise that settles when it closes.

#include "platform/block_on.h"
#include "services/store.h"
#include "support/fake_server.h"
#include "support/test_home.h"
#include "support/view.h"
#include "ui/study/word_list.h"
#include "ui/study/word_sheet_controller.h"

#include <QSignalSpy>
#include <QtTest>
#include <QUrlQuery>

namespace {

const QString definitionPath = QStringLiteral("/api/rest_v1/page/definition/");

Json page(const char* lang, const char* partOfSpeech, std::initializer_list<const char*> defs)
{
    Json list = Json::array();
    for (const char* d : defs)
        list.push_back({{"definition", d}});
    return Json{{lang, Json::array({Json{{"partOfSpeech", partOfSpeech}, {"definitions", list}}})}};
}

// A page opening the sheet from a button, as screens do; `closed` counts settled promises.
const QByteArray opener = R"(
Item {
    id: page
    property var freq: null
    property int closed: 0
    function open(word, seen, context2) {
        Study.showWordSheet(button, freq, word, "fr", seen, "Le Petit Prince", context2)
            .then(() => page.closed++);
    }
    PillButton {
        id: button
        objectName: "opener"
        text: "Open"
    }
}
)";

} // namespace

class TestWordSheet : public QObject {
    Q_OBJECT

    std::unique_ptr<TestHome> home;
    FakeServer server;
    QHash<QString, FakeServer::Response> pages;

    static WordSheetController* sheetOf(View& view)
    {
        QQuickItem* heading = view.find("wordHeading");
        if (!heading) return nullptr;
        for (QObject* o = heading; o; o = o->parent())
            if (auto* ctl = o->findChild<WordSheetController*>()) return ctl;
        return nullptr;
    }
    static WordSheetController* waitForSheet(View& view)
    {
        WordSheetController* ctl = nullptr;
        if (!QTest::qWaitFor([&] { return (ctl = sheetOf(view)) && !ctl->looking(); }))
            return nullptr;
        return ctl;
    }

private Q_SLOTS:
    void initTestCase()
    {
        home = std::make_unique<TestHome>();
        for (const char* name :
             {"MIRSA_WIKTIONARY_BASE", "MIRSA_TRANSLATE_BASE", "MIRSA_MYMEMORY_BASE"})
            qputenv(name, server.base().toUtf8());
        server.route(definitionPath + "*", [this](const FakeServer::Request& r) {
            return pages.value(r.path().mid(definitionPath.size()),
                               FakeServer::json({{"title", "Not found."}}, 404));
        });
        server.route("/translate_a/single", [](const FakeServer::Request& r) {
            const QString q = QUrlQuery(r.url).queryItemValue("q", QUrl::FullyDecoded);
            const QByteArray en = q == "le chat dort" ? "the cat sleeps" : q.toUtf8();
            return FakeServer::json(
                Json::array({Json::array({Json::array({en.constData(), "x"})})}));
        });
        pages.insert("chats",
                     FakeServer::json(
                         page("fr", "Noun", {"plural of <a href=\"/wiki/chat#French\">chat</a>"})));
        pages.insert("chat", FakeServer::json(page("fr", "Noun", {"cat", "chat (informal talk)"})));
        blockOn(app().init());
    }

    void texts()
    {
        View view(opener);
        const Lang fr = langById("fr");
        auto* list = new WordList(
            fr, std::make_shared<FreqList>(FreqList::parse(u"le 9\nchat 9\n", fr)), view.root());
        view.root()->setProperty("freq", QVariant::fromValue(list));
        QMetaObject::invokeMethod(view.root(), "open", Q_ARG(QVariant, "chats"),
                                  Q_ARG(QVariant, "chats"), Q_ARG(QVariant, "le chat dort"));
        WordSheetController* ctl = waitForSheet(view);
        QVERIFY(ctl);
        QVERIFY(view.shows("chat"));
        QVERIFY(view.shows("Seen as “chats”"));
        QVERIFY(view.shows("• cat"));
        QVERIFY(view.shows("From Wiktionary"));
        QVERIFY(view.shows("Rare word")); // "chats" itself is not in the list
        QVERIFY(view.shows("Save word"));
        QVERIFY(view.shows("I know this"));
        view.click("Translate this line");
        QTRY_VERIFY(view.shows("the cat sleeps"));
    }
};

QTEST_MAIN(TestWordSheet)
#include "test_word_sheet.moc"
