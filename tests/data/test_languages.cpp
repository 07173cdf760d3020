// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/languages.h"

#include <QTest>

// Pins the language table and the lookups built on it. rows_data() holds the expected table with
// the language id as each row's tag, and rows() compares it field by field with what langById()
// returns. The other tests cover the order of allLangs(), the fallback for unknown ids, and the
// codes derived from a language for subtitles, tracks and whisperLanguage(). English stands
// outside the table: englishLang() returns it, while langById("en") gives German.
class TestLanguages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rows_data();
    void rows();
    void order();
    void lookupFallsBackToGerman_data();
    void lookupFallsBackToGerman();
    void levantineAndMsaShareCodesOnly();
    void osAll_data();
    void osAll();
    void subtitleCodes_data();
    void subtitleCodes();
    void trackCodes_data();
    void trackCodes();
    void whisper_data();
    void whisper();
    void english();
};

// id, name, native, abbr, freqCode, osCode, wiktCode, trCode, bookCode, country, rtl, canScore,
// searchWord: every row of the table, in order.
void TestLanguages::rows_data()
{
    // The columns are the ten texts first, then the two flags. Values must be streamed in that
    // order, so search comes before rtl and canScore although add() takes it last. QtTest checks a
    // value's type against its column, but two swapped texts would land in the wrong columns
    // unnoticed.
    for (const char* col :
         {"name", "native", "abbr", "freq", "os", "wikt", "tr", "book", "country", "search"})
        QTest::addColumn<QString>(col);
    QTest::addColumn<bool>("rtl");
    QTest::addColumn<bool>("canScore");
    const auto add = [](const char* id, const char* name, const char* native, const char* abbr,
                        const char* freq, const char* os, const char* wikt, const char* tr,
                        const char* book, const char* country, bool rtl, bool canScore,
                        const char* search) {
        // The plain const char* values become QString through QtTest's own overload, which is why
        // they fit the QString columns.
        QTest::newRow(id) << QString::fromUtf8(name) << QString::fromUtf8(native) << abbr << freq
                          << os << wikt << tr << book << country << search << rtl << canScore;
    };
    add("lev", "Levantine Arabic", "شامي", "LEV", "ar", "ara", "ar", "ar", "ar", "jo", true, true,
        "arabic");
    add("ar", "Arabic (MSA)", "العربية", "AR", "ar", "ara", "ar", "ar", "ar", "sa", true, true,
        "arabic");
    add("nl", "Dutch", "Nederlands", "NL", "nl", "nld", "nl", "nl", "nl", "nl", false, true,
        "dutch");
    add("de", "German", "Deutsch", "DE", "de", "deu", "de", "de", "de", "de", false, true,
        "german");
    add("es", "Spanish", "Español", "ES", "es", "spa", "es", "es", "es", "es", false, true,
        "spanish");
    add("fr", "French", "Français", "FR", "fr", "fra", "fr", "fr", "fr", "fr", false, true,
        "french");
    add("tr", "Turkish", "Türkçe", "TR", "tr", "tur", "tr", "tr", "tr", "tr", false, true,
        "turkish");
    add("it", "Italian", "Italiano", "IT", "it", "ita", "it", "it", "it", "it", false, true,
        "italian");
    // Here the codes part ways: the frequency code is pt_br, the osCode pob and the country br,
    // while the remaining codes stay pt. None of them can be derived from the id alone.
    add("pt", "Portuguese", "Português", "PT", "pt_br", "pob", "pt", "pt", "pt", "br", false, true,
        "portuguese");
    add("ru", "Russian", "Русский", "RU", "ru", "rus", "ru", "ru", "ru", "ru", false, true,
        "russian");
    add("pl", "Polish", "Polski", "PL", "pl", "pol", "pl", "pl", "pl", "pl", false, true, "polish");
    add("sv", "Swedish", "Svenska", "SV", "sv", "swe", "sv", "sv", "sv", "se", false, true,
        "swedish");
    // Only the Wiktionary code is nb; the other codes are no.
    add("no", "Norwegian", "Norsk", "NO", "no", "nor", "nb", "no", "no", "no", false, true,
        "norwegian");
    add("da", "Danish", "Dansk", "DA", "da", "dan", "da", "da", "da", "dk", false, true, "danish");
    add("fi", "Finnish", "Suomi", "FI", "fi", "fin", "fi", "fi", "fi", "fi", false, true,
        "finnish");
    add("el", "Greek", "Ελληνικά", "EL", "el", "ell", "el", "el", "el", "gr", false, true, "greek");
    add("he", "Hebrew", "עברית", "HE", "he", "heb", "he", "he", "he", "il", true, true, "hebrew");
    add("hi", "Hindi", "हिन्दी", "HI", "hi", "hin", "hi", "hi", "hi", "in", false, true, "hindi");
    add("ur", "Urdu", "اردو", "UR", "ur", "urd", "ur", "ur", "ur", "pk", true, true, "urdu");
    add("uk", "Ukrainian", "Українська", "UK", "uk", "ukr", "uk", "uk", "uk", "ua", false, true,
        "ukrainian");
    add("ro", "Romanian", "Română", "RO", "ro", "ron", "ro", "ro", "ro", "ro", false, true,
        "romanian");
    add("cs", "Czech", "Čeština", "CS", "cs", "ces", "cs", "cs", "cs", "cz", false, true, "czech");
    add("hu", "Hungarian", "Magyar", "HU", "hu", "hun", "hu", "hu", "hu", "hu", false, true,
        "hungarian");
    add("id", "Indonesian", "Bahasa Indonesia", "ID", "id", "ind", "id", "id", "id", "id", false,
        true, "indonesian");
    add("vi", "Vietnamese", "Tiếng Việt", "VI", "vi", "vie", "vi", "vi", "vi", "vn", false, true,
        "vietnamese");
    add("ko", "Korean", "한국어", "KO", "ko", "kor", "ko", "ko", "ko", "kr", false, true, "korean");
    add("ja", "Japanese", "日本語", "JA", "ja", "jpn", "ja", "ja", "ja", "jp", false, false,
        "japanese");
    // Three spellings in one row: zh_cn for freq, zh-CN for tr and plain zh for wikt and book.
    // This row and Japanese are the two with canScore false.
    add("zh", "Mandarin", "中文", "ZH", "zh_cn", "zho", "zh", "zh-CN", "zh", "cn", false, false,
        "chinese");
}

