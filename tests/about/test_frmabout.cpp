// SPDX-License-Identifier: GPL-3.0-or-later
// The About window on the offscreen platform. Links are caught before they
// reach a browser or mail program.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <QTranslator>
#include <QUrl>

#include "app/about/frmabout.h"
#include "app/about/resourcetext.h"
#include "app/toolkit/toolkit.h"
#include "support/scripteddialogs.h"
#include "support/testfolders.h"

namespace {

using toolkit::px;

// Stands in for the desktop: remembers every address the program asks it to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Every URL handed to the handlers, in order, kept for the tests to check.
    QList<QUrl> opened;
public slots:
    // A slot, because QDesktopServices::setUrlHandler calls the handler method by its name,
    // "open".
    void open(const QUrl& url) { opened << url; }
};

const QStringList kSchemes = {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto"),
                              QStringLiteral("file")};

class AboutWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // Every scheme the window can open goes to the catcher, so no test reaches a real program.
        for (const QString& scheme : kSchemes) QDesktopServices::setUrlHandler(scheme, &desktop, "open");
    }
    void TearDown() override {
        // The QPointer is null if the window already deleted itself, and deleting null does
        // nothing. This comes before the handlers are unset.
        delete about.data();
        for (const QString& scheme : kSchemes) QDesktopServices::unsetUrlHandler(scheme);
    }

    // The main window is the parent, so the tests can see it disabled while the About window is
    // up.
    frmAbout* open(const AppPaths& paths) {
        about = new frmAbout(&mainWindow, paths, dialogs);
        about->show();
        // Waits until the window is shown, so geometry and mouse events are real.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(about));
        return about;
    }
    frmAbout* open() { return open(folders.paths()); }

    template <class T = QLabel>
    T* control(const char* name) const {
        // Finds a control by object name; a missing one fails the test and names it.
        T* w = about->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    void click(QWidget* w) {
        QTest::mouseClick(w, Qt::LeftButton);
        // Delivers the events the click queued before the test looks.
        QCoreApplication::processEvents();
    }
    // Delivers deferred deletes only, so a window that closed through deleteLater is gone and
    // `about` reads null.
    void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void hover(QWidget* w, QPoint at = QPoint()) {
        // A null point means the control's centre.
        QTest::mouseMove(w, at.isNull() ? w->rect().center() : at);
        QCoreApplication::processEvents();
    }

    QString readmeFile() const { return folders.tempFolder() + QStringLiteral("/readme.txt"); }
    // An empty array when the file cannot be read, so a missing file fails the comparison.
    static QByteArray contents(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    TestFolders folders;
    ScriptedDialogs dialogs;
    UrlCatcher desktop;
    QWidget mainWindow;
    // A QPointer, so the tests can tell whether the window has destroyed itself.
    QPointer<frmAbout> about;
};

TEST_F(AboutWindow, ShowsNameVersionDescriptionAndLinks) {
    open();
    EXPECT_EQ(about->windowTitle(), QStringLiteral("About Me"));
    EXPECT_EQ(control("lblTitle")->text(), QStringLiteral("Vemo Piano And Drum"));
    EXPECT_EQ(control("lblVersion")->text(), QStringLiteral("Version 1.0"));
    EXPECT_EQ(control("Label2")->text(), QStringLiteral("ReadMe First"));
    EXPECT_EQ(control("Label4")->text(), QStringLiteral("Check Fo An Update At :"));
    EXPECT_EQ(control<QPushButton>("Command2")->text(), QStringLiteral("OK"));
    EXPECT_TRUE(control<QPushButton>("Command2")->isEnabled());
    EXPECT_EQ(control<QToolButton>("Command3")->toolTip(), QStringLiteral("Click Here To Donate"));
    EXPECT_EQ(control<QToolButton>("Command4")->text(), QStringLiteral("Support Register"));
    EXPECT_FALSE(control<QToolButton>("Command4")->toolTip().isEmpty());
    EXPECT_FALSE(control("picIcon")->pixmap().isNull());

    const QString description = control("lblDesc")->text();
    const QString mail = control("lblmail")->text();
    EXPECT_EQ(description.size(), 1075);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9._-]+@[A-Za-z0-9.-]+\\.[a-z]+$"))
                    .match(mail)
                    .hasMatch())
        << mail.toStdString();
    // The description ends with the address the mail link writes to.
    EXPECT_TRUE(description.endsWith(mail));
    EXPECT_TRUE(control("Label1")->text().startsWith(QStringLiteral("https://")));

    // Every text shows whole.
    for (const char* name : {"lblTitle", "lblVersion", "lblmail", "Label2", "Label4", "Label1"}) {
        QLabel* label = control(name);
        // A label at least as wide as its size hint shows its text uncut, and its right edge must
        // stay inside the window.
        EXPECT_GE(label->width(), label->sizeHint().width()) << name;
        EXPECT_LE(label->geometry().right(), about->width()) << name;
    }
    QLabel* desc = control("lblDesc");
    // The height the description needs at its own width must fit within this bound.
    EXPECT_LE(desc->heightForWidth(desc->width()), px(4560 - 1200))
        << "the description runs under the buttons";
}

