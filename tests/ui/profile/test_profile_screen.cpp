// SPDX-License-Identifier: GPL-3.0-or-later
// The Profile tab: profiles and their pictures, the add-on link check, service keys, the
// playing switches and the learner's languages.

#include "services/store.h"
#include "support/fake_server.h"
#include "support/test_home.h"
#include "support/view.h"
#include "support/wait.h"
#include "ui/profile/profile_controller.h"
#include "ui/profile/profile_editor.h"
#include "ui/shell/messages.h"
#include "ui/shell/theme.h"

#include <QImage>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Gives null when the root has no such property or it holds another type, as qvariant_cast doesn't
// fail loudly.
ProfileController* controllerOf(const View& view)
{
    return qvariant_cast<ProfileController*>(view.root()->property("controller"));
}

QObject* sheetOf(const View& view)
{
    return qvariant_cast<QObject*>(view.root()->property("editSheet"));
}

// Opens the edit sheet as a tap would; an empty id is a new profile.
ProfileEditor* openEditor(View& view, const QString& id)
{
    // The id goes as a QVariant because that is what an untyped parameter of a QML function takes.
    QMetaObject::invokeMethod(view.root(), "edit", Q_ARG(QVariant, id));
    QObject* sheet = sheetOf(view);
    // Gives null if the sheet isn't fully open in time. The editor belongs to one opening of the
    // sheet, so a test must call this again after each close and not keep the old pointer.
    if (!QTest::qWaitFor([&] { return sheet->property("opened").toBool(); })) return nullptr;
    return qvariant_cast<ProfileEditor*>(sheet->property("editor"));
}

// Finds the first match, visible or not. It searches under one item because names such as "keyDot"
// and "shownKey" come back in each key row.
QQuickItem* named(QQuickItem* under, const QString& name)
{
    for (auto* item : allItems(under))
        if (item->objectName() == name) return item;
    return nullptr;
}

// The item of that name that is on screen now (dialogs of other rows exist but are closed).
QQuickItem* shownNamed(View& view, const QString& name)
{
    for (auto* item : allItems(view.window().contentItem()))
        if (item->objectName() == name && reallyVisible(item)) return item;
    return nullptr;
}

// Whether the popups' layer has gone, with its dimming: until then it takes the clicks.
bool overlayGone(View& view)
{
    // The overlay's class is private to Qt Quick Controls, so it is recognised by its class name.
    // If there is none, the answer is false, so this is for use after a popup has been open.
    QQuickItem* overlay = nullptr;
    for (auto* item : view.window().contentItem()->childItems())
        if (item->inherits("QQuickOverlay")) overlay = item;
    return overlay && QTest::qWaitFor([&] { return !overlay->isVisible(); });
}

void clickItem(View& view, QQuickItem* item)
{
    // A QVERIFY in a helper leaves only the helper: the failure is recorded and no click is made,
    // but the calling test carries on.
    QVERIFY(item);
    // The click goes to the window at that point and not to the item, so anything lying on top
    // would get it, as for a real tap.
    QTest::mouseClick(&view.window(), Qt::LeftButton, {}, centreOf(item));
}

// The outermost item on screen under `under` that shows `text`: the button, not its label.
QQuickItem* shownText(QQuickItem* under, const QString& text)
{
    for (auto* item : allItems(under))
        if (item->property("text").toString() == text && reallyVisible(item)) return item;
    return nullptr;
}

// Names the missing text in the failure message, since the position in this helper wouldn't tell
// which call went wrong.
void clickText(View& view, QQuickItem* under, const QString& text)
{
    QQuickItem* item = shownText(under, text);
    QVERIFY2(item, qPrintable("nothing shows " + text));
    clickItem(view, item);
}

// Maps a row of the key list to its field in the profile: 0 to 3 are the services, and from 4 on
// come the indexers, so row 6 is indexers[2]. The reference points into p, which has to outlive
// it, and the row must exist.
QString& keyOf(Profile& p, int row)
{
    QString* fields[] = {&p.tmdb, &p.subServer, &p.groq, &p.torbox};
    return row < 4 ? *fields[row] : p.indexers[row - 4].key;
}

void keepOnlyFirstProfile()
{
    // The first profile is made active before the others go, so the loop, which removes from the
    // end, never takes away the active one.
    app().selectProfile(app().profiles().first().id);
    while (app().profiles().size() > 1)
        app().removeProfile(app().profiles().last().id);
    // A newly built profile under the old id replaces the whole record, so keys, link, picture and
    // languages set by an earlier test go back to their defaults.
    app().updateProfile(Profile(app().profile().id, QStringLiteral("Ana")));
}

