// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/languages.h"

#include <QHash>

namespace {

// Holds the table of target languages, with the codes by which each service knows them, and
// answers which codes belong to a language. The table is built on first use and then stays fixed,
// so references to its rows and positions in it remain valid. Lookups by id go through an index of
// positions, while the code questions combine a row's own codes with forms derived from them.
// English is kept outside the table. The arguments here come in another order than the fields of
// Lang, and most are plain strings, so two swapped codes would still compile.
Lang row(const char* id, const char* name, const char* native, const char* abbr, const char* freq,
         const char* os, const char* wikt, const char* tr, const char* book, const char* country,
         bool rtl, bool canScore, QStringList flags, QStringList terms, const char* note = "")
{
    return Lang{id,
                QString::fromUtf8(name),
                QString::fromUtf8(native),
                abbr,
                freq,
                os,
                wikt,
                tr,
                std::move(flags),
                country,
                std::move(terms),
                book,
                rtl,
                canScore,
                QString::fromUtf8(note)};
}

QList<Lang> makeLangs()
{
    using L = QStringList;
    // The two Arabic rows share their list, OpenSubtitles, Wiktionary, translation and book codes,
    // so those codes cannot tell them apart; the id can. The row order is the order allLangs()
    // gives.
    return {
        row("lev", "Levantine Arabic", "شامي", "LEV", "ar", "ara", "ar", "ar", "ar", "jo", true,
            true, L{"SA", "LB", "SY", "JO", "PS", "AE", "EG"},
            L{"levantine arabic", "learn lebanese arabic", "syrian arabic"},
            "Most Arabic dubs and subtitles are MSA, not dialect"),
        row("ar", "Arabic (MSA)", "العربية", "AR", "ar", "ara", "ar", "ar", "ar", "sa", true, true,
            L{"SA", "AE", "EG", "LB", "SY", "JO"},
            L{"learn arabic", QString::fromUtf8("تعلم العربية")}),
        row("nl", "Dutch", "Nederlands", "NL", "nl", "nld", "nl", "nl", "nl", "nl", false, true,
            L{"NL", "BE"}, L{"learn dutch", "nederlands leren"}),
        row("de", "German", "Deutsch", "DE", "de", "deu", "de", "de", "de", "de", false, true,
            L{"DE", "AT", "CH"}, L{"deutsch lernen", "slow german", "easy german"}),
        row("es", "Spanish", "Español", "ES", "es", "spa", "es", "es", "es", "es", false, true,
            L{"ES", "MX", "AR", "CO"},
            L{QString::fromUtf8("aprender español"), "spanish learning podcast"}),
        row("fr", "French", "Français", "FR", "fr", "fra", "fr", "fr", "fr", "fr", false, true,
            L{"FR", "BE", "CA"},
            L{QString::fromUtf8("apprendre le français"), QString::fromUtf8("français facile"),
              "learn french"}),
        row("tr", "Turkish", "Türkçe", "TR", "tr", "tur", "tr", "tr", "tr", "tr", false, true,
            L{"TR"}, L{"learn turkish", QString::fromUtf8("türkçe öğren")}),
        row("it", "Italian", "Italiano", "IT", "it", "ita", "it", "it", "it", "it", false, true,
            L{"IT"}, L{"imparare italiano", "learn italian"}),
        row("pt", "Portuguese", "Português", "PT", "pt_br", "pob", "pt", "pt", "pt", "br", false,
            true, L{"BR", "PT"}, L{QString::fromUtf8("aprender português"), "learn portuguese"}),
        row("ru", "Russian", "Русский", "RU", "ru", "rus", "ru", "ru", "ru", "ru", false, true,
            L{"RU"}, L{"learn russian", QString::fromUtf8("русский язык для иностранцев")}),
        row("pl", "Polish", "Polski", "PL", "pl", "pol", "pl", "pl", "pl", "pl", false, true,
            L{"PL"}, L{"learn polish"}),
        row("sv", "Swedish", "Svenska", "SV", "sv", "swe", "sv", "sv", "sv", "se", false, true,
            L{"SE"}, L{"learn swedish", QString::fromUtf8("lär dig svenska")}),
        row("no", "Norwegian", "Norsk", "NO", "no", "nor", "nb", "no", "no", "no", false, true,
            L{"NO"}, L{"learn norwegian"}),
        row("da", "Danish", "Dansk", "DA", "da", "dan", "da", "da", "da", "dk", false, true,
            L{"DK"}, L{"learn danish"}),
        row("fi", "Finnish", "Suomi", "FI", "fi", "fin", "fi", "fi", "fi", "fi", false, true,
            L{"FI"}, L{"learn finnish"}),
        row("el", "Greek", "Ελληνικά", "EL", "el", "ell", "el", "el", "el", "gr", false, true,
            L{"GR", "CY"}, L{"learn greek"}),
        row("he", "Hebrew", "עברית", "HE", "he", "heb", "he", "he", "he", "il", true, true, L{"IL"},
            L{"learn hebrew"}),
        row("hi", "Hindi", "हिन्दी", "HI", "hi", "hin", "hi", "hi", "hi", "in", false, true, L{"IN"},
            L{"learn hindi"}),
        row("ur", "Urdu", "اردو", "UR", "ur", "urd", "ur", "ur", "ur", "pk", true, true, L{"PK"},
            L{"learn urdu"}),
        row("uk", "Ukrainian", "Українська", "UK", "uk", "ukr", "uk", "uk", "uk", "ua", false, true,
            L{"UA"}, L{"learn ukrainian"}),
        row("ro", "Romanian", "Română", "RO", "ro", "ron", "ro", "ro", "ro", "ro", false, true,
            L{"RO"}, L{"learn romanian"}),
        row("cs", "Czech", "Čeština", "CS", "cs", "ces", "cs", "cs", "cs", "cz", false, true,
            L{"CZ"}, L{"learn czech"}),
        row("hu", "Hungarian", "Magyar", "HU", "hu", "hun", "hu", "hu", "hu", "hu", false, true,
            L{"HU"}, L{"learn hungarian"}),
        row("id", "Indonesian", "Bahasa Indonesia", "ID", "id", "ind", "id", "id", "id", "id",
            false, true, L{"ID"}, L{"learn indonesian"}),
        row("vi", "Vietnamese", "Tiếng Việt", "VI", "vi", "vie", "vi", "vi", "vi", "vn", false,
            true, L{"VN"}, L{"learn vietnamese"}),
        row("ko", "Korean", "한국어", "KO", "ko", "kor", "ko", "ko", "ko", "kr", false, true,
            L{"KR"}, L{"learn korean", "talk to me in korean"}),
        row("ja", "Japanese", "日本語", "JA", "ja", "jpn", "ja", "ja", "ja", "jp", false, false,
            L{"JP"}, L{"learn japanese", "nihongo con teppei"},
            "Level scoring needs a Japanese word splitter (coming later)"),
        row("zh", "Mandarin", "中文", "ZH", "zh_cn", "zho", "zh", "zh-CN", "zh", "cn", false, false,
            L{"CN", "TW", "HK"}, L{"learn chinese", "mandarin podcast"},
            "Level scoring needs a Chinese word splitter (coming later)"),
    };
}

// The older three-letter form of an OpenSubtitles code, which files and tracks are still
// labelled with; empty when there is none.
QString olderOsCode(const QString& osCode)
{
    static const QHash<QString, QString> older{
        {"deu", "ger"}, {"fra", "fre"}, {"nld", "dut"}, {"zho", "chi"},
        {"ron", "rum"}, {"ces", "cze"}, {"ell", "gre"}, {"pob", "por"},
    };
    // A code without an entry, such as spa, gives an empty string, which callers have to keep from
    // matching an empty label.
    return older.value(osCode);
}

// The list code up to its underscore: pt for pt_br.
QString twoLetterCode(const Lang& lang)
{
    // A code with no underscore comes back whole: zh_cn gives zh, de stays de.
    return lang.freqCode.section(QLatin1Char('_'), 0, 0);
}

} // namespace