void TestLanguages::rows()
{
    // The row's tag doubles as the id to look up, so a tag in rows_data() must be the exact id.
    const QString id = QString::fromLatin1(QTest::currentDataTag());
    const Lang& l = langById(id);
    QFETCH(QString, name);
    QFETCH(QString, native);
    QFETCH(QString, abbr);
    QFETCH(QString, freq);
    QFETCH(QString, os);
    QFETCH(QString, wikt);
    QFETCH(QString, tr);
    QFETCH(QString, book);
    QFETCH(QString, country);
    QFETCH(QString, search);
    QFETCH(bool, rtl);
    QFETCH(bool, canScore);
    // An id missing from the table would make langById() return German; this check reports that
    // before the other fields are compared with the wrong language.
    QCOMPARE(l.id, id);
    QCOMPARE(l.name, name);
    QCOMPARE(l.native, native);
    QCOMPARE(l.abbr, abbr);
    QCOMPARE(l.freqCode, freq);
    QCOMPARE(l.osCode, os);
    QCOMPARE(l.wiktCode, wikt);
    QCOMPARE(l.trCode, tr);
    QCOMPARE(l.bookCode, book);
    QCOMPARE(l.country, country);
    // The search word is not simply the name in lower case: both Arabic rows expect "arabic", and
    // Mandarin expects "chinese".
    QCOMPARE(l.searchWord(), search);
    QCOMPARE(l.rtl, rtl);
    QCOMPARE(l.canScore, canScore);
    // Flags and podcast terms have no column, so here they only have to be present.
    QVERIFY(!l.flagCountries.isEmpty());
    QVERIFY(!l.podcastTerms.isEmpty());
    // Both sides are booleans: the note must be empty exactly when the id is none of these three.
    // For "de" both are true, for "ja" both are false.
    QCOMPARE(l.note.isEmpty(), l.id != "lev" && l.id != "ja" && l.id != "zh");
}

void TestLanguages::order()
{
    QStringList ids;
    for (const Lang& l : allLangs())
        ids << l.id;
    // rows() looks languages up by id, so it would miss a changed order or an extra language; the
    // joined ids catch both.
    QCOMPARE(ids.join(' '), QStringLiteral("lev ar nl de es fr tr it pt ru pl sv no da fi el he hi "
                                           "ur uk ro cs hu id vi ko ja zh"));
}

void TestLanguages::lookupFallsBackToGerman_data()
{
    QTest::addColumn<QString>("id");
    // English has a record of its own, but this lookup does not reach it.
    QTest::newRow("english") << "en";
    QTest::newRow("unknown") << "xx";
    QTest::newRow("empty") << "";
    QTest::newRow("case differs") << "DE";
}

void TestLanguages::lookupFallsBackToGerman()
{
    QFETCH(QString, id);
    QCOMPARE(langById(id).id, QStringLiteral("de"));
}

// The two Arabic entries share their lookup codes and must differ in whatever tells them apart for
// the user. A code such as "ara" therefore cannot be mapped back to a single id.
void TestLanguages::levantineAndMsaShareCodesOnly()
{
    const Lang& lev = langById("lev");
    const Lang& ar = langById("ar");
    QCOMPARE(lev.freqCode, ar.freqCode);
    QCOMPARE(lev.osCode, ar.osCode);
    QCOMPARE(lev.wiktCode, ar.wiktCode);
    QVERIFY(lev.name != ar.name && lev.native != ar.native);
    QVERIFY(lev.flagCountries != ar.flagCountries);
    QVERIFY(lev.country != ar.country && lev.podcastTerms != ar.podcastTerms);
    QCOMPARE(lev.note, QStringLiteral("Most Arabic dubs and subtitles are MSA, not dialect"));
    QVERIFY(ar.note.isEmpty());
    QCOMPARE(lev.flagCountries, (QStringList{"SA", "LB", "SY", "JO", "PS", "AE", "EG"}));
}