// Tall enough to show every row without scrolling.
constexpr QSize tall{1280, 3200};

QString writePng(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    // The format is named when saving, so the file is a real PNG whatever its name says.
    // pickingPictures() needs that for a picture without an extension.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    // Without the file the test would have nothing to check, so this ends the whole run instead of
    // returning a path that leads nowhere.
    if (!image.save(path, "PNG")) qFatal("could not write %s", qPrintable(path));
    return path;
}

} // namespace

// One app, one home and one add-on server serve all the tests. What keeps them apart is init(),
// which goes back to a single profile named Ana before each test and each data row.
class TestProfileScreen : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHome> home;
    std::unique_ptr<FakeServer> addon;

private Q_SLOTS:
    // Each route stands for one kind of answer that a pasted link can give, and
    // manifestCheck_data() names them by path. The home comes first, so that the app starts up
    // inside it.
    void initTestCase()
    {
        home = std::make_unique<TestHome>();
        addon = std::make_unique<FakeServer>();
        addon->route("/ok/manifest.json", FakeServer::json(FakeServer::addonManifest()));
        addon->route("/missing/manifest.json", FakeServer::text("no such add-on", 404));
        // Leads on to /real, which has a good manifest of its own, so the check has to follow the
        // redirect to succeed.
        addon->route("/moved/manifest.json",
                     FakeServer::redirect(addon->url("/real/manifest.json")));
        addon->route("/real/manifest.json", FakeServer::json(FakeServer::addonManifest()));
        // An otherwise valid manifest that offers nothing but subtitles, which the check must turn
        // down.
        auto subtitlesOnly = FakeServer::addonManifest("subs.only");
        subtitlesOnly["resources"] = {"subtitles"};
        addon->route("/subs/manifest.json", FakeServer::json(subtitlesOnly));
        // An answer that does arrive but isn't JSON, such as the sign-in page of a website.
        addon->route("/page/manifest.json", FakeServer::text("<html>sign in</html>"));
        blockOn(app().init());
    }
    void init() { keepOnlyFirstProfile(); }

    void keysSaveTrimmedAndStayOutOfThePreferences_data();
    void keysSaveTrimmedAndStayOutOfThePreferences();
    void keyDialogFillsMaskedFieldAndSaves();
    void volatileKeysAreToldOnce();
    void masking_data();
    void masking();
    void manifestCheck_data();
    void manifestCheck();
    void addonLines_data();
    void addonLines();
    void newProfileWithoutNameIsMe();
    void deleteProfileOnlyWithAnother();
    void tapsEditTheActiveAndSwitchToOthers();
    void languageSwitches();
    void playingSwitches();
    void avatarNames_data();
    void avatarNames();
    void pickingPictures();
};

// The row numbers are positions in the key list and the same ones that keyOf() takes: four
// services, then the first and the third of the indexers.
void TestProfileScreen::keysSaveTrimmedAndStayOutOfThePreferences_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<QString>("hint");
    QTest::newRow("tmdb") << 0 << "TMDB"
                          << "Fills Watch with every show and film made in your language"
                          << "API key or read access token from "
                             "https://www.themoviedb.org/settings/api";
    QTest::newRow("subtitle maker") << 1 << "Subtitle maker"
                                    << "Your VPS turns audio into subtitles when none exist"
                                    << "https://subs.example.com/your-token";
    QTest::newRow("groq") << 2 << "Groq"
                          << "Faster, more accurate subtitles from audio (free key)"
                          << "API key from https://console.groq.com/keys";
    QTest::newRow("torbox") << 3 << "TorBox"
                            << "Downloads books and audiobooks found on usenet"
                            << "API key from https://torbox.app/settings";
    QTest::newRow("altHUB") << 4 << "altHUB"
                            << "Usenet indexer · searched for books"
                            << "API key";
    QTest::newRow("NinjaCentral") << 6 << "NinjaCentral"
                                  << "Usenet indexer · searched for books"
                                  << "API key";
}