TEST_F(AboutWindow, StaysOnTopWithoutTitleBarButtons) {
    open();
    const Qt::WindowFlags flags = about->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(about->windowType(), Qt::Tool);  // kept out of the task bar
    EXPECT_FALSE(flags &
                 (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // The window's size is fixed; the minimum equal to the maximum leaves nothing to resize.
    EXPECT_EQ(about->size(), QSize(px(7980), px(7560)));
    EXPECT_EQ(about->minimumSize(), about->maximumSize());
    // The main window stays disabled while the About window is up.
    EXPECT_FALSE(mainWindow.isEnabled());
    EXPECT_TRUE(about->isEnabled());
}

TEST_F(AboutWindow, TextsAreStoredScrambled) {
    QFile stored(QStringLiteral(":/BITMAP/101"));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    const QByteArray raw = stored.readAll();
    // The stored resource is longer than the description it gives.
    ASSERT_GT(raw.size(), 1075);
    const QString about = resourcetext::load(resourcetext::kAboutText);
    const QByteArray mail = resourcetext::mailAddress(about).toLatin1();
    // The address and the name appear only in the loaded text, not in the resource's raw bytes.
    EXPECT_FALSE(raw.contains(mail));
    EXPECT_FALSE(raw.contains("Vemo"));
    EXPECT_TRUE(about.toLatin1().contains(mail));
    EXPECT_TRUE(resourcetext::donationPage(about).startsWith(QStringLiteral("https://")));

    QFile readme(QStringLiteral(":/BITMAP/102"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    EXPECT_FALSE(readme.readAll().contains("Vemo"));
    // The ReadMe text is written as one quoted item, so it holds no quote itself.
    const QByteArray readmeText = resourcetext::loadBytes(resourcetext::kReadMeText);
    EXPECT_TRUE(readmeText.contains("Vemo Piano And Drum"));
    EXPECT_FALSE(readmeText.contains('"'));
}

// The translations know the description and the ReadMe text by the English
// the window holds for them: the same as the resources' texts.
TEST_F(AboutWindow, TheEnglishTheTranslationsKnowIsTheResourcesOwn) {
    const QString about = resourcetext::load(resourcetext::kAboutText);
    EXPECT_EQ(QString::fromUtf8(frmAbout::descriptionSource()), resourcetext::description(about));
    QByteArray readme = resourcetext::loadBytes(resourcetext::kReadMeText);
    while (readme.endsWith('\n') || readme.endsWith('\r')) readme.chop(1);
    EXPECT_EQ(QByteArray(frmAbout::readMeSource()), readme);
}

// With a translation loaded the description and the ReadMe text are the
// translation's; the mail address and the donation page stay the English text's.
TEST_F(AboutWindow, ATranslationGivesTheTextsButNotTheAddresses) {
    class Translation final : public QTranslator {
      public:
        QString translate(const char* context, const char* source, const char*, int) const override {
            // An empty string leaves a text in any other context untranslated.
            if (qstrcmp(context, "frmAbout") != 0) return QString();
            const QString text = QString::fromUtf8(source);
            if (qstrcmp(source, frmAbout::descriptionSource()) == 0)
                return QStringLiteral("Beschreibung, Post an: nobody@example.de");
            if (qstrcmp(source, frmAbout::readMeSource()) == 0)
                return QStringLiteral("Lies mich zuerst: Grüße");
            // Every other text of the window gets the prefix, so the test can see which ones went
            // through the translation.
            return QStringLiteral("[de] ") + text;
        }
        // An empty translator would not be asked at all.
        bool isEmpty() const override { return false; }
    } german;
    QCoreApplication::installTranslator(&german);
    const QString english = resourcetext::load(resourcetext::kAboutText);

    open();
    EXPECT_EQ(about->windowTitle(), QStringLiteral("[de] About Me"));
    EXPECT_EQ(control("lblDesc")->text(), QStringLiteral("Beschreibung, Post an: nobody@example.de"));
    // The mail label comes from the English text, not from the address inside the translated
    // description.
    EXPECT_EQ(control("lblmail")->text(), resourcetext::mailAddress(english));
    click(control<QToolButton>("Command3"));
    settle();
    ASSERT_EQ(desktop.opened.size(), 1);
    // The donation button opens the English text's page despite the translation.
    EXPECT_EQ(desktop.opened[0], QUrl(resourcetext::donationPage(english), QUrl::TolerantMode));

    // A second window, because the donation button closed the first.
    open();
    click(control("Label2"));
    settle();
    // The written ReadMe is the translation in UTF-8, in double quotes, followed by a newline.
    EXPECT_EQ(contents(readmeFile()), QByteArray("\"Lies mich zuerst: Gr\xC3\xBC\xC3\x9F"
                                                 "e\"\n"));
}

TEST_F(AboutWindow, LinksTurnRedUnderThePointerAndBlueOnTheBackground) {
    open();
    QLabel* page = control("Label1");
    QLabel* readme = control("Label2");
    QLabel* mail = control("lblmail");
    // Each link starts red, the web page's link in a darker red.
    EXPECT_EQ(toolkit::foreColor(page), 0xC00000u);
    EXPECT_EQ(toolkit::foreColor(readme), 0xFF0000u);
    EXPECT_EQ(toolkit::foreColor(mail), 0xFF0000u);
    for (QLabel* link : {page, readme, mail}) EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);

    // Under the pointer a link turns blue.
    hover(page);
    EXPECT_EQ(toolkit::foreColor(page), 0x0000FFu);
    // Over another control the colours stay.
    hover(control("lblDesc"));
    EXPECT_EQ(toolkit::foreColor(page), 0x0000FFu);
    // A point on the window itself, off every control, counts as background: the link turns red
    // again.
    hover(about, QPoint(about->width() - 4, px(6100)));
    EXPECT_EQ(toolkit::foreColor(page), 0xFF0000u);

    hover(mail);
    // Moving from one link straight to another leaves the first one blue; only the background
    // resets them.
    hover(readme);
    EXPECT_EQ(toolkit::foreColor(mail), 0x0000FFu);
    EXPECT_EQ(toolkit::foreColor(readme), 0x0000FFu);
    EXPECT_EQ(toolkit::foreColor(page), 0xFF0000u);
    // The rules count as background.
    QFrame* rule = about->findChild<QFrame*>(QStringLiteral("Line1_0"));
    ASSERT_NE(rule, nullptr);
    hover(about, rule->geometry().center());
    EXPECT_EQ(toolkit::foreColor(mail), 0xFF0000u);
    EXPECT_EQ(toolkit::foreColor(readme), 0xFF0000u);
    // Hovering opens nothing.
    EXPECT_TRUE(desktop.opened.isEmpty());
}

TEST_F(AboutWindow, MailAndPageLinksLeaveTheWindowOpen) {
    open();
    click(control("lblmail"));
    ASSERT_EQ(desktop.opened.size(), 1);
    // The mail link opens "mailto:" followed by exactly the label's text.
    EXPECT_EQ(desktop.opened[0].toString(), QStringLiteral("mailto:") + control("lblmail")->text());
    EXPECT_EQ(desktop.opened[0].scheme(), QStringLiteral("mailto"));

    click(control("Label1"));
    ASSERT_EQ(desktop.opened.size(), 2);
    EXPECT_EQ(desktop.opened[1], QUrl(control("Label1")->text()));

    // A right click opens nothing.
    QTest::mouseClick(control("lblmail"), Qt::RightButton);
    EXPECT_EQ(desktop.opened.size(), 2);

    // Even after deferred deletes have run, the window is still there.
    settle();
    ASSERT_FALSE(about.isNull());
    EXPECT_TRUE(about->isVisible());
    EXPECT_FALSE(mainWindow.isEnabled());
}

TEST_F(AboutWindow, ReadMeFirstWritesTheTextAndOpensThePageEveryTime) {
    const QString page = folders.paths().readmePage;
    ASSERT_TRUE(QFile::exists(page));
    // The expected file is the ReadMe text, trimmed, in double quotes, followed by a newline.
    const QByteArray expected = '"' + resourcetext::loadBytes(resourcetext::kReadMeText).trimmed() + "\"\n";

    open();
    click(control("Label2"));
    settle();
    EXPECT_TRUE(about.isNull());
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_EQ(contents(readmeFile()), expected);
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened[0], QUrl::fromLocalFile(page));

    // The second click writes the file afresh.
    {
        QFile spoilt(readmeFile());
        ASSERT_TRUE(spoilt.open(QIODevice::WriteOnly | QIODevice::Truncate));
        spoilt.write("something else, and longer than the text was before it was spoilt");
    }
    open();
    click(control("Label2"));
    settle();
    EXPECT_EQ(contents(readmeFile()), expected);
    ASSERT_EQ(desktop.opened.size(), 2);
    EXPECT_EQ(desktop.opened[1], QUrl::fromLocalFile(page));
    EXPECT_TRUE(mainWindow.isEnabled());
}

TEST_F(AboutWindow, ReadMeWithoutAPrivateTemporaryFolderStillOpensThePage) {
    AppPaths paths = folders.paths();
    paths.tempFolder.clear();  // the private folder could not be had
    open(paths);
    click(control("Label2"));
    settle();
    EXPECT_TRUE(about.isNull());
    // With an empty folder, no file is written anywhere, not even at "/readme.txt", the path an
    // empty folder joined to the name would give.
    EXPECT_FALSE(QFile::exists(readmeFile()));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/readme.txt")));
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened[0].scheme(), QStringLiteral("file"));
}

// With nothing on the desktop to open a page (no browser), a box names the
// ReadMe page's path or the link's address, so it can be opened by hand.
TEST_F(AboutWindow, APageNothingOpensIsNamedInABox) {
    // With no handler, the URL goes past the catcher, and the window's own way of handling a page
    // that cannot be opened is what gets tested.
    for (const QString& scheme : kSchemes) QDesktopServices::unsetUrlHandler(scheme);
    const struct {
        const char* control;
        QString named;
        bool closes;
    } cases[] = {
        {"Label2", folders.paths().readmePage, true},
        {"Label1", QString(), false},  // the web page: its address, as the label shows it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        dialogs.shown.clear();
        open();
        // An empty `named` means the text the label itself shows.
        const QString named = c.named.isEmpty() ? control(c.control)->text() : c.named;
        click(control(c.control));
        settle();
        ASSERT_EQ(dialogs.texts().size(), 1) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
        EXPECT_TRUE(dialogs.texts()[0].endsWith(QStringLiteral("\n") + named))
            << dialogs.texts()[0].toStdString() << " names not " << named.toStdString();
        // The ReadMe closes the window even when its page could not be opened; the web link leaves
        // the window open.
        EXPECT_EQ(about.isNull(), c.closes);
        // Removes whatever window is left, so the next case opens a fresh one.
        delete about.data();
        settle();
    }
}

TEST_F(AboutWindow, EveryWayOfClosingBringsTheMainWindowBack) {
    struct Way {
        const char* control;
        const char* opens;  // the scheme of what it opens, or nothing
    };
    const Way ways[] = {
        {"Command2", nullptr}, {"Label2", "file"}, {"Command3", "https"}, {"Command4", "https"}};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.control);
        desktop.opened.clear();
        open();
        const QString pageLink = control("Label1")->text();
        ASSERT_FALSE(mainWindow.isEnabled());
        click(control<QWidget>(way.control));
        settle();
        EXPECT_TRUE(about.isNull());
        EXPECT_TRUE(mainWindow.isEnabled());
        if (way.opens) {
            ASSERT_EQ(desktop.opened.size(), 1);
            EXPECT_EQ(desktop.opened[0].scheme(), QString::fromLatin1(way.opens));
        } else {
            EXPECT_TRUE(desktop.opened.isEmpty());
        }
        // The support button leads to the program's own page.
        if (QByteArray(way.control) == "Command4") {
            // value(0) gives an empty URL when nothing was opened, instead of reading past the
            // list.
            EXPECT_EQ(desktop.opened.value(0), QUrl(pageLink));
        }
        if (QByteArray(way.control) == "Command3") {
            EXPECT_NE(desktop.opened.value(0), QUrl(pageLink));
        }
    }
}

// The About window of the program started from the build tree finds the page there.
TEST(ReadMePage, IsFoundFromTheBuildTree) {
    // The page as it stands in the sources, taken from the environment at run time.
    const QString source =
        qEnvironmentVariable("VEMO_SOURCE_DIR") + QStringLiteral("/resources/ReadMe First/Readme First.htm");
    // The program folder is fixed at build time.
    const QString found = findReadmePage(QStringLiteral(VEMO_PROGRAM_DIR));
    QFile a(source), b(found);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly)) << found.toStdString();
    const QByteArray page = a.readAll();
    EXPECT_EQ(page, b.readAll());
    EXPECT_TRUE(page.contains("<title>Vemo Piano And Drum"));
    // The source folder's name holds a space; the page that is found must not lie under one.
    EXPECT_FALSE(QFileInfo(found).absolutePath().contains(QLatin1Char(' '))) << "no folder with a space";
}

}  // namespace

#include "test_frmabout.moc"
