// SPDX-License-Identifier: GPL-3.0-or-later
// The window in German, as a German desktop shows it: what the user picks is
// shown in German and written down in English, as an English desktop writes it.
#include <QFile>
#include <QLocale>
#include <QTranslator>

#include "app/toolkit/toolkit.h"
#include "app/windows/frmtone.h"
#include "support/mainwindowfixture.h"

namespace {

// Installs the German translator before start(), so the window builds its texts in German. Then it
// powers on.
class InGerman : public MainWindowFixture {
protected:
    void SetUp() override {
        // QTranslator looks for a German vemo-piano file with "_" before the language code, in the
        // :/i18n resources. Setup fails if none loads.
        ASSERT_TRUE(german.load(QLocale(QLocale::German), QStringLiteral("vemo-piano"), QStringLiteral("_"),
                                QStringLiteral(":/i18n")));
        QCoreApplication::installTranslator(&german);
        start();
        powerOn();
    }
    // The base TearDown runs first, so the window is gone before its translator is removed.
    void TearDown() override {
        MainWindowFixture::TearDown();
        QCoreApplication::removeTranslator(&german);
    }

    QString settingsText() const {
        QFile file(folders.file(QStringLiteral("Vemo.cfg")));
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }

    QTranslator german;
};

TEST_F(InGerman, AnInstrumentPickedByItsGermanNameIsStoredByItsEnglishOne) {
    EXPECT_EQ(window->Command2->text().toStdString(), "Akustischer Flügel");
    window->Command2_Click();
    // The chooser opened by Command2_Click is found as the child window over the main window.
    auto* tone = qobject_cast<frmTone*>(toolkit::ChildWindow::openOver(window.get()));
    ASSERT_NE(tone, nullptr);
    EXPECT_EQ(tone->windowTitle().toStdString(), "Instrument wählen");
    // Label 19 is the church organ, the same program the start-up tests use.
    QLabel* organ = tone->label(19);
    ASSERT_EQ(organ->text().toStdString(), "Kirchenorgel");
    QTest::mouseClick(organ, Qt::LeftButton);
    // The choice reaches the main window asynchronously, so the check waits up to ten seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Command2->text() == QStringLiteral("Kirchenorgel"); }, 10000));

    // Form_Unload writes the settings, which then hold the English name.
    window->Form_Unload();
    const QString stored = settingsText();
    EXPECT_TRUE(stored.contains(QStringLiteral("[SETINGAN UTAMA]"))) << stored.toStdString();
    EXPECT_TRUE(stored.contains(QStringLiteral("Instrument=Church Organ"))) << stored.toStdString();
    EXPECT_FALSE(stored.contains(QStringLiteral("Kirchenorgel"))) << stored.toStdString();
}

}  // namespace