void TestProfileScreen::keysSaveTrimmedAndStayOutOfThePreferences()
{
    QFETCH(int, row);
    QFETCH(QString, title);
    QFETCH(QString, subtitle);
    QFETCH(QString, hint);
    View view("ProfileScreen {}");
    ProfileController* ctl = controllerOf(view);
    auto* keys = ctl->keys();
    // Fixes the length of the list first, as row(6) is read further down.
    QCOMPARE(keys->count(), 7); // four services and the three preset indexers
    QCOMPARE(keys->row(row).title, title);
    QCOMPARE(keys->row(row).hint, hint);
    QCOMPARE(keys->row(row).subtitle, subtitle);
    QCOMPARE(keys->row(row).button, QStringLiteral("Add key"));

    // The row number makes each key different, so a key left from another row can't pass for this
    // one. All of them end in 9876, which is what the mask shows.
    const QString secret = QStringLiteral("SeCrEt-%1-abcd9876").arg(row);
    // Spaces on both sides and a tab, as pasting may bring along; what is stored must have none of
    // them.
    ctl->saveKey(row, "  " + secret + "\t ");
    Profile p = app().profile();
    QCOMPARE(keyOf(p, row), secret);
    QCOMPARE(keys->row(row).subtitle, subtitle + " · key saved");
    QCOMPARE(keys->row(row).button, QStringLiteral("Change"));
    QCOMPARE(keys->row(row).masked, QStringLiteral("••••••9876"));
    QVERIFY(view.shows(subtitle + " · key saved"));
    QVERIFY(view.shows(QStringLiteral("••••••9876")));
    // Once saved, the whole key must not be on screen anywhere, only its masked form.
    QVERIFY(!view.shows(secret));
    auto* shownRow = view.find("keyRow:" + title);
    QCOMPARE(named(shownRow, "keyDot")->property("color").value<QColor>(), QColor(palette::good));

    // The key lives in the secure store (here: memory), never in the record file.
    app().flush();
    // SQLite may still hold the latest writes in the -wal file beside the database, so both files
    // are read.
    const QByteArray records =
        fileBytes(home->path("records.db")) + fileBytes(home->path("records.db-wal"));
    // Finding the profile's name first shows that these bytes really hold the record. Otherwise
    // the missing key on the next line would prove nothing.
    QVERIFY(records.contains(app().profile().name.toUtf8()));
    QVERIFY(!records.contains(secret.toUtf8()));

    // Only blanks are left of this, which trims to an empty key, and saving an empty key is how
    // one is removed.
    ctl->saveKey(row, "   ");
    p = app().profile();
    QVERIFY(keyOf(p, row).isEmpty());
    QCOMPARE(named(shownRow, "keyDot")->property("color").value<QColor>(),
             QColor(palette::outline));
    QCOMPARE(keys->row(row).subtitle, subtitle);
    QCOMPARE(keys->row(row).button, QStringLiteral("Add key"));
    // The item is still there in the row when no key is stored, so the test asks whether it is
    // visible and not whether it exists.
    QVERIFY(!reallyVisible(named(shownRow, "shownKey")));
}

void TestProfileScreen::keyDialogFillsMaskedFieldAndSaves()
{
    View view("ProfileScreen {}");
    auto* row = view.find("keyRow:TMDB");
    // Every key row's button is the app's own text pill, with its focus ring.
    auto* keys = controllerOf(view)->keys();
    // Runs before any key is saved, while each row still says "Add key".
    for (int i = 0; i < keys->count(); ++i) {
        auto* button = shownText(view.find("keyRow:" + keys->row(i).title), "Add key");
        QVERIFY(button);
        // Qt adds a suffix to the class name of a type written in QML, so only the beginning can
        // be compared.
        QVERIFY2(QString(button->metaObject()->className()).startsWith("PillButton"),
                 button->metaObject()->className());
    }
    clickText(view, row, "Add key");
    QQuickItem* field = nullptr;
    // The assignment inside the check is meant: it is repeated until the dialog's field is on
    // screen, and field then points to it.
    QTRY_VERIFY((field = shownNamed(view, "keyField")));
    QCOMPARE(field->property("echoMode").toInt(), 2); // dots, like a password
    QCOMPARE(field->property("placeholderText").toString(),
             QStringLiteral("API key or read access token from "
                            "https://www.themoviedb.org/settings/api"));
    // The dialog has to give the field the focus by itself, as the test types without clicking
    // into it first.
    QTRY_VERIFY(field->hasActiveFocus());
    view.type("  tmdb-token-0042 ");
    view.click("Save");
    QTRY_COMPARE(app().profile().tmdb, QStringLiteral("tmdb-token-0042"));
    // The next click is on the row beneath, and the dimmed layer would swallow it while the dialog
    // is still fading out.
    QVERIFY(overlayGone(view));

    // Shown masked in the row, whole only on request.
    auto* shown = named(row, "shownKey");
    QVERIFY(reallyVisible(shown));
    QCOMPARE(shown->property("text").toString(), QStringLiteral("••••••0042"));
    // The same button shows the key and hides it again, so the second click must bring the mask
    // back.
    clickItem(view, named(row, "revealKey"));
    QCOMPARE(shown->property("text").toString(), QStringLiteral("tmdb-token-0042"));
    clickItem(view, named(row, "revealKey"));
    QCOMPARE(shown->property("text").toString(), QStringLiteral("••••••0042"));

    // The dialog opens filled with the stored key, hidden; Cancel keeps it.
    clickText(view, row, "Change");
    QTRY_VERIFY((field = shownNamed(view, "keyField")));
    QCOMPARE(field->property("text").toString(), QStringLiteral("tmdb-token-0042"));
    QCOMPARE(field->property("echoMode").toInt(), 2);
    QVERIFY(view.shows(QStringLiteral("Saved: ••••••0042")));
    // Changes the text in the field, so that Cancel has something to throw away. The stored key
    // must still end in 0042 afterwards.
    QTest::keyClick(&view.window(), Qt::Key_Backspace);
    view.click("Cancel");
    QTRY_VERIFY(!shownNamed(view, "keyField"));
    QCOMPARE(app().profile().tmdb, QStringLiteral("tmdb-token-0042"));
    // Row 0 is TMDB, and an empty key clears it.
    controllerOf(view)->saveKey(0, {});
}