void TestLanguages::osAll_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("codes");
    // The set holds the language's osCode and any further codes: pob is the osCode of Portuguese
    // and por is added, while German has just its own.
    QTest::newRow("pt") << "pt" << QStringList{"pob", "por"};
    QTest::newRow("zh") << "zh" << QStringList{"zho", "zhc"};
    QTest::newRow("de") << "de" << QStringList{"deu"};
}

void TestLanguages::osAll()
{
    QFETCH(QString, id);
    QFETCH(QStringList, codes);
    // Compared as sets, so the order of the codes does not matter.
    QCOMPARE(langById(id).osAll(), QSet<QString>(codes.cbegin(), codes.cend()));
}

void TestLanguages::subtitleCodes_data()
{
    QTest::addColumn<QString>("id"); // "en": the English row
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QStringList>("others");
    // The codes in the first list must be accepted, those in the second refused. German takes both
    // three-letter forms and ignores case, but nothing is trimmed: "deu " with a trailing blank is
    // refused, as is an empty code.
    QTest::newRow("de") << "de" << QStringList{"deu", "ger", "de", "DEU", "Ger"}
                        << QStringList{"eng", "en", "fre", "", "deu "};
    // pt_br is this language's own freqCode and is still refused, so not every code in the row
    // counts as a subtitle code.
    QTest::newRow("pt") << "pt" << QStringList{"pob", "por", "pt"} << QStringList{"pt_br", "pt-br"};
    QTest::newRow("zh") << "zh" << QStringList{"zho", "zhc", "chi", "zh"} << QStringList{"zh_cn"};
    QTest::newRow("lev") << "lev" << QStringList{"ara", "ar"} << QStringList{"lev"};
    QTest::newRow("no") << "no" << QStringList{"nor", "no"} << QStringList{"nb"};
    QTest::newRow("en") << "en" << QStringList{"eng", "en", "EN"} << QStringList{"deu", "e"};
}

void TestLanguages::subtitleCodes()
{
    QFETCH(QString, id);
    QFETCH(QStringList, codes);
    QFETCH(QStringList, others);
    // langById("en") would return German, so English has to be fetched separately.
    const Lang& lang = id == u"en" ? englishLang() : langById(id);
    for (const QString& code : codes)
        QVERIFY2(lang.isSubtitleCode(code), qPrintable(code));
    for (const QString& code : others)
        QVERIFY2(!lang.isSubtitleCode(code), qPrintable(code));
}

// These sets are exact and differ from the subtitle codes: nb belongs to Norwegian here but is
// refused there, pt-br is added for Portuguese, and zhc is absent for Mandarin.
void TestLanguages::trackCodes_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("de") << "de" << QStringList{"deu", "de", "ger"};
    QTest::newRow("pt") << "pt" << QStringList{"pob", "pt", "por", "pt-br"};
    QTest::newRow("no") << "no" << QStringList{"nor", "nb", "no"};
    QTest::newRow("zh") << "zh" << QStringList{"zho", "zh", "chi"};
    QTest::newRow("lev") << "lev" << QStringList{"ara", "ar"};
    QTest::newRow("es") << "es" << QStringList{"spa", "es"};
}

void TestLanguages::trackCodes()
{
    QFETCH(QString, id);
    QFETCH(QStringList, codes);
    // Inside the class the plain name finds this test slot first; the leading :: reaches the free
    // function under test.
    QCOMPARE(::trackCodes(langById(id)), QSet<QString>(codes.cbegin(), codes.cend()));
}

void TestLanguages::whisper_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("code");
    // Levantine must give ar, since its id is not a language code. The rows below rule out pt_br,
    // zh_cn and nb, which those languages carry in other fields.
    QTest::newRow("lev") << "lev"
                         << "ar";
    QTest::newRow("pt") << "pt"
                        << "pt";
    QTest::newRow("zh") << "zh"
                        << "zh";
    QTest::newRow("no") << "no"
                        << "no";
}

void TestLanguages::whisper()
{
    QFETCH(QString, id);
    QFETCH(QString, code);
    QCOMPARE(whisperLanguage(langById(id)), code);
}

void TestLanguages::english()
{
    const Lang& en = englishLang();
    QCOMPARE(en.id, QStringLiteral("en"));
    QCOMPARE(en.osCode, QStringLiteral("eng"));
    QCOMPARE(en.flagCountries, (QStringList{"gb", "us"}));
    // Unlike the languages of the table, which rows() requires to have podcast terms, English has
    // none.
    QVERIFY(en.podcastTerms.isEmpty());
    QVERIFY(en.canScore && !en.rtl);
    QCOMPARE(whisperLanguage(en), QStringLiteral("en"));
}

QTEST_GUILESS_MAIN(TestLanguages)
#include "test_languages.moc"
