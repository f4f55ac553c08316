// SPDX-License-Identifier: GPL-3.0-or-later
// The translation files as translators leave them, and the program's choice
// of language from the desktop's locale.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cstring>
#include <map>

#include "base/translations.h"

namespace {

struct Message {
    QString context;
    QString source;
    QStringList translations;  // one, or one per plural form
    bool finished = true;
};

// The text of the element the reader stands on, to its end: lupdate writes
// a control character as <byte value="xd"/>.
QString readText(QXmlStreamReader& xml) {
    const QString element = xml.name().toString();
    QString text;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters()) {
            text += xml.text();
        } else if (xml.isStartElement() && xml.name() == u"byte") {
            QString value = xml.attributes().value(QLatin1String("value")).toString();
            text += QChar(value.startsWith(u'x') ? value.mid(1).toUShort(nullptr, 16) : value.toUShort());
        } else if (xml.isEndElement() && xml.name() == element) {
            break;
        }
    }
    return text;
}

std::vector<Message> readTs(const QString& path) {
    std::vector<Message> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return messages;
    QXmlStreamReader xml(&file);
    QString context;
    Message m;
    bool numerus = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        const auto name = xml.name();
        if (name == u"name") {
            context = readText(xml);
        } else if (name == u"message") {
            m = Message{context, {}, {}, true};
            numerus = xml.attributes().value(QLatin1String("numerus")) == u"yes";
        } else if (name == u"source") {
            m.source = readText(xml);
        } else if (name == u"translation") {
            m.finished = xml.attributes().value(QLatin1String("type")).isEmpty();
            if (!numerus) {
                m.translations << readText(xml);
            } else {
                // One <numerusform> a plural form.
                while (xml.readNextStartElement()) m.translations << readText(xml);
            }
            messages.push_back(m);
        }
    }
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    return messages;
}

QStringList placeholders(const QString& text) {
    static const QRegularExpression re(QStringLiteral("%(?:n|L?[1-9])"));
    QStringList found;
    for (const auto& m : re.globalMatch(text)) found << m.captured().remove(u'L');
    found.sort();
    return found;
}

// Single ampersands mark the accelerator; "&&" is an ampersand shown.
int accelerators(const QString& text) {
    return QString(text).replace(QStringLiteral("&&"), QString()).count(u'&');
}

QString edges(const QString& text) {
    static const QRegularExpression lead(QStringLiteral("^\\s*")), trail(QStringLiteral("\\s*$"));
    return lead.match(text).captured() + QLatin1Char('|') + trail.match(text).captured();
}

QString folder() { return qEnvironmentVariable("VEMO_SOURCE_DIR") + QStringLiteral("/translations/"); }

}  // namespace

class TranslationFile : public ::testing::TestWithParam<const char*> {};

// Every text the windows show is translated, and each translation keeps what
// the program fills in or acts on: its %1, %2 and %n, its accelerator, the
// blanks at its ends, and a one-line text stays on one line.
TEST_P(TranslationFile, TranslatesEveryTextKeepingWhatTheProgramFillsIn) {
    const QString path = folder() + QStringLiteral("vemo-piano_%1.ts").arg(QLatin1String(GetParam()));
    const std::vector<Message> messages = readTs(path);
    ASSERT_GT(messages.size(), 300u) << path.toStdString();
    for (const Message& m : messages) {
        SCOPED_TRACE((m.context + QStringLiteral(": ") + m.source).toStdString());
        EXPECT_TRUE(m.finished) << "left unfinished";
        ASSERT_FALSE(m.translations.isEmpty());
        for (const QString& t : m.translations) {
            EXPECT_FALSE(t.trimmed().isEmpty());
            EXPECT_EQ(placeholders(t), placeholders(m.source)) << t.toStdString();
            EXPECT_EQ(accelerators(t), accelerators(m.source)) << t.toStdString();
            EXPECT_EQ(edges(t), edges(m.source)) << t.toStdString();
            if (!m.source.contains(u'\n')) {
                EXPECT_FALSE(t.contains(u'\n')) << t.toStdString();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, TranslationFile, ::testing::Values("de", "es", "id"));

// The desktop's language picks the program's texts; English, an unshipped
// language or none at all leaves them English.
TEST(Language, TheDesktopsLocaleChoosesTheTranslation) {
    EXPECT_EQ(translations::shipped().join(u' ').toStdString(), "de es id");
    struct Case {
        const char* variable;
        const char* value;
        const char* shown;
        const char* yes;  // the Yes button of a question box
    };
    const Case cases[] = {
        {"LANG", "id_ID.UTF-8", "id", "&Ya"},
        {"LANG", "de_AT.UTF-8", "de", "&Ja"},
        {"LC_MESSAGES", "es_MX.UTF-8", "es", "&Sí"},
        {"LANGUAGE", "fr:de", "de", "&Ja"},  // the first shipped of those the desktop lists
        {"LANG", "fr_FR.UTF-8", "en", "&Yes"},
        {"LANG", "en_GB.UTF-8", "en", "&Yes"},
        {"LANG", "C.UTF-8", "en", "&Yes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + "=" + c.value);
        QProcess probe;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) env.remove(QLatin1String(name));
        if (std::strcmp(c.variable, "LANG") != 0) env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        env.insert(QLatin1String(c.variable), QLatin1String(c.value));
        probe.setProcessEnvironment(env);
        probe.start(QStringLiteral(VEMO_LANGUAGE_PROBE), {});
        ASSERT_TRUE(probe.waitForFinished(60000));
        const QStringList out = QString::fromUtf8(probe.readAllStandardOutput()).split(u'\n');
        ASSERT_GE(out.size(), 2);
        EXPECT_EQ(out[0].toStdString(), c.shown);
        // A box's buttons speak the language too.
        EXPECT_EQ(out[1].toStdString(), c.yes);
    }
}