void TestProfileScreen::volatileKeysAreToldOnce()
{
    // The tests have no keyring, so keys last for the run only, and the screen says so.
    QVERIFY(app().secretsVolatile());
    View view("ProfileScreen {}");
    const QString notice = QStringLiteral(
        "Keys and links can’t be saved on this system: they last until you close mirsa.");
    // The notice has to exist exactly once, not once for each key row.
    QCOMPARE(view.withText(notice).size(), 1);
    QVERIFY(view.shows(notice));
    // Above the first key row.
    const auto* shown = view.find("secretsNotice");
    // Both positions are taken in scene coordinates, since the notice and the row may have
    // different parents. A smaller y is higher up.
    QVERIFY(shown->mapToScene({}).y() < view.find("keyRow:TMDB")->mapToScene({}).y());
}

// The limit lies at eight characters. "abcdefg" has seven and shows nothing of itself, as four
// letters would be more than half of it; "abcd1234" has eight and shows its last four. There are
// six dots for any length, so they don't give the length away.
void TestProfileScreen::masking_data()
{
    QTest::addColumn<QString>("secret");
    QTest::addColumn<QString>("masked");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("short") << "abc"
                           << "••••••";
    QTest::newRow("seven") << "abcdefg"
                           << "••••••";
    QTest::newRow("eight") << "abcd1234"
                           << "••••••1234";
    QTest::newRow("link") << "https://subs.example.com/your-token"
                          << "••••••oken";
}

void TestProfileScreen::masking()
{
    QFETCH(QString, secret);
    QFETCH(QString, masked);
    QCOMPARE(maskSecret(secret), masked);
}

void TestProfileScreen::manifestCheck_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("stored");
    // In the rows that get stored, the status is there to be read but isn't compared, because the
    // sheet closes with its editor. Only the failing rows check the text.
    QTest::newRow("ok, trimmed") << "/ok/manifest.json"
                                 << "✓ Connected" << true;
    QTest::newRow("404") << "/missing/manifest.json"
                         << "Couldn’t reach that link (HTTP 404)" << false;
    QTest::newRow("redirect to a manifest") << "/moved/manifest.json"
                                            << "✓ Connected" << true;
    QTest::newRow("subtitles only") << "/subs/manifest.json"
                                    << "That add-on offers no streams for films or series" << false;
    QTest::newRow("not a manifest") << "/page/manifest.json"
                                    << "Couldn’t reach that link (The answer is not JSON)" << false;
}