const QList<Lang>& allLangs()
{
    static const QList<Lang> langs = makeLangs();
    return langs;
}

// Built by the same helper but never added to allLangs(), so code that walks the table does not
// meet English and has to ask for it here.
const Lang& englishLang()
{
    static const Lang en = row("en", "English", "English", "EN", "en", "eng", "en", "en", "en",
                               "gb", false, true, {"gb", "us"}, {});
    return en;
}

// An empty id, an unknown one and "en" all end at the fallback row, so a caller that must know
// whether the id exists has to compare the id of the result.
const Lang& langById(const QString& id)
{
    static const QHash<QString, qsizetype> index = [] {
        QHash<QString, qsizetype> h;
        // Runs from the last row to the first because insert() overwrites: if an id occurred
        // twice, the earlier row would win.
        for (qsizetype i = allLangs().size() - 1; i >= 0; --i)
            h.insert(allLangs()[i].id, i);
        return h;
    }();
    const auto it = index.constFind(id);
    // The fallback relies on the row "de": without it, value() would give 0 and so the first row
    // of the table.
    return allLangs()[it != index.cend() ? *it : index.value(QStringLiteral("de"))];
}

// Portuguese gives pob and por, Mandarin zho and zhc; any other language has just its own code.
QSet<QString> Lang::osAll() const
{
    QSet<QString> codes{osCode};
    if (id == QLatin1String("pt")) codes.insert(QStringLiteral("por"));
    if (id == QLatin1String("zh")) codes.insert(QStringLiteral("zhc"));
    return codes;
}

bool Lang::isSubtitleCode(const QString& code) const
{
    const QString lower = code.toLower();
    // Needed because olderOsCode() is empty for many languages: without this test an unlabelled
    // file would count as Spanish, for one.
    if (lower.isEmpty()) return false;
    // For German, "GER" is lowered to ger, is not in the set {deu}, but equals the older form of
    // deu and so matches; "de" matches as the two-letter code.
    return osAll().contains(lower) || lower == olderOsCode(osCode) || lower == twoLetterCode(*this);
}

QString Lang::searchWord() const
{
    // Languages whose search word is not simply their English name in lower case.
    static const QHash<QString, QString> words{
        {"lev", "arabic"}, {"ar", "arabic"}, {"zh", "chinese"}};
    // Swedish gives "swedish" from its name. Without the table, the Arabic rows would search for
    // "levantine arabic" and "arabic (msa)", and zh for "mandarin".
    return words.value(id, name.toLower());
}

// Taken from the list code, not from the id: pt_br gives pt and zh_cn gives zh. The id lev is no
// two-letter code, so it is answered as ar.
QString whisperLanguage(const Lang& lang)
{
    if (lang.id == QLatin1String("lev")) return QStringLiteral("ar");
    return twoLetterCode(lang);
}

// For Portuguese this gives pob, pt, por and pt-br; for Norwegian nor, nb and no. The set compares
// exactly, so a track's tag has to be put in lower case before it is looked up.
QSet<QString> trackCodes(const Lang& lang)
{
    QSet<QString> codes{lang.osCode, lang.wiktCode, twoLetterCode(lang)};
    // An empty string must stay out of the set, or a track without a language tag would match.
    if (const QString older = olderOsCode(lang.osCode); !older.isEmpty()) codes.insert(older);
    if (lang.id == QLatin1String("pt")) codes << QStringLiteral("pt") << QStringLiteral("pt-br");
    return codes;
}