void TestProfileScreen::manifestCheck()
{
    QFETCH(QString, path);
    QFETCH(QString, status);
    QFETCH(bool, stored);
    View view("ProfileScreen {}");
    ProfileController* ctl = controllerOf(view);
    QCOMPARE(ctl->addonText(), QStringLiteral("Not set"));
    QVERIFY(view.shows("Add link"));
    // A good link closes the sheet and destroys the editor, so a plain pointer would be left
    // dangling; this one turns null and can be waited for.
    QPointer<ProfileEditor> editor = openEditor(view, app().profile().id);
    QVERIFY(editor);
    const QString link = addon->url(path);
    editor->setProperty("link", QString("  " + link + "  "));
    // Taken before saving, so that the last line can show that one save asks the link exactly
    // once.
    const int before = addon->count(path);
    editor->save();
    // The check runs in the background: save() returns while it is still going on, and the button
    // says so.
    QVERIFY(editor->checking());
    QCOMPARE(editor->saveButton(), QStringLiteral("Checking…"));
    if (stored) {
        // The sheet closes, which ends its editor.
        QTRY_VERIFY(!editor);
        // The link is stored trimmed but otherwise as it was typed. After a redirect that means
        // the /moved address and not the /real one it led to.
        QCOMPARE(app().profile().manifest, link);
        // Just the host is shown, without the port or the path.
        QCOMPARE(ctl->addonText(), QStringLiteral("127.0.0.1"));
        QCOMPARE(ctl->addonButton(), QStringLiteral("Change"));
        QCOMPARE(view.find("addonDot")->property("color").value<QColor>(), QColor(palette::good));
        QVERIFY(!sheetOf(view)->property("visible").toBool());
    } else {
        QTRY_COMPARE(editor->status(), status);
        QVERIFY(!editor->checking());
        QVERIFY(view.shows(status));
        QCOMPARE(view.find("linkStatus")->property("color").value<QColor>(), QColor(palette::pink));
        // A link that fails the check must leave the profile as it was, and the sheet stays open
        // with the reason so that the link can be corrected.
        QVERIFY(app().profile().manifest.isEmpty());
        QVERIFY(sheetOf(view)->property("opened").toBool());
        QCOMPARE(ctl->addonText(), QStringLiteral("Not set"));
    }
    QCOMPARE(addon->count(path), before + 1);
}

// The path of an add-on link can hold a personal token, so the line shows nothing but the host,
// for https and stremio links alike. Text without a host gives "Set", which says that something is
// stored without repeating it.
void TestProfileScreen::addonLines_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("line");
    QTest::newRow("none") << ""
                          << "Not set";
    QTest::newRow("https") << "https://addon.example.org/SECRET/manifest.json"
                           << "addon.example.org";
    QTest::newRow("stremio") << "stremio://addon.example.org/SECRET/manifest.json"
                             << "addon.example.org";
    QTest::newRow("no address") << "just some words"
                                << "Set";
}

void TestProfileScreen::addonLines()
{
    QFETCH(QString, link);
    QFETCH(QString, line);
    QCOMPARE(addonLine(link), line);
}

void TestProfileScreen::newProfileWithoutNameIsMe()
{
    Profile active = app().profile();
    // These aren't the defaults given anywhere else in the test, so finding them in the new
    // profile shows that it took them over from the active one.
    active.langs = {"fr", "ja"};
    app().updateProfile(active);
    View view("ProfileScreen {}");
    ProfileEditor* editor = openEditor(view, {});
    QVERIFY(editor);
    QVERIFY(editor->isNew());
    QVERIFY(view.shows("New profile"));
    // The suggested colour is the number of profiles there are, so a second profile starts with 1.
    QCOMPARE(editor->property("colorNumber").toInt(), 1); // one profile so far
    editor->setProperty("name", QStringLiteral("   "));
    editor->setProperty("colorNumber", 3);
    editor->save();
    // The cast is needed because QCOMPARE wants the same type on both sides, and size() gives a
    // qsizetype.
    QTRY_COMPARE(app().profiles().size(), qsizetype(2));
    const Profile made = app().profiles().last();
    // Saving a new profile also makes it the active one, which the list must show as well: row 1
    // is active and row 0 no longer is.
    QCOMPARE(app().profile().id, made.id);
    QCOMPARE(made.name, QStringLiteral("Me"));
    QCOMPARE(made.langs, QStringList({"fr", "ja"}));
    QCOMPARE(made.color, 3);
    QVERIFY(made.manifest.isEmpty());
    QCOMPARE(made.indexers.size(), 3);
    auto* people = controllerOf(view)->profiles();
    QCOMPARE(people->count(), 2);
    QCOMPARE(people->row(1).name, QStringLiteral("Me"));
    QVERIFY(people->row(1).active);
    QVERIFY(!people->row(0).active);
    QTRY_VERIFY(!sheetOf(view)->property("visible").toBool());
}

void TestProfileScreen::deleteProfileOnlyWithAnother()
{
    View view("ProfileScreen {}");
    ProfileEditor* editor = openEditor(view, app().profile().id);
    QVERIFY(editor && !editor->canDelete());
    QCOMPARE(editor->heading(), QStringLiteral("Edit Ana"));
    QVERIFY(!view.shows("Delete profile"));
    // Each sheet is closed completely before the next is opened; otherwise openEditor() could find
    // "opened" still true and return the editor of the previous one.
    QMetaObject::invokeMethod(sheetOf(view), "close");
    QTRY_VERIFY(!sheetOf(view)->property("visible").toBool());

    const Profile other = app().addProfile("Ben", {}, {"de"});
    editor = openEditor(view, {});
    // There are two profiles now, but one that hasn't been saved yet can't be deleted, so the
    // button must still be missing.
    QVERIFY(editor && !editor->canDelete());
    QVERIFY(!view.shows("Delete profile"));
    QMetaObject::invokeMethod(sheetOf(view), "close");
    QTRY_VERIFY(!sheetOf(view)->property("visible").toBool());

    editor = openEditor(view, other.id);
    QVERIFY(editor && editor->canDelete());
    QVERIFY(view.shows("Delete profile"));
    // Asked first: Cancel keeps the profile and the sheet.
    view.click("Delete profile");
    const QString question = "Delete Ben and everything they learned? This can't be undone.";
    // The question is a popup of its own inside the sheet, and its object name is the way to find
    // it.
    QObject* confirm = sheetOf(view)->findChild<QObject*>("confirmDeleteProfile");
    QVERIFY(confirm);
    QTRY_VERIFY(confirm->property("opened").toBool());
    QTRY_VERIFY(view.shows(question));
    const QColor dim = dimmingOf(view.window());
    // The dimming behind the question must be at least half opaque and nearly black.
    QVERIFY(dim.isValid() && dim.alphaF() >= 0.5 && dim.lightnessF() < 0.1);
    view.click("Cancel");
    QTRY_VERIFY(!confirm->property("visible").toBool());
    QVERIFY(!view.shows(question));
    QCOMPARE(app().profiles().size(), qsizetype(2));
    QVERIFY(sheetOf(view)->property("visible").toBool());
    view.click("Delete profile");
    QTRY_VERIFY(confirm->property("opened").toBool());
    // Confirming removes Ben, leaves Ana as the active profile and closes the sheet along with the
    // question.
    view.click("Delete");
    QTRY_COMPARE(app().profiles().size(), qsizetype(1));
    QCOMPARE(app().profile().name, QStringLiteral("Ana"));
    QTRY_VERIFY(!sheetOf(view)->property("visible").toBool());
}

void TestProfileScreen::tapsEditTheActiveAndSwitchToOthers()
{
    const Profile ana = app().profile();
    const Profile ben = app().addProfile("Ben", {}, {"de"});
    View view("ProfileScreen {}");
    QVERIFY(view.shows("Tap to edit"));
    // The same avatar is tapped twice. Ben isn't active yet, so the first tap only switches to him
    // and opens nothing; the second one, now that he is active, opens his sheet.
    clickItem(view, view.find("avatar:Ben"));
    QTRY_COMPARE(app().profile().id, ben.id);
    QVERIFY(!sheetOf(view)->property("visible").toBool());
    QCOMPARE(view.root()->property("controller").value<ProfileController*>()->learningCaption(),
             QStringLiteral("Ben is learning"));
    // The controller gives the caption in normal case, and the screen writes it in capitals.
    QVERIFY(view.shows("BEN IS LEARNING"));

    clickItem(view, view.find("avatar:Ben"));
    QTRY_VERIFY(sheetOf(view)->property("opened").toBool());
    QCOMPARE(qvariant_cast<ProfileEditor*>(sheetOf(view)->property("editor"))->profileId(), ben.id);
    QVERIFY(view.shows("Edit Ben"));
    QCOMPARE(app().profile().id, ben.id);
    Q_UNUSED(ana);
}

void TestProfileScreen::languageSwitches()
{
    Profile p = app().profile();
    p.langs = {"de", "fr"};
    app().updateProfile(p);
    View view("ProfileScreen {}", tall);
    // A second window on the same app, to see that a switch on the profile screen reaches the
    // language chips elsewhere.
    View chips("LangChips {}", {800, 60});
    auto* langs = controllerOf(view)->langs();
    QCOMPARE(langs->count(), 28);
    // Looks rows up by language code so that the test doesn't depend on the order of the list.
    // Gives -1 for a code that isn't there.
    const auto rowOf = [&](const QString& code) {
        for (int i = 0; i < langs->count(); ++i)
            if (langs->row(i).code == code) return i;
        return -1;
    };
    const int de = rowOf("de"), ja = rowOf("ja");
    QCOMPARE(langs->row(de).abbr, QStringLiteral("DE"));
    QCOMPARE(langs->row(de).title, QStringLiteral("German"));
    // The line below the title depends on the switch: a language being learned shows its level,
    // and any other shows its own name for itself.
    QCOMPARE(langs->row(de).subtitle, QStringLiteral("Level A1"));
    QCOMPARE(langs->row(ja).subtitle, QStringLiteral("日本語"));
    QVERIFY(chips.shows("German"));

    // Turning German off takes it out of the language chips.
    clickItem(view, view.find("switch:German"));
    QTRY_VERIFY(!app().profile().langs.contains("de"));
    QVERIFY(!langs->row(de).on);
    QCOMPARE(langs->row(de).subtitle, QStringLiteral("Deutsch"));
    QVERIFY(!view.find("switch:German")->property("checked").toBool());
    QTRY_VERIFY(!chips.shows("German"));
    QVERIFY(chips.shows("French"));

    controllerOf(view)->toggleLang(ja);
    // German is already out, and a language that is turned on goes to the end: {"de", "fr"} became
    // {"fr"} and then {"fr", "ja"}.
    QCOMPARE(app().profile().langs, QStringList({"fr", "ja"}));
    QCOMPARE(
        langs->row(ja).subtitle,
        QStringLiteral("Level A1 · Level scoring needs a Japanese word splitter (coming later)"));
    QTRY_VERIFY(chips.shows("Japanese"));

    // The last language stays: its switch stays on.
    controllerOf(view)->toggleLang(ja);
    // Japanese went off just before, so French is the last one left. This call has to change
    // nothing, neither the profile nor the switch.
    controllerOf(view)->toggleLang(rowOf("fr"));
    QCOMPARE(app().profile().langs, QStringList({"fr"}));
    QVERIFY(view.find("switch:French")->property("checked").toBool());
}

void TestProfileScreen::playingSwitches()
{
    View view("ProfileScreen {}", tall);
    auto* playing = controllerOf(view)->playing();
    QCOMPARE(playing->count(), 3);
    QCOMPARE(playing->row(0).title, QStringLiteral("Choose the source myself"));
    QCOMPARE(playing->row(1).subtitle,
             QStringLiteral("Starts 10 seconds after an episode ends. You can cancel it."));
    QCOMPARE(playing->row(2).subtitle,
             QStringLiteral("Needs your TMDB key (above). Off: English."));
    // Reads the setting first and expects the opposite after the click, so the test holds whatever
    // the default is.
    const bool pick = app().profile().pickSource;
    clickItem(view, view.find("switch:Choose the source myself"));
    QTRY_COMPARE(app().profile().pickSource, !pick);
    const bool autoplay = app().profile().autoplayNext;
    clickItem(view, view.find("switch:Play the next episode automatically"));
    QTRY_COMPARE(app().profile().autoplayNext, !autoplay);

    // Descriptions in the target language can be asked for without a TMDB key.
    controllerOf(view)->setPlaying(2, true);
    // The choice is kept even without the key it needs. What changes with the key is the line
    // below the title, which first asks for one and then explains what the switch does.
    QVERIFY(app().profile().episodeInfoInTarget);
    controllerOf(view)->saveKey(0, "tmdb-key-1234");
    QCOMPARE(playing->row(2).subtitle,
             QStringLiteral("In the player’s episode list. Off: English. Falls back to English "
                            "where there’s no translation."));
    controllerOf(view)->saveKey(0, {});
}

// The copy is named by the number passed in, here 17, and takes no more than the extension from
// the picked file: lower-cased if it is one of the known picture types, "jpg" if not. A dot in a
// folder's name doesn't count.
void TestProfileScreen::avatarNames_data()
{
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QString>("name");
    QTest::newRow("dotted folder, no extension") << "/home/a/my.photos/portrait"
                                                 << "17.jpg";
    QTest::newRow("upper case") << "/home/a/Photo.JPeG"
                                << "17.jpeg";
    QTest::newRow("png") << "/x/y.png"
                         << "17.png";
    QTest::newRow("webp") << "/x/y.webp"
                          << "17.webp";
    QTest::newRow("gif") << "/x/y.GIF"
                         << "17.gif";
    QTest::newRow("bmp") << "/x/y.bmp"
                         << "17.bmp";
    QTest::newRow("other format") << "/x/y.tiff"
                                  << "17.jpg";
    // The last part of this path is "etc", which has no dot, so the ".png" further up is ignored
    // and no slash gets into the new name.
    QTest::newRow("path tricks stay out") << "/x/y.png/../../etc"
                                          << "17.jpg";
    QTest::newRow("double") << "/x/archive.tar.gz"
                            << "17.jpg";
}

void TestProfileScreen::avatarNames()
{
    QFETCH(QString, picked);
    QFETCH(QString, name);
    QCOMPARE(avatarFileName(picked, 17), name);
}

void TestProfileScreen::pickingPictures()
{
    const QDir avatars(app().supportDir().filePath("avatars"));
    // A PNG without an extension inside a folder with a dot in its name, so its copy falls back to
    // ".jpg", as in the first row of avatarNames_data().
    const QString first = writePng(home->path("my.photos/portrait"));
    const QString second = writePng(home->path("pictures/second.PNG"));
    // Named like a picture but filled with words, so it can be turned down only by looking at the
    // contents.
    QFile notPicture(home->path("pictures/notes.png"));
    QVERIFY(notPicture.open(QIODevice::WriteOnly));
    notPicture.write("these are words, not a picture");
    notPicture.close();

    View view("ProfileScreen {}");
    ProfileEditor* editor = openEditor(view, app().profile().id);
    QVERIFY(editor);
    QVERIFY(view.shows("Choose a photo"));
    editor->pickPhoto(QUrl::fromLocalFile(first));
    // The picture is copied into the app's own folder as soon as it is picked, while the profile
    // learns of it only through save().
    const QString copy = editor->property("picture").toString();
    QCOMPARE(QFileInfo(copy).absolutePath(), avatars.absolutePath());
    QVERIFY(copy.endsWith(".jpg"));
    QFile copied(copy);
    QVERIFY(copied.open(QIODevice::ReadOnly));
    QFile original(first);
    QVERIFY(original.open(QIODevice::ReadOnly));
    // The copy must match byte for byte: the picture is not converted, even though its name now
    // ends in ".jpg".
    QCOMPARE(copied.readAll(), original.readAll());
    QTRY_VERIFY(view.shows("Change photo"));
    QVERIFY(view.shows("Remove"));

    // A file that is no picture is refused, with one line, and changes nothing.
    QSignalSpy told(&Messages::instance(), &Messages::shown);
    editor->pickPhoto(QUrl::fromLocalFile(notPicture.fileName()));
    QCOMPARE(told.size(), 1);
    QCOMPARE(told[0][0].toString(), QStringLiteral("That file isn’t a picture mirsa can read."));
    QCOMPARE(editor->property("picture").toString(), copy);
    // Still one file, so the refused one left no copy behind.
    QCOMPARE(avatars.entryList(QDir::Files).size(), 1);

    editor->save();
    QTRY_COMPARE(app().profile().avatar, copy);

    // A new picture replaces the old one, whose copy goes.
    editor = openEditor(view, app().profile().id);
    QVERIFY(editor);
    editor->pickPhoto(QUrl::fromLocalFile(second));
    const QString replacement = editor->property("picture").toString();
    QVERIFY(replacement.endsWith(".png"));
    editor->save();
    QTRY_COMPARE(app().profile().avatar, replacement);
    // The old copy has gone once the new picture is saved, so replaced pictures don't pile up in
    // the folder.
    QVERIFY(!QFile::exists(copy));
    QVERIFY(QFile::exists(replacement));

    // Removing the picture forgets it and its copy.
    editor = openEditor(view, app().profile().id);
    QVERIFY(editor);
    view.click("Remove");
    // At this point the picture is gone from the editor. After save() the profile has no picture
    // either, and the copy has been deleted.
    QCOMPARE(editor->property("picture").toString(), QString());
    editor->save();
    QTRY_VERIFY(app().profile().avatar.isEmpty());
    QVERIFY(!QFile::exists(replacement));
}

// Makes the main() that runs the private slots in order. The .moc include below it is needed
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestProfileScreen)
#include "test_profile_screen.moc"
